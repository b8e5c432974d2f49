#include "platform/pdf/PdfPageReader.h"

#include "PdfDocumentImpl.h"
#include "PdfObjectPicker.h"
#include "PopplerPageQueries.h"
#include "PopplerPageText.h"
#include "platform/io/FileIO.h"
#include "platform/io/MappedFile.h"
#include "platform/pdf/PdfError.h"

#include <qpdf/QPDF.hh>

#include <poppler.h>

#include <cmath>
#include <exception>
#include <functional>
#include <future>
#include <set>
#include <utility>

namespace tanu::platform {

struct PdfPageReader::Structure {
    QPDF qpdf;
    bool readable = false;
    // The objects the checks and measures of a page read are parsed alone
    // from their object streams (see ObjectPicker): a reader holds what its
    // pages need, not the hundred objects written around each of them.
    StreamTable streams;
    std::optional<ObjectPicker> picker;
    // Page-tree nodes beside the way to a page found sound (soundNodesBeside).
    std::set<QPDFObjGen> walked;
    // One page checked and measured on the reading thread, before the
    // renderer asks (see prepare).
    struct Prepared {
        int index = -1;
        bool asIs = false;             // asIs() of the page
        long long count = -1;          // the count asIs() read
        std::exception_ptr overBudget; // what measuring it threw
    };
    std::optional<Prepared> prepared;

    // Parses the nodes on the way to page `index` by the counts, their
    // kids, and the page's resources and contents alone (see picker); what
    // cannot be is read as qpdf reads it.
    void pickWay(int index)
    {
        if (!picker)
            return;
        try {
            // Each picked before it is read: qpdf would parse its whole
            // object stream.
            auto pick = [this](QPDFObjectHandle object) { picker->pick(object); };
            std::optional<QPDFObjectHandle> page = soundPageAt(qpdf, index, pick);
            if (!page)
                return;
            QPDFObjectHandle resources = inheritedAttribute(*page, "/Resources", pick);
            if (resources.isDictionary())
                picker->pick(resources.getKey("/XObject"));
            picker->pickItems(page->getKey("/Contents"));
        } catch (const std::exception&) {
        }
    }

    // readsAsIs() but for the renderer's page count, which is compared
    // with `count`.
    bool asIs(int index, long long* count)
    {
        if (!readable || qpdf.isEncrypted() || qpdf.anyWarnings())
            return false;
        pickWay(index);
        try {
            QPDFObjectHandle declared = qpdf.getRoot().getKey("/Pages").getKey("/Count");
            if (!declared.isInteger())
                return false;
            *count = declared.getIntValue();
            std::optional<QPDFObjectHandle> page = soundPageAt(qpdf, index);
            if (!page || !soundNodesBeside(qpdf, index, false, walked))
                return false;
            // PdfDocument shows a page whose crop box is empty by its media box.
            Rect crop = pageOver(*page).cropBox();
            if (!(crop.width > 0 && crop.height > 0))
                return false;
        } catch (const std::exception&) {
            return false;
        }
        return !qpdf.anyWarnings();
    }

    // Throws PdfContentLimitError when the page's content is over the budget.
    void measure(int index)
    {
        if (!readable)
            return;
        pickWay(index);
        QPDFObjectHandle page;
        try {
            page = pageByCounts(qpdf, index);
        } catch (const std::exception&) {
            return;
        }
        if (page.isInitialized() && page.isDictionary())
            measurePageContent(page);
    }

    // Checks and measures page `index` ahead, as readsAsIs and measure will.
    void prepare(int index)
    {
        Prepared page;
        page.index = index;
        page.asIs = asIs(index, &page.count);
        try {
            measure(index);
        } catch (...) {
            page.overBudget = std::current_exception();
        }
        prepared = std::move(page);
    }
};

std::unique_ptr<PdfPageReader::Structure> PdfPageReader::readStructure(const std::uint8_t* data, std::size_t size,
                                                                       int preparedPage)
{
    auto structure = std::make_unique<PdfPageReader::Structure>();
    try {
        structure->qpdf.setSuppressWarnings(true);
        structure->qpdf.processMemoryFile("document", reinterpret_cast<const char*>(data), size);
        structure->readable = true;
        structure->streams = StreamTable(structure->qpdf);
        structure->picker.emplace(structure->qpdf, structure->streams);
    } catch (const std::exception&) {
        // What qpdf cannot read is left to the renderer's own reading.
    }
    if (structure->readable && preparedPage >= 0)
        structure->prepare(preparedPage);
    return structure;
}

struct PdfPageReader::Impl {
    // What holds the bytes (a buffer or a mapped file) and the bytes.
    std::shared_ptr<const void> owner;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    // The renderer's document; a reader of text opens it when first needed.
    PopplerDocumentHandle document;
    bool forText = false;
    bool rendererFailed = false;
    // The document's objects, read on another thread while the renderer
    // opens the bytes (both read the cross-reference data), and taken when a
    // page is first measured.
    std::future<std::unique_ptr<Structure>> reading;
    std::unique_ptr<Structure> structure;
    // The page drawn last, kept for the next drawing of it: a page drawn in
    // bands is drawn several times, and poppler lays out the text of a page
    // object the first time it draws it (for selections), which costs as
    // much memory as the band and more time.
    PopplerPageHandle drawn;
    int drawnIndex = -1;
    std::unique_ptr<PopplerPageText> text;
    // What the structure let go by forget() had found of the page tree.
    std::set<QPDFObjGen> walked;

