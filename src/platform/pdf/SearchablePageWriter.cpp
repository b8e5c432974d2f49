/*
 * Builds a PDF in memory whose pages are each a JPEG picture with invisible text over it, so that
 * a scan can be searched and copied from. The constructor prepares an empty qpdf document and one
 * font shared by the pages; addPage then appends a page at a time, and close writes the document
 * out and ends the writer's use. The text is sent as 2-byte Unicode codes: the font shows the same
 * empty glyph for each of them, and its ToUnicode map turns them back into characters.
 */
#include "platform/pdf/SearchablePageWriter.h"

#include "platform/ocr/RecognitionLanguages.h"
#include "platform/pdf/PdfError.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <unicode/unistr.h>

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

namespace tanu::platform {

namespace {

// What the image dictionary needs to know about the picture; components is 1 for grey and 3 for
// colour.
struct JpegInfo {
    int width = 0;
    int height = 0;
    int components = 0;
};

// Reads the frame header (SOF0–SOF2) of a JPEG file.
std::optional<JpegInfo> readJpegInfo(const std::vector<uint8_t>& bytes)
{
    // A JPEG file begins with the start-of-image marker FF D8.
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return std::nullopt;
    size_t at = 2;
    // Four bytes are needed for a marker and its length. The walk goes from segment to segment
    // without searching, so marker-like bytes inside a segment, such as an embedded thumbnail, are
    // not mistaken for the frame header.
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF)
            return std::nullopt;
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        // These markers stand alone, without a length field: start of image, the restart markers
        // and TEM.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        // The length is big-endian and counts its own two bytes but not the marker. A segment at
        // offset 2 with length 16 ends at 20, where the next marker is expected.
        const size_t length = (static_cast<size_t>(bytes[at + 2]) << 8) | bytes[at + 3];
        if (length < 2 || at + 2 + length > bytes.size())
            return std::nullopt;
        if (marker >= 0xC0 && marker <= 0xC2) {
            // Length, precision, height, width and component count take 2 + 1 + 2 + 2 + 1 = 8
            // bytes. Together with the bounds check above, this keeps the read at at + 9 inside
            // the data.
            if (length < 8)
                return std::nullopt;
            JpegInfo info;
            // Height comes before width in the frame header. The bytes 06 D6 give 6 * 256 + 214 =
            // 1750.
            info.height = (bytes[at + 5] << 8) | bytes[at + 6];
            info.width = (bytes[at + 7] << 8) | bytes[at + 8];
            info.components = bytes[at + 9];
            return info;
        }
        if (marker == 0xDA || marker == 0xD9)
            return std::nullopt; // scan before any frame header
        at += 2 + length;
    }
    return std::nullopt;
}

