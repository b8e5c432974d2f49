#include "platform/pdf/PdfContext.h"

#include "GraphicsInternals.h"
#include "PdfDocumentImpl.h"
#include "PlatformInternals.h"
#include "platform/graphics/GraphicsError.h"
#include "platform/image/Image.h"
#include "platform/image/ImageError.h"
#include "platform/io/FileIO.h"
#include "platform/io/SpillFile.h"
#include "platform/pdf/PdfPage.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cairo-pdf.h>
#include <cairo.h>

#include <charconv>
#include <cmath>
#include <map>
#include <optional>

namespace tanu::platform {

namespace {
constexpr double kMaxPageSide = 1.0e6;

cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Collects what a stream decodes to, also the part before a fault.
class StringSink : public Pipeline {
  public:
    explicit StringSink(std::string& out) : Pipeline("content", nullptr), out_(out) {}
    void write(unsigned char const* data, size_t length) override
    {
        out_.append(reinterpret_cast<const char*>(data), length);
    }
    void finish() override {}

  private:
    std::string& out_;
};

// The page content of an array of streams, joined as a reader joins them:
// each stream decoded as far as it decodes; one whose filter is unknown
// adds nothing.
std::string readableContent(QPDFObjectHandle contents)
{
    std::string joined;
    for (QPDFObjectHandle part : contents.aitems()) {
        if (!part.isStream())
            continue;
        std::string data;
        StringSink sink(data);
        bool filtered = false;
        try {
            part.pipeStreamData(&sink, &filtered, 0, qpdf_dl_generalized, true, false);
        } catch (const std::exception&) {
        }
        if (!filtered && !part.getDict().getKey("/Filter").isNull())
            continue;
        joined += data;
        joined += '\n';
    }
    return joined;
}

} // namespace

// A placed JPEG picture's data: set aside in the context's spill file until
// the file is written (a long document's pictures are not all held in
// memory), or held here when no spill file can be had.
struct PdfContext::PlacedJpeg {
    std::shared_ptr<const SpillFile> file;
    std::uint64_t offset = 0;
    std::size_t size = 0;
    std::shared_ptr<const std::vector<uint8_t>> bytes;
};

namespace {

// A placed JPEG picture's data, handed to the writer from the one copy the
// context keeps (each time the writer asks).
class JpegData : public QPDFObjectHandle::StreamDataProvider {
  public:
    explicit JpegData(std::shared_ptr<const PdfContext::PlacedJpeg> jpeg) : jpeg_(std::move(jpeg)) {}
    void provideStreamData(QPDFObjGen const&, Pipeline* pipeline) override
    {
        if (jpeg_->bytes) {
            pipeline->write(jpeg_->bytes->data(), jpeg_->bytes->size());
        } else {
            jpeg_->file->read(jpeg_->offset, jpeg_->size, [pipeline](const void* data, std::size_t size) {
                pipeline->write(static_cast<const unsigned char*>(data), size);
            });
        }
        pipeline->finish();
    }

  private:
    std::shared_ptr<const PdfContext::PlacedJpeg> jpeg_;
};

// Collects the writer's output in the buffer that close() returns.
class VectorSink : public Pipeline {
  public:
    explicit VectorSink(std::vector<uint8_t>& out) : Pipeline("output", nullptr), out_(out) {}
    void write(unsigned char const* data, size_t length) override { out_.insert(out_.end(), data, data + length); }
    void finish() override {}

  private:
    std::vector<uint8_t>& out_;
};

} // namespace

// A source page placed as a form, or a JPEG picture placed as an image.
struct PdfContext::Placement {
    std::optional<PdfPage> page;
    // Form space (upright page space of the source), or the image's unit
    // square, to PDF space of the output page.
    AffineTransform transform;
    std::shared_ptr<const PlacedJpeg> jpeg;
    int width = 0, height = 0, components = 0;
};

struct PdfContext::State {
    Info info;
    std::string output;
    cairo_surface_t* surface = nullptr;
    std::unique_ptr<GraphicsContext> context;
    double pageHeight = 0;
    Rect mediaBox;
    int pages = 0;
    bool closed = false;
    std::map<int, std::vector<Placement>> placements;
    // Where placed JPEG data is set aside, made on the first picture.
    std::shared_ptr<SpillFile> spill;
    bool spillTried = false;

