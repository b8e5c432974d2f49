// Writing a PdfDocument.
//
// - A locked document is written as the bytes it was opened from, whatever
//   the options ask.
// - bytes() and write() give an unchanged plain document's own bytes
//   (givesOpenedBytes), byte for byte, unless new protection is asked for.
// - Streams are copied as they are stored, never decoded and compressed anew.
// - Documents whose pages were copied in stay readable (foreignDocuments)
//   until the document is written: their streams are read then.
// - A file protecting only its attachments is written under its own
//   encryption dictionary again and can take no other protection.

#include "platform/pdf/PdfDocument.h"

#include "PdfDocumentImpl.h"
#include "PlatformInternals.h"
#include "platform/pdf/PdfError.h"
#include "platform/pdf/PdfOutput.h"

#include <qpdf/Constants.h>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>

namespace tanu::platform {

namespace {

// Whether the file stores objects inside object streams.
bool usesObjectStreams(QPDF& qpdf)
{
    for (const auto& [objGen, entry] : qpdf.getXRefTable())
        if (entry.getType() == 2)
            return true;
    return false;
}

// Hands what qpdf writes on to a sink.
class SinkPipeline : public Pipeline {
  public:
    explicit SinkPipeline(const ByteSink& sink) : Pipeline("output", nullptr), sink_(sink) {}
    void write(unsigned char const* data, size_t length) override { sink_(data, length); }
    void finish() override {}

  private:
    const ByteSink& sink_;
};

} // namespace

std::string PdfDocument::Impl::serialize(const PdfWriteOptions& options) const
{
    if (locked)
        return *source;
    std::string out;
    serialize(options, [&](const void* data, std::size_t size) { out.append(static_cast<const char*>(data), size); });
    return out;
}

void PdfDocument::Impl::serialize(const PdfWriteOptions& options, const ByteSink& sink) const
{
    awaitStructure();
    if (locked) {
        sink(source->data(), source->size());
        return;
    }
    if (options.appendChanges && !encrypted &&
        (options.protection == PdfWriteOptions::Protection::keepProtection ||
         options.protection == PdfWriteOptions::Protection::removeProtection) &&
        appendChanges(sink))
        return;
    auto writeWithQpdf = [&](const ByteSink& sink) {
        try {
            // qpdf's writer puts its count in place of the trailer's /Size, and
            // writes none when the file it read had none.
            QPDFObjectHandle trailer = qpdf->getTrailer();
            if (!trailer.hasKey("/Size"))
                trailer.replaceKey("/Size", QPDFObjectHandle::newInteger(0));
            SinkPipeline output(sink);
            QPDFWriter writer(*qpdf);
            writer.setOutputPipeline(&output);
            // Streams are copied as they are, never decoded and compressed anew:
            // faster, and a stream that decodes to gigabytes costs only its size.
            writer.setDecodeLevel(qpdf_dl_none);
            // An opened file keeps its own scheme, also when it is cut down to
            // some of its pages: its objects stay in the object streams they
            // came in, which hold neighbouring pages together, so reading the
            // result back stays as cheap as reading the file (packing anew in
            // the writer's order scatters pages that links lead to). A new one
            // made of pages of files that pack their objects into object
            // streams packs them too (half the size of a file of loose
            // objects, for little time).
            if ((source->empty() || madeOfItsPages) &&
                std::any_of(foreignDocuments.begin(), foreignDocuments.end(),
                            [](const std::shared_ptr<QPDF>& q) { return usesObjectStreams(*q); }))
                writer.setObjectStreamMode(qpdf_o_generate);
            switch (options.protection) {
            case PdfWriteOptions::Protection::keepProtection:
                writer.setPreserveEncryption(true);
                break;
            case PdfWriteOptions::Protection::removeProtection:
                writer.setPreserveEncryption(false);
                break;
            case PdfWriteOptions::Protection::protectLike: {
                const PdfDocument* source = options.protectionSource.get();
                if (!source || !source->isEncrypted() || source->isLocked() || !PlatformInternals::impl(*source)->qpdf)
                    throw PdfError("no unlocked protected document to take the protection from");
                writer.copyEncryptionParameters(*PlatformInternals::impl(*source)->qpdf);
                break;
            }
            case PdfWriteOptions::Protection::encrypt: {
                if (options.userPassword.empty() && options.ownerPassword.empty())
                    throw PdfError("no password to encrypt with");
                const std::string& owner = options.ownerPassword.empty() ? options.userPassword : options.ownerPassword;
                writer.setR6EncryptionParameters(options.userPassword.c_str(), owner.c_str(), true, true, true, true,
                                                 true, true, qpdf_r3p_full, true);
                break;
            }
            }
            writer.write();
        } catch (const PdfError&) {
            throw;
        } catch (const std::exception& e) {
            throw PdfError(std::string("could not write the PDF: ") + e.what());
        }
    };
    if (!attachmentsEncrypted) {
        writeWithQpdf(sink);
        return;
    }
    // The attachments' bytes are encrypted by a password this document was
    // not opened with: they are written as they are, under their own
    // encryption dictionary, and can take no other protection.
    if (options.protection == PdfWriteOptions::Protection::encrypt ||
        options.protection == PdfWriteOptions::Protection::protectLike)
        throw PdfError("the document's attachments are encrypted by a password of their own");
    std::string written;
    writeWithQpdf([&](const void* data, std::size_t size) { written.append(static_cast<const char*>(data), size); });
    restoreHiddenEncryption(written);
    sink(written.data(), written.size());
}

std::vector<uint8_t> PdfDocument::bytes(const PdfWriteOptions& options) const
{
    std::vector<uint8_t> out;
    write(
        [&](const void* data, std::size_t size) {
            auto p = static_cast<const uint8_t*>(data);
            out.insert(out.end(), p, p + size);
        },
        options);
    return out;
}

void PdfDocument::write(const ByteSink& sink, const PdfWriteOptions& options) const
{
    // A resting document gives its bytes as they are, without its model.
    impl_->structureSound();
    if (givesOpenedBytes() && (options.protection == PdfWriteOptions::Protection::keepProtection ||
                               options.protection == PdfWriteOptions::Protection::removeProtection)) {
        sink(impl_->source->data(), impl_->source->size());
        return;
    }
    impl_->serialize(options, sink);
}

void PdfDocument::writeToFile(const std::filesystem::path& path, const PdfWriteOptions& options) const
{
    impl_->awaitStructure();
    PdfOutputPromise promise;
    if (!impl_->locked)
        promise.pageCount = pageCount();
    writePdfOutput(
        path, [&](const ByteSink& sink) { impl_->serialize(options, sink); }, promise);
}

} // namespace tanu::platform
