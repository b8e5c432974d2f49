#pragma once

#ifndef TANU_PLATFORM_INTERNAL
#error "PdfDocumentImpl.h is private to the platform layer"
#endif

// Private to the platform layer: the qpdf and poppler state behind
// PdfDocument and PdfPage.

#include "PlatformInternals.h"
#include "PopplerPageQueries.h"
#include "PopplerPageText.h"
#include "platform/pdf/PdfDocument.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::platform {

// A poppler document over one fixed byte snapshot. Used by one thread.
class PopplerSnapshot {
  public:
    // Throws PdfError when poppler cannot read the bytes. Never given a password:
    // protected documents are handed over decrypted.
    explicit PopplerSnapshot(std::shared_ptr<const std::string> bytes);
    ~PopplerSnapshot();
    PopplerSnapshot(const PopplerSnapshot&) = delete;
    PopplerSnapshot& operator=(const PopplerSnapshot&) = delete;

    int pageCount() const;
    // None out of range.
    PopplerPageHandle page(int index) const { return popplerPage(document_.get(), index); }
    PopplerDocument* document() const { return document_.get(); }
    // The text of page `index` (see PopplerPageText).
    std::string text(int index);

  private:
    std::shared_ptr<const std::string> bytes_;
    PopplerDocumentHandle document_;
    std::unique_ptr<PopplerPageText> text_;
};

struct PdfDocument::Impl {
    // The bytes the document was opened from; qpdf reads them lazily.
    std::shared_ptr<const std::string> source;
    // Null while locked, and while resting (see `resting`).
    mutable std::shared_ptr<QPDF> qpdf;
    bool encrypted = false;
    bool locked = false;
    bool ownerMatched = false;
    // The password the document was unlocked with (see PdfReopening).
    std::string password;
    // Read without the password from a file whose encryption protects its
    // embedded files alone (protectsOnlyAttachments), its encryption
    // dictionary hidden from qpdf: what is written from it carries that
    // dictionary again, the attachments' bytes as they are.
    bool attachmentsEncrypted = false;
    bool modified = false;

