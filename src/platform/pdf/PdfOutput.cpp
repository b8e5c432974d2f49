#include "platform/pdf/PdfOutput.h"

#include "platform/io/FileIO.h"

#include <qpdf/Constants.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

#include <fmt/format.h>
#include <poppler.h>

#include <atomic>
#include <memory>

namespace tanu::platform {

namespace {

std::atomic<bool> leaveReadersAtExit{false};

// Page counts of the written bytes as qpdf and poppler read them; none for a
// reader that needs a password. Throws PdfOutputError when either cannot read them.
void verifyPdf(std::string_view written, const PdfOutputPromise& promise, const std::filesystem::path& destination)
{
    auto refuse = [&](const std::string& why) {
        throw PdfOutputError(
            PdfOutputError::Kind::notVerified,
            fmt::format("the written PDF did not read back ({}); {} was left unchanged", why, destination.string()));
    };
    int qpdfPages = -1;
    try {
        auto qpdf = std::make_unique<QPDF>();
        qpdf->setSuppressWarnings(true);
        qpdf->setAttemptRecovery(false);
        qpdf->processMemoryFile("output", written.data(), written.size());
        qpdfPages = static_cast<int>(qpdf->getAllPages().size());
        if (leaveReadersAtExit)
            (void)qpdf.release(); // never freed, on purpose: the process ends next
    } catch (const QPDFExc& e) {
        if (e.getErrorCode() != qpdf_e_password)
            refuse(e.what());
    } catch (const std::exception& e) {
        refuse(e.what());
    }
    if (qpdfPages < 0)
        return; // protected by a password: the structure parsed
    if (promise.pageCount && qpdfPages != *promise.pageCount)
        refuse(fmt::format("{} page(s) instead of {}", qpdfPages, *promise.pageCount));

    GBytes* bytes = g_bytes_new_static(written.data(), written.size());
    GError* error = nullptr;
    PopplerDocument* document = poppler_document_new_from_bytes(bytes, nullptr, &error);
    g_bytes_unref(bytes);
    if (!document) {
        std::string why = error ? error->message : "unreadable";
        if (error)
            g_error_free(error);
        refuse(why);
    }
    int popplerPages = poppler_document_get_n_pages(document);
    g_object_unref(document);
    if (popplerPages != qpdfPages)
        refuse(fmt::format("{} page(s) for one reader, {} for the other", qpdfPages, popplerPages));
}

} // namespace

void leavePdfOutputReadersAtExit()
{
    leaveReadersAtExit = true;
}

void checkPdfOutputDestination(const std::filesystem::path& destination, const PdfOutputPromise& promise)
{
    for (const auto& input : promise.inputs)
        if (isSameExistingFile(destination, input))
            throw PdfOutputError(PdfOutputError::Kind::sameAsInput,
                                 "Refusing to overwrite the input file " + input.string(), input);
    try {
        requireWritableDestination(destination);
    } catch (const FileError& e) {
        throw PdfOutputError(PdfOutputError::Kind::notRegularFile, e.what());
    }
}

void writePdfOutput(const std::filesystem::path& destination, std::string_view bytes, const PdfOutputPromise& promise)
{
    writePdfOutput(destination, [&](const ByteSink& sink) { sink(bytes.data(), bytes.size()); }, promise);
}

void writePdfOutput(const std::filesystem::path& destination, const ByteProducer& produce,
                    const PdfOutputPromise& promise)
{
    checkPdfOutputDestination(destination, promise);
    AtomicWriteOptions options;
    options.verify = [&](std::string_view written) { verifyPdf(written, promise, destination); };
    try {
        writeFileAtomically(destination, produce, options);
    } catch (const FileError& e) {
        throw PdfOutputError(PdfOutputError::Kind::writeFailed, e.what());
    }
}

} // namespace tanu::platform
