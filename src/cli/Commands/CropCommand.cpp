#include "cli/Commands/Commands.h"
#include "cli/EngineSupport.h"
#include "cli/NumberFormatting.h"
#include "core/Engine/PDFBatesCropAndOutlineEngine.h"

#include <charconv>
#include <fmt/format.h>

namespace tanu::cli::commands {

namespace {

// The whole text as a floating-point number ("5", "-3", "12.5", "1e1",
// "inf", "1e400" read as infinite), clamped into 0...35; a missing or
// unparsable value gives 0.
double marginFlag(const std::optional<std::string>& value)
{
    if (!value || value->empty())
        return 0;
    std::string_view text = *value;
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    const char* const last = text.data() + text.size();
    double number = 0;
    auto [end, error] = std::from_chars(text.data(), last, number);
    if (error == std::errc::result_out_of_range) {
        // Beyond the range of a double: the standard reading is infinite
        // (or 0 for a tiny value), which a wider type gives on narrowing.
        long double wide = 0;
        auto [wideEnd, wideError] = std::from_chars(text.data(), last, wide);
        if (wideError == std::errc() && wideEnd == last)
            return core::PDFCropMargins::clampPercent(static_cast<double>(wide));
    }
    if (error != std::errc() || end != last)
        return 0;
    return core::PDFCropMargins::clampPercent(number);
}

} // namespace

// `tanupdf crop <in.pdf> <out.pdf> [--top] [--bottom] [--left] [--right] [--pages]`.
int runCropCommand(CommandContext& context)
{
    const auto input = context.path(1);
    const auto output = context.outputPath(2);
    context.refuseOutputOver(output, {input});
    auto document = openDocument(context, input);

    const core::PDFCropMargins margins(marginFlag(context.flag("--top")), marginFlag(context.flag("--bottom")),
                                       marginFlag(context.flag("--left")), marginFlag(context.flag("--right")));
    // The opened document is cropped itself and written once: as its own
    // bytes with the changed pages appended where that writes the same
    // document (see PdfWriteOptions::appendChanges).
    callEngine(context, [&] {
        core::PDFBatesCropAndOutlineEngine::cropPagesInPlace(*document, margins, context.flag("--pages"));
    });
    writeResult(context, output, *document, {document.get()}, {input}, document->pageCount(), {}, true);

    if (context.json()) {
        platform::Json result = platform::Json::object();
        result.set("ok", true);
        result.set("output", output.string());
        result.set("pageCount", document->pageCount());
        result.set("summary",
                   fmt::format("Cropped {} non-destructively (T:{}% B:{}% L:{}% R:{}%)", output.filename().string(),
                               formatDecimal(margins.topPercent), formatDecimal(margins.bottomPercent),
                               formatDecimal(margins.leftPercent), formatDecimal(margins.rightPercent)));
        context.emitJSON(result);
    } else {
        context.printLine("Cropped " + shown(output) + " non-destructively.");
    }
    context.keepUntilExit(std::move(document));
    return 0;
}

} // namespace tanu::cli::commands
