#include "cli/EngineSupport.h"

#include "core/Engine/PDFPageWorkers.h"
#include "platform/io/FileIO.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfDocumentScan.h"
#include "platform/pdf/PdfError.h"
#include "platform/pdf/PdfOutput.h"
#include "platform/unicode/Utf8.h"

namespace tanu::cli {

std::unique_ptr<platform::PdfDocument> openDocument(const CommandContext& context, const std::filesystem::path& path)
{
    auto document = platform::PdfDocument::openFile(path);
    if (!document)
        context.failToOpen(path);
    return document;
}

std::unique_ptr<platform::PdfDocument> openReadableDocument(const CommandContext& context,
                                                            const std::filesystem::path& path)
{
    auto document = openDocument(context, path);
    if (document->isLocked())
        context.fail(core::VORUdovarError::documentLocked().localizedDescription());
    return document;
}

std::shared_ptr<const platform::PdfDocumentScan> scanDocument(const CommandContext& context,
                                                              const std::filesystem::path& path,
                                                              platform::PdfDocumentScan::Parts parts)
{
    std::shared_ptr<const platform::Bytes> bytes;
    try {
        bytes = std::make_shared<const platform::Bytes>(platform::readFile(path));
    } catch (const std::exception&) {
        return nullptr;
    }
    std::shared_ptr<const platform::PdfDocumentScan> scan =
        platform::PdfDocumentScan::read(bytes, parts, core::PDFPageWorkers::fromEnvironment().workers);
    context.keepUntilExit(scan);
    context.keepUntilExit(std::move(bytes));
    return scan;
}

namespace {

const platform::PdfDocument* firstProtected(const std::vector<const platform::PdfDocument*>& sources)
{
    for (const auto* source : sources)
        if (source && source->isEncrypted() && !source->isLocked())
            return source;
    return nullptr;
}

// The source outlives the write: a non-owning handle.
std::shared_ptr<const platform::PdfDocument> unowned(const platform::PdfDocument* document)
{
    return std::shared_ptr<const platform::PdfDocument>(std::shared_ptr<void>(), document);
}

} // namespace

platform::Bytes withProtectionOf(const CommandContext& context, platform::Bytes bytes,
                                 const std::vector<const platform::PdfDocument*>& sources)
{
    const platform::PdfDocument* protectedSource = firstProtected(sources);
    if (!protectedSource)
        return bytes;
    auto result = platform::PdfDocument::open(std::move(bytes));
    try {
        if (!result)
            throw platform::PdfError("the result is not a PDF");
        return result->bytes(platform::PdfWriteOptions::protectedLike(unowned(protectedSource)));
    } catch (const platform::PdfError& e) {
        context.fail(std::string("Could not keep the input's protection: ") + e.what());
    }
}

void writeResult(const CommandContext& context, const std::filesystem::path& output,
                 const platform::PdfDocument& result, const std::vector<const platform::PdfDocument*>& sources,
                 const std::vector<std::filesystem::path>& inputs, int pageCount, const std::string& writeFailure,
                 bool appendChanges)
{
    const platform::PdfDocument* protectedSource = firstProtected(sources);
    // A document edited in place keeps its own protection.
    auto options = !protectedSource             ? platform::PdfWriteOptions::decrypted()
                   : protectedSource == &result ? platform::PdfWriteOptions::keepingProtection()
                                                : platform::PdfWriteOptions::protectedLike(unowned(protectedSource));
    options.appendChanges = appendChanges;
    context.writePdfOutput(
        output,
        [&](const platform::ByteSink& sink) {
            if (!protectedSource) {
                result.write(sink, options);
                return;
            }
            try {
                result.write(sink, options);
            } catch (const platform::PdfOutputError&) {
                throw;
            } catch (const platform::PdfError& e) {
                context.fail(std::string("Could not keep the input's protection: ") + e.what());
            }
        },
        inputs, pageCount, writeFailure);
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
        if ((c < 0x20 && !(keepLineBreaks && (c == '\n' || c == '\t'))) || c == 0x7F) {
            out += replacement;
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // C1 controls (U+0080–U+009F), CSI among them.
            out += replacement;
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace tanu::cli
