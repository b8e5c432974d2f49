#include "cli/Commands/Commands.h"
#include "cli/EngineSupport.h"
#include "core/Engine/PDFPageRangeParser.h"
#include "core/Engine/PDFPageWorkers.h"
#include "platform/io/FileIO.h"
#include "platform/pdf/PdfPageReader.h"
#include "platform/unicode/Unicode.h"

#include <fmt/format.h>

#include <functional>

namespace tanu::cli::commands {

namespace {

// The text of the chosen pages and the pages that could not be read, in page order.
struct PageTexts {
    std::vector<std::int64_t> indices;
    std::string text;
    std::vector<std::pair<std::int64_t, std::string>> errors;
    bool added = false;

    // Pages without text add nothing; the others are set apart by a blank line.
    void add(const std::string& pageText)
    {
        if (pageText.empty())
            return;
        if (added)
            text += "\n\n";
        text += pageText;
        added = true;
    }
};

struct NotAsIs {};

// The 0-based pages --pages names, or every page.
std::vector<std::int64_t> chosenPages(const CommandContext& context, int pageCount)
{
    if (auto pages = context.flag("--pages"))
        return callEngine(context, [&] { return core::PDFPageRangeParser::parse(*pages, pageCount); });
    std::vector<std::int64_t> all;
    for (int i = 0; i < pageCount; ++i)
        all.push_back(i);
    return all;
}

// Reads the pages straight from the bytes `reader` was opened over, every
// page on its own core, when they need no repair (see
// PdfPageReader::readsAsIs); none otherwise, and then nothing was reported.
// `bytes` gives the workers those bytes.
std::optional<PageTexts> readAsIs(const CommandContext& context, std::unique_ptr<platform::PdfPageReader> reader,
                                  const std::function<std::shared_ptr<const platform::Bytes>()>& bytesOfReader)
{
    if (!reader || reader->pageCount() < 1 || !reader->readsAsIs(0))
        return std::nullopt;
    PageTexts result;
    result.indices = chosenPages(context, reader->pageCount());
    std::vector<int> indices(result.indices.begin(), result.indices.end());
    // One page's text, or why it could not be read (one page that cannot be
    // read does not cost the others); a page not read as it is stops the run.
    struct PageText {
        std::string text;
        std::optional<std::string> error;
    };
    // Unless every page is checked, no other page's check vouches for the
    // pages before a page.
    bool everyPage = static_cast<int>(indices.size()) == reader->pageCount();
    for (std::size_t i = 0; everyPage && i < indices.size(); ++i)
        everyPage = indices[i] == static_cast<int>(i);
    auto read = [everyPage](const platform::PdfPageReader& pages, int index) {
        if (!(everyPage ? pages.readsAsIs(index) : pages.readsAloneAsIs(index)))
            throw NotAsIs{};
        PageText page;
        try {
            page.text = pages.readText(index);
        } catch (const std::exception& e) {
            page.error = e.what();
        }
        return page;
    };
    // A page's text as a worker process hands it back: a mark for an
    // error, then the text or the error's message.
    auto asBytes = [](const PageText& page) {
        const std::string& what = page.error ? *page.error : page.text;
        platform::Bytes packed(1 + what.size());
        packed[0] = page.error ? 1 : 0;
        std::copy(what.begin(), what.end(), packed.begin() + 1);
        return packed;
    };
    auto fromBytes = [](const platform::Bytes& packed) {
        PageText page;
        std::string what(packed.begin() + 1, packed.end());
        if (packed[0])
            page.error = std::move(what);
        else
            page.text = std::move(what);
        return page;
    };
    auto deliver = [&](std::size_t position, PageText&& page) {
        if (page.error)
            result.errors.emplace_back(result.indices[position] + 1, *page.error);
        else
            result.add(page.text);
    };
    try {
        if (indices.size() == 1) {
            deliver(0, read(*reader, indices[0]));
        } else {
            // The workers' reader is opened over the bytes: this one goes
            // first, so that the workers do not inherit it too.
            reader.reset();
            // The bytes go to the workers alone: they read a copy of them
            // (see runBytes), and these are let go of then.
            auto bytes = bytesOfReader();
            // Pages are read by worker processes that share the reader
            // opened here (see PDFPageWorkers::runBytes), in runs of
            // consecutive pages.
            auto options = core::PDFPageWorkers::fromEnvironment();
            options.maxInFlight = 32 * core::PDFPageWorkers::workerCount(options, indices.size());
            options.readsText = true;
            core::PDFPageWorkers::runBytes(
                std::move(bytes), indices,
                [&](const core::PDFPageRenderer& renderer, int index) {
                    return asBytes(read(renderer.reader(), index));
                },
                [&](std::size_t position, platform::Bytes&& packed) { deliver(position, fromBytes(packed)); }, options);
        }
    } catch (const NotAsIs&) {
        return std::nullopt;
    } catch (const std::exception&) {
        // A file that could not be read again, a worker that could not open
        // the bytes: the document says why.
        return std::nullopt;
    }
    context.keepUntilExit(std::move(reader));
    return result;
}

// One page is read from the file mapped into memory, so that it costs only
// what that page's reading touches.
std::optional<PageTexts> readFileAsIs(const CommandContext& context, const std::filesystem::path& path)
{
    return readAsIs(context, platform::PdfPageReader::openFile(path, nullptr, 0, platform::PdfPageReader::Use::text),
                    [&] { return std::make_shared<const platform::Bytes>(platform::readFile(path)); });
}

// Through the document: for files that do not read as they are stored. A
// file repaired on opening whose repaired bytes are a sound file of their
// own (PdfDocument::givesOpenedBytes) is read from those as a sound file is
// (the file's own bytes were tried already).
PageTexts readThroughDocument(const CommandContext& context, const std::filesystem::path& path)
{
    auto document = openReadableDocument(context, path);
    if (document->wasRepaired() && document->givesOpenedBytes()) {
        auto bytes = std::make_shared<const platform::Bytes>(document->openedBytes());
        auto reader = platform::PdfPageReader::open(bytes, nullptr, 0, platform::PdfPageReader::Opening::onThisThread,
                                                    platform::PdfPageReader::Use::text);
        std::optional<PageTexts> pages = readAsIs(context, std::move(reader), [&] { return std::move(bytes); });
        if (pages) {
            context.keepUntilExit(std::move(document));
            return std::move(*pages);
        }
    }
    PageTexts result;
    result.indices = chosenPages(context, document->pageCount());
    for (std::int64_t index : result.indices) {
        auto page = document->page(static_cast<int>(index));
        if (!page)
            continue;
        try {
            result.add(page->readText());
        } catch (const std::exception& e) {
            result.errors.emplace_back(index + 1, e.what());
        }
    }
    context.keepUntilExit(std::move(document));
    return result;
}

} // namespace

// `tanupdf text <file.pdf> [--pages R]`: the plain text of all or the chosen pages.
int runTextCommand(CommandContext& context)
{
    auto path = context.path(1);
    std::optional<PageTexts> pages = readFileAsIs(context, path);
    if (!pages)
        pages = readThroughDocument(context, path);
    for (const auto& [pageNumber, message] : pages->errors)
        context.reportPageError(pageNumber, message);
    const std::string& text = pages->text;
    if (context.json()) {
        platform::Json result = platform::Json::object();
        result.set("ok", !context.hasPageErrors());
        if (context.hasPageErrors())
            result.set("pageErrors", context.pageErrors());
        result.set("pagesExtracted", static_cast<long long>(pages->indices.size()));
        result.set("text", text);
        result.set("summary", fmt::format("Extracted {} characters from {} page(s)",
                                          platform::unicode::graphemeCount(text), pages->indices.size()));
        context.emitJSON(result);
    } else {
        // printLine makes the text safe for a terminal (one copy of a long
        // document's text fewer than making it so here first).
        context.printLine(text);
    }
    return context.hasPageErrors() ? 1 : 0;
}

} // namespace tanu::cli::commands
