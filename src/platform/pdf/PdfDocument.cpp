// PdfDocument: opening, repair, protection and the document information.
// The pages are in PdfDocumentPages.cpp, the outline and links in
// PdfDocumentOutline.cpp, writing in PdfDocumentWriting.cpp.
//
// What holds for every document:
// - Impl::source is the bytes the document was opened from (after a repair,
//   the repaired bytes); qpdf reads them in place, so they outlive it.
// - A locked document has no qpdf and no pages: it holds its bytes until
//   unlock() opens them again with the password.
// - While openInBackground's thread reads the page tree, that thread owns
//   qpdf and `modified`: every call that touches them waits first
//   (Impl::awaitStructure); the information read while opening does not.
// - `modified` is set by a mended page tree and by every change;
//   `openedAsStored` stays true only for bytes read as stored (a file
//   repaired on opening: its repaired bytes), which appending changes
//   relies on.
// - The poppler snapshot shows the current state: every change drops it
//   (Impl::changed, Impl::changedObject) and the next use makes it anew.

#include "platform/pdf/PdfDocument.h"

#include "PdfDocumentImpl.h"
#include "PlatformInternals.h"
#include "PopplerPageQueries.h"
#include "platform/io/FileIO.h"
#include "platform/pdf/PdfError.h"
#include "platform/system/SystemMemory.h"

#include <qpdf/Constants.h>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjGen.hh>

#include <poppler.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <thread>

