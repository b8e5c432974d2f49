#pragma once

// Text PDFs for the OCR and redaction tests: Helvetica with the Turkish
// letters Ş and ş added to its encoding at codes 128 and 129, so that
// "Şirket sözleşmesi" can be written as page text.

#include "support/PdfFixtures.h"

#include <cstdio>
#include <string>
#include <vector>

namespace tanu::test {

struct TextLineSpec {
    std::string text; // UTF-8; only Latin-1 letters, Ş and ş
    double x = 72;
    double baseline = 700; // y up
    double size = 18;
};

struct TextPageSpec {
    std::vector<TextLineSpec> lines;
    double width = 612;
    double height = 792;
    int rotate = 0;
    std::string extraEntries; // more page dictionary entries
};

inline TextPageSpec textPage(std::vector<TextLineSpec> lines, double width = 612, double height = 792, int rotate = 0,
                             std::string extraEntries = "")
{
    TextPageSpec page;
    page.lines = std::move(lines);
    page.width = width;
    page.height = height;
    page.rotate = rotate;
    page.extraEntries = std::move(extraEntries);
    return page;
}

// The PDF string of a UTF-8 text in the font's encoding, as octal escapes.
inline std::string encodedLiteral(const std::string& utf8)
{
    std::string out = "(";
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x80 && i + 1 < utf8.size()) { // two-byte sequences only
            unsigned code = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
            c = code == 0x15E ? 128 : code == 0x15F ? 129 : code;
        }
        if (c == '(' || c == ')' || c == '\\' || c >= 0x80) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\%03o", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + ")";
}

inline std::string makeTextPdf(const std::vector<TextPageSpec>& pages, const std::string& extraCatalog = "")
{
    PdfWriter w;
    const int catalog = w.reserve();
    const int pagesNode = w.reserve();
    const int font = w.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding "
                           "/BaseEncoding /WinAnsiEncoding /Differences [128 /Scedilla /scedilla] >> >>");
    std::string kids;
    for (const auto& page : pages) {
        std::string content;
        for (const auto& line : page.lines)
            content += "BT /F1 " + std::to_string(line.size) + " Tf " + std::to_string(line.x) + " " +
                       std::to_string(line.baseline) + " Td " + encodedLiteral(line.text) + " Tj ET\n";
        const int contents = w.add(PdfWriter::stream("", content));
        std::string dict = "<< /Type /Page /Parent " + std::to_string(pagesNode) + " 0 R /MediaBox [0 0 " +
                           std::to_string(page.width) + " " + std::to_string(page.height) +
                           "] /Resources << /Font << /F1 " + std::to_string(font) + " 0 R >> >> /Contents " +
                           std::to_string(contents) + " 0 R";
        if (page.rotate)
            dict += " /Rotate " + std::to_string(page.rotate);
        dict += " " + page.extraEntries + " >>";
        kids += std::to_string(w.add(dict)) + " 0 R ";
    }
    w.set(pagesNode, "<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    w.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(pagesNode) + " 0 R " + extraCatalog + " >>");
    return w.build(catalog);
}

} // namespace tanu::test
