#include "platform/pdf/PdfDocument.h"

#include "PlatformInternals.h"
#include "PdfDocumentImpl.h"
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

#include <poppler.h>

#include <algorithm>
#include <optional>
#include <regex>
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
    auto qpdf = std::make_shared<QPDF>();
    qpdf->setSuppressWarnings(true);
    qpdf->processMemoryFile("document", bytes->data(), bytes->size(), password.c_str());
    return qpdf;
}

bool isPasswordError(const QPDFExc& e) { return e.getErrorCode() == qpdf_e_password; }

// A file cut off before its trailer (an interrupted download) still holds its
// objects: find the catalog and append a trailer naming it, so that qpdf's
// reconstruction can read the rest. None when there is no catalog.
std::optional<std::string> withSynthesizedTrailer(const std::string& bytes)
{
    static const std::regex header(R"((\d+)\s+(\d+)\s+obj\b)");
    size_t at = bytes.find("/Catalog");
    if (at == std::string::npos) return std::nullopt;
    // The object header nearest before the catalog's /Type entry.
    size_t from = at > 4096 ? at - 4096 : 0;
    std::string before = bytes.substr(from, at - from);
    std::string number, generation;
    for (auto it = std::sregex_iterator(before.begin(), before.end(), header); it != std::sregex_iterator(); ++it) {
        number = (*it)[1];
        generation = (*it)[2];
    }
    if (number.empty()) return std::nullopt;
    return bytes + "\ntrailer\n<< /Root " + number + " " + generation + " R >>\n%%EOF\n";
}

} // namespace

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
    if (!qpdf) return none;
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

std::string PdfDocument::Impl::serialize(const PdfWriteOptions& options) const
{
    if (locked) return *source;
    try {
        QPDFWriter writer(*qpdf);
        writer.setOutputMemory();
        // Streams are copied as they are, never decoded and compressed anew:
        // faster, and a stream that decodes to gigabytes costs only its size.
        writer.setDecodeLevel(qpdf_dl_none);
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
        auto buffer = writer.getBufferSharedPointer();
        return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
    } catch (const PdfError&) {
        throw;
    } catch (const std::exception& e) {
        throw PdfError(std::string("could not write the PDF: ") + e.what());
    }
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

} // namespace

