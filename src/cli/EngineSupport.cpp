/*
 * Joins the commands to the document engine: it opens, scans, protects and writes PDFs and turns
 * engine failures into the command's own error ending. The openers check for a null result and end
 * the command there, so callers need no check of their own. Reading jobs try a scan first and open
 * the document when that gives nothing. The last function cleans outside text before it reaches a
 * terminal.
 */
#include "cli/EngineSupport.h"

#include "platform/unicode/Utf8.h"

namespace tanu::cli {

std::unique_ptr<platform::PdfDocument> openDocument(const CommandContext& context, const std::filesystem::path& path)
{
    auto document = core::PDFDocumentIO::open(path);
    if (!document)
        context.failToOpen(path);
    return document;
}

void failIfLocked(const CommandContext& context, const platform::PdfDocument& document)
{
    if (document.isLocked())
        context.fail(core::VORUdovarError::documentLocked().localizedDescription());
}

namespace {

std::unique_ptr<platform::PdfDocument> openToRead(const CommandContext& context, const std::filesystem::path& path)
{
    auto document = core::PDFDocumentIO::openToRead(path);
    if (!document)
        context.failToOpen(path);
    return document;
}

} // namespace

std::unique_ptr<platform::PdfDocument> openReadableDocument(const CommandContext& context,
                                                            const std::filesystem::path& path)
{
    auto document = openToRead(context, path);
    // Dereferences the document, so it must follow openToRead, which ends the command on a null
    // result.
    failIfLocked(context, *document);
    return document;
}

std::shared_ptr<const platform::PdfDocumentScan> scanDocument(const CommandContext& context,
                                                              const std::filesystem::path& path,
                                                              platform::PdfDocumentScan::Parts parts,
                                                              std::unique_ptr<platform::PdfDocument>& opened)
{
    // When this first scan succeeds, `opened` is left untouched. When it fails, `opened` is set
    // even if the repaired bytes then give a scan, so a caller can hold both.
    auto scan = core::PDFDocumentIO::scan(path, parts);
    if (!scan) {
        opened = openToRead(context, path);
        // The file's own bytes were scanned above already.
        if (opened->wasRepaired())
            scan = core::PDFDocumentIO::scan(*opened, parts);
    }
    context.keepUntilExit(scan);
    return scan;
}

namespace {

// Marked noreturn because withProtectionOf has no value to return after its catch; this relies on
// fail not returning.
[[noreturn]] void failToProtect(const CommandContext& context, const core::PDFProtectionError& error)
{
    context.fail(std::string("Could not keep the input's protection: ") + error.what());
}

} // namespace

platform::Bytes withProtectionOf(const CommandContext& context, platform::Bytes bytes,
                                 const std::vector<const platform::PdfDocument*>& sources)
{
    try {
        return core::PDFDocumentIO::protectedBytes(std::move(bytes), sources);
    } catch (const core::PDFProtectionError& e) {
        failToProtect(context, e);
    }
}

void writeResult(const CommandContext& context, const std::filesystem::path& output,
                 const platform::PdfDocument& result, const std::vector<const platform::PdfDocument*>& sources,
                 const std::vector<std::filesystem::path>& inputs, int pageCount, const std::string& writeFailure,
                 bool appendChanges)
{
    try {
        // The two failures are worded differently: an output error goes out with the caller's
        // `writeFailure` text, a protection error with the engine's own message. Other exceptions
        // pass through.
        core::PDFDocumentIO::writeResult(result, sources, output, {inputs, pageCount}, appendChanges);
    } catch (const platform::PdfOutputError& e) {
        context.failToWrite(e, writeFailure);
    } catch (const core::PDFProtectionError& e) {
        failToProtect(context, e);
    }
}

std::string neutralizeControlCharacters(std::string_view input, bool keepLineBreaks)
{
    static const std::string replacement = "\xEF\xBF\xBD";
    // Bytes that are not UTF-8 (a lone 0x9B is CSI to some terminals) are U+FFFD first.
    const std::string text = platform::unicode::sanitizeUtf8(input);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // Carriage return is replaced even when line breaks are kept, since it would let later
        // text overwrite the line already shown.
        if ((c < 0x20 && !(keepLineBreaks && (c == '\n' || c == '\t'))) || c == 0x7F) {
            out += replacement;
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // C1 controls (U+0080–U+009F), CSI among them.
            out += replacement;
            // Skips the second byte of the pair, so one control gives one replacement: C2 9B
            // (U+009B) becomes a single U+FFFD, while C2 A9 (U+00A9) fails the range test and is
            // copied.
            ++i;
        } else {
            // Longer characters are copied byte by byte; their bytes are all 0x80 or above, so the
            // C0 and DEL tests cannot hit them.
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace tanu::cli
