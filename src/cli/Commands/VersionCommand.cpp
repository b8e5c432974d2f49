#include "cli/Commands/Commands.h"
#include "cli/TanuPDFCLI.h"

namespace tanu::cli::commands {

// `tanupdf --version`: the version and build of the bundle the program runs from.
int runVersionCommand(CommandContext& context)
{
    auto [version, build] = TanuPDFCLI::resolveBundleVersion();
    std::string summary = "tanupdf v" + version + " (" + build + ")";
    if (context.json()) {
        platform::Json result = platform::Json::object();
        result.set("ok", true);
        result.set("app", "TanuPDF");
        result.set("version", version);
        result.set("build", build);
        result.set("summary", summary);
        context.emitJSON(result);
    } else {
        context.printLine(summary);
    }
    return 0;
}

} // namespace tanu::cli::commands