// Writes a number for PDF syntax, which has no exponent form. 595.276 stays "595.276", 612 loses
// its zeros and then its point, and -0.00001 is rounded to "-0.0000", trimmed to "-0" and returned
// as "0".
std::string number(double value)
{
    // Fixed notation; fmt does not follow the C locale.
    std::string text = fmt::format("{:.4f}", value);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

// The text as 2-byte codes. A character beyond the Basic Multilingual Plane
// cannot be one code of an identity map and is written as U+FFFD.
std::string utf16Hex(const std::string& text)
{
    const icu::UnicodeString units = icu::UnicodeString::fromUTF8(text);
    std::string hex = "<";
    // Steps by whole characters, so a surrogate pair gives one U+FFFD and not two. The number of
    // codes therefore equals the character count textWidth uses. "Aé" becomes <004100E9>.
    for (int32_t i = 0; i < units.length(); i = units.moveIndex32(i, 1)) {
        const UChar32 c = units.char32At(i);
        hex += fmt::format("{:04X}", static_cast<unsigned>(c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : c));
    }
    return hex + ">";
}

// A file that can't be opened and an empty one both give an empty string; the constructor treats
// either as a failure.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The identity map from 2-byte codes to UTF-16, in ranges that differ only
// in their last byte.
std::string identityToUnicode()
{
    std::string cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                       "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                       "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // The 256 ranges are split into four blocks because a CMap block may hold at most 100 entries.
    // For the high byte 04 the line is <0400> <04FF> <0400>, so code 0416 maps to U+0416.
    for (int block = 0; block < 256; block += 64) {
        cmap += "64 beginbfrange\n";
        for (int high = block; high < block + 64; ++high)
            cmap += fmt::format("<{0:02X}00> <{0:02X}FF> <{0:02X}00>\n", high);
        cmap += "endbfrange\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

} // namespace

// Pages refer to the font as one indirect object, so it is stored once however many pages there
// are. Once closed is set, addPage and close both throw.
struct SearchablePageWriter::State {
    QPDF pdf;
    QPDFObjectHandle font;
    int pages = 0;
    bool closed = false;
};

// Gives the width before horizontal scaling. Each character counts as one glyphAdvance, which
// matches the font's /DW of glyphAdvance in thousandths, so a caller can compare this with the
// wanted width to find a run's scale.
double SearchablePageWriter::textWidth(const std::string& text, double fontSize)
{
    return icu::UnicodeString::fromUTF8(text).countChar32() * glyphAdvance * fontSize;
}

SearchablePageWriter::SearchablePageWriter() : state_(std::make_unique<State>())
{
    const auto fontPath = recognitionDataDirectory() / "pdf.ttf";
    std::string fontBytes = readFile(fontPath);
    if (fontBytes.empty())
        throw PdfError("the invisible text font " + fontPath.string() + " cannot be read");

    QPDF& pdf = state_->pdf;
    // Keeps qpdf from printing warnings to standard error.
    pdf.setSuppressWarnings(true);
    pdf.emptyPDF();

    // Read before the bytes are moved into the stream. /Length1 is the size of the unpacked font
    // program.
    const size_t fontLength = fontBytes.size();
    QPDFObjectHandle fontFile = QPDFObjectHandle::newStream(&pdf, std::move(fontBytes));
    fontFile.getDict().replaceKey("/Length1", QPDFObjectHandle::newInteger(static_cast<long long>(fontLength)));

    // Every CID shows glyph 1, the font's one (empty) glyph.
    std::string glyphMap(65536 * 2, '\0');
    // Each CID has a two-byte glyph number, high byte first. Setting every odd byte to 1 makes
    // each entry 0001.
    for (size_t i = 1; i < glyphMap.size(); i += 2)
        glyphMap[i] = '\x01';
    QPDFObjectHandle cidToGid = QPDFObjectHandle::newStream(&pdf, glyphMap);

    QPDFObjectHandle descriptor = pdf.makeIndirectObject(QPDFObjectHandle::parse(fmt::format(
        "<< /Type /FontDescriptor /FontName /GlyphLessFont /Flags 5 /FontBBox [0 {0} {1} {2}] /ItalicAngle 0 "
        "/Ascent {2} /Descent {0} /CapHeight {2} /StemV 80 >>",
        static_cast<int>(-descent * 1000), static_cast<int>(glyphAdvance * 1000),
        static_cast<int>((1 - descent) * 1000))));
    descriptor.replaceKey("/FontFile2", fontFile);

    QPDFObjectHandle cidFont = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        fmt::format("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /GlyphLessFont "
                    "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW {} >>",
                    static_cast<int>(glyphAdvance * 1000))));
    cidFont.replaceKey("/FontDescriptor", descriptor);
    cidFont.replaceKey("/CIDToGIDMap", cidToGid);

    QPDFObjectHandle toUnicode = QPDFObjectHandle::newStream(&pdf, identityToUnicode());
    // /Identity-H takes each 2-byte code as the CID itself, which is what lets utf16Hex write
    // Unicode values directly.
    state_->font = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type0 /BaseFont /GlyphLessFont /Encoding /Identity-H >>"));
    state_->font.replaceKey("/DescendantFonts", QPDFObjectHandle::newArray({cidFont}));
    state_->font.replaceKey("/ToUnicode", toUnicode);
}

SearchablePageWriter::~SearchablePageWriter() = default;

int SearchablePageWriter::pageCount() const
{
    return state_->pages;
}

