/*
 * Stamps a running number on the pages of one PDF and writes the result to a second path. The
 * output is checked first, then the document is opened, the options are turned into a
 * configuration, the number range is checked, and only then is the opened document changed and
 * written. The stamps reported at the end come from the same configuration that the engine was
 * given.
 */
#include "cli/Commands/Commands.h"
#include "cli/EngineSupport.h"
#include "core/Engine/PDFBatesCropAndOutlineEngine.h"

#include <charconv>
#include <fmt/format.h>
#include <limits>

namespace tanu::cli::commands {

namespace {

// An optional "+" or "-" and one or more ASCII digits, nothing else, in the
// 64-bit range; anything else gives `fallback`.
int64_t integerFlag(const std::optional<std::string>& value, int64_t fallback)
{
    if (!value || value->empty())
        return fallback;
    std::string_view text = *value;
    // from_chars does not accept a leading "+", so it is removed here. The second sign check keeps
    // "+-5" from being read as -5.
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '-')
            return fallback;
    }
    int64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Comparing the end position rejects trailing text: "12a" parses as 12 but stops before the
    // "a", so the fallback is used.
    if (error != std::errc() || end != text.data() + text.size())
        return fallback;
    return number;
}

} // namespace

// `tanupdf bates <in.pdf> <out.pdf> [--prefix] [--suffix] [--start] [--digits] [--position]`.
int runBatesCommand(CommandContext& context)
{
    const auto input = context.path(1);
    const auto output = context.outputPath(2);
    // Done before opening, so a refused destination costs no work on the document.
    context.refuseOutputOver(output, {input});
    auto document = openDocument(context, input);

    // A missing or unknown position is not an error; it ends up as bottomRight below.
    auto position = core::batesPositionFromRawValue(context.flag("--position").value_or(""));
    const core::PDFBatesConfig config(context.flag("--prefix").value_or("BATES-"),
                                      context.flag("--suffix").value_or(""), integerFlag(context.flag("--start"), 1),
                                      integerFlag(context.flag("--digits"), 6),
                                      position.value_or(core::PDFBatesPosition::bottomRight), 10, 24);
    const int pageCount = document->pageCount();
    int64_t lastNumber = 0;
    // The last number is the start plus the page count minus one: start 1 with 3 pages gives 3.
    // The largest 64-bit start still works for one page and fails for two. An empty document adds
    // 0 rather than -1.
    if (__builtin_add_overflow(config.startNumber, std::max(pageCount - 1, 0), &lastNumber))
        context.fail(fmt::format("Bates start {} is too large: the last of {} page(s) would pass {}",
                                 config.startNumber, pageCount, std::numeric_limits<int64_t>::max()));
    // The opened document is stamped itself and written once.
    callEngine(context, [&] { core::PDFBatesCropAndOutlineEngine::applyBatesNumberingInPlace(*document, config); });
    writeResult(context, output, *document, {document.get()}, {input}, pageCount, {});

    // The argument is a zero-based page offset, so the last page of 3 is offset 2; with one page
    // both stamps are equal.
    const std::string first = config.formattedStamp(0);
    const std::string last = config.formattedStamp(std::max(pageCount - 1, 0));
    const std::string summary = fmt::format("Applied Bates {}\u2026{} across {} page(s)", first, last, pageCount);
    if (context.json()) {
        platform::Json result = platform::Json::object();
        result.set("ok", true);
        result.set("output", output.string());
        result.set("pageCount", pageCount);
        result.set("firstStamp", first);
        result.set("lastStamp", last);
        result.set("summary", summary);
        context.emitJSON(result);
    } else {
        context.printLine(shown(summary) + " -> " + shown(output));
    }
    // Ownership moves away here, so this stays after the last use of the document.
    context.keepUntilExit(std::move(document));
    return 0;
}

} // namespace tanu::cli::commands