PdfDocument::PdfDocument(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
PdfDocument::~PdfDocument() = default;

std::unique_ptr<PdfDocument> PdfDocument::open(std::vector<uint8_t> bytes)
{
    auto source = std::make_shared<const std::string>(bytes.begin(), bytes.end());
    bytes.clear();
    bytes.shrink_to_fit();
    if (!looksLikePdf(*source)) return nullptr;
    auto impl = std::make_shared<Impl>();
    impl->source = source;
    try {
        try {
            impl->qpdf = makeQpdf(source, "");
        } catch (const QPDFExc& e) {
            if (isPasswordError(e)) throw;
            // Repairs, in order: a trailer for a file cut short, then a
            // cross-reference stream rebuilt from the objects themselves.
            std::optional<std::string> repaired = withSynthesizedTrailer(*source);
            if (repaired) {
                try {
                    auto repairedSource = std::make_shared<const std::string>(std::move(*repaired));
                    impl->qpdf = makeQpdf(repairedSource, "");
                    source = repairedSource;
                } catch (const QPDFExc&) {
                    repaired.reset();
                }
            }
            if (!repaired) {
                repaired = withRebuiltCrossReference(*source);
                if (!repaired) throw;
                source = std::make_shared<const std::string>(std::move(*repaired));
                impl->qpdf = makeQpdf(source, "");
            }
            impl->source = source;
            impl->modified = true;
        }
        impl->encrypted = impl->qpdf->isEncrypted();
        impl->ownerMatched = impl->encrypted && impl->qpdf->ownerPasswordMatched();
        if (rebuildBrokenPageTree(*impl->qpdf)) impl->modified = true;
        readPageTree(*impl->qpdf);
    } catch (const QPDFExc& e) {
        if (!isPasswordError(e)) return nullptr;
        impl->qpdf.reset();
        impl->encrypted = true;
        impl->locked = true;
    } catch (const std::exception&) {
        return nullptr;
    }
    return std::unique_ptr<PdfDocument>(new PdfDocument(impl));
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
    if (!PlatformInternals::impl(page) || PlatformInternals::impl(page)->document != impl_) return -1;
    return page.index();
}

void PdfDocument::insertPage(const PdfPage& page, int index)
{
    if (impl_->locked) throw PdfError("the document is locked");
    const auto& source = PlatformInternals::impl(page);
    if (!source || !source->document->qpdf) throw PdfError("the page has no document");
    try {
        QPDFObjectHandle object;
        if (source->document == impl_) {
            object = QPDFPageObjectHelper(source->object).shallowCopyPage().getObjectHandle();
        } else {
            // qpdf copies a foreign page (and what it uses) on insertion; the
            // source's streams are read lazily when this document is written.
            object = source->object;
            impl_->keepReadable(*source->document);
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
        if (source->object.getKey("/Annots").isArray()) {
            QPDFObjectHandle inserted = impl_->pages()[static_cast<size_t>(index)];
            try {
                QPDFAcroFormDocumentHelper form(*impl_->qpdf);
                if (source->document == impl_) {
                    form.fixCopiedAnnotations(inserted, source->object, form);
                } else {
                    QPDFAcroFormDocumentHelper sourceForm(*source->document->qpdf);
                    form.fixCopiedAnnotations(inserted, source->object, sourceForm);
                }
            } catch (...) {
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
    const auto& pages = impl_->pages();
    if (index < 0 || index >= static_cast<int>(pages.size())) return;
    QPDFObjectHandle object = pages[static_cast<size_t>(index)];
    impl_->qpdf->removePage(object);
    impl_->changed();
}

void PdfDocument::movePage(int from, int to)
{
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
    if (!impl_->locked && !impl_->modified && !impl_->encrypted && !impl_->qpdf->anyWarnings() &&
        (options.protection == PdfWriteOptions::Protection::keepProtection ||
         options.protection == PdfWriteOptions::Protection::removeProtection))
        return std::vector<uint8_t>(impl_->source->begin(), impl_->source->end());
    std::string data = impl_->serialize(options);
    return std::vector<uint8_t>(data.begin(), data.end());
}

void PdfDocument::writeToFile(const std::filesystem::path& path, const PdfWriteOptions& options) const
{
    std::string data = impl_->locked ? *impl_->source : impl_->serialize(options);
    PdfOutputPromise promise;
    if (!impl_->locked) promise.pageCount = pageCount();
    writePdfOutput(path, data, promise);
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

std::optional<std::string> PdfDocument::info(const std::string& key) const
{
    if (!impl_->qpdf) return std::nullopt;
    try {
        QPDFObjectHandle dict = infoDictionary(*impl_->qpdf, false);
        if (!dict.isDictionary()) return std::nullopt;
        QPDFObjectHandle value = dict.getKey("/" + key);
        if (value.isString()) return value.getUTF8Value();
        if (value.isName()) return value.getName().substr(1);
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::vector<std::string> PdfDocument::infoKeys() const
{
    std::vector<std::string> keys;
    if (!impl_->qpdf) return keys;
    try {
        QPDFObjectHandle dict = infoDictionary(*impl_->qpdf, false);
        if (!dict.isDictionary()) return keys;
        for (const auto& key : dict.getKeys()) keys.push_back(key.substr(1));
    } catch (const std::exception&) {
    }
    return keys;
}

void PdfDocument::setInfo(const std::string& key, const std::string& value)
{
    if (!impl_->qpdf) throw PdfError("the document is locked");
    infoDictionary(*impl_->qpdf, true).replaceKey("/" + key, QPDFObjectHandle::newUnicodeString(value));
    impl_->changed();
}

void PdfDocument::removeInfo(const std::string& key)
{
    if (!impl_->qpdf) throw PdfError("the document is locked");
    QPDFObjectHandle dict = infoDictionary(*impl_->qpdf, false);
    if (dict.isDictionary() && dict.hasKey("/" + key)) {
        dict.removeKey("/" + key);
        impl_->changed();
    }
}

void PdfDocument::clearInfo()
{
    if (!impl_->qpdf) throw PdfError("the document is locked");
    impl_->qpdf->getTrailer().removeKey("/Info");
    impl_->changed();
}

void PdfDocument::removeXmpMetadata()
{
    if (!impl_->qpdf) throw PdfError("the document is locked");
    QPDFObjectHandle root = impl_->qpdf->getRoot();
    if (root.hasKey("/Metadata")) {
        root.removeKey("/Metadata");
        impl_->changed();
    }
}

void PdfDocument::flattenAnnotations()
{
    if (!impl_->qpdf) throw PdfError("the document is locked");
    try {
        QPDFPageDocumentHelper(*impl_->qpdf).flattenAnnotations();
    } catch (const std::exception& e) {
        throw PdfError(std::string("the annotations could not be flattened: ") + e.what());
    }
    impl_->changed();
}

void PdfDocument::removeUnreferencedResources()
{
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

namespace {

class OutlineReader {
public:
    explicit OutlineReader(QPDF& qpdf) : qpdf_(qpdf) {}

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
            if (item.hasKey("/Dest")) child.destination = resolve(item.getKey("/Dest"), 0);
            QPDFObjectHandle action = item.getKey("/A");
            if (action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo"))
                child.goToAction = resolve(action.getKey("/D"), 0);
            readChildren(item, child, depth + 1);
            node.children.push_back(std::move(child));
            item = item.getKey("/Next");
        }
    }

    PdfDestination resolve(QPDFObjectHandle dest, int hops)
    {
        if (hops > kMaxDestinationHops) return {};
        if (dest.isArray()) {
            if (dest.getArrayNItems() < 1) return {};
            QPDFObjectHandle target = dest.getArrayItem(0);
            if (!target.isDictionary()) return {};
            try {
                return {PdfDestination::Kind::page, qpdf_.findPage(target.getObjGen())};
            } catch (const std::exception&) {
                return {PdfDestination::Kind::pageNotInDocument, -1};
            }
        }
        if (dest.isDictionary()) return resolve(dest.getKey("/D"), hops + 1);
        if (dest.isName()) {
            QPDFObjectHandle dests = qpdf_.getRoot().getKey("/Dests");
            if (dests.isDictionary()) return resolve(dests.getKey(dest.getName()), hops + 1);
            return {};
        }
        if (dest.isString()) {
            QPDFObjectHandle names = qpdf_.getRoot().getKey("/Names");
            if (!names.isDictionary()) return {};
            QPDFObjectHandle tree = names.getKey("/Dests");
            if (!tree.isDictionary()) return {};
            QPDFObjectHandle value;
            QPDFNameTreeObjectHelper helper(tree, qpdf_);
            if (helper.findObject(dest.getUTF8Value(), value)) return resolve(value, hops + 1);
            // Names are byte strings; try the raw form too.
            if (helper.findObject(dest.getStringValue(), value)) return resolve(value, hops + 1);
        }
        return {};
    }

    QPDF& qpdf_;
    std::set<QPDFObjGen> seen_;
    int items_ = 0;
};

} // namespace

std::optional<PdfOutlineNode> PdfDocument::outlineRoot() const
{
    if (!impl_->qpdf) return std::nullopt;
    try {
        QPDFObjectHandle outlines = impl_->qpdf->getRoot().getKey("/Outlines");
        if (!outlines.isDictionary()) return std::nullopt;
        return OutlineReader(*impl_->qpdf).readRoot(outlines);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace tanu::platform