    // The text reader over the bytes, opened when first needed.
    PopplerPageText& textReader()
    {
        if (!text)
            text = std::make_unique<PopplerPageText>(data, size);
        return *text;
    }

    PopplerDocument* renderer()
    {
        if (!document && !rendererFailed) {
            document = openPopplerDocument(data, size).document;
            rendererFailed = !document;
        }
        return document.get();
    }

    // The renderer's page `index`; none out of range.
    PopplerPageHandle page(int index)
    {
        PopplerDocument* opened = renderer();
        return opened ? popplerPage(opened, index) : nullptr;
    }

    std::string textOf(int index)
    {
        if (std::optional<std::string> read = textReader().text(index))
            return *read;
        PopplerPageHandle source = page(index);
        return source ? popplerText(source.get()) : std::string();
    }

    ~Impl()
    {
        if (reading.valid())
            reading.wait();
    }
};

PdfPageReader::PdfPageReader() : impl_(std::make_unique<Impl>()) {}
PdfPageReader::~PdfPageReader() = default;

std::unique_ptr<PdfPageReader> PdfPageReader::open(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                   Failure* failure, int firstPage, Opening opening, Use use)
{
    const std::uint8_t* data = bytes ? bytes->data() : nullptr;
    std::size_t size = bytes ? bytes->size() : 0;
    return open(std::move(bytes), data, size, failure, firstPage, opening, use);
}

std::unique_ptr<PdfPageReader> PdfPageReader::openFile(const std::filesystem::path& path, Failure* failure,
                                                       int firstPage, Use use)
{
    std::shared_ptr<const MappedFile> file;
    try {
        file = MappedFile::map(path);
    } catch (const FileError&) {
        if (failure)
            *failure = Failure::unreadable;
        return nullptr;
    }
    const std::uint8_t* data = file->data();
    std::size_t size = file->size();
    return open(std::move(file), data, size, failure, firstPage, Opening::alongside, use);
}

std::unique_ptr<PdfPageReader> PdfPageReader::open(std::shared_ptr<const void> owner, const std::uint8_t* data,
                                                   std::size_t size, Failure* failure, int firstPage, Opening opening,
                                                   Use use)
{
    if (failure)
        *failure = Failure::unreadable;
    if (!owner || size == 0)
        return nullptr;
    std::unique_ptr<PdfPageReader> reader(new PdfPageReader());
    Impl& impl = *reader->impl_;
    impl.owner = std::move(owner);
    impl.data = data;
    impl.size = size;
    if (opening == Opening::alongside)
        impl.reading = std::async(std::launch::async, readStructure, data, size, firstPage);
    else
        impl.structure = readStructure(data, size, firstPage);
    // Bytes the text reader does not take are read by the renderer alone.
    std::optional<PopplerPageText::Opened> text;
    if (use == Use::text)
        text = impl.textReader().open();
    if (text) {
        if (*text != PopplerPageText::Opened::readable) {
            if (failure && *text == PopplerPageText::Opened::locked)
                *failure = Failure::locked;
            return nullptr;
        }
        impl.forText = true;
        // The text reader finds the first page meanwhile (its page list to there).
        if (firstPage >= 0)
            impl.text->readPageList(firstPage);
    } else {
        PopplerOpening renderer = openPopplerDocument(data, size);
        if (!renderer.document) {
            if (failure && renderer.locked)
                *failure = Failure::locked;
            return nullptr;
        }
        impl.document = std::move(renderer.document);
        // The renderer finds the first page meanwhile (its page tree to there).
        if (firstPage >= 0)
            popplerPage(impl.document.get(), firstPage);
    }
    if (failure)
        *failure = Failure::none;
    return reader;
}

PdfPageReader::Structure& PdfPageReader::structure() const
{
    if (!impl_->structure) {
        impl_->structure = impl_->reading.valid() ? impl_->reading.get() : readStructure(impl_->data, impl_->size, -1);
        impl_->structure->walked.merge(impl_->walked);
    }
    return *impl_->structure;
}

void PdfPageReader::measure(int index) const
{
    Structure& s = structure();
    if (s.prepared && s.prepared->index == index) {
        if (s.prepared->overBudget)
            std::rethrow_exception(s.prepared->overBudget);
        return;
    }
    s.measure(index);
}

bool PdfPageReader::withinBudget(int index) const
{
    try {
        measure(index);
        return true;
    } catch (const PdfError&) {
        return false;
    }
}

int PdfPageReader::pageCount() const
{
    if (impl_->forText)
        return impl_->text->pageCount();
    return poppler_document_get_n_pages(impl_->document.get());
}

Size PdfPageReader::uprightSize(int index) const
{
    PopplerPageHandle page = impl_->page(index);
    if (!page)
        return {1, 1};
    double width = 0, height = 0;
    poppler_page_get_size(page.get(), &width, &height);
    auto atLeastOne = [](double side) { return (std::isfinite(side) && side >= 1) ? side : 1.0; };
    return {atLeastOne(width), atLeastOne(height)};
}

void PdfPageReader::drawUpright(int index, GraphicsContext& context) const
{
    Impl& impl = *impl_;
    if (impl.drawnIndex != index) {
        PopplerPageHandle page = impl.page(index);
        if (!page)
            throw PdfError("the page cannot be rendered");
        measure(index);
        impl.drawn = std::move(page);
        impl.drawnIndex = index;
    }
    popplerDrawUpright(impl.drawn.get(), context);
}

std::vector<PdfLink> PdfPageReader::links(int index) const
{
    PopplerPageHandle page = impl_->page(index);
    return page ? popplerLinks(page.get(), impl_->document.get()) : std::vector<PdfLink>{};
}

std::string PdfPageReader::selectedText(int index, Point from, Point to) const
{
    if (!withinBudget(index))
        return {};
    PopplerPageHandle page = impl_->page(index);
    return page ? popplerSelectedText(page.get(), from, to) : std::string();
}

std::vector<Rect> PdfPageReader::selectionAreas(int index, Point from, Point to) const
{
    if (!withinBudget(index))
        return {};
    PopplerPageHandle page = impl_->page(index);
    return page ? popplerSelectionAreas(page.get(), from, to) : std::vector<Rect>{};
}

std::string PdfPageReader::text(int index) const
{
    if (!withinBudget(index))
        return {};
    try {
        return impl_->textOf(index);
    } catch (const PdfError&) {
        return {};
    }
}

std::vector<Rect> PdfPageReader::find(int index, const std::string& needle, bool caseSensitive) const
{
    if (!withinBudget(index))
        return {};
    PopplerPageHandle page = impl_->page(index);
    return page ? popplerFind(page.get(), needle, caseSensitive) : std::vector<Rect>{};
}

std::string PdfPageReader::readText(int index) const
{
    measure(index);
    return impl_->textOf(index);
}

bool PdfPageReader::readsAsIs(int index) const
{
    Structure& s = structure();
    long long count = -1;
    bool asIs = false;
    if (s.prepared && s.prepared->index == index) {
        asIs = s.prepared->asIs;
        count = s.prepared->count;
    } else {
        asIs = s.asIs(index, &count);
    }
    return asIs && count == pageCount();
}

void PdfPageReader::forget() const
{
    Impl& impl = *impl_;
    if (impl.reading.valid())
        impl.reading.get();
    // The nodes found sound stay so: the next structure reads the same bytes.
    if (impl.structure)
        impl.walked = std::move(impl.structure->walked);
    impl.structure.reset();
}

void PdfPageReader::forgetDrawnPage() const
{
    impl_->drawn.reset();
    impl_->drawnIndex = -1;
}

void PdfPageReader::readPageLists(int index, bool text) const
{
    Impl& impl = *impl_;
    if (!text) {
        impl.page(index);
        return;
    }
    try {
        impl.textReader().readPageList(index);
    } catch (const PdfError&) {
        // The pages' text says so when it is asked for.
    }
}

bool PdfPageReader::readsAloneAsIs(int index) const
{
    if (!readsAsIs(index))
        return false;
    try {
        Structure& s = *impl_->structure;
        // The nodes before the page and their pages are parsed alone (see
        // pickWay): the walk does not bring in most of the file.
        std::function<void(QPDFObjectHandle)> reach = [&s](QPDFObjectHandle object) {
            if (!s.picker)
                return;
            try {
                s.picker->pick(object);
            } catch (const std::exception&) {
                // Read as qpdf reads it.
            }
        };
        return soundNodesBeside(s.qpdf, index, true, s.walked, reach) && !s.qpdf.anyWarnings();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace tanu::platform
