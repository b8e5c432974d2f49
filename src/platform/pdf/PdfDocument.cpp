#include "platform/pdf/PdfDocument.h"

#include "PlatformInternals.h"
#include "PdfDocumentImpl.h"
#include "PopplerPageQueries.h"
#include "platform/io/FileIO.h"
#include "platform/pdf/PdfError.h"
#include "platform/pdf/PdfOutput.h"

#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/Constants.h>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/Pipeline.hh>

#include <poppler.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <thread>
#include <set>

namespace tanu::platform {

namespace {

// Outline trees deeper or larger than this are cut off (crafted files).
constexpr int kMaxOutlineDepth = 128;
constexpr int kMaxOutlineItems = 200000;
// Name trees and destination indirections followed at most this far.
constexpr int kMaxDestinationHops = 8;

bool looksLikePdf(const std::string& bytes)
{
    // Readers accept a header within the first kilobyte.
    return bytes.substr(0, 1024).find("%PDF-") != std::string::npos;
}

std::shared_ptr<QPDF> makeQpdf(const std::shared_ptr<const std::string>& bytes, const std::string& password)
{
    std::shared_ptr<QPDF> qpdf = openQpdf(*bytes, "document", password.c_str());
    // A catalog the cross-reference data does not lead to (a linearized
    // file whose first section lists nothing) fails here, where the file
    // can still be repaired, rather than when its pages are read.
    (void)qpdf->getRoot();
    return qpdf;
}

bool isPasswordError(const QPDFExc& e) { return e.getErrorCode() == qpdf_e_password; }

// A trailer's /Encrypt that is not a dictionary encrypts nothing: other
// readers read such a file as one without encryption, qpdf refuses it.
bool isEncryptionNotADictionary(const QPDFExc& e)
{
    return std::string_view(e.what()).find("/Encrypt in trailer dictionary is not a dictionary") !=
           std::string_view::npos;
}

// The keys of the document information, as infoKeys() gives them.
std::vector<std::string> readInfoKeys(QPDF& qpdf);

// A file cut off before its trailer (an interrupted download) still holds its
// objects: find the catalog and append a trailer naming it, so that qpdf's
// reconstruction can read the rest. None when there is no catalog, and for
// an encrypted file: a trailer without its encryption would read its
// encrypted objects as they are stored (an object stream taken for the
// catalog gave a document of no pages).
std::optional<std::string> withSynthesizedTrailer(const std::string& bytes)
{
    if (bytes.find("/Encrypt") != std::string::npos) return std::nullopt;
    size_t at = bytes.find("/Catalog");
    if (at == std::string::npos) return std::nullopt;
    // The object header nearest before the catalog's /Type entry.
    size_t from = at > 4096 ? at - 4096 : 0;
    std::optional<ObjectHeader> catalog;
    scanObjectHeaders(std::string_view(bytes).substr(from, at - from),
                      [&](const ObjectHeader& header) { catalog = header; });
    if (!catalog) return std::nullopt;
    const std::string number = std::to_string(catalog->number), generation = std::to_string(catalog->generation);
    return bytes + "\ntrailer\n<< /Root " + number + " " + generation + " R >>\n%%EOF\n";
}

// A file whose cross-reference data is lost along with every reference
// to its catalog (the cross-reference stream that named it destroyed, the
// catalog inside an object stream): rebuilt from its objects with the
// catalog found among them, as tolerant readers find it. None when the
// file names its catalog (the plain rebuild reads that) or has none.
std::optional<std::string> withCatalogFound(const std::string& bytes)
{
    if (bytes.find("/Root") != std::string::npos) return std::nullopt;
    const std::string unnamed = "/Root 0 0 R";
    std::optional<std::string> rebuilt = withRebuiltCrossReference(bytes + "\n" + unnamed + "\n");
    if (!rebuilt) return std::nullopt;
    std::optional<QPDFObjGen> catalog;
    try {
        std::unique_ptr<QPDF> qpdf = openQpdf(*rebuilt, "document");
        for (const auto& [object, entry] : qpdf->getXRefTable()) {
            try {
                QPDFObjectHandle candidate = qpdf->getObject(object);
                if (candidate.isDictionary() && candidate.getKey("/Type").isNameAndEquals("/Catalog") &&
                    candidate.getKey("/Pages").isDictionary())
                    catalog = object;
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!catalog) return std::nullopt;
    rebuilt->replace(rebuilt->rfind(unnamed), unnamed.size(),
                     "/Root " + std::to_string(catalog->getObj()) + " " + std::to_string(catalog->getGen()) + " R");
    return rebuilt;
}

} // namespace

std::unique_ptr<QPDF> openQpdf(std::string_view bytes, const char* name, const char* password, bool recover)
{
    auto qpdf = std::make_unique<QPDF>();
    qpdf->setSuppressWarnings(true);
    qpdf->setAttemptRecovery(recover);
    qpdf->processMemoryFile(name, bytes.data(), bytes.size(), password);
    return qpdf;
}

int objectStreamOf(const std::map<QPDFObjGen, QPDFXRefEntry>& xref, const QPDFObjGen& object)
{
    auto entry = xref.find(object);
    return entry != xref.end() && entry->second.getType() == 2 ? entry->second.getObjStreamNumber() : 0;
}

// ---------------------------------------------------------------------------
// Poppler snapshot

PopplerSnapshot::PopplerSnapshot(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes))
{
    GBytes* gbytes = g_bytes_new_static(bytes_->data(), bytes_->size());
    GError* error = nullptr;
    document_ = poppler_document_new_from_bytes(gbytes, nullptr, &error);
    g_bytes_unref(gbytes);
    if (!document_) {
        std::string message = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw PdfError("the PDF renderer could not read the document: " + message);
    }
}

PopplerSnapshot::~PopplerSnapshot()
{
    if (document_) g_object_unref(document_);
}

int PopplerSnapshot::pageCount() const { return poppler_document_get_n_pages(document_); }

std::string PopplerSnapshot::text(int index)
{
    if (!text_) text_ = std::make_unique<PopplerPageText>(bytes_->data(), bytes_->size());
    if (std::optional<std::string> text = text_->text(index)) return *text;
    PopplerPage* page = this->page(index);
    if (!page) return {};
    std::string text = popplerText(page);
    g_object_unref(page);
    return text;
}

PopplerPage* PopplerSnapshot::page(int index) const
{
    if (index < 0 || index >= pageCount()) return nullptr;
    return poppler_document_get_page(document_, index);
}

// ---------------------------------------------------------------------------
// Impl

const std::vector<QPDFObjectHandle>& PdfDocument::Impl::pages() const
{
    static const std::vector<QPDFObjectHandle> none;
    if (!awaitStructure() || !qpdf) return none;
    return qpdf->getAllPages();
}

namespace {

template <typename T>
void addOnce(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item)
{
    if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

} // namespace

void PdfDocument::Impl::keepReadable(const Impl& other)
{
    addOnce(foreignDocuments, other.qpdf);
    addOnce(foreignSources, other.source);
    for (const auto& q : other.foreignDocuments) addOnce(foreignDocuments, q);
    for (const auto& s : other.foreignSources) addOnce(foreignSources, s);
}

PopplerSnapshot& PdfDocument::Impl::snapshot()
{
    awaitStructure();
    if (!poppler) {
        if (locked) throw PdfError("the document is locked");
        // Unchanged plain documents are read from their own bytes; everything
        // else (changed or protected) from a decrypted serialisation, so poppler
        // never needs a password.
        // Pages whose crop box is empty are shown by their media box, as they
        // are measured: the renderer sees the media box as their crop box.
        std::vector<std::pair<QPDFObjectHandle, QPDFObjectHandle>> emptyCrops;
        for (QPDFObjectHandle object : pages()) {
            PdfPage page(std::make_shared<PdfPage::Impl>(PdfPage::Impl{nullptr, object}));
            Rect crop = page.cropBox();
            if (!(crop.width > 0 && crop.height > 0)) emptyCrops.emplace_back(object, object.getKey("/CropBox"));
        }
        bool reuseSource = !modified && !encrypted && !qpdf->anyWarnings() && emptyCrops.empty();
        std::shared_ptr<const std::string> bytes = source;
        if (reuseSource) {
            // A file qpdf reads that the renderer does not (a hybrid file
            // whose table frees what its cross-reference stream holds) is
            // shown from what qpdf writes of it.
            try {
                poppler = std::make_unique<PopplerSnapshot>(bytes);
                return *poppler;
            } catch (const PdfError&) {
                reuseSource = false;
            }
        }
        if (!reuseSource) {
            for (auto& [object, old] : emptyCrops) {
                Rect media = PdfPage(std::make_shared<PdfPage::Impl>(PdfPage::Impl{nullptr, object})).mediaBox();
                object.replaceKey("/CropBox", QPDFObjectHandle::newFromRectangle(
                                                  {media.x, media.y, media.x + media.width, media.y + media.height}));
            }
            std::string data;
            try {
                data = serialize(PdfWriteOptions::decrypted());
            } catch (...) {
                for (auto& [object, old] : emptyCrops) object.replaceKey("/CropBox", old);
                throw;
            }
            for (auto& [object, old] : emptyCrops) {
                if (old.isNull()) object.removeKey("/CropBox");
                else object.replaceKey("/CropBox", old);
            }
            bytes = std::make_shared<const std::string>(std::move(data));
        }
        poppler = std::make_unique<PopplerSnapshot>(bytes);
    }
    return *poppler;
}

namespace {

// Whether the file stores objects inside object streams.
bool usesObjectStreams(QPDF& qpdf)
{
    for (const auto& [objGen, entry] : qpdf.getXRefTable())
        if (entry.getType() == 2) return true;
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
    if (locked) return *source;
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
            if (!trailer.hasKey("/Size")) trailer.replaceKey("/Size", QPDFObjectHandle::newInteger(0));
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
                writer.setR6EncryptionParameters(options.userPassword.c_str(), owner.c_str(), true, true, true, true, true,
                                                 true, qpdf_r3p_full, true);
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

// ---------------------------------------------------------------------------
// Opening

namespace {

// Reads the page tree now, so that a broken one makes the document "not a
// PDF" rather than a failure later. Finding a page's position flattens the
// tree; qpdf can throw on the first flattening of a malformed tree (a wrong
// /Count) after it has done the work, which would make that first lookup,
// and only it, fail: it is done here once.
void readPageTree(QPDF& qpdf)
{
    const auto& pages = qpdf.getAllPages();
    if (pages.empty()) return;
    try {
        QPDFObjectHandle first = pages.front();
        (void)qpdf.findPage(first);
    } catch (const std::exception&) {
    }
}

// The page tree of a parsed document, mended first when broken. Throws what qpdf throws.
void readStructure(PdfDocument::Impl& impl)
{
    if (rebuildBrokenPageTree(*impl.qpdf)) impl.modified = true;
    readPageTree(*impl.qpdf);
    impl.openedAsStored = !impl.modified;
}

// A file whose encryption protects its embedded files alone stores its
// pages and strings as they are: it is read without the password, as a
// file without encryption whose attachments stay encrypted. False, and
// nothing changed, for any other file.
bool openProtectingOnlyAttachments(PdfDocument::Impl& impl)
{
    // Such a file names a crypt filter for embedded files; any other
    // protected file is not copied and read again for nothing.
    if (impl.source->find("/EFF") == std::string::npos) return false;
    std::optional<std::string> plain = withEncryptionHidden(*impl.source);
    if (!plain) return false;
    auto source = std::make_shared<const std::string>(std::move(*plain));
    try {
        std::shared_ptr<QPDF> qpdf = makeQpdf(source, "");
        if (!protectsOnlyAttachments(hiddenEncryptionDictionary(*qpdf))) return false;
        impl.qpdf = std::move(qpdf);
        impl.source = std::move(source);
        impl.modified = true;
        impl.attachmentsEncrypted = true;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The document over the bytes as far as it can be read without its page
// tree: cross-reference data (repaired when lost), protection. None when
// the bytes are not a PDF.
std::shared_ptr<PdfDocument::Impl> parseDocument(std::vector<uint8_t> bytes)
{
    auto source = std::make_shared<const std::string>(bytes.begin(), bytes.end());
    bytes.clear();
    bytes.shrink_to_fit();
    // Bytes with no PDF header (a damaged or missing one, junk in front)
    // are a PDF where qpdf reads them as one by itself, as other readers
    // do; only those with one are repaired.
    const bool header = looksLikePdf(*source);
    auto impl = std::make_shared<PdfDocument::Impl>();
    impl->source = source;
    try {
        try {
            impl->qpdf = makeQpdf(source, "");
        } catch (const QPDFExc& e) {
            if (isPasswordError(e) || !header) throw;
            // Repairs, in order: an /Encrypt that is no dictionary read as no
            // encryption, then on those bytes a trailer for a file cut short,
            // then a cross-reference stream rebuilt from the objects themselves.
            std::shared_ptr<const std::string> base = source;
            if (isEncryptionNotADictionary(e))
                if (std::optional<std::string> plain = withEncryptionHidden(*source))
                    base = std::make_shared<const std::string>(std::move(*plain));
            auto attempt = [&](std::shared_ptr<const std::string> candidate) {
                try {
                    impl->qpdf = makeQpdf(candidate, "");
                    source = std::move(candidate);
                    return true;
                } catch (const QPDFExc& again) {
                    if (isPasswordError(again)) throw;
                    return false;
                }
            };
            auto rebuilt = [&] {
                std::optional<std::string> repaired = withRebuiltCrossReference(*base);
                return repaired && attempt(std::make_shared<const std::string>(std::move(*repaired)));
            };
            bool opened = base != source && attempt(base);
            // qpdf's own reconstruction, which reads the file behind a
            // synthesized trailer, finds only the objects stored loose: a
            // file that keeps objects in object streams is rebuilt from
            // them first (a linearized one would get the wrong objects).
            const bool packed = base->find("/ObjStm") != std::string::npos;
            if (!opened && packed) opened = rebuilt();
            if (!opened)
                if (std::optional<std::string> repaired = withSynthesizedTrailer(*base))
                    opened = attempt(std::make_shared<const std::string>(std::move(*repaired)));
            if (!opened && !packed) opened = rebuilt();
            if (!opened)
                if (std::optional<std::string> repaired = withCatalogFound(*base))
                    opened = attempt(std::make_shared<const std::string>(std::move(*repaired)));
            if (!opened)
                if (std::optional<std::string> repaired = withRebuiltEncryptedCrossReference(*base))
                    opened = attempt(std::make_shared<const std::string>(std::move(*repaired)));
            if (!opened) throw;
            impl->source = source;
            impl->modified = true;
        }
        impl->encrypted = impl->qpdf->isEncrypted();
        impl->ownerMatched = impl->encrypted && impl->qpdf->ownerPasswordMatched();
        mendEncryptionLength(*impl->qpdf);
    } catch (const QPDFExc& e) {
        if (!isPasswordError(e)) return nullptr;
        impl->qpdf.reset();
        if (openProtectingOnlyAttachments(*impl)) return impl;
        impl->encrypted = true;
        impl->locked = true;
    } catch (const std::exception&) {
        return nullptr;
    }
    return impl;
}

} // namespace

PdfDocument::PdfDocument(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
PdfDocument::~PdfDocument() = default;

const std::shared_ptr<PdfDocument::Impl>& PlatformInternals::impl(const PdfDocument& document)
{
    document.impl_->awaitStructure();
    return document.impl_;
}

std::unique_ptr<PdfDocument> PdfDocument::open(std::vector<uint8_t> bytes)
{
    std::shared_ptr<Impl> impl = parseDocument(std::move(bytes));
    if (!impl) return nullptr;
    if (!impl->locked) {
        try {
            readStructure(*impl);
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    return std::unique_ptr<PdfDocument>(new PdfDocument(impl));
}

std::unique_ptr<PdfDocument> PdfDocument::openInBackground(std::vector<uint8_t> bytes, const BackgroundStart& start)
{
    std::shared_ptr<Impl> impl = parseDocument(std::move(bytes));
    if (!impl) return nullptr;
    if (impl->locked) return std::unique_ptr<PdfDocument>(new PdfDocument(impl));
    impl->repairedOnOpening = impl->modified;
    QPDF& qpdf = *impl->qpdf;
    try {
        QPDFObjectHandle count = qpdf.getRoot().getKey("/Pages").getKey("/Count");
        // A page is an object of its own: no file holds more pages than objects.
        if (count.isInteger())
            impl->declaredPageCount = static_cast<int>(std::clamp<long long>(
                count.getIntValue(), 0, static_cast<long long>(qpdf.getXRefTable().size())));
    } catch (const std::exception&) {
    }
    for (const std::string& key : readInfoKeys(qpdf))
        impl->infoAsOpened.emplace_back(key, readInfoValue(qpdf, key));
    // The reading keeps the document's state alive: a document given up
    // meanwhile goes without waiting, its state when the reading ends.
    auto reading = std::make_shared<std::promise<bool>>();
    impl->structure = reading->get_future().share();
    std::function<void()> work = [state = impl, reading] {
        bool read = true;
        try {
            readStructure(*state);
        } catch (const std::exception&) {
            read = false;
        }
        reading->set_value(read);
    };
    try {
        if (start)
            start(std::move(work));
        else
            std::thread(std::move(work)).detach();
    } catch (const std::exception&) {
        // No thread to be had: read it now, as open() does.
        impl->structure = {};
        try {
            readStructure(*impl);
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    return std::unique_ptr<PdfDocument>(new PdfDocument(impl));
}

PdfDocument::StructureState PdfDocument::structureState() const
{
    if (!impl_->structureRead()) return StructureState::reading;
    return impl_->awaitStructure() ? StructureState::read : StructureState::unreadable;
}

bool PdfDocument::waitForStructure() const { return impl_->awaitStructure(); }

int PdfDocument::knownPageCount() const
{
    return impl_->structureRead() ? pageCount() : impl_->declaredPageCount;
}

std::vector<uint8_t> PdfDocument::openedBytes() const
{
    return std::vector<uint8_t>(impl_->source->begin(), impl_->source->end());
}

bool PdfDocument::givesOpenedBytes() const
{
    if (!impl_->structureRead()) return !impl_->repairedOnOpening && !impl_->encrypted;
    return !impl_->locked && !impl_->modified && !impl_->encrypted && !impl_->qpdf->anyWarnings();
}

std::unique_ptr<PdfDocument> PdfDocument::openFile(const std::filesystem::path& path)
{
    // Only regular files: a FIFO would block, a device such as /dev/zero never end.
    std::vector<uint8_t> bytes;
    try {
        bytes = readFile(path);
    } catch (const FileError&) {
        return nullptr;
    }
    return open(std::move(bytes));
}

std::unique_ptr<PdfDocument> PdfDocument::createEmpty()
{
    auto impl = std::make_shared<Impl>();
    impl->source = std::make_shared<const std::string>();
    impl->qpdf = std::make_shared<QPDF>();
    impl->qpdf->setSuppressWarnings(true);
    impl->qpdf->emptyPDF();
    impl->modified = true;
    return std::unique_ptr<PdfDocument>(new PdfDocument(impl));
}

std::unique_ptr<PdfDocument> PdfDocument::copy() const
{
    // bytes() hands back an untouched plain file as it is, without rewriting it.
    auto result = open(bytes(PdfWriteOptions::decrypted()));
    if (!result) throw PdfError("could not copy the document");
    return result;
}

bool PdfDocument::isEncrypted() const { return impl_->encrypted; }
bool PdfDocument::isLocked() const { return impl_->locked; }
bool PdfDocument::ownerPasswordMatched() const { return impl_->ownerMatched; }

bool PdfDocument::unlock(const std::string& password)
{
    if (!impl_->locked) return true;
    try {
        auto qpdf = makeQpdf(impl_->source, password);
        if (!qpdf->userPasswordMatched() && !qpdf->ownerPasswordMatched()) return false;
        if (rebuildBrokenPageTree(*qpdf)) impl_->modified = true;
        readPageTree(*qpdf);
        mendEncryptionLength(*qpdf);
        impl_->qpdf = qpdf;
        impl_->locked = false;
        impl_->ownerMatched = qpdf->ownerPasswordMatched();
        impl_->poppler.reset();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---------------------------------------------------------------------------
// Pages

int PdfDocument::pageCount() const
{
    try {
        return static_cast<int>(impl_->pages().size());
    } catch (const std::exception&) {
        return 0;
    }
}

std::optional<int> PdfDocument::pageCountWithoutPassword() const
{
    if (!impl_->locked) return pageCount();
    std::optional<std::string> plain = withEncryptionHidden(*impl_->source);
    if (!plain) return std::nullopt;
    try {
        // Read as a file without encryption, every string and stream is
        // noise: only a tree of objects that qpdf reads without a warning counts.
        auto qpdf = openQpdf(*plain, "document", nullptr, false);
        std::optional<long long> count = soundPageCount(*qpdf);
        if (!count || qpdf->anyWarnings() || *count > static_cast<long long>(qpdf->getXRefTable().size()))
            return std::nullopt;
        return static_cast<int>(*count);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool PdfDocument::pagesAreReadable() const
{
    try {
        const auto& pages = impl_->pages();
        return std::all_of(pages.begin(), pages.end(), [](QPDFObjectHandle page) { return page.isDictionary(); });
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<PdfPage> PdfDocument::page(int index) const
{
    const auto& pages = impl_->pages();
    if (index < 0 || index >= static_cast<int>(pages.size())) return std::nullopt;
    auto page = std::make_shared<PdfPage::Impl>();
    page->document = impl_;
    page->object = pages[static_cast<size_t>(index)];
    return PdfPage(page);
}

int PdfDocument::indexOf(const PdfPage& page) const
{
    impl_->awaitStructure();
    if (!PlatformInternals::impl(page) || PlatformInternals::impl(page)->document != impl_) return -1;
    return page.index();
}

namespace {

// Makes annotations written inside the page's /Annots objects of their own
// (the same annotations): qpdf copies a page's annotations within its
// document by object, and would make every direct one the same copy.
void giveAnnotationsTheirOwnObjects(QPDF& qpdf, QPDFObjectHandle page)
{
    QPDFObjectHandle annots = page.getKey("/Annots");
    for (int i = 0; annots.isArray() && i < annots.getArrayNItems(); ++i) {
        QPDFObjectHandle annot = annots.getArrayItem(i);
        if (annot.isDictionary() && !annot.isIndirect())
            annots.setArrayItem(i, qpdf.makeIndirectObject(annot));
    }
}

} // namespace

void PdfDocument::insertPage(const PdfPage& page, int index)
{
    impl_->awaitStructure();
    if (impl_->locked) throw PdfError("the document is locked");
    const auto& source = PlatformInternals::impl(page);
    if (!source || !source->document->qpdf) throw PdfError("the page has no document");
    try {
        QPDFObjectHandle object;
        bool copiedBefore = false;
        if (source->document == impl_) {
            object = QPDFPageObjectHelper(source->object).shallowCopyPage().getObjectHandle();
        } else {
            // qpdf copies a foreign page (and what it uses) on insertion; the
            // source's streams are read lazily when this document is written.
            // A page copied before comes as a second page over the first copy's objects.
            object = source->object;
            impl_->keepReadable(*source->document);
            copiedBefore =
                !impl_->copiedPages.emplace(source->document->qpdf->getUniqueId(), source->object.getObjGen()).second;
        }
        const auto& pages = impl_->pages();
        int count = static_cast<int>(pages.size());
        index = std::clamp(index, 0, count);
        if (index == count) {
            impl_->qpdf->addPage(object, false);
        } else {
            impl_->qpdf->addPageAt(object, true, pages[static_cast<size_t>(index)]);
        }
        // A page copy by itself shares its source's annotation objects (same
        // document) and leaves their form fields out of this document's form
        // (either way): give the inserted page annotations and fields of its own.
        // A foreign page copied for the first time has copies of its
        // annotations already; without a form in its document there are no
        // fields to bring (copying them again would cost a third of a merge
        // and as much memory as the page objects).
        if (source->object.getKey("/Annots").isArray()) {
            QPDFObjectHandle inserted = impl_->pages()[static_cast<size_t>(index)];
            const size_t objectsBefore = impl_->qpdf->getObjectCount();
            try {
                QPDFAcroFormDocumentHelper form(*impl_->qpdf);
                if (source->document == impl_) {
                    giveAnnotationsTheirOwnObjects(*impl_->qpdf, source->object);
                    form.fixCopiedAnnotations(inserted, source->object, form);
                } else {
                    QPDFAcroFormDocumentHelper sourceForm(*source->document->qpdf);
                    if (copiedBefore || sourceForm.hasAcroForm())
                        form.fixCopiedAnnotations(inserted, source->object, sourceForm);
                }
            } catch (...) {
                // A fix-up that fails can leave objects it was making half
                // made (holding references it never filled in), which qpdf
                // cannot even take apart: what it made goes, with the page.
                for (size_t n = objectsBefore + 1; n <= impl_->qpdf->getObjectCount(); ++n)
                    impl_->qpdf->replaceObject(QPDFObjGen(static_cast<int>(n), 0), QPDFObjectHandle::newNull());
                impl_->qpdf->removePage(inserted);
                impl_->changed();
                throw;
            }
        }
    } catch (const PdfError&) {
        throw;
    } catch (const std::exception& e) {
        throw PdfError(std::string("could not insert the page: ") + e.what());
    }
    impl_->changed();
}

void PdfDocument::removePage(int index)
{
    impl_->awaitStructure();
    const auto& pages = impl_->pages();
    if (index < 0 || index >= static_cast<int>(pages.size())) return;
    QPDFObjectHandle object = pages[static_cast<size_t>(index)];
    impl_->qpdf->removePage(object);
    impl_->changed();
}

void PdfDocument::movePage(int from, int to)
{
    impl_->awaitStructure();
    const auto& pages = impl_->pages();
    int count = static_cast<int>(pages.size());
    if (from < 0 || from >= count || to < 0 || to >= count) throw PdfError("page index out of range");
    if (from == to) return;
    QPDFObjectHandle object = pages[static_cast<size_t>(from)];
    impl_->qpdf->removePage(object);
    const auto& shortened = impl_->pages();
    if (to >= static_cast<int>(shortened.size())) {
        impl_->qpdf->addPage(object, false);
    } else {
        QPDFObjectHandle before = shortened[static_cast<size_t>(to)];
        impl_->qpdf->addPageAt(object, true, before);
    }
    impl_->changed();
}

// ---------------------------------------------------------------------------
// Writing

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
    impl_->awaitStructure();
    if (givesOpenedBytes() &&
        (options.protection == PdfWriteOptions::Protection::keepProtection ||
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
    if (!impl_->locked) promise.pageCount = pageCount();
    writePdfOutput(path, [&](const ByteSink& sink) { impl_->serialize(options, sink); }, promise);
}

// ---------------------------------------------------------------------------
// Document information

namespace {
QPDFObjectHandle infoDictionary(QPDF& qpdf, bool create)
{
    QPDFObjectHandle trailer = qpdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (info.isDictionary()) return info;
    if (!create) return QPDFObjectHandle::newNull();
    info = qpdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    trailer.replaceKey("/Info", info);
    return info;
}
} // namespace

std::optional<std::string> readInfoValue(QPDF& qpdf, const std::string& key)
{
    try {
        QPDFObjectHandle dict = infoDictionary(qpdf, false);
        if (!dict.isDictionary()) return std::nullopt;
        QPDFObjectHandle value = dict.getKey("/" + key);
        if (value.isString()) return value.getUTF8Value();
        if (value.isName()) return value.getName().substr(1);
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

namespace {
std::vector<std::string> readInfoKeys(QPDF& qpdf)
{
    std::vector<std::string> keys;
    try {
        QPDFObjectHandle dict = infoDictionary(qpdf, false);
        if (!dict.isDictionary()) return keys;
        for (const auto& key : dict.getKeys()) keys.push_back(key.substr(1));
    } catch (const std::exception&) {
    }
    return keys;
}
} // namespace

std::optional<std::string> PdfDocument::info(const std::string& key) const
{
    if (!impl_->structureRead()) {
        // Nothing can have changed it yet: the information as opened.
        for (const auto& [name, value] : impl_->infoAsOpened)
            if (name == key) return value;
        return std::nullopt;
    }
    if (!impl_->qpdf) return std::nullopt;
    return readInfoValue(*impl_->qpdf, key);
}

std::vector<std::string> PdfDocument::infoKeys() const
{
    if (!impl_->structureRead()) {
        std::vector<std::string> keys;
        for (const auto& entry : impl_->infoAsOpened) keys.push_back(entry.first);
        return keys;
    }
    if (!impl_->qpdf) return {};
    return readInfoKeys(*impl_->qpdf);
}

void PdfDocument::setInfo(const std::string& key, const std::string& value)
{
    impl_->awaitStructure();
    if (!impl_->qpdf) throw PdfError("the document is locked");
    infoDictionary(*impl_->qpdf, true).replaceKey("/" + key, QPDFObjectHandle::newUnicodeString(value));
    impl_->changed();
}

void PdfDocument::removeInfo(const std::string& key)
{
    impl_->awaitStructure();
    if (!impl_->qpdf) throw PdfError("the document is locked");
    QPDFObjectHandle dict = infoDictionary(*impl_->qpdf, false);
    if (dict.isDictionary() && dict.hasKey("/" + key)) {
        dict.removeKey("/" + key);
        impl_->changed();
    }
}

void PdfDocument::clearInfo()
{
    impl_->awaitStructure();
    if (!impl_->qpdf) throw PdfError("the document is locked");
    QPDFObjectHandle trailer = impl_->qpdf->getTrailer();
    if (trailer.hasKey("/Info") && !impl_->droppedInfo)
        impl_->droppedInfo = trailer.getKey("/Info");
    trailer.removeKey("/Info");
    impl_->modified = true;
    impl_->poppler.reset();
}

void PdfDocument::removeXmpMetadata()
{
    impl_->awaitStructure();
    if (!impl_->qpdf) throw PdfError("the document is locked");
    QPDFObjectHandle root = impl_->qpdf->getRoot();
    if (root.hasKey("/Metadata")) {
        root.removeKey("/Metadata");
        impl_->changed();
    }
}

namespace {

// The data of a stream stored without filters.
std::optional<std::string> plainData(QPDFObjectHandle stream)
{
    if (!stream.isStream() || !stream.getDict().getKey("/Filter").isNull())
        return std::nullopt;
    try {
        auto buffer = stream.getRawStreamData();
        return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Whether `after` is the content `before` only put between a "q" stream and
// a "Q" stream with nothing drawn after it, as qpdf's flattening leaves a
// page whose annotations have nothing to draw (links).
bool onlyWrapped(QPDFObjectHandle after, QPDFObjectHandle before)
{
    if (!after.isArray() || !(before.isStream() || before.isArray()))
        return false;
    std::vector<QPDFObjectHandle> parts = after.getArrayAsVector();
    std::vector<QPDFObjectHandle> kept =
        before.isArray() ? before.getArrayAsVector() : std::vector<QPDFObjectHandle>{before};
    if (parts.size() != kept.size() + 2)
        return false;
    for (size_t i = 0; i < kept.size(); ++i)
        if (!parts[i + 1].isSameObjectAs(kept[i]))
            return false;
    auto first = plainData(parts.front()), last = plainData(parts.back());
    if (!first || *first != "q\n" || !last)
        return false;
    std::string rest = *last;
    std::erase_if(rest, [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
    return rest == "Q";
}

} // namespace

void PdfDocument::flattenAnnotations()
{
    impl_->awaitStructure();
    if (!impl_->qpdf) throw PdfError("the document is locked");
    try {
        // A page whose annotations draw nothing keeps its content as it is
        // stored: qpdf would wrap it in q ... Q, and a page drawn elsewhere
        // would then have its streams joined, decoded and compressed anew.
        std::vector<std::pair<QPDFObjectHandle, QPDFObjectHandle>> contents;
        for (QPDFObjectHandle page : impl_->pages())
            if (page.hasKey("/Annots"))
                contents.emplace_back(page, page.getKey("/Contents"));
        QPDFPageDocumentHelper(*impl_->qpdf).flattenAnnotations();
        for (auto& [page, before] : contents)
            if (onlyWrapped(page.getKey("/Contents"), before))
                page.replaceKey("/Contents", before);
    } catch (const std::exception& e) {
        throw PdfError(std::string("the annotations could not be flattened: ") + e.what());
    }
    impl_->changed();
}

void PdfDocument::removeUnreferencedResources()
{
    impl_->awaitStructure();
    if (!impl_->qpdf) throw PdfError("the document is locked");
    try {
        QPDFPageDocumentHelper pages(*impl_->qpdf);
        pages.pushInheritedAttributesToPage();
        pages.removeUnreferencedResources();
    } catch (const std::exception& e) {
        throw PdfError(std::string("the page resources could not be pruned: ") + e.what());
    }
    impl_->changed();
}

// ---------------------------------------------------------------------------
// Outline

QPDFObjectHandle explicitDestination(QPDF& qpdf, QPDFObjectHandle dest, int hops, PendingDestination* pending)
{
    if (hops > kMaxDestinationHops)
        return QPDFObjectHandle::newNull();
    if (pending && (dest.isIndirect() || (pending->stopAtNames && dest.isString()))) {
        pending->hops = hops;
        if (dest.isIndirect())
            pending->object = dest.getObjGen();
        else
            pending->name = dest.getStringValue();
        return QPDFObjectHandle::newNull();
    }
    if (dest.isArray())
        return dest;
    if (dest.isDictionary())
        return explicitDestination(qpdf, dest.getKey("/D"), hops + 1, pending);
    if (dest.isName()) {
        QPDFObjectHandle dests = qpdf.getRoot().getKey("/Dests");
        if (dests.isDictionary())
            return explicitDestination(qpdf, dests.getKey(dest.getName()), hops + 1, pending);
    } else if (dest.isString()) {
        QPDFObjectHandle names = qpdf.getRoot().getKey("/Names");
        QPDFObjectHandle tree = names.isDictionary() ? names.getKey("/Dests") : QPDFObjectHandle::newNull();
        if (tree.isDictionary()) {
            QPDFObjectHandle value;
            QPDFNameTreeObjectHelper helper(tree, qpdf);
            if (helper.findObject(dest.getUTF8Value(), value))
                return explicitDestination(qpdf, value, hops + 1, pending);
            // Names are byte strings; try the raw form too.
            if (helper.findObject(dest.getStringValue(), value))
                return explicitDestination(qpdf, value, hops + 1, pending);
        }
    }
    return QPDFObjectHandle::newNull();
}

PdfDestination resolveDestination(QPDF& qpdf, QPDFObjectHandle dest, const PageOfTarget& pageOf, int hops)
{
    QPDFObjectHandle array = explicitDestination(qpdf, dest, hops);
    if (!array.isArray() || array.getArrayNItems() < 1)
        return {};
    return pageOf(array.getArrayItem(0));
}

namespace {

// Where a destination's target page is in qpdf's own page list.
PdfDestination pageInPageList(QPDF& qpdf, QPDFObjectHandle target)
{
    if (!target.isDictionary())
        return {};
    try {
        return {PdfDestination::Kind::page, qpdf.findPage(target.getObjGen())};
    } catch (const std::exception&) {
        return {PdfDestination::Kind::pageNotInDocument, -1};
    }
}

// Where `dest` leads in qpdf's own page list.
PdfDestination resolveInPageList(QPDF& qpdf, QPDFObjectHandle dest)
{
    return resolveDestination(qpdf, dest, [&](QPDFObjectHandle target) { return pageInPageList(qpdf, target); });
}

class OutlineReader {
public:
    explicit OutlineReader(const DestinationResolver& resolve) : resolve_(resolve) {}

    PdfOutlineNode readRoot(QPDFObjectHandle outlines)
    {
        PdfOutlineNode root;
        seen_.insert(outlines.getObjGen());
        readChildren(outlines, root, 0);
        return root;
    }

private:
    void readChildren(QPDFObjectHandle parent, PdfOutlineNode& node, int depth)
    {
        if (depth >= kMaxOutlineDepth) return;
        QPDFObjectHandle item = parent.getKey("/First");
        while (item.isDictionary() && items_ < kMaxOutlineItems) {
            // Every item is visited once: a /Next or /First pointing back ends the walk there.
            if (item.isIndirect() && !seen_.insert(item.getObjGen()).second) break;
            ++items_;
            PdfOutlineNode child;
            QPDFObjectHandle title = item.getKey("/Title");
            if (title.isString()) child.label = title.getUTF8Value();
            if (item.hasKey("/Dest")) child.destination = resolve_(item.getKey("/Dest"));
            QPDFObjectHandle action = item.getKey("/A");
            if (action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo"))
                child.goToAction = resolve_(action.getKey("/D"));
            readChildren(item, child, depth + 1);
            node.children.push_back(std::move(child));
            item = item.getKey("/Next");
        }
    }

    const DestinationResolver& resolve_;
    std::set<QPDFObjGen> seen_;
    int items_ = 0;
};

} // namespace

namespace {

// An explicit destination to `page` with the view of the explicit destination `array`.
QPDFObjectHandle destinationTo(QPDFObjectHandle page, QPDFObjectHandle array)
{
    QPDFObjectHandle result = QPDFObjectHandle::newArray();
    result.appendItem(page);
    for (int i = 1; i < array.getArrayNItems(); ++i) {
        QPDFObjectHandle view = array.getArrayItem(i);
        result.appendItem(view.isNumber() || view.isName() || view.isNull() ? QPDFObjectHandle::parse(view.unparse())
                                                                            : QPDFObjectHandle::newNull());
    }
    return result;
}

// Copies outline items of one document into another whose pages are mapped.
class OutlineCopier {
  public:
    OutlineCopier(QPDF& source, QPDF& target, const std::vector<int>& pageFor,
                  const std::vector<QPDFObjectHandle>& targetPages)
        : source_(source), target_(target), pageFor_(pageFor), targetPages_(targetPages)
    {
    }

    // A new item not yet in the target, with its kept children.
    struct Item {
        QPDFObjectHandle dictionary;
        bool open = false;
        std::vector<Item> children;
    };

    std::vector<Item> copyChildren(QPDFObjectHandle parent, int depth)
    {
        std::vector<Item> kept;
        if (depth >= kMaxOutlineDepth)
            return kept;
        QPDFObjectHandle item = parent.getKey("/First");
        while (item.isDictionary() && items_ < kMaxOutlineItems) {
            if (item.isIndirect() && !seen_.insert(item.getObjGen()).second)
                break;
            ++items_;
            copyItem(item, depth, kept);
            item = item.getKey("/Next");
        }
        return kept;
    }

    // Links the items under `parent` (an indirect dictionary), after its
    // present children; returns how many items became visible under it.
    static int link(QPDF& target, QPDFObjectHandle parent, std::vector<Item>& items)
    {
        QPDFObjectHandle previous = parent.getKey("/Last");
        if (!previous.isDictionary())
            previous = QPDFObjectHandle::newNull();
        int visible = 0;
        for (Item& item : items) {
            QPDFObjectHandle object = target.makeIndirectObject(item.dictionary);
            object.replaceKey("/Parent", parent);
            if (previous.isNull()) {
                parent.replaceKey("/First", object);
            } else {
                previous.replaceKey("/Next", object);
                object.replaceKey("/Prev", previous);
            }
            parent.replaceKey("/Last", object);
            previous = object;
            int below = link(target, object, item.children);
            if (!item.children.empty())
                object.replaceKey("/Count", QPDFObjectHandle::newInteger(item.open ? below : -below));
            visible += 1 + (item.open ? below : 0);
        }
        return visible;
    }

  private:
    void copyItem(QPDFObjectHandle item, int depth, std::vector<Item>& kept)
    {
        Item copy;
        copy.dictionary = QPDFObjectHandle::newDictionary();
        QPDFObjectHandle title = item.getKey("/Title");
        copy.dictionary.replaceKey("/Title",
                                   QPDFObjectHandle::newString(title.isString() ? title.getStringValue() : ""));
        QPDFObjectHandle count = item.getKey("/Count");
        copy.open = count.isInteger() && count.getIntValue() > 0;
        for (const char* key : {"/C", "/F"}) {
            QPDFObjectHandle value = item.getKey(key);
            if (value.isInteger() || (value.isArray() && value.getArrayNItems() == 3))
                copy.dictionary.replaceKey(key, QPDFObjectHandle::parse(value.unparseResolved()));
        }
        // Where it points: a page here, a page left out, a web address, nowhere.
        enum { nowhere, here, leftOut, web } target = nowhere;
        QPDFObjectHandle dest = item.getKey("/Dest");
        QPDFObjectHandle action = item.getKey("/A");
        if (dest.isNull() && action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo"))
            dest = action.getKey("/D");
        if (!dest.isNull()) {
            QPDFObjectHandle array = explicitDestination(source_, dest);
            PdfDestination resolved = resolveInPageList(source_, dest);
            if (resolved.kind == PdfDestination::Kind::page) {
                int index = resolved.pageIndex < static_cast<int>(pageFor_.size())
                                ? pageFor_[static_cast<size_t>(resolved.pageIndex)]
                                : -1;
                if (index >= 0 && index < static_cast<int>(targetPages_.size())) {
                    copy.dictionary.replaceKey("/Dest", destinationTo(targetPages_[static_cast<size_t>(index)], array));
                    target = here;
                } else {
                    target = leftOut;
                }
            }
        } else if (action.isDictionary() && action.getKey("/S").isNameAndEquals("/URI") &&
                   action.getKey("/URI").isString()) {
            QPDFObjectHandle uri = QPDFObjectHandle::newDictionary();
            uri.replaceKey("/S", QPDFObjectHandle::newName("/URI"));
            uri.replaceKey("/URI", QPDFObjectHandle::newString(action.getKey("/URI").getStringValue()));
            copy.dictionary.replaceKey("/A", uri);
            target = web;
        }
        copy.children = copyChildren(item, depth + 1);
        if (target == here || target == web || (target == nowhere && !copy.children.empty())) {
            kept.push_back(std::move(copy));
        } else {
            for (Item& child : copy.children)
                kept.push_back(std::move(child));
        }
    }

    QPDF& source_;
    QPDF& target_;
    const std::vector<int>& pageFor_;
    const std::vector<QPDFObjectHandle>& targetPages_;
    std::set<QPDFObjGen> seen_;
    int items_ = 0;
};

// Adds copied items after the document's own outline items.
void linkOutlineItems(QPDF& qpdf, std::vector<OutlineCopier::Item>& items)
{
    QPDFObjectHandle root = qpdf.getRoot();
    QPDFObjectHandle target = root.getKey("/Outlines");
    if (!target.isDictionary() || !target.isIndirect()) {
        target = qpdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        target.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
        root.replaceKey("/Outlines", target);
    }
    QPDFObjectHandle count = target.getKey("/Count");
    long long visible = OutlineCopier::link(qpdf, target, items);
    if (count.isInteger()) visible += std::clamp<long long>(count.getIntValue(), -kMaxPageCount, kMaxPageCount);
    target.replaceKey("/Count", QPDFObjectHandle::newInteger(std::clamp(visible, -kMaxPageCount, kMaxPageCount)));
}

// Replaces every reference to one of `gone` by null in what the `pages`
// reach (their annotations, resources and whatever those lead to), as a
// copy of the pages alone would have them; other pages are not entered.
void dropReferencesTo(const std::set<QPDFObjGen>& gone, const std::vector<QPDFObjectHandle>& pages)
{
    std::set<QPDFObjGen> seen;
    for (const QPDFObjectHandle& page : pages)
        seen.insert(page.getObjGen());
    std::vector<QPDFObjectHandle> pending(pages.begin(), pages.end());
    // Whether `value` is to be dropped; queues it to be walked when it is new.
    auto visit = [&](QPDFObjectHandle value) {
        if (value.isIndirect()) {
            QPDFObjGen og = value.getObjGen();
            if (gone.count(og))
                return true;
            if (seen.insert(og).second)
                pending.push_back(value);
        } else if (value.isDictionary() || value.isArray() || value.isStream()) {
            pending.push_back(value);
        }
        return false;
    };
    while (!pending.empty()) {
        QPDFObjectHandle object = pending.back();
        pending.pop_back();
        if (object.isStream())
            object = object.getDict();
        if (object.isArray()) {
            int n = object.getArrayNItems();
            for (int i = 0; i < n; ++i)
                if (visit(object.getArrayItem(i)))
                    object.setArrayItem(i, QPDFObjectHandle::newNull());
        } else if (object.isDictionary()) {
            // A page's or a page tree node's parent is the tree, not content.
            QPDFObjectHandle type = object.getKey("/Type");
            bool inTree = type.isNameAndEquals("/Page") || type.isNameAndEquals("/Pages");
            for (const std::string& key : object.getKeys())
                if (!(inTree && key == "/Parent") && visit(object.getKey(key)))
                    object.replaceKey(key, QPDFObjectHandle::newNull());
        }
    }
}

// The annotations of a page that are dictionaries, in their order.
std::vector<QPDFObjectHandle> annotationsOf(QPDFObjectHandle page)
{
    std::vector<QPDFObjectHandle> result;
    QPDFObjectHandle annots = page.getKey("/Annots");
    for (int i = 0; annots.isArray() && i < annots.getArrayNItems(); ++i)
        if (annots.getArrayItem(i).isDictionary())
            result.push_back(annots.getArrayItem(i));
    return result;
}

// Where an annotation leads inside its document: its /Dest, else the /D of its
// GoTo action; null when neither.
QPDFObjectHandle linkDestination(QPDFObjectHandle annotation)
{
    if (annotation.hasKey("/Dest"))
        return annotation.getKey("/Dest");
    QPDFObjectHandle action = annotation.getKey("/A");
    if (action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo"))
        return action.getKey("/D");
    return QPDFObjectHandle::newNull();
}

// The explicit destinations that a document's links stand for. Its named
// destinations are read once, when the first link names one: a look-up in
// the name tree per link costs more than reading the whole tree.
class LinkDestinations {
  public:
    explicit LinkDestinations(QPDF& qpdf) : qpdf_(qpdf) {}

    // As explicitDestination(qpdf, dest).
    QPDFObjectHandle explicitOf(QPDFObjectHandle dest)
    {
        if (!dest.isString())
            return explicitDestination(qpdf_, dest);
        if (!names_)
            names_ = readNames();
        if (!*names_)
            return explicitDestination(qpdf_, dest);
        for (const std::string& key : {dest.getUTF8Value(), dest.getStringValue()}) {
            auto found = (*names_)->find(key);
            if (found != (*names_)->end())
                return explicitDestination(qpdf_, found->second, 1);
        }
        return QPDFObjectHandle::newNull();
    }

  private:
    // None when the tree cannot be read whole: names are then looked up one by one.
    std::optional<std::map<std::string, QPDFObjectHandle>> readNames()
    {
        QPDFObjectHandle names = qpdf_.getRoot().getKey("/Names");
        QPDFObjectHandle tree = names.isDictionary() ? names.getKey("/Dests") : QPDFObjectHandle::newNull();
        if (!tree.isDictionary())
            return std::map<std::string, QPDFObjectHandle>();
        try {
            return QPDFNameTreeObjectHelper(tree, qpdf_).getAsMap();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    QPDF& qpdf_;
    std::optional<std::optional<std::map<std::string, QPDFObjectHandle>>> names_;
};

// Makes each link of `copy` (a copy of the page `original` of `source`, the
// same annotations in the same order) that leads to a page of `source` whose
// copy `copyOf` gives (by its index in `source`; null for none) lead to that
// copy by an explicit destination. Copying a page leaves its links to pages
// not copied yet, and named destinations, leading nowhere. Links already
// leading there and links to pages without a copy stay as they are. True
// when a link changed.
bool relinkAnnotations(QPDF& source, LinkDestinations& destinations, QPDFObjectHandle original, QPDFObjectHandle copy,
                       const std::function<QPDFObjectHandle(int)>& copyOf)
{
    const std::vector<QPDFObjectHandle> originals = annotationsOf(original);
    const std::vector<QPDFObjectHandle> copies = annotationsOf(copy);
    if (originals.size() != copies.size())
        return false;
    bool changed = false;
    for (size_t i = 0; i < originals.size(); ++i) {
        QPDFObjectHandle dest = linkDestination(originals[i]);
        if (dest.isNull())
            continue;
        QPDFObjectHandle array = destinations.explicitOf(dest);
        if (!array.isArray() || array.getArrayNItems() < 1)
            continue;
        PdfDestination resolved = pageInPageList(source, array.getArrayItem(0));
        if (resolved.kind != PdfDestination::Kind::page)
            continue;
        QPDFObjectHandle page = copyOf(resolved.pageIndex);
        if (!page.isDictionary())
            continue;
        QPDFObjectHandle annotation = copies[i];
        QPDFObjectHandle current = linkDestination(annotation);
        if (current.isArray() && current.getArrayNItems() >= 1 &&
            current.getArrayItem(0).getObjGen() == page.getObjGen())
            continue;
        // A destination of the document's own that already leads there is shared, not copied.
        QPDFObjectHandle explicitDest = array.isIndirect() && array.getArrayItem(0).getObjGen() == page.getObjGen()
                                            ? array
                                            : destinationTo(page, array);
        if (annotation.hasKey("/Dest")) {
            annotation.replaceKey("/Dest", explicitDest);
        } else {
            // The action may be shared with other annotations: this one gets its own.
            QPDFObjectHandle action = annotation.getKey("/A").shallowCopy();
            action.replaceKey("/D", explicitDest);
            annotation.replaceKey("/A", action);
        }
        changed = true;
    }
    return changed;
}

} // namespace

bool PdfDocument::keepOnlyPages(const std::vector<int>& order)
{
    impl_->awaitStructure();
    if (!impl_->qpdf)
        throw PdfError("the document is locked");
    QPDF& qpdf = *impl_->qpdf;
    try {
        // The fields of a form would have to be sorted page by page: its pages are copied instead.
        if (QPDFAcroFormDocumentHelper(qpdf).hasAcroForm())
            return false;
        const std::vector<QPDFObjectHandle> pages = impl_->pages();
        const int count = static_cast<int>(pages.size());
        for (int index : order)
            if (index < 0 || index >= count)
                throw PdfError("page index out of range");
        // As a copy would have them: inherited attributes on each page.
        qpdf.pushInheritedAttributesToPage();
        // Each listed page once as itself; a repeat as a second page over its objects.
        std::vector<int> pageFor(pages.size(), -1);
        std::vector<QPDFObjectHandle> kept;
        std::vector<std::pair<QPDFObjectHandle, QPDFObjectHandle>> repeats;
        for (int index : order) {
            QPDFObjectHandle page = pages[static_cast<size_t>(index)];
            if (pageFor[static_cast<size_t>(index)] < 0) {
                pageFor[static_cast<size_t>(index)] = static_cast<int>(kept.size());
                kept.push_back(page);
            } else {
                kept.push_back(QPDFPageObjectHelper(page).shallowCopyPage().getObjectHandle());
                repeats.emplace_back(kept.back(), page);
            }
        }
        // The bookmarks are read while the old pages are still the document's.
        std::vector<OutlineCopier::Item> items;
        QPDFObjectHandle outlines = qpdf.getRoot().getKey("/Outlines");
        if (outlines.isDictionary()) {
            try {
                items = OutlineCopier(qpdf, qpdf, pageFor, kept).copyChildren(outlines, 0);
            } catch (const std::exception&) {
                items.clear(); // an unreadable outline: the pages without bookmarks
            }
        }
        // Links by name lead nowhere without the old catalog: to kept pages they lead by page.
        auto keptPage = [&](int index) {
            return pageFor[static_cast<size_t>(index)] >= 0 ? pages[static_cast<size_t>(index)]
                                                            : QPDFObjectHandle::newNull();
        };
        try {
            LinkDestinations destinations(qpdf);
            for (size_t i = 0; i < pages.size(); ++i)
                if (pageFor[i] >= 0)
                    relinkAnnotations(qpdf, destinations, pages[i], pages[i], keptPage);
        } catch (const std::exception&) {
            // unreadable links lead where they led
        }
        // What goes: the pages left out, the old tree and catalog; nothing kept leads there.
        // With every page kept only the old tree and catalog go, which pages do not lead to.
        std::set<QPDFObjGen> gone{qpdf.getRoot().getObjGen()};
        bool leftOut = false;
        for (size_t i = 0; i < pages.size(); ++i) {
            if (pageFor[i] < 0) {
                gone.insert(pages[i].getObjGen());
                leftOut = true;
            }
        }
        std::vector<QPDFObjectHandle> nodes{qpdf.getRoot().getKey("/Pages")};
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (!nodes[i].isDictionary() || !nodes[i].isIndirect() || !gone.insert(nodes[i].getObjGen()).second)
                continue;
            QPDFObjectHandle kids = nodes[i].getKey("/Kids");
            for (int k = 0; kids.isArray() && k < kids.getArrayNItems(); ++k)
                if (kids.getArrayItem(k).hasKey("/Kids"))
                    nodes.push_back(kids.getArrayItem(k));
        }
        if (leftOut)
            dropReferencesTo(gone, kept);

        // A catalog of the page tree alone, as a new document has; no information dictionary.
        QPDFObjectHandle tree = qpdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        tree.replaceKey("/Type", QPDFObjectHandle::newName("/Pages"));
        tree.replaceKey("/Kids", QPDFObjectHandle::newArray(kept));
        tree.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(kept.size())));
        for (QPDFObjectHandle page : kept)
            page.replaceKey("/Parent", tree);
        QPDFObjectHandle catalog = qpdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        catalog.replaceKey("/Type", QPDFObjectHandle::newName("/Catalog"));
        catalog.replaceKey("/Pages", tree);
        QPDFObjectHandle trailer = qpdf.getTrailer();
        for (const std::string& key : trailer.getKeys())
            if (key != "/ID" && key != "/Encrypt" && key != "/Size")
                trailer.removeKey(key);
        trailer.replaceKey("/Root", catalog);
        qpdf.updateAllPagesCache();

        QPDFAcroFormDocumentHelper form(qpdf);
        for (auto& [copy, page] : repeats) {
            giveAnnotationsTheirOwnObjects(qpdf, page);
            form.fixCopiedAnnotations(copy, page, form);
        }
        if (!items.empty())
            linkOutlineItems(qpdf, items);
    } catch (const PdfError&) {
        throw;
    } catch (const std::exception& e) {
        throw PdfError(std::string("the pages could not be kept: ") + e.what());
    }
    impl_->madeOfItsPages = true;
    impl_->changed();
    return true;
}

void PdfDocument::appendOutline(const PdfDocument& source, const std::vector<int>& pageFor)
{
    impl_->awaitStructure();
    source.impl_->awaitStructure();
    if (!impl_->qpdf)
        throw PdfError("the document is locked");
    const auto& from = source.impl_;
    if (!from->qpdf)
        throw PdfError("the outline's document is locked");
    try {
        QPDFObjectHandle outlines = from->qpdf->getRoot().getKey("/Outlines");
        if (!outlines.isDictionary())
            return;
        OutlineCopier copier(*from->qpdf, *impl_->qpdf, pageFor, impl_->pages());
        std::vector<OutlineCopier::Item> items = copier.copyChildren(outlines, 0);
        if (items.empty())
            return;
        linkOutlineItems(*impl_->qpdf, items);
    } catch (const PdfError&) {
        throw;
    } catch (const std::exception& e) {
        throw PdfError(std::string("the outline could not be copied: ") + e.what());
    }
    impl_->changed();
}

void PdfDocument::relinkCopiedPages(const PdfDocument& source, int first, const std::vector<int>& copies)
{
    if (!impl_->qpdf)
        throw PdfError("the document is locked");
    const auto& from = source.impl_;
    if (!from->qpdf)
        throw PdfError("the links' document is locked");
    if (from == impl_)
        return;
    try {
        const std::vector<QPDFObjectHandle>& originals = from->pages();
        const std::vector<QPDFObjectHandle>& pages = impl_->pages();
        const int sourceCount = static_cast<int>(originals.size());
        const int count = static_cast<int>(pages.size());
        // The first copy of each page of the source.
        std::vector<int> pageFor(originals.size(), -1);
        for (size_t k = 0; k < copies.size(); ++k) {
            const int index = copies[k], at = first + static_cast<int>(k);
            if (index >= 0 && index < sourceCount && at >= 0 && at < count && pageFor[static_cast<size_t>(index)] < 0)
                pageFor[static_cast<size_t>(index)] = at;
        }
        auto copyOf = [&](int index) {
            const int at = index >= 0 && index < sourceCount ? pageFor[static_cast<size_t>(index)] : -1;
            return at >= 0 ? pages[static_cast<size_t>(at)] : QPDFObjectHandle::newNull();
        };
        LinkDestinations destinations(*from->qpdf);
        bool changed = false;
        for (size_t k = 0; k < copies.size(); ++k) {
            const int index = copies[k], at = first + static_cast<int>(k);
            if (index >= 0 && index < sourceCount && at >= 0 && at < count)
                changed |= relinkAnnotations(*from->qpdf, destinations, originals[static_cast<size_t>(index)],
                                             pages[static_cast<size_t>(at)], copyOf);
        }
        if (changed)
            impl_->changed();
    } catch (const PdfError&) {
        throw;
    } catch (const std::exception& e) {
        throw PdfError(std::string("the links could not be kept: ") + e.what());
    }
}

std::optional<PdfOutlineNode> readOutline(QPDF& qpdf, const DestinationResolver& resolve)
{
    QPDFObjectHandle outlines = qpdf.getRoot().getKey("/Outlines");
    if (!outlines.isDictionary()) return std::nullopt;
    return OutlineReader(resolve).readRoot(outlines);
}

std::optional<PdfOutlineNode> PdfDocument::outlineRoot() const
{
    impl_->awaitStructure();
    if (!impl_->qpdf) return std::nullopt;
    QPDF& qpdf = *impl_->qpdf;
    try {
        return readOutline(qpdf, [&](QPDFObjectHandle dest) { return resolveInPageList(qpdf, dest); });
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace tanu::platform