    ~State()
    {
        context.reset();
        if (surface)
            cairo_surface_destroy(surface);
    }
};

PdfContext::PdfContext() : PdfContext(Info{}) {}

PdfContext::PdfContext(Info info) : state_(std::make_unique<State>())
{
    state_->info = std::move(info);
    state_->surface = cairo_pdf_surface_create_for_stream(appendToString, &state_->output, 612, 792);
    if (cairo_surface_status(state_->surface) != CAIRO_STATUS_SUCCESS)
        throw GraphicsError("could not create a PDF drawing surface");
}

PdfContext::~PdfContext() = default;

void PdfContext::beginPage(const Rect& mediaBox)
{
    if (state_->closed)
        throw GraphicsError("the PDF context is closed");
    if (state_->context)
        endPage();
    Rect box = mediaBox.standardized();
    if (!(std::isfinite(box.x) && std::isfinite(box.y) && box.width > 0 && box.height > 0 &&
          box.width <= kMaxPageSide && box.height <= kMaxPageSide))
        throw GraphicsError("invalid page box");
    cairo_pdf_surface_set_size(state_->surface, box.width, box.height);
    state_->context = GraphicsInternals::contextOn(state_->surface);
    state_->context->flipVertically(box.height);
    state_->context->translate(-box.x, -box.y);
    state_->pageHeight = box.height;
    state_->mediaBox = box;
}

GraphicsContext& PdfContext::context()
{
    if (!state_->context)
        throw GraphicsError("no page is open");
    return *state_->context;
}

void PdfContext::drawPage(const PdfPage& page)
{
    GraphicsContext& ctx = context();
    // The context's transform maps user space to cairo's y-down device space;
    // PDF page space is y-up, so flip once more.
    AffineTransform toDevice = ctx.currentTransform();
    AffineTransform toPdf = toDevice.then({1, 0, 0, -1, 0, state_->pageHeight});
    state_->placements[state_->pages].push_back({page, toPdf, nullptr});
}

void PdfContext::drawJpeg(std::vector<uint8_t> jpeg, const Rect& rect)
{
    GraphicsContext& ctx = context();
    Image::JpegHeader header;
    try {
        header = Image::jpegHeader(jpeg);
        if (header.components == 4) {
            // CMYK data goes in as its decoded pixels (the inversion that
            // some writers' CMYK data needs is worked out by the decoder).
            ctx.drawImage(Image::decode(jpeg).surface(), rect);
            return;
        }
    } catch (const ImageError& e) {
        throw GraphicsError(e.what());
    }
    const Rect r = rect.standardized();
    if (r.width <= 0 || r.height <= 0)
        return;
    // The image's unit square, top row up, onto `rect` of user space.
    AffineTransform toUser = ctx.isFlipped() ? AffineTransform{r.width, 0, 0, r.height, r.x, r.y}
                                             : AffineTransform{r.width, 0, 0, -r.height, r.x, r.y + r.height};
    AffineTransform toPdf = toUser.then(ctx.currentTransform()).then({1, 0, 0, -1, 0, state_->pageHeight});
    auto placed = std::make_shared<PlacedJpeg>();
    placed->size = jpeg.size();
    if (!state_->spillTried) {
        state_->spillTried = true;
        state_->spill = SpillFile::create();
    }
    if (state_->spill) {
        try {
            placed->offset = state_->spill->append(jpeg.data(), jpeg.size());
            placed->file = state_->spill;
        } catch (const FileError&) {
            // A full disk, say: this one stays in memory.
        }
    }
    if (!placed->file)
        placed->bytes = std::make_shared<const std::vector<uint8_t>>(std::move(jpeg));
    state_->placements[state_->pages].push_back(
        {std::nullopt, toPdf, std::move(placed), header.width, header.height, header.components});
}

void PdfContext::endPage()
{
    if (!state_->context)
        return;
    cairo_t* cr = GraphicsInternals::native(*state_->context);
    cairo_show_page(cr);
    state_->context.reset();
    ++state_->pages;
}

int PdfContext::pageCount() const
{
    return state_->pages + (state_->context ? 1 : 0);
}

namespace {

// Places every recorded source page into the pages cairo wrote, and sets the
// document information exactly.
PlatformInternals::ComposedPdf compose(std::shared_ptr<const std::string> cairoOutput,
                                       const std::map<int, std::vector<PdfContext::Placement>>& placements,
                                       const PdfContext::Info& info, int pageCount)
{
    auto qpdf = std::make_shared<QPDF>();
    qpdf->setSuppressWarnings(true);
    if (pageCount == 0) {
        qpdf->emptyPDF();
    } else {
        qpdf->processMemoryFile("drawing", cairoOutput->data(), cairoOutput->size());
    }
    std::vector<QPDFObjectHandle> pages = qpdf->getAllPages();
    // One form per source page, shared by every placement of it.
    std::map<std::pair<PdfDocumentImpl*, QPDFObjGen>, QPDFObjectHandle> forms;
    for (const auto& [index, list] : placements) {
        if (index < 0 || index >= static_cast<int>(pages.size()))
            continue;
        QPDFPageObjectHelper target(pages[static_cast<size_t>(index)]);
        std::string prefix;
        for (const auto& placement : list) {
            if (placement.jpeg) {
                // The JPEG data as it is, smoothed when scaled as cairo's images are.
                QPDFObjectHandle picture = QPDFObjectHandle::newStream(qpdf.get());
                picture.replaceStreamData(std::make_shared<JpegData>(placement.jpeg),
                                          QPDFObjectHandle::newName("/DCTDecode"), QPDFObjectHandle::newNull());
                QPDFObjectHandle dict = picture.getDict();
                dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
                dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
                dict.replaceKey("/Width", QPDFObjectHandle::newInteger(placement.width));
                dict.replaceKey("/Height", QPDFObjectHandle::newInteger(placement.height));
                dict.replaceKey("/ColorSpace",
                                QPDFObjectHandle::newName(placement.components == 1 ? "/DeviceGray" : "/DeviceRGB"));
                dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
                dict.replaceKey("/Interpolate", QPDFObjectHandle::newBool(true));
                prefix += placeXObject(target, picture, "/TanuImage", placement.transform);
                continue;
            }
            const auto& source = PlatformInternals::impl(*placement.page);
            auto key = std::make_pair(source->document.get(), source->object.getObjGen());
            auto found = forms.find(key);
            QPDFObjectHandle form;
            if (found != forms.end()) {
                form = found->second;
            } else {
                // The form clips to the TrimBox: make it the visible box on a
                // shallow copy, leaving the source page as it is.
                QPDFPageObjectHelper copy = QPDFPageObjectHelper(source->object).shallowCopyPage();
                Rect box = placement.page->visibleBox();
                copy.getObjectHandle().replaceKey(
                    "/TrimBox",
                    QPDFObjectHandle::newFromRectangle({box.x, box.y, box.x + box.width, box.y + box.height}));
                QPDFObjectHandle sourceForm = copy.getFormXObjectForPage(true);
                // A single content stream goes into the form as it is stored,
                // never decoded: a damaged stream stays as damaged as it was
                // (readers skip what they cannot decode) instead of making
                // the whole file unwritable.
                QPDFObjectHandle contents = source->object.getKey("/Contents");
                if (contents.isStream()) {
                    QPDFObjectHandle dict = contents.getDict();
                    sourceForm.replaceStreamData(contents.getRawStreamData(), dict.getKey("/Filter"),
                                                 dict.getKey("/DecodeParms"));
                } else if (contents.isArray()) {
                    // Several streams must be joined, so decoded: a damaged one
                    // gives what it decodes to, as readers show it.
                    sourceForm.replaceStreamData(readableContent(contents), QPDFObjectHandle::newNull(),
                                                 QPDFObjectHandle::newNull());
                }
                form = qpdf->copyForeignObject(sourceForm);
                forms[key] = form;
            }
            Size upright = placement.page->uprightSize();
            QPDFMatrix fit =
                target.getMatrixForFormXObjectPlacement(form, {0, 0, upright.width, upright.height}, false, true, true);
            AffineTransform toUpright{fit.a, fit.b, fit.c, fit.d, fit.e, fit.f};
            AffineTransform m = toUpright.then(placement.transform);
            prefix += placeXObject(target, form, "/TanuPage", m);
        }
        target.addPageContents(QPDFObjectHandle::newStream(qpdf.get(), prefix), true);
    }

    QPDFObjectHandle trailer = qpdf->getTrailer();
    QPDFObjectHandle infoDict = trailer.getKey("/Info");
    if (!info.keepProducerAndDates || !infoDict.isDictionary()) {
        infoDict = qpdf->makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", infoDict);
    }
    if (!info.keepProducerAndDates) {
        // XMP packets and private application data can sit on any object a
        // placed page brings along (its images and forms), not only the catalog.
        for (QPDFObjectHandle object : qpdf->getAllObjects()) {
            QPDFObjectHandle dictionary = object.isStream() ? object.getDict() : object;
            if (!dictionary.isDictionary())
                continue;
            dictionary.removeKey("/Metadata");
            dictionary.removeKey("/PieceInfo");
        }
    }
    for (const auto& [key, value] : info.entries)
        infoDict.replaceKey("/" + key, QPDFObjectHandle::newUnicodeString(value));
    if (infoDict.getKeys().empty())
        trailer.removeKey("/Info");
    return {std::move(cairoOutput), qpdf};
}

std::vector<uint8_t> serialize(QPDF& qpdf, std::size_t expectedSize)
{
    std::vector<uint8_t> out;
    out.reserve(expectedSize);
    VectorSink sink(out);
    QPDFWriter writer(qpdf);
    writer.setOutputPipeline(&sink);
    // Placed pages' streams are copied as they are (see PdfDocument).
    writer.setDecodeLevel(qpdf_dl_none);
    writer.write();
    return out;
}

} // namespace

PlatformInternals::ComposedPdf PlatformInternals::closeComposed(PdfContext& context)
{
    auto& state = *context.state_;
    if (state.closed)
        throw GraphicsError("the PDF context is closed");
    context.endPage();
    state.closed = true;
    cairo_surface_finish(state.surface);
    if (cairo_surface_status(state.surface) != CAIRO_STATUS_SUCCESS)
        throw GraphicsError("could not finish the PDF");
    try {
        auto composed = compose(std::make_shared<const std::string>(std::move(state.output)), state.placements,
                                state.info, state.pages);
        return composed;
    } catch (const std::exception& e) {
        throw GraphicsError(std::string("could not compose the PDF: ") + e.what());
    }
}

std::vector<uint8_t> PdfContext::close()
{
    auto composed = PlatformInternals::closeComposed(*this);
    try {
        // Placed pages' streams are read from their documents here. The
        // output is about the drawing and the placed pictures together.
        std::size_t expected = composed.source->size() + 4096;
        for (const auto& [index, list] : state_->placements)
            for (const auto& placement : list)
                if (placement.jpeg)
                    expected += placement.jpeg->size + 256;
        std::vector<uint8_t> result = serialize(*composed.qpdf, expected);
        state_->placements.clear();
        return result;
    } catch (const std::exception& e) {
        throw GraphicsError(std::string("could not compose the PDF: ") + e.what());
    }
}

} // namespace tanu::platform