namespace tanu::platform {

namespace {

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

bool isPasswordError(const QPDFExc& e)
{
    return e.getErrorCode() == qpdf_e_password;
}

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
    if (bytes.find("/Encrypt") != std::string::npos)
        return std::nullopt;
    size_t at = bytes.find("/Catalog");
    if (at == std::string::npos)
        return std::nullopt;
    // The object header nearest before the catalog's /Type entry.
    size_t from = at > 4096 ? at - 4096 : 0;
    std::optional<ObjectHeader> catalog;
    scanObjectHeaders(std::string_view(bytes).substr(from, at - from),
                      [&](const ObjectHeader& header) { catalog = header; });
    if (!catalog)
        return std::nullopt;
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
    if (bytes.find("/Root") != std::string::npos)
        return std::nullopt;
    const std::string unnamed = "/Root 0 0 R";
    std::set<long long> streamsNamingCatalog;
    std::optional<std::string> rebuilt =
        withRebuiltCrossReference(bytes + "\n" + unnamed + "\n", &streamsNamingCatalog);
    if (!rebuilt)
        return std::nullopt;
    std::optional<QPDFObjGen> catalog;
    try {
        std::unique_ptr<QPDF> qpdf = openQpdf(*rebuilt, "document");
        // Objects in an object stream are read first only where the
        // stream's text names a catalog: reading one reads every object of
        // its stream, and a long file keeps nearly all of them so (R's
        // reference manual took a second and 250 MB for all of them). Then,
        // for a catalog whose name is spelled otherwise (with # escapes),
        // every object.
        auto look = [&](bool everyObject) {
            for (const auto& [object, entry] : qpdf->getXRefTable()) {
                if (!everyObject && entry.getType() == 2 && !streamsNamingCatalog.count(entry.getObjStreamNumber()))
                    continue;
                try {
                    QPDFObjectHandle candidate = qpdf->getObject(object);
                    if (candidate.isDictionary() && candidate.getKey("/Type").isNameAndEquals("/Catalog") &&
                        candidate.getKey("/Pages").isDictionary())
                        catalog = object;
                } catch (const std::exception&) {
                }
            }
        };
        look(false);
        if (!catalog)
            look(true);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!catalog)
        return std::nullopt;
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
    PopplerOpening opening = openPopplerDocument(bytes_->data(), bytes_->size());
    if (!opening.document)
        throw PdfError("the PDF renderer could not read the document: " + opening.why);
    document_ = std::move(opening.document);
}

PopplerSnapshot::~PopplerSnapshot() = default;

int PopplerSnapshot::pageCount() const
{
    return poppler_document_get_n_pages(document_.get());
}

std::string PopplerSnapshot::text(int index)
{
    if (!text_)
        text_ = std::make_unique<PopplerPageText>(bytes_->data(), bytes_->size());
    if (std::optional<std::string> text = text_->text(index))
        return *text;
    PopplerPageHandle page = this->page(index);
    return page ? popplerText(page.get()) : std::string();
}

// ---------------------------------------------------------------------------
// Impl

const std::vector<QPDFObjectHandle>& PdfDocument::Impl::pages() const
{
    static const std::vector<QPDFObjectHandle> none;
    if (!awaitStructure() || !qpdf)
        return none;
    return qpdf->getAllPages();
}

namespace {

template <typename T> void addOnce(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item)
{
    if (item && std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

} // namespace

void PdfDocument::Impl::keepReadable(const Impl& other)
{
    addOnce(foreignDocuments, other.qpdf);
    addOnce(foreignSources, other.source);
    for (const auto& q : other.foreignDocuments)
        addOnce(foreignDocuments, q);
    for (const auto& s : other.foreignSources)
        addOnce(foreignSources, s);
}

PopplerSnapshot& PdfDocument::Impl::snapshot()
{
    awaitStructure();
    if (!poppler) {
        if (locked)
            throw PdfError("the document is locked");
        // Unchanged plain documents are read from their own bytes; everything
        // else (changed or protected) from a decrypted serialisation, so poppler
        // never needs a password.
        // Pages whose crop box is empty are shown by their media box, as they
        // are measured: the renderer sees the media box as their crop box.
        std::vector<std::pair<QPDFObjectHandle, QPDFObjectHandle>> emptyCrops;
        for (QPDFObjectHandle object : pages()) {
            PdfPage page = pageOver(object);
            Rect crop = page.cropBox();
            if (!(crop.width > 0 && crop.height > 0))
                emptyCrops.emplace_back(object, object.getKey("/CropBox"));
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
                Rect media = pageOver(object).mediaBox();
                object.replaceKey("/CropBox", QPDFObjectHandle::newFromRectangle(
                                                  {media.x, media.y, media.x + media.width, media.y + media.height}));
            }
            std::string data;
            try {
                data = serialize(PdfWriteOptions::decrypted());
            } catch (...) {
                for (auto& [object, old] : emptyCrops)
                    object.replaceKey("/CropBox", old);
                throw;
            }
            for (auto& [object, old] : emptyCrops) {
                if (old.isNull())
                    object.removeKey("/CropBox");
                else
                    object.replaceKey("/CropBox", old);
            }
            bytes = std::make_shared<const std::string>(std::move(data));
        }
        poppler = std::make_unique<PopplerSnapshot>(bytes);
    }
    return *poppler;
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
    if (pages.empty())
        return;
    try {
        QPDFObjectHandle first = pages.front();
        (void)qpdf.findPage(first);
    } catch (const std::exception&) {
    }
}

// The page tree of a parsed document, mended first when broken. Throws what qpdf throws.
void readStructure(PdfDocumentImpl& impl)
{
    if (rebuildBrokenPageTree(*impl.qpdf))
        impl.modified = true;
    readPageTree(*impl.qpdf);
    impl.openedAsStored = !impl.modified;
}

// A document as plain as wake() can read again: neither repaired nor
// protected, read without a warning.
bool readsAgain(const PdfDocumentImpl& impl)
{
    return !impl.modified && !impl.encrypted && !impl.attachmentsEncrypted && !impl.qpdf->anyWarnings();
}

// Lets go of the model of a document of `pages` readable pages (see
// Impl::resting). The model is given back, to be taken apart once the
// reading is announced (a tenth of a second and more for a long file).
std::shared_ptr<QPDF> rest(PdfDocumentImpl& impl, int pages)
{
    impl.restingPageCount = pages;
    impl.resting = true;
    return std::move(impl.qpdf);
}

// The page tree of a plain file, on the reading thread, read object by
// object (scannedPageCount) into the model, which then rests: it never
// reads the rest of the object streams around the page objects, nearly
// every object of a long file. One thread reads it, as the model would,
// beside the threads that show the first pages. None for any other file,
// with a model as parsing left it, which reads the tree itself
// (readStructure).
std::shared_ptr<QPDF> restIfScannedSound(PdfDocumentImpl& impl)
{
    if (!readsAgain(impl))
        return nullptr;
    std::optional<int> pages = scannedPageCount(*impl.qpdf, *impl.source, 1);
    if (!pages || *pages == 0) {
        // The scan put the objects it read in the model: it is parsed
        // again, for the tree to be read as it is stored.
        impl.qpdf = makeQpdf(impl.source, "");
        return nullptr;
    }
    impl.openedAsStored = true;
    return rest(impl, *pages);
}

// After the page tree is read by the model in the background, on the
// reading thread: a document as plain as wake() can read again rests.
std::shared_ptr<QPDF> restIfPlain(PdfDocumentImpl& impl)
{
    if (!readsAgain(impl))
        return nullptr;
    const std::vector<QPDFObjectHandle>& pages = impl.qpdf->getAllPages();
    if (pages.empty() ||
        !std::all_of(pages.begin(), pages.end(), [](QPDFObjectHandle page) { return page.isDictionary(); }))
        return nullptr;
    return rest(impl, static_cast<int>(pages.size()));
}

// A file whose encryption protects its embedded files alone stores its
// pages and strings as they are: it is read without the password, as a
// file without encryption whose attachments stay encrypted. False, and
// nothing changed, for any other file.
bool openProtectingOnlyAttachments(PdfDocumentImpl& impl)
{
    // Such a file names a crypt filter for embedded files; any other
    // protected file is not copied and read again for nothing.
    if (impl.source->find("/EFF") == std::string::npos)
        return false;
    std::optional<std::string> plain = withEncryptionHidden(*impl.source);
    if (!plain)
        return false;
    auto source = std::make_shared<const std::string>(std::move(*plain));
    try {
        std::shared_ptr<QPDF> qpdf = makeQpdf(source, "");
        if (!protectsOnlyAttachments(hiddenEncryptionDictionary(*qpdf)))
            return false;
        impl.qpdf = std::move(qpdf);
        impl.source = std::move(source);
        impl.modified = true;
        impl.attachmentsEncrypted = true;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The bytes a document is opened from, held as qpdf reads them.
std::shared_ptr<const std::string> sourceOf(std::vector<uint8_t> bytes)
{
    auto source = std::make_shared<const std::string>(bytes.begin(), bytes.end());
    bytes.clear();
    bytes.shrink_to_fit();
    return source;
}

// The document over the bytes as far as it can be read without its page
// tree: cross-reference data (repaired when lost), protection. None when
// the bytes are not a PDF. A protected file is opened with `password`
// (user or owner), locked when it is not one of them.
std::shared_ptr<PdfDocumentImpl> parseDocument(std::shared_ptr<const std::string> source,
                                               const std::string& password = {})
{
    // Bytes with no PDF header (a damaged or missing one, junk in front)
    // are a PDF where qpdf reads them as one by itself, as other readers
    // do; only those with one are repaired.
    const bool header = looksLikePdf(*source);
    auto impl = std::make_shared<PdfDocumentImpl>();
    impl->source = source;
    try {
        try {
            impl->qpdf = makeQpdf(source, password);
        } catch (const QPDFExc& e) {
            if (isPasswordError(e) || !header)
                throw;
            // Repairs, in order: an /Encrypt that is no dictionary read as no
            // encryption, then on those bytes a trailer for a file cut short,
            // then a cross-reference stream rebuilt from the objects themselves.
            std::shared_ptr<const std::string> base = source;
            if (isEncryptionNotADictionary(e))
                if (std::optional<std::string> plain = withEncryptionHidden(*source))
                    base = std::make_shared<const std::string>(std::move(*plain));
            auto attempt = [&](std::shared_ptr<const std::string> candidate) {
                try {
                    impl->qpdf = makeQpdf(candidate, password);
                    source = std::move(candidate);
                    return true;
                } catch (const QPDFExc& again) {
                    if (isPasswordError(again))
                        throw;
                    return false;
                }
            };
            // A file cut off before the cross-reference stream that named
            // its catalog names it again in a trailer of its own.
            auto rebuilt = [&] {
                std::optional<std::string> repaired = withRebuiltCrossReference(*base);
                if (!repaired)
                    if (std::optional<std::string> named = withSynthesizedTrailer(*base))
                        repaired = withRebuiltCrossReference(*named);
                return repaired && attempt(std::make_shared<const std::string>(std::move(*repaired)));
            };
            bool opened = base != source && attempt(base);
            // qpdf's own reconstruction, which reads the file behind a
            // synthesized trailer, finds only the objects stored loose: a
            // file that keeps objects in object streams is rebuilt from
            // them first (a linearized one would get the wrong objects).
            const bool packed = base->find("/ObjStm") != std::string::npos;
            if (!opened && packed)
                opened = rebuilt();
            if (!opened)
                if (std::optional<std::string> repaired = withSynthesizedTrailer(*base))
                    opened = attempt(std::make_shared<const std::string>(std::move(*repaired)));
            if (!opened && !packed)
                opened = rebuilt();
            if (!opened)
                if (std::optional<std::string> repaired = withCatalogFound(*base))
                    opened = attempt(std::make_shared<const std::string>(std::move(*repaired)));
            if (!opened)
                if (std::optional<std::string> repaired = withRebuiltEncryptedCrossReference(*base))
                    opened = attempt(std::make_shared<const std::string>(std::move(*repaired)));
            if (!opened)
                throw;
            // The repaired bytes hold the repair (a cross-reference section
            // or trailer appended to the file's own bytes): read without a
            // warning, they are the file as it is stored from now on, read
            // again, shown and written as a sound file is. A repair qpdf
            // warns about is a change, written anew.
            impl->source = source;
            impl->repaired = true;
            impl->modified = impl->qpdf->anyWarnings();
        }
        impl->encrypted = impl->qpdf->isEncrypted();
        impl->ownerMatched = impl->encrypted && impl->qpdf->ownerPasswordMatched();
        if (impl->encrypted)
            impl->password = password;
        mendEncryptionLength(*impl->qpdf);
    } catch (const QPDFExc& e) {
        if (!isPasswordError(e))
            return nullptr;
        impl->qpdf.reset();
        if (openProtectingOnlyAttachments(*impl))
            return impl;
        impl->encrypted = true;
        impl->locked = true;
    } catch (const std::exception&) {
        return nullptr;
    }
    return impl;
}

} // namespace

void PdfDocument::Impl::wake() const
{
    // The same bytes, which needed no repair, and the same sound tree.
    std::shared_ptr<QPDF> model = makeQpdf(source, "");
    readPageTree(*model);
    qpdf = std::move(model);
    resting = false;
}

PdfDocument::PdfDocument(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
PdfDocument::~PdfDocument() = default;

const std::shared_ptr<PdfDocumentImpl>& PlatformInternals::impl(const PdfDocument& document)
{
    document.impl_->awaitStructure();
    return document.impl_;
}

namespace {

// A parsed document with its page tree read, as open() gives it.
std::unique_ptr<PdfDocument> withStructure(std::shared_ptr<PdfDocumentImpl> impl)
{
    if (!impl)
        return nullptr;
    if (!impl->locked) {
        try {
            readStructure(*impl);
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    return PlatformInternals::document(impl);
}

} // namespace

std::unique_ptr<PdfDocument> PdfDocument::open(std::vector<uint8_t> bytes)
{
    return withStructure(parseDocument(sourceOf(std::move(bytes))));
}

std::unique_ptr<PdfDocument> PdfDocument::openInBackground(std::vector<uint8_t> bytes, const BackgroundStart& start)
{
    std::shared_ptr<Impl> impl = parseDocument(sourceOf(std::move(bytes)));
    if (!impl)
        return nullptr;
    if (impl->locked)
        return PlatformInternals::document(impl);
    impl->modifiedOnOpening = impl->modified;
    QPDF& qpdf = *impl->qpdf;
    try {
        QPDFObjectHandle count = qpdf.getRoot().getKey("/Pages").getKey("/Count");
        // A page is an object of its own: no file holds more pages than objects.
        if (count.isInteger())
            impl->declaredPageCount = static_cast<int>(
                std::clamp<long long>(count.getIntValue(), 0, static_cast<long long>(qpdf.getXRefTable().size())));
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
        std::shared_ptr<QPDF> letGo;
        try {
            letGo = restIfScannedSound(*state);
            if (!letGo) {
                readStructure(*state);
                letGo = restIfPlain(*state);
            }
        } catch (const std::exception&) {
            read = false;
        }
        reading->set_value(read);
        if (letGo)
            letGoOfMemory([&letGo] { letGo.reset(); });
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
    return PlatformInternals::document(impl);
}

PdfDocument::StructureState PdfDocument::structureState() const
{
    if (!impl_->structureRead())
        return StructureState::reading;
    return impl_->structureSound() ? StructureState::read : StructureState::unreadable;
}

bool PdfDocument::waitForStructure() const
{
    return impl_->structureSound();
}

int PdfDocument::knownPageCount() const
{
    return impl_->structureRead() ? pageCount() : impl_->declaredPageCount;
}

std::vector<uint8_t> PdfDocument::openedBytes() const
{
    return std::vector<uint8_t>(impl_->source->begin(), impl_->source->end());
}

bool PdfDocument::wasRepaired() const
{
    return impl_->repaired;
}

bool PdfDocument::givesOpenedBytes() const
{
    if (!impl_->structureRead())
        return !impl_->modifiedOnOpening && !impl_->encrypted;
    if (impl_->resting)
        return true;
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
    return PlatformInternals::document(impl);
}

std::unique_ptr<PdfDocument> PdfDocument::copy() const
{
    // bytes() hands back an untouched plain file as it is, without rewriting it.
    auto result = open(bytes(PdfWriteOptions::decrypted()));
    if (!result)
        throw PdfError("could not copy the document");
    return result;
}

bool PdfDocument::isEncrypted() const
{
    return impl_->encrypted;
}
bool PdfDocument::isLocked() const
{
    return impl_->locked;
}
bool PdfDocument::ownerPasswordMatched() const
{
    return impl_->ownerMatched;
}

PdfReopening PdfDocument::reopening() const
{
    PdfReopening reopening;
    reopening.source_ = impl_->source;
    reopening.password_ = impl_->password;
    return reopening;
}

std::unique_ptr<PdfDocument> PdfReopening::open() const
{
    // Parsed once, with the password, over the same bytes.
    std::unique_ptr<PdfDocument> document = withStructure(parseDocument(source_, password_));
    if (document && document->isLocked())
        return nullptr;
    return document;
}

PdfReopening PdfReopening::withPassword(std::string password) const
{
    PdfReopening reopening = *this;
    reopening.password_ = std::move(password);
    return reopening;
}

bool PdfDocument::unlock(const std::string& password)
{
    if (!impl_->locked)
        return true;
    try {
        auto qpdf = makeQpdf(impl_->source, password);
        if (!qpdf->userPasswordMatched() && !qpdf->ownerPasswordMatched())
            return false;
        if (rebuildBrokenPageTree(*qpdf))
            impl_->modified = true;
        readPageTree(*qpdf);
        mendEncryptionLength(*qpdf);
        impl_->qpdf = qpdf;
        impl_->locked = false;
        impl_->ownerMatched = qpdf->ownerPasswordMatched();
        impl_->password = password;
        impl_->poppler.reset();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---------------------------------------------------------------------------
// Document information

namespace {
QPDFObjectHandle infoDictionary(QPDF& qpdf, bool create)
{
    QPDFObjectHandle trailer = qpdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (info.isDictionary())
        return info;
    if (!create)
        return QPDFObjectHandle::newNull();
    info = qpdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    trailer.replaceKey("/Info", info);
    return info;
}
} // namespace

std::optional<std::string> readInfoValue(QPDF& qpdf, const std::string& key)
{
    try {
        QPDFObjectHandle dict = infoDictionary(qpdf, false);
        if (!dict.isDictionary())
            return std::nullopt;
        QPDFObjectHandle value = dict.getKey("/" + key);
        if (value.isString())
            return value.getUTF8Value();
        if (value.isName())
            return value.getName().substr(1);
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
        if (!dict.isDictionary())
            return keys;
        for (const auto& key : dict.getKeys())
            keys.push_back(key.substr(1));
    } catch (const std::exception&) {
    }
    return keys;
}
} // namespace

std::optional<std::string> PdfDocument::info(const std::string& key) const
{
    if (!impl_->structureRead() || impl_->resting) {
        // Nothing can have changed it yet: the information as opened.
        for (const auto& [name, value] : impl_->infoAsOpened)
            if (name == key)
                return value;
        return std::nullopt;
    }
    if (!impl_->qpdf)
        return std::nullopt;
    return readInfoValue(*impl_->qpdf, key);
}

std::vector<std::string> PdfDocument::infoKeys() const
{
    if (!impl_->structureRead() || impl_->resting) {
        std::vector<std::string> keys;
        for (const auto& entry : impl_->infoAsOpened)
            keys.push_back(entry.first);
        return keys;
    }
    if (!impl_->qpdf)
        return {};
    return readInfoKeys(*impl_->qpdf);
}

void PdfDocument::setInfo(const std::string& key, const std::string& value)
{
    impl_->awaitStructure();
    if (!impl_->qpdf)
        throw PdfError("the document is locked");
    infoDictionary(*impl_->qpdf, true).replaceKey("/" + key, QPDFObjectHandle::newUnicodeString(value));
    impl_->changed();
}

void PdfDocument::removeInfo(const std::string& key)
{
    impl_->awaitStructure();
    if (!impl_->qpdf)
        throw PdfError("the document is locked");
    QPDFObjectHandle dict = infoDictionary(*impl_->qpdf, false);
    if (dict.isDictionary() && dict.hasKey("/" + key)) {
        dict.removeKey("/" + key);
        impl_->changed();
    }
}

void PdfDocument::clearInfo()
{
    impl_->awaitStructure();
    if (!impl_->qpdf)
        throw PdfError("the document is locked");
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
    if (!impl_->qpdf)
        throw PdfError("the document is locked");
    QPDFObjectHandle root = impl_->qpdf->getRoot();
    if (root.hasKey("/Metadata")) {
        root.removeKey("/Metadata");
        impl_->changed();
    }
}

} // namespace tanu::platform
