#pragma once

// Small PDF files written by the tests themselves: a few objects, a correct
// cross-reference table, nothing else. Header-only so every test module can
// use it.

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tanu::test {

// Builds a PDF from numbered object bodies. Object numbers start at 1.
class PdfWriter {
  public:
    int reserve()
    {
        objects_.emplace_back();
        return static_cast<int>(objects_.size());
    }
    int add(std::string body)
    {
        objects_.push_back(std::move(body));
        return static_cast<int>(objects_.size());
    }
    void set(int number, std::string body) { objects_[static_cast<size_t>(number - 1)] = std::move(body); }
    static std::string stream(const std::string& dictionaryEntries, const std::string& data)
    {
        return "<< " + dictionaryEntries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
               "\nendstream";
    }

    std::string build(int root, const std::string& extraTrailer = "") const
    {
        std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
        std::vector<size_t> offsets;
        for (size_t i = 0; i < objects_.size(); ++i) {
            offsets.push_back(out.size());
            out += std::to_string(i + 1) + " 0 obj\n" + objects_[i] + "\nendobj\n";
        }
        size_t xref = out.size();
        out += "xref\n0 " + std::to_string(objects_.size() + 1) + "\n0000000000 65535 f \n";
        for (size_t offset : offsets) {
            std::string digits = std::to_string(offset);
            out += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
        }
        out += "trailer\n<< /Size " + std::to_string(objects_.size() + 1) + " /Root " + std::to_string(root) + " 0 R " +
               extraTrailer + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return out;
    }

    // The same objects with a cross-reference stream (uncompressed rows of
    // 1 + 4 + 2 bytes) instead of a table and trailer.
    std::string buildWithCrossReferenceStream(int root, const std::string& extraTrailer = "") const
    {
        std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
        std::string rows = {0, 0, 0, 0, 0, '\xFF', '\xFF'};
        auto row = [&](size_t offset) {
            rows += '\x01';
            for (int shift = 24; shift >= 0; shift -= 8)
                rows += static_cast<char>((offset >> shift) & 0xFF);
            rows += std::string(2, '\0');
        };
        for (size_t i = 0; i < objects_.size(); ++i) {
            row(out.size());
            out += std::to_string(i + 1) + " 0 obj\n" + objects_[i] + "\nendobj\n";
        }
        const size_t xref = out.size();
        row(xref);
        const size_t size = objects_.size() + 2;
        out += std::to_string(size - 1) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(size) + " /Root " +
               std::to_string(root) + " 0 R /W [1 4 2] " + extraTrailer + " /Length " + std::to_string(rows.size()) +
               " >>\nstream\n" + rows + "\nendstream\nendobj\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return out;
    }

  private:
    std::vector<std::string> objects_;
};

// Escapes text for a PDF literal string.
inline std::string pdfLiteral(const std::string& text)
{
    std::string out = "(";
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + ")";
}

struct TestPage {
    double width = 612;
    double height = 792;
    std::string text;                // drawn in Helvetica 12 at (72, height - 72); empty: no text
    int rotate = 0;                  // written as /Rotate when not 0
    std::string extraEntries;        // more page dictionary entries (e.g. "/CropBox [0 0 100 100]")
    std::vector<std::string> annots; // annotation dictionaries, written inline
    // Content drawn instead of the text line, when not empty.
    std::string content;
};

// A page of the given size holding one line of text, turned by `rotate`.
inline TestPage textPage(double width, double height, std::string text, int rotate = 0)
{
    TestPage page;
    page.width = width;
    page.height = height;
    page.text = std::move(text);
    page.rotate = rotate;
    return page;
}

// A page drawn as thousands of little squares: far more bytes than a
// picture of it, so that compressing the page to an image shrinks it.
inline TestPage heavyPage(double width = 612, double height = 792)
{
    TestPage page;
    page.width = width;
    page.height = height;
    for (int i = 0; i < 20000; ++i)
        page.content += std::to_string(36 + (i * 7) % 540) + " " + std::to_string(36 + (i * 13) % 720) + " 2 2 re f\n";
    return page;
}

struct TestDocument {
    std::vector<TestPage> pages;
    std::string info;    // an /Info dictionary's entries, e.g. "/Title (T)"
    std::string catalog; // more catalog entries; "PAGE<n>" is replaced by page n's reference (0-based)
    std::vector<std::string> extraObjects; // appended after the pages; referenced as OBJ<n> (0-based)
    bool crossReferenceStream = false;     // a cross-reference stream instead of a table
};

inline std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A document with the given pages; object references "PAGE<n>" and "OBJ<n>"
// in the catalog, annotations and extra objects are resolved.
inline std::string makePdf(const TestDocument& doc)
{
    PdfWriter w;
    int catalog = w.reserve();
    int pagesNode = w.reserve();
    int font = w.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    std::vector<int> pageNumbers, contentNumbers;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        pageNumbers.push_back(w.reserve());
        contentNumbers.push_back(w.reserve());
    }
    std::vector<int> extraNumbers;
    for (size_t i = 0; i < doc.extraObjects.size(); ++i)
        extraNumbers.push_back(w.reserve());
    auto resolve = [&](std::string text) {
        // Longest numbers first so PAGE1 does not eat PAGE10.
        for (size_t i = pageNumbers.size(); i-- > 0;)
            text = replaceAll(text, "PAGE" + std::to_string(i), std::to_string(pageNumbers[i]) + " 0 R");
        for (size_t i = extraNumbers.size(); i-- > 0;)
            text = replaceAll(text, "OBJ" + std::to_string(i), std::to_string(extraNumbers[i]) + " 0 R");
        return text;
    };
    std::string kids;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        const TestPage& p = doc.pages[i];
        std::string content = p.content;
        if (content.empty() && !p.text.empty())
            content = "BT /F1 12 Tf 72 " + std::to_string(p.height - 72) + " Td " + pdfLiteral(p.text) + " Tj ET";
        w.set(contentNumbers[i], PdfWriter::stream("", content));
        std::string page = "<< /Type /Page /Parent " + std::to_string(pagesNode) + " 0 R /MediaBox [0 0 " +
                           std::to_string(p.width) + " " + std::to_string(p.height) + "] /Resources << /Font << /F1 " +
                           std::to_string(font) + " 0 R >> >> /Contents " + std::to_string(contentNumbers[i]) + " 0 R";
        if (p.rotate != 0)
            page += " /Rotate " + std::to_string(p.rotate);
        if (!p.extraEntries.empty())
            page += " " + resolve(p.extraEntries);
        if (!p.annots.empty()) {
            page += " /Annots [";
            for (const auto& a : p.annots)
                page += " " + resolve(a);
            page += " ]";
        }
        page += " >>";
        w.set(pageNumbers[i], page);
        kids += std::to_string(pageNumbers[i]) + " 0 R ";
    }
    for (size_t i = 0; i < doc.extraObjects.size(); ++i)
        w.set(extraNumbers[i], resolve(doc.extraObjects[i]));
    w.set(pagesNode, "<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(doc.pages.size()) + " >>");
    w.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(pagesNode) + " 0 R " + resolve(doc.catalog) + " >>");
    std::string trailer;
    if (!doc.info.empty()) {
        int info = w.add("<< " + doc.info + " >>");
        trailer = "/Info " + std::to_string(info) + " 0 R";
    }
    return doc.crossReferenceStream ? w.buildWithCrossReferenceStream(catalog, trailer) : w.build(catalog, trailer);
}

