/*
 * Runs the engine's diagnosis and prints its report, as JSON or as one line per check with a
 * suggested remedy where there is one. The overall status alone decides the exit status; single
 * checks and the score are only shown.
 */
#include "cli/Commands/Commands.h"
#include "cli/EngineSupport.h"
#include "core/Engine/PDFDocumentDoctorEngine.h"
#include "platform/unicode/Unicode.h"

#include <fmt/format.h>

namespace tanu::cli::commands {

// `tanupdf doctor [file.pdf]` (also "diagnose", "preflight"): the engine's
// self-diagnosis, optionally with a target file. Exits 1 when the overall
// status is fail.
int runDoctorCommand(CommandContext& context)
{
    std::optional<std::filesystem::path> target;
    // The list holds the command itself and no "--json", so "doctor --json" has length 1 and runs
    // without a target.
    if (context.arguments().size() > 1)
        target = context.path(1);
    const core::PDFDoctorReport report = core::PDFDocumentDoctorEngine::run(target);

    // Upper case is for the text output; JSON keeps the raw value.
    auto upper = [](core::PDFDoctorSeverity severity) {
        return platform::unicode::uppercased(core::rawValue(severity));
    };
    if (context.json()) {
        platform::Json checks = platform::Json::array();
        for (const auto& check : report.checks)
            checks.push_back(check.toJson());
        platform::Json payload = platform::Json::object();
        // Every overall status except fail counts as ok, which is the same test as for the exit
        // status below, so the two agree.
        payload.set("ok", report.overallStatus != core::PDFDoctorSeverity::fail);
        payload.set("app", "TanuPDF");
        payload.set("overallStatus", core::rawValue(report.overallStatus));
        payload.set("healthScore", report.healthScore);
        payload.set("summary", report.summary);
        payload.set("checks", std::move(checks));
        context.emitJSON(payload);
    } else {
        context.printLine(fmt::format("TanuPDF Doctor: {} ({}/100)", upper(report.overallStatus), report.healthScore));
        context.printLine("  " + report.summary);
        for (const auto& check : report.checks) {
            context.printLine(fmt::format("  [{}] {}: {}", upper(check.status), check.title, shown(check.detail)));
            // A check without a remediation prints its status line only.
            if (check.remediation)
                context.printLine("         Fix: " + *check.remediation);
        }
    }
    return report.overallStatus == core::PDFDoctorSeverity::fail ? 1 : 0;
}

} // namespace tanu::cli::commands