    // The page tree being read on another thread (openInBackground): true
    // once read, false when unreadable. Until it is, that thread owns qpdf
    // and `modified`: every use of them waits for it first (awaitStructure).
    std::shared_future<bool> structure;
    // What openInBackground read before handing qpdf over.
    bool modifiedOnOpening = false;
    // Opened from repaired bytes (`source`), set while parsing.
    bool repaired = false;
    int declaredPageCount = 0;
    std::vector<std::pair<std::string, std::optional<std::string>>> infoAsOpened;
    // Waits for the page tree; false when it is unreadable. Never wakes a
    // resting document: for structureState() and waitForStructure(), which
    // any thread may call.
    bool structureSound() const { return !structure.valid() || structure.get(); }
    // The same, the model read again when the document rests: before every
    // use of qpdf.
    bool awaitStructure() const
    {
        if (!structureSound())
            return false;
        if (resting)
            wake();
        return true;
    }
    bool structureRead() const
    {
        return !structure.valid() || structure.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    // A plain document opened in the background lets go of its qpdf model
    // once the page tree is read and found sound: for a long file the model
    // is most of what a document holds once its pages are listed (reading
    // the page objects parses the object streams around them, nearly every
    // object of the file, unless they are read alone as the scan reads
    // them), and a document that is only shown never reads it again. What the reading
    // found stays: the page count here, the information in `infoAsOpened`,
    // and that the document gives its opened bytes. The first use of qpdf
    // reads the file again as the reading did (wake), on the thread that
    // uses it, which the document belongs to.
    mutable bool resting = false;
    int restingPageCount = 0;
    void wake() const;

    // Made anew of its own pages (keepOnlyPages): written as a new document is.
    bool madeOfItsPages = false;
    // Foreign pages copied in (source document, page): a page copied twice
    // gets annotations of its own the second time.
    std::set<std::pair<unsigned long long, QPDFObjGen>> copiedPages;
    // Documents whose pages were copied in: their streams are read when this one is written.
    std::vector<std::shared_ptr<QPDF>> foreignDocuments;
    std::vector<std::shared_ptr<const std::string>> foreignSources;
    std::unique_ptr<PopplerSnapshot> poppler;

    // Keeps `other` (and whatever it keeps) readable until this document is
    // written; each document is held once, however many pages come from it.
    void keepReadable(const Impl& other);

    // Opened from its bytes as they are stored: no repair, no rebuilt page tree.
    bool openedAsStored = false;
    // What changed since opening, for appendChanges: entries of these objects
    // and the document information dropped (the trailer's /Info as it was);
    // `changedOtherwise` for any other change.
    std::set<QPDFObjGen> changedObjects;
    std::optional<QPDFObjectHandle> droppedInfo;
    bool changedOtherwise = false;

    // Call after every change of the document's content.
    void changed()
    {
        modified = true;
        changedOtherwise = true;
        poppler.reset();
    }
    // The same for a change of the entries of `object` alone.
    void changedObject(QPDFObjectHandle object)
    {
        modified = true;
        poppler.reset();
        if (object.isIndirect())
            changedObjects.insert(object.getObjGen());
        else
            changedOtherwise = true;
    }
    const std::vector<QPDFObjectHandle>& pages() const;
    PopplerSnapshot& snapshot();
    std::string serialize(const PdfWriteOptions& options) const;
    // The same, streamed into `sink` as qpdf writes it.
    void serialize(const PdfWriteOptions& options, const ByteSink& sink) const;
    // The source's bytes with the changes appended, as PdfWriteOptions::
    // appendChanges says; false, with nothing written, when the document
    // cannot be written so.
    bool appendChanges(const ByteSink& sink) const;
};

// A qpdf model over `bytes`, read in place (they must outlive it), its
// warnings kept off stderr. `name` is what qpdf's messages call the file;
// without `recover` a damaged file fails instead of being reconstructed.
// Throws what qpdf throws.
std::unique_ptr<QPDF> openQpdf(std::string_view bytes, const char* name, const char* password = nullptr,
                               bool recover = true);

// The object stream holding `object` by a reader's cross-reference table
// (QPDF::getXRefTable); 0 for an object of its own in the file, or none.
int objectStreamOf(const std::map<QPDFObjGen, QPDFXRefEntry>& xref, const QPDFObjGen& object);

// Makes annotations written inside the page's /Annots objects of their own
// (the same annotations): qpdf copies a page's annotations within its
// document by object, and would make every direct one the same copy.
void giveAnnotationsTheirOwnObjects(QPDF& qpdf, QPDFObjectHandle page);

// The /Info value of `key` as PdfDocument::info() gives it.
std::optional<std::string> readInfoValue(QPDF& qpdf, const std::string& key);

// Where the first item of an explicit destination (the page object) leads.
using PageOfTarget = std::function<PdfDestination(QPDFObjectHandle target)>;
// Where an outline item's destination (its /Dest, or the /D of its GoTo action) leads.
using DestinationResolver = std::function<PdfDestination(QPDFObjectHandle dest)>;

// Where following a destination stopped, when asked to stop before what may
// be costly: an indirect object not read yet, or (`stopAtNames`) a look-up in
// the name tree.
struct PendingDestination {
    bool stopAtNames = false;
    int hops = -1; // the hops followed up to there; -1 while it did not stop
    QPDFObjGen object;
    std::optional<std::string> name; // the name to look up (the string's bytes)
};
// The explicit destination array `dest` stands for (named destinations
// looked up, a few hops at most); null when there is none. With `pending`,
// it stops as `pending` says, puts where it stopped there and returns null;
// explicitDestination(qpdf, that object or a string of that name, its hops)
// goes on from there with the same result.
QPDFObjectHandle explicitDestination(QPDF& qpdf, QPDFObjectHandle dest, int hops = 0,
                                     PendingDestination* pending = nullptr);
// Where `dest`, reached after `hops` hops, leads; its page found by `pageOf`.
PdfDestination resolveDestination(QPDF& qpdf, QPDFObjectHandle dest, const PageOfTarget& pageOf, int hops = 0);
// The outline as PdfDocument::outlineRoot() reads it, every destination
// given by `resolve`, in the order of the items (an item's /Dest before its
// action, both before its children). Throws what qpdf throws.
std::optional<PdfOutlineNode> readOutline(QPDF& qpdf, const DestinationResolver& resolve);

// Page trees nested deeper than this are not read as they are (real ones
// are a few levels): every walk down a tree, or up from a page to its
// ancestors, stops there.
constexpr int kMaxPageTreeDepth = 64;

// An attribute of the page or, when the page has none, of its nearest
// ancestor holding one (/MediaBox, /CropBox, /Rotate, /Resources); null
// when none does. `reach`, when given, is shown each attribute and parent
// on the way before it is read (to read them alone, see ObjectPicker).
QPDFObjectHandle inheritedAttribute(QPDFObjectHandle page, const std::string& key,
                                    const std::function<void(QPDFObjectHandle)>& reach = {});

// Replaces a page tree qpdf would misread (a loop, a wrong /Count, kids that
// are not pages, a page listed twice, no tree at all) by one flat node over
// the pages a tolerant reader finds, in its order. True when it did.
bool rebuildBrokenPageTree(QPDF& qpdf);

// The most pages a page tree node may count (pages are numbered by int): a
// larger or negative /Count is not read as a count, so that sums and
// products of counts cannot overflow.
constexpr long long kMaxPageCount = 2'147'483'647;
inline bool isPageCount(QPDFObjectHandle count)
{
    return count.isInteger() && count.getIntValue() >= 0 && count.getIntValue() <= kMaxPageCount;
}

// A kid of a page tree node: a page, or a node holding `count` pages.
struct PageTreeKid {
    QPDFObjectHandle object;
    bool isNode = false;
    long long count = 1;
};
// A kid of `node` as rebuildBrokenPageTree wants it: an indirect
// dictionary naming the node as its /Parent, typed /Pages (with a count) or
// /Page (without kids); none otherwise.
std::optional<PageTreeKid> soundKid(QPDFObjectHandle node, QPDFObjectHandle kid);
// The kids of a page tree node that holds together: every kid sound and
// listed once, and the node's /Count the sum of its kids' (a page counting
// one); none otherwise. A tree whose nodes all hold together, with no node or
// page reached twice, is one qpdf reads as it is.
// `reach`, when given, is shown the array of kids and each kid before it is
// read (to read them alone, see ObjectPicker).
std::optional<std::vector<PageTreeKid>> soundKids(QPDFObjectHandle node,
                                                  const std::function<void(QPDFObjectHandle)>& reach = {});

// Walks the subtree of page tree node `node`, `depth` levels below the top,
// in page order while every node in it holds together (soundKids): onNode
// for each node (`node` first), onPage for each page. False, where it
// stopped, at a node that does not hold together or lies kMaxPageTreeDepth
// levels down, or when onNode or onPage answers false.
bool walkSoundNode(QPDFObjectHandle node, int depth, const std::function<bool(QPDFObjectHandle)>& onNode,
                   const std::function<bool(QPDFObjectHandle)>& onPage);

// The nodes of the page tree (the catalog's /Pages and those below it) as
// rebuildBrokenPageTree walks it: each once, none deeper than
// kMaxPageTreeDepth, none below a kid that is not an indirect node.
std::set<QPDFObjGen> pageTreeNodes(QPDF& qpdf);

// The number of pages of a page tree whose nodes all hold together (as
// soundKids wants them), nothing reached twice; none for any other tree.
std::optional<long long> soundPageCount(QPDF& qpdf);

// The number of pages of `bytes` where PdfDocumentScan reads them as they
// are, their page tree alone (no information, outline or annotations),
// object by object on `threads` threads (0: one per core): the objects
// around the pages are never read. `reader`, a reader of `bytes` opened
// without a warning, is this thread's: the objects it reads are put in it,
// which is to be given up afterwards. None for any other file. Never throws.
std::optional<int> scannedPageCount(QPDF& reader, std::string_view bytes, int threads);

// The page object at `index`, found by walking the page tree by its counts
// (listing every page of a long document first takes far longer); qpdf's
// list of pages when the tree's counts cannot be trusted, and an
// uninitialized handle past its end. Throws what qpdf throws.
QPDFObjectHandle pageByCounts(QPDF& qpdf, int index);

// The pages below the page tree nodes or pages `parts` (each met once,
// every node an indirect dictionary with /Kids, every page one of /Type
// /Page), with the objects met; none when the tree is anything else.
std::optional<int> pagesBelow(QPDF& qpdf, const std::vector<QPDFObjGen>& parts, std::vector<QPDFObjGen>& met);

// The page at `index` by the counts of the page tree, when every node on the
// way holds together as rebuildBrokenPageTree wants it (kids that are pages
// or nodes naming their node as /Parent, each listed once, the node's count
// the sum of its kids'); none otherwise. A sound path to every page means a
// sound tree.
// `reach`, when given, is shown the catalog, the top node and each array of
// kids and kid on the way before it is read.
std::optional<QPDFObjectHandle> soundPageAt(QPDF& qpdf, int index,
                                            const std::function<void(QPDFObjectHandle)>& reach = {});

// Whether the nodes that the way to page `index` passes by hold exactly the
// pages their counts say, so that a reader walking the tree in order meets
// the page where the counts put it: soundPageAt checks only the nodes on the
// way. Nodes of no pages are always walked in full; with `pagesBefore` every
// node before the way is too (a walk of the pages before `index`), without
// it the checks of the other pages must cover them (a job that checks every
// page). Nodes found sound are put in `walked` and not walked again.
// `reach`, when given, is shown each kid, array of kids and inherited
// attribute of the nodes walked before it is read (to read them alone, see ObjectPicker).
bool soundNodesBeside(QPDF& qpdf, int index, bool pagesBefore, std::set<QPDFObjGen>& walked,
                      const std::function<void(QPDFObjectHandle)>& reach = {});

// Object numbers a file's objects may have (nine digits, as a header written
// out holds at most): larger ones read from a file are not objects.
constexpr long long kMaxObjectNumber = 999'999'999;

// An object header "N G obj" found in a file's bytes.
struct ObjectHeader {
    long long number = 0;     // at most nine digits
    long long generation = 0; // at most five digits
    size_t at = 0;            // where the number starts
    size_t body = 0;          // just after "obj"
};
// Calls `found` for every object header of `bytes` in order: a number of at
// most nine digits at the start or after white space, white space, a
// generation of at most five digits, white space and "obj" not followed by a
// letter or digit. Time linear in the size of `bytes`.
void scanObjectHeaders(std::string_view bytes, const std::function<void(const ObjectHeader&)>& found);

// The file with a new cross-reference stream over the objects it holds (those
// inside object streams included), for a file whose own cross-reference data
// is lost or unreadable. None when there is nothing to rebuild from. With
// `streamsNamingCatalog`, the object streams whose text holds "/Catalog"
// are added to it.
std::optional<std::string> withRebuiltCrossReference(const std::string& bytes,
                                                     std::set<long long>* streamsNamingCatalog = nullptr);

// The bytes with every /Encrypt entry renamed (the same length, so every
// offset holds), for qpdf to read the file as one without encryption; none
// when there is no such entry. Only for a file whose encryption is no
// encryption (a trailer's /Encrypt that is not a dictionary) or where what
// is read is not encrypted (the page tree's numbers, a file protecting its
// attachments only).
std::optional<std::string> withEncryptionHidden(std::string_view bytes);
// withRebuiltCrossReference for an encrypted file that opens without a
// password: its loose objects rebuilt under its encryption (its /Encrypt
// and /ID), then the objects of its object streams, read through that, as
// an update. None when it cannot be rebuilt so.
std::optional<std::string> withRebuiltEncryptedCrossReference(const std::string& bytes);
// The trailer's encryption dictionary of a file read withEncryptionHidden
// (null when none).
QPDFObjectHandle hiddenEncryptionDictionary(QPDF& qpdf);
// Whether an encryption dictionary protects only a file's embedded files:
// the standard handler's crypt filters of version 4 or 5, /StmF and /StrF
// the identity (pages, streams and strings stored as they are), /EFF a
// crypt filter of its own.
bool protectsOnlyAttachments(QPDFObjectHandle encrypt);
// The bytes qpdf wrote from a document read withEncryptionHidden, with the
// trailer's encryption entry named /Encrypt again.
void restoreHiddenEncryption(std::string& written);
// Gives the /Length of an RC4 encryption dictionary the length of the key
// qpdf read the file with, when it says another (qpdf then reads with a
// default that other readers do not take): the protection written from the
// document is then one they read.
void mendEncryptionLength(QPDF& qpdf);

// What one page's content may make the program process. Past any figure the
// page fails with PdfContentLimitError instead of exhausting time or memory;
// so does content in a filter that the reader decodes and the meter cannot
// (JBIG2, JPEG, JPEG 2000, CCITT: codings of images, not of content).
struct ContentBudget {
    std::uint64_t maxBytes = std::uint64_t(256) << 20; // decoded content, forms included
    std::uint64_t maxOperators = 20'000'000;
    // Bytes of the strings of the content, forms included: the characters
    // text operators draw at most. The reader lays out every character a
    // page draws (for its text, search and selection, and when it renders),
    // in time that grows far faster than their number once they pile up at
    // one spot.
    std::uint64_t maxTextBytes = 100'000;
    int maxSaveDepth = 10'000; // graphics states saved (q) and not yet restored
    bool includeForms = true;  // also the form XObjects of the page's resources
};

struct ContentMeasure {
    std::uint64_t bytes = 0;
    std::uint64_t operators = 0;
    std::uint64_t textBytes = 0;
    int depth = 0; // saved states the page's own content leaves unrestored
};

// Measures the page's content (and its forms) in one pass that stops at the
// budget; throws PdfContentLimitError naming what was passed. Content that
// cannot be decoded counts as far as it was read.
ContentMeasure measurePageContent(QPDFObjectHandle page, const ContentBudget& budget = {});

// Adds `form` to the page's resources under a new name starting with
// `namePrefix` and returns the operators that draw it with the matrix `m`.
std::string placeXObject(QPDFPageObjectHelper& page, QPDFObjectHandle form, const std::string& namePrefix,
                         const AffineTransform& m);

struct PdfPage::Impl {
    std::shared_ptr<PdfDocumentImpl> document;
    QPDFObjectHandle object;
};

// A page handle over a page object: of `document`, or (none) of no
// document, for reading the page's own entries (boxes, annotations).
// The annotations of page object `page` as PdfPage::annotations() gives
// them, each item of its /Annots read as `annotationOf` gives it: those
// before an item that throws are in `out` when it does.
void readAnnotations(QPDFObjectHandle page, const std::function<QPDFObjectHandle(QPDFObjectHandle)>& annotationOf,
                     std::vector<PdfAnnotation>& out);

inline PdfPage pageOver(QPDFObjectHandle object, std::shared_ptr<PdfDocumentImpl> document = nullptr)
{
    return PlatformInternals::page(std::make_shared<PdfPageImpl>(PdfPageImpl{std::move(document), object}));
}

} // namespace tanu::platform
