#pragma once

#include "platform/io/ByteSink.h"
#include "platform/pdf/PdfPage.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tanu::platform {

// Where an outline item or link points inside its document.
struct PdfDestination {
    enum class Kind {
        none,              // no destination, or one without a page
        page,              // a page of this document (pageIndex, 0-based)
        pageNotInDocument, // names a page object that is not in the page tree
    };
    Kind kind = Kind::none;
    int pageIndex = -1;
    friend bool operator==(const PdfDestination&, const PdfDestination&) = default;
};

// One node of the document outline. The root node has no label.
struct PdfOutlineNode {
    std::optional<std::string> label;
    // The item's own /Dest (named destinations resolved).
    std::optional<PdfDestination> destination;
    // The destination of a /GoTo action, when the item's action is one.
    std::optional<PdfDestination> goToAction;
    std::vector<PdfOutlineNode> children;
};

// How a document is turned into bytes or written to a file.
//
// The protection rule: bytes for in-process work are decrypted; saving keeps
// the protection the document was opened with. `keepProtection` writes an
// encrypted, unlocked document with its original encryption (same passwords,
// same permissions) and is what writeToFile() uses unless told otherwise;
// `removeProtection` writes plain bytes and is only for operations meant to
// remove a password; `encrypt` protects the output with new passwords
// (AES-256); `protectLike` gives it the protection of another document. A locked document can only be written as the
// bytes it was opened from, whatever is asked.
class PdfDocument;
class PdfReopening;

struct PdfWriteOptions {
    enum class Protection { keepProtection, removeProtection, encrypt, protectLike };
    Protection protection = Protection::keepProtection;
    // For `encrypt`: an empty user password opens without a password. An
    // empty owner password is never written (it would grant every right to
    // anyone); the user password stands in for it.
    std::string userPassword;
    std::string ownerPassword;

    static PdfWriteOptions decrypted() { return {Protection::removeProtection, {}, {}, {}}; }
    static PdfWriteOptions keepingProtection() { return {Protection::keepProtection, {}, {}, {}}; }
    static PdfWriteOptions encrypted(std::string user, std::string owner)
    {
        return {Protection::encrypt, std::move(user), std::move(owner), {}};
    }
    // For `protectLike`: an unlocked protected document whose protection (the
    // same passwords and permissions) the output takes — for a document made
    // anew from one that was opened with a password.
    std::shared_ptr<const PdfDocument> protectionSource;
    static PdfWriteOptions protectedLike(std::shared_ptr<const PdfDocument> source)
    {
        return {Protection::protectLike, {}, {}, std::move(source)};
    }
    // For a plain document opened from an undamaged file of one revision
    // (its cross-reference data a stream, not linearised) whose only changes
    // are entries of its objects (page boxes, rotation) and dropped document
    // information: the file's own bytes with the changed objects appended
    // (an incremental update), the dropped information blanked where it
    // stood. Any other document is written whole, as without it.
    bool appendChanges = false;
};

// Standard document information keys.
namespace PdfInfoKey {
inline constexpr const char* title = "Title";
inline constexpr const char* author = "Author";
inline constexpr const char* subject = "Subject";
inline constexpr const char* keywords = "Keywords";
inline constexpr const char* creator = "Creator";
inline constexpr const char* producer = "Producer";
inline constexpr const char* creationDate = "CreationDate";
inline constexpr const char* modDate = "ModDate";
} // namespace PdfInfoKey

// A PDF document: qpdf holds the structure (pages, boxes, /Info, outline,
// annotations, writing); rendering, text and search read a poppler snapshot of
// the document's current bytes, refreshed after every change. Jobs that only
// read a file need not build it: PdfPageReader shows and reads pages straight
// from the bytes, PdfDocumentScan reads the information, outline and
// annotations on every core (which library reads what, measured, is written
// there); both give this class's results for the same file.
//
// Not thread-safe: one document (and its pages) is used by one thread at a
// time. Several documents over the same bytes may be used in parallel. The
// only calls that may come from any thread at any time are
// structureState() and waitForStructure().
class PdfDocument {
  public:
    // None when the bytes are not a PDF or too damaged to read; never throws
    // for bad input. A file protected by an opening password opens locked.
    static std::unique_ptr<PdfDocument> open(std::vector<uint8_t> bytes);
    static std::unique_ptr<PdfDocument> openFile(const std::filesystem::path& path);