// Everything is checked before the document is touched, so a refused page leaves both the document
// and the page count as they were.
void SearchablePageWriter::addPage(Size pageSize, const std::vector<uint8_t>& jpeg, const std::vector<TextRun>& runs)
{
    if (state_->closed)
        throw PdfError("the searchable PDF is already finished");
    // Written as !(x > 0) so that NaN is refused too; infinity passes that test and needs the
    // isfinite check.
    if (!(pageSize.width > 0) || !(pageSize.height > 0) || !std::isfinite(pageSize.width) ||
        !std::isfinite(pageSize.height))
        throw PdfError("the page size is not a positive number of points");
    const auto info = readJpegInfo(jpeg);
    if (!info || info->width < 1 || info->height < 1 || (info->components != 1 && info->components != 3))
        throw PdfError("the page picture is not a grey or RGB JPEG image");

    QPDF& pdf = state_->pdf;
    QPDFObjectHandle image = QPDFObjectHandle::newStream(&pdf);
    // The JPEG bytes go in unchanged under /DCTDecode, so the picture is not compressed a second
    // time and loses nothing.
    image.replaceStreamData(std::string(jpeg.begin(), jpeg.end()), QPDFObjectHandle::newName("/DCTDecode"),
                            QPDFObjectHandle::newNull());
    QPDFObjectHandle imageDict = image.getDict();
    imageDict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    imageDict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    imageDict.replaceKey("/Width", QPDFObjectHandle::newInteger(info->width));
    imageDict.replaceKey("/Height", QPDFObjectHandle::newInteger(info->height));
    imageDict.replaceKey("/ColorSpace",
                         QPDFObjectHandle::newName(info->components == 1 ? "/DeviceGray" : "/DeviceRGB"));
    imageDict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));

    const std::string w = number(pageSize.width), h = number(pageSize.height);
    // An image fills the unit square, so this matrix stretches it over the whole page. q and Q
    // keep the scaling away from the text that follows.
    std::string content = fmt::format("q {} 0 0 {} 0 0 cm /Im0 Do Q\n", w, h);
    bool anyText = false;
    for (const auto& run : runs) {
        if (run.text.empty())
            continue;
        // The text object is opened at the first run that has text, so a page without any gets
        // neither an empty BT/ET pair nor a font resource. Rendering mode 3 neither fills nor
        // strokes, which makes the text invisible.
        if (!anyText)
            content += "BT\n3 Tr\n";
        anyText = true;
        // A size or scale that is zero, negative or not finite is replaced, so the run stays
        // searchable.
        const double size = std::isfinite(run.fontSize) && run.fontSize > 0 ? run.fontSize : 12;
        const double scale = std::isfinite(run.horizontalScale) && run.horizontalScale > 0 ? run.horizontalScale : 1;
        // Tz takes a percentage, so a scale of 0.85 is written as 85. Tm sets the position
        // outright, which makes each run independent of the ones before it.
        content += fmt::format("/F0 {} Tf {} Tz 1 0 0 1 {} {} Tm {} Tj\n", number(size), number(scale * 100),
                               number(run.origin.x), number(run.origin.y), utf16Hex(run.text));
    }
    if (anyText)
        content += "ET\n";

    // Uses the same rounded strings as the picture's matrix, so the page box and the picture agree
    // exactly.
    QPDFObjectHandle page =
        pdf.makeIndirectObject(QPDFObjectHandle::parse(fmt::format("<< /Type /Page /MediaBox [0 0 {} {}] >>", w, h)));
    QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
    xobjects.replaceKey("/Im0", image);
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", xobjects);
    if (anyText) {
        QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
        fonts.replaceKey("/F0", state_->font);
        resources.replaceKey("/Font", fonts);
    }
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
    // The false argument appends the page at the end, so pages keep the order of the calls.
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
    ++state_->pages;
}

// Returns the finished file and can be called once.
std::vector<uint8_t> SearchablePageWriter::close()
{
    if (state_->closed)
        throw PdfError("the searchable PDF is already finished");
    // Set before writing, so a failed attempt also ends the writer and cannot be repeated.
    state_->closed = true;
    try {
        QPDFWriter writer(state_->pdf);
        writer.setOutputMemory();
        // Derives the file identifier from the content and not from the time, so the same pages
        // give the same identifier.
        writer.setDeterministicID(true);
        writer.write();
        auto buffer = writer.getBufferSharedPointer();
        const uint8_t* data = buffer->getBuffer();
        // The bytes are copied out because the buffer is released when this function returns.
        return std::vector<uint8_t>(data, data + buffer->getSize());
    } catch (const std::exception& e) {
        throw PdfError(std::string("the searchable PDF could not be written: ") + e.what());
    }
}

} // namespace tanu::platform
