/*
 * Opens and scans PDF files and writes results so that they take over the protection of the
 * documents they came from. protection() picks the write options from the sources; writeResult()
 * applies them while streaming to an output, and protectedBytes() does so for a result already
 * held as bytes. Both turn PDF errors met while protecting a result into PDFProtectionError.
 */
#include "core/Engine/PDFDocumentIO.h"

#include "core/Engine/PDFPageWorkers.h"
#include "platform/io/FileIO.h"

#include <exception>

namespace tanu::core {

namespace {

// An unlocked protected document: the one whose protection a result takes.
bool givesProtection(const platform::PdfDocument* document)
{
    return document && document->isEncrypted() && !document->isLocked();
}

std::shared_ptr<const platform::PdfDocument> unowned(const platform::PdfDocument* document)
{
    // Shares no ownership: the handle points at the document but never deletes it, so the caller
    // must keep the document alive as long as the handle, or options made from it, are in use.
    return std::shared_ptr<const platform::PdfDocument>(std::shared_ptr<void>(), document);
}

PDFDocumentIO::Sources unowned(const PDFDocumentIO::SourcePointers& sources)
{
    PDFDocumentIO::Sources handles;
    handles.reserve(sources.size());
    // The order is kept, because protection() goes by the first source that qualifies.
    for (const auto* source : sources)
        handles.push_back(unowned(source));
    return handles;
}

bool anyGivesProtection(const PDFDocumentIO::SourcePointers& sources)
{
    for (const auto* source : sources)
        if (givesProtection(source))
            return true;
    return false;
}

} // namespace

std::unique_ptr<platform::PdfDocument> PDFDocumentIO::open(const std::filesystem::path& path)
{
    return platform::PdfDocument::openFile(path);
}

std::unique_ptr<platform::PdfDocument> PDFDocumentIO::openToRead(const std::filesystem::path& path)
{
    platform::Bytes bytes;
    try {
        bytes = platform::readFile(path);
    } catch (const platform::FileError&) {
        // Only a file error becomes null here; other exceptions reach the caller.
        return nullptr;
    }
    // The background work is run at once on the calling thread, so no other thread is involved.
    auto document =
        platform::PdfDocument::openInBackground(std::move(bytes), [](const std::function<void()>& work) { work(); });
    // A tree that cannot be read at all: none, as open() gives.
    if (document && document->structureState() == platform::PdfDocument::StructureState::unreadable)
        return nullptr;
    return document;
}

std::shared_ptr<const platform::PdfDocumentScan> PDFDocumentIO::scan(const std::filesystem::path& path,
                                                                     platform::PdfDocumentScan::Parts parts)
{
    std::shared_ptr<const platform::Bytes> bytes;
    try {
        bytes = std::make_shared<const platform::Bytes>(platform::readFile(path));
    } catch (const std::exception&) {
        // Any standard exception while reading gives null, which is broader than in openToRead().
        return nullptr;
    }
    return platform::PdfDocumentScan::read(std::move(bytes), parts, PDFPageWorkers::fromEnvironment().workers);
}

std::shared_ptr<const platform::PdfDocumentScan> PDFDocumentIO::scan(const platform::PdfDocument& document,
                                                                     platform::PdfDocumentScan::Parts parts)
{
    // Null tells the caller that no scan can be made from this document.
    if (document.isLocked() || !document.givesOpenedBytes())
        return nullptr;
    return platform::PdfDocumentScan::read(std::make_shared<const platform::Bytes>(document.openedBytes()), parts,
                                           PDFPageWorkers::fromEnvironment().workers);
}

platform::PdfWriteOptions PDFDocumentIO::protection(const platform::PdfDocument& result, const Sources& sources)
{
    for (const auto& source : sources) {
        if (!givesProtection(source.get()))
            continue;
        // The result is itself the first protected source, so it keeps its own protection and
        // later sources are not consulted. With a plain A and protected B and C, a new result is
        // protected like B, while B as the result keeps what it has.
        if (source.get() == &result)
            break;
        return platform::PdfWriteOptions::protectedLike(source);
    }
    return platform::PdfWriteOptions::keepingProtection();
}

platform::PdfWriteOptions PDFDocumentIO::protection(const platform::PdfDocument& result, const SourcePointers& sources)
{
    return protection(result, unowned(sources));
}

void PDFDocumentIO::writeResult(const platform::PdfDocument& result, const SourcePointers& sources,
                                const std::filesystem::path& output, const platform::PdfOutputPromise& promise,
                                bool appendChanges)
{
    auto options = protection(result, sources);
    options.appendChanges = appendChanges;
    const bool protectedResult = anyGivesProtection(sources);
    platform::writePdfOutput(
        output,
        [&](const platform::ByteSink& sink) {
            // With no protected source a write error is passed on as it is, since it has nothing
            // to do with protection.
            if (!protectedResult) {
                result.write(sink, options);
                return;
            }
            try {
                result.write(sink, options);
            } catch (const platform::PdfOutputError&) {
                // Output errors go through unchanged, and this handler stands first so that the
                // broader one below cannot relabel them as protection errors.
                throw;
            } catch (const platform::PdfError& e) {
                throw PDFProtectionError(e.what());
            }
        },
        promise);
}

platform::Bytes PDFDocumentIO::protectedBytes(platform::Bytes bytes, const SourcePointers& sources)
{
    // Without protection to pass on, the bytes are returned as they came and never parsed.
    if (!anyGivesProtection(sources))
        return bytes;
    auto result = platform::PdfDocument::open(std::move(bytes));
    if (!result)
        throw PDFProtectionError("the result is not a PDF");
    try {
        // `result` was opened just above and is none of the sources, so the first protected source
        // always supplies the options.
        return result->bytes(protection(*result, sources));
    } catch (const platform::PdfError& e) {
        throw PDFProtectionError(e.what());
    }
}

} // namespace tanu::core