    // Runs a piece of work once, on a thread other than the caller's.
    using BackgroundStart = std::function<void(std::function<void()> work)>;
    // As open(), but the page tree (on a long file most of what open() costs:
    // every page object is read; 550 ms of 2,415 pages) is read and checked
    // by `start` (a thread of its own when none), so the document is back
    // as soon as the file is parsed. Every call that needs the pages waits
    // for it: pages, changes, writing, the outline. These do not:
    // isEncrypted(), isLocked(), ownerPasswordMatched(), structureState(),
    // knownPageCount(), openedBytes(), wasRepaired(), givesOpenedBytes() and the
    // information (info(), infoKeys()), which is read while opening. A tree that cannot be read
    // at all, for which open() gives none, leaves a document of no pages
    // (structureState() unreadable), to be given up. A locked document reads
    // its tree when unlocked, as open() does. A document may be given up
    // while its tree is read; `start` must run the work all the same.
    //
    // A plain file (neither repaired nor mended, not encrypted) lets go of
    // its structure once the tree is read and found sound: most of the
    // memory a long file's document holds, which a document that is only
    // shown does not need. Its tree is read as PdfDocumentScan reads one,
    // the page objects alone, so that the structure around them is never
    // built (a tree the scan does not read as it is is read by the
    // structure, as open() reads it). The calls above, pageCount(),
    // pagesAreReadable() and bytes() answer without it; the first call
    // that needs it reads the file again, as long as opening it took, with
    // the same results.
    static std::unique_ptr<PdfDocument> openInBackground(std::vector<uint8_t> bytes, const BackgroundStart& start = {});

    enum class StructureState { reading, read, unreadable };
    StructureState structureState() const;
    // Blocks until the page tree is read; true unless it is unreadable.
    bool waitForStructure() const;
    // pageCount() once the page tree is read; until then the count the tree
    // declares, which a sound tree holds.
    int knownPageCount() const;
    // The bytes the document was opened from (a repaired file's repaired bytes).
    std::vector<uint8_t> openedBytes() const;
    // Whether the file was repaired on opening: openedBytes() are then its
    // own bytes with the repair appended.
    bool wasRepaired() const;
    // Whether bytes() gives openedBytes(): a plain file (or one whose repair
    // reads without a warning), not changed. While the page tree is read:
    // whether it will, unless the tree is found broken and mended.
    bool givesOpenedBytes() const;
    // A new document without pages or information.
    static std::unique_ptr<PdfDocument> createEmpty();

    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // A new document over this one's current bytes (decrypted when unlocked;
    // a locked document gives a locked copy).
    std::unique_ptr<PdfDocument> copy() const;

    bool isEncrypted() const;
    // Encrypted and no password accepted yet: no pages until unlocked.
    bool isLocked() const;
    // Tries the password (user or owner). A wrong password leaves the
    // document as it was. True when the document is (now) unlocked.
    bool unlock(const std::string& password);
    // After an unlock: whether the password given was the owner password.
    bool ownerPasswordMatched() const;
    // What opening this document again takes, unlocked as it is (see
    // PdfReopening); cheap, the bytes are shared.
    PdfReopening reopening() const;

    int pageCount() const;
    // pageCount(), also of a locked document where its page tree can be
    // read without the password (the numbers of a file's objects are not
    // encrypted, unless they are inside its object streams); none for a
    // locked document whose tree cannot be read so.
    std::optional<int> pageCountWithoutPassword() const;
    // Whether every page of the tree is a page object. A page whose object
    // is missing (a file cut off after its page tree) or is not a
    // dictionary shows nothing and cannot be written.
    bool pagesAreReadable() const;
    // None for an index out of range.
    std::optional<PdfPage> page(int index) const;
    // The 0-based index of a page of this document; -1 when not found.
    int indexOf(const PdfPage& page) const;

    // Inserts a copy of `page` (of this or any other document) at `index`
    // (clamped into 0...pageCount), with annotations of its own and their
    // form fields added to this document's form. The source is not changed;
    // on failure nothing is inserted.
    void insertPage(const PdfPage& page, int index);
    void appendPage(const PdfPage& page) { insertPage(page, pageCount()); }
    // Removes the page at `index`; out of range does nothing.
    void removePage(int index);
    // Moves the page at `from` so it ends at `to`; both must be in range.
    void movePage(int from, int to);