// A document of `count` pages whose page n holds the text "Page n" (1-based).
inline std::string makeNumberedPdf(int count, double width = 612, double height = 792)
{
    TestDocument doc;
    for (int i = 1; i <= count; ++i) {
        TestPage page;
        page.width = width;
        page.height = height;
        page.text = "Page " + std::to_string(i);
        doc.pages.push_back(page);
    }
    return makePdf(doc);
}

// Two pages: the first draws the content stream objects given (one, or an
// array of several), the second the text "Page 2" (font /F1 on both).
// The streams are objects 7, 8, …; the `extra` objects follow them.
// `extraTrailer` as for PdfWriter::build.
inline std::string twoPagesWithFirstContents(const std::vector<std::string>& streams,
                                             const std::vector<std::string>& extra = {},
                                             const std::string& extraTrailer = "")
{
    PdfWriter w;
    w.add("<< /Type /Catalog /Pages 2 0 R >>");
    w.add("<< /Type /Pages /Kids [4 0 R 6 0 R] /Count 2 >>");
    w.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                             "/Resources << /Font << /F1 3 0 R >> >> /Contents ";
    std::string contents = streams.size() == 1 ? "7 0 R" : "[";
    for (size_t i = 0; streams.size() > 1 && i < streams.size(); ++i)
        contents += std::to_string(7 + i) + " 0 R ";
    if (streams.size() > 1)
        contents += "]";
    w.add(page + contents + " >>");
    w.add(PdfWriter::stream("", "BT /F1 12 Tf 72 700 Td (Page 2) Tj ET"));
    w.add(page + "5 0 R >>");
    for (const auto& stream : streams)
        w.add(stream);
    for (const auto& e : extra)
        w.add(e);
    return w.build(1, extraTrailer);
}

// Two pages: the first draws a content stream stored with the dictionary
// entries and data given (filters, damaged or hostile data); the second holds
// the text "Page 2".
inline std::string twoPagesWithFirstContent(const std::string& dictionaryEntries, const std::string& data)
{
    return twoPagesWithFirstContents({PdfWriter::stream(dictionaryEntries, data)});
}

// Data in the JBIG2 coding (the embedded form a PDF stream holds) of an empty
// page `width` by `height` pixels: a few bytes that decode to a bitmap of
// width * height / 8 bytes.
inline std::string jbig2BlankPage(uint32_t width, uint32_t height)
{
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    // Segment header: number, type, no referred-to segments, page 1, data length.
    auto segment = [&](uint32_t number, char type, const std::string& data) {
        return be32(number) + type + '\0' + '\1' + be32(static_cast<uint32_t>(data.size())) + data;
    };
    // Page information: size, resolutions, flags, no striping.
    const std::string info = be32(width) + be32(height) + be32(0) + be32(0) + std::string(3, '\0');
    return segment(0, 48, info) + segment(1, 49, "");
}

// Content that draws `runs` runs of text at the same spot (font /F1).
inline std::string textPiledAtOneSpot(int runs)
{
    std::string content = "BT /F1 12 Tf\n";
    content.reserve(static_cast<size_t>(runs) * 32);
    for (int i = 0; i < runs; ++i)
        content += "1 0 0 1 20 100 Tm (Hello) Tj\n";
    return content + "ET";
}

// `data` in the Flate coding.
inline std::string deflate(const std::string& data)
{
    uLongf size = compressBound(data.size());
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()), data.size(),
                  9) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

inline std::vector<uint8_t> toBytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

} // namespace tanu::test