    // Serialises the document's current state. Throws PdfError when qpdf cannot write it.
    std::vector<uint8_t> bytes(const PdfWriteOptions& options = PdfWriteOptions::decrypted()) const;
    // The same bytes, streamed into `sink` as they are made (nothing held
    // whole in memory). Throws PdfError; the exception of the sink passes through.
    void write(const ByteSink& sink, const PdfWriteOptions& options = PdfWriteOptions::decrypted()) const;
    // Writes atomically (temporary sibling, then rename). Throws PdfError; on
    // failure the old file is untouched and no temporary file is left.
    void writeToFile(const std::filesystem::path& path,
                     const PdfWriteOptions& options = PdfWriteOptions::keepingProtection()) const;

    // Document information (/Info), values decoded to UTF-8. Absent keys give none.
    std::optional<std::string> info(const std::string& key) const;
    std::vector<std::string> infoKeys() const;
    void setInfo(const std::string& key, const std::string& value);
    void removeInfo(const std::string& key);
    // Removes every entry (and the /Info dictionary).
    void clearInfo();
    // Removes the XMP metadata stream of the catalog, if any.
    void removeXmpMetadata();
    // Gives every page its own resources (inherited ones pushed down) and
    // drops the fonts, images and other resources its content does not
    // use, so that a page drawn elsewhere takes only what it shows along.
    // Throws PdfError.
    void removeUnreferencedResources();
    // Draws the appearance of every visible annotation into its page's
    // content and removes the annotations (form fields included), so that a
    // page drawn elsewhere shows them. Throws PdfError.
    void flattenAnnotations();

    // The outline tree; none when the document has no outline. Loops and
    // absurdly deep or large trees are cut off, never followed forever.
    std::optional<PdfOutlineNode> outlineRoot() const;

    // Adds the outline of `source` after this document's own items, its
    // destinations pointing at this document's pages: `pageFor[i]` is the
    // index here of the source's page i, -1 (or no entry) for a page left
    // out. An item pointing at a page left out goes, its kept items take its
    // place; an item pointing nowhere stays only when something below it
    // does; web links stay. Named destinations become explicit ones. Loops
    // and oversized trees are cut as outlineRoot() cuts them. Throws PdfError.
    void appendOutline(const PdfDocument& source, const std::vector<int>& pageFor);

    // Makes the links on copies of `source`'s pages lead to the copies here:
    // this document's pages `first`, `first` + 1, ... are copies of the
    // source's pages `copies[0]`, `copies[1]`, ... (as insertPage made them),
    // and a link (an annotation's /Dest or GoTo action, named destinations
    // resolved) to a source page with a copy among them leads to its first
    // copy. Copying a page alone drops its links to pages copied after it
    // and to named destinations; links to pages left out stay dropped.
    // Throws PdfError.
    void relinkCopiedPages(const PdfDocument& source, int first, const std::vector<int>& copies);

    // Makes this document what a new document would be after appending
    // copies of its pages at `order` (indices, repeats allowed),
    // appendOutline(*this, ...) and relinking them as relinkCopiedPages
    // does, without copying them: pages left out go
    // and whatever the kept pages reach leads no more to them, the catalog
    // holds only the page tree and the outline, the information goes. False,
    // and nothing changed, when the document has a form (its pages are then
    // to be copied). Throws PdfError, after which the document is to be given up.
    bool keepOnlyPages(const std::vector<int>& order);

  private:
    // The qpdf and poppler state, private to the platform layer
    // (PdfDocumentImpl.h), which alone makes documents over it.
    friend struct PlatformInternals;
    struct Impl;
    explicit PdfDocument(std::shared_ptr<Impl> impl);
    std::shared_ptr<Impl> impl_;
};

// The bytes a document was opened from and the password it was unlocked
// with (none for one that opens without): a value, taken on the document's
// thread, that opens the document again on any thread, as a document of
// that thread's own. A protected document read by one thread gives its
// protection to what another writes so (PdfWriteOptions::protectedLike).
class PdfReopening {
  public:
    // The document opened again and unlocked as it was; none when it does
    // not open so.
    std::unique_ptr<PdfDocument> open() const;
    // The same bytes, to be unlocked with `password` instead.
    PdfReopening withPassword(std::string password) const;

  private:
    friend class PdfDocument;
    std::shared_ptr<const std::string> source_;
    std::string password_;
};

} // namespace tanu::platform
