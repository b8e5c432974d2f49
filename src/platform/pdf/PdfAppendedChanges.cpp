// Writing a document as its own bytes with changes appended (an incremental
// update): PdfDocument::Impl::appendChanges, and withFontProgramsDecoded.

#include "PdfDocumentImpl.h"
#include "platform/pdf/PdfPageReader.h"

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDFXRefEntry.hh>

#include <fmt/format.h>

#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>

namespace tanu::platform {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

size_t skipSpaceAndComments(std::string_view text, size_t at)
{
    while (at < text.size()) {
        if (isSpace(text[at])) {
            ++at;
        } else if (text[at] == '%') {
            while (at < text.size() && text[at] != '\n' && text[at] != '\r')
                ++at;
        } else {
            break;
        }
    }
    return at;
}

// The number at `at` (digits only); none when there is none.
std::optional<long long> numberAt(std::string_view text, size_t& at)
{
    size_t start = at;
    long long value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < 12)
        value = value * 10 + (text[at++] - '0');
    if (at == start)
        return std::nullopt;
    return value;
}

// Past "N G obj" at `at`, for the object `og`; none when something else is there.
std::optional<size_t> pastObjectHeader(std::string_view text, size_t at, QPDFObjGen og)
{
    at = skipSpaceAndComments(text, at);
    auto number = numberAt(text, at);
    at = skipSpaceAndComments(text, at);
    auto generation = numberAt(text, at);
    at = skipSpaceAndComments(text, at);
    if (!number || !generation || *number != og.getObj() || *generation != og.getGen() || text.substr(at, 3) != "obj")
        return std::nullopt;
    return at + 3;
}

// The byte range of the dictionary that is the whole body of the object
// stored at `offset`; none when the stored object is anything else.
std::optional<std::pair<size_t, size_t>> dictionaryBody(std::string_view text, size_t offset, QPDFObjGen og)
{
    auto at = pastObjectHeader(text, offset, og);
    if (!at)
        return std::nullopt;
    size_t start = skipSpaceAndComments(text, *at);
    if (text.substr(start, 2) != "<<")
        return std::nullopt;
    int depth = 0;
    size_t i = start;
    while (i < text.size()) {
        char c = text[i];
        if (c == '<' && i + 1 < text.size() && text[i + 1] == '<') {
            ++depth;
            i += 2;
        } else if (c == '>' && i + 1 < text.size() && text[i + 1] == '>') {
            i += 2;
            if (--depth == 0)
                break;
        } else if (c == '<') {
            size_t end = text.find('>', i);
            if (end == std::string_view::npos)
                return std::nullopt;
            i = end + 1;
        } else if (c == '(') {
            int nesting = 0;
            for (; i < text.size(); ++i) {
                if (text[i] == '\\') {
                    ++i;
                } else if (text[i] == '(') {
                    ++nesting;
                } else if (text[i] == ')' && --nesting == 0) {
                    break;
                }
            }
            ++i;
        } else if (c == '%') {
            i = skipSpaceAndComments(text, i);
        } else {
            ++i;
        }
    }
    if (depth != 0)
        return std::nullopt;
    size_t after = skipSpaceAndComments(text, i);
    if (text.substr(after, 6) != "endobj")
        return std::nullopt;
    return std::make_pair(start, i);
}

// Where the last cross-reference section starts (the file's last startxref).
std::optional<size_t> lastSectionOffset(std::string_view text)
{
    size_t from = text.size() > 1024 ? text.size() - 1024 : 0;
    size_t at = text.rfind("startxref");
    if (at == std::string_view::npos || at < from)
        return std::nullopt;
    at = skipSpaceAndComments(text, at + 9);
    auto offset = numberAt(text, at);
    if (!offset || static_cast<size_t>(*offset) >= text.size())
        return std::nullopt;
    return static_cast<size_t>(*offset);
}

std::string deflated(const std::string& data)
{
    Pl_Buffer buffer("appended");
    Pl_Flate flate("appended", &buffer, Pl_Flate::a_deflate);
    flate.write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    flate.finish();
    auto result = buffer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(result->getBuffer()), result->getSize());
}

void putBigEndian(std::string& out, unsigned long long value, int bytes)
{
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// A row of a cross-reference stream: its type (0 free, 1 at an offset of
// the file, 2 in an object stream), then the offset or the object stream,
// then the generation or the place in the object stream.
struct CrossReferenceRow {
    unsigned char type = 0;
    unsigned long long second = 0;
    unsigned third = 0;
};

// Appends to `update` a cross-reference stream numbered `number`, starting at
// `offset` of the file with the update, over `rows` and itself, that names
// the section at `previous` as the one before it and carries the trailer's
// catalog, information and identifier; then the file's end. False, with
// `update` as it was, when they cannot be written so.
bool appendCrossReference(std::string& update, size_t offset, int number, std::map<int, CrossReferenceRow> rows,
                          QPDFObjectHandle trailer, size_t previous)
{
    QPDFObjectHandle root = trailer.getKey("/Root");
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (!root.isIndirect() || offset > 0xFFFFFFFFull || (!info.isIndirect() && !info.isNull()))
        return false;
    rows[number] = {1, offset, 0};
    // Rows of 1 + 4 + 2 bytes, by object number.
    std::string indexRuns, data;
    int runStart = -1, runLength = 0;
    for (const auto& [object, row] : rows) {
        if (runStart >= 0 && object == runStart + runLength) {
            ++runLength;
        } else {
            if (runStart >= 0)
                indexRuns += fmt::format("{} {} ", runStart, runLength);
            runStart = object;
            runLength = 1;
        }
        data += static_cast<char>(row.type);
        putBigEndian(data, row.second, 4);
        putBigEndian(data, row.third, 2);
    }
    indexRuns += fmt::format("{} {}", runStart, runLength);
    const std::string packedRows = deflated(data);
    std::string dictionary = fmt::format("<< /Type /XRef /Size {} /Root {} {} R /Prev {} /W [1 4 2] /Index [{}]",
                                         number + 1, root.getObjectID(), root.getGeneration(), previous, indexRuns);
    if (info.isIndirect())
        dictionary += fmt::format(" /Info {} {} R", info.getObjectID(), info.getGeneration());
    QPDFObjectHandle id = trailer.getKey("/ID");
    if (!id.isNull())
        dictionary += " /ID " + id.unparseResolved();
    dictionary += fmt::format(" /Filter /FlateDecode /Length {} >>", packedRows.size());
    update += fmt::format("{} 0 obj\n{}\nstream\n", number, dictionary);
    update += packedRows;
    update += fmt::format("\nendstream\nendobj\nstartxref\n{}\n%%EOF\n", offset);
    return true;
}

} // namespace

bool PdfDocument::Impl::appendChanges(const ByteSink& sink) const
{
    if (!qpdf || locked || encrypted || !openedAsStored || changedOtherwise || madeOfItsPages ||
        !foreignDocuments.empty() || source->empty())
        return false;
    if (changedObjects.empty() && !droppedInfo)
        return false;
    const std::string_view text(*source);
    std::string appended;
    std::optional<std::pair<size_t, size_t>> blanked;
    try {
        if (qpdf->anyWarnings() || qpdf->isLinearized())
            return false;
        QPDFObjectHandle trailer = qpdf->getTrailer();
        // One revision whose cross-reference data is a stream: the update is
        // one more such stream (the objects packed as the file packs them).
        if (trailer.hasKey("/Prev") || trailer.hasKey("/XRefStm") || trailer.hasKey("/Encrypt"))
            return false;
        auto section = lastSectionOffset(text);
        if (!section || text.substr(skipSpaceAndComments(text, *section), 4) == "xref")
            return false;
        QPDFObjectHandle root = trailer.getKey("/Root");
        QPDFObjectHandle sizeEntry = trailer.getKey("/Size");
        if (!root.isIndirect() || !sizeEntry.isInteger())
            return false;
        const long long size = sizeEntry.getIntValue();
        const std::map<QPDFObjGen, QPDFXRefEntry> table = qpdf->getXRefTable();
        long long highest = 0;
        for (const auto& [og, entry] : table)
            highest = std::max<long long>(highest, og.getObj());
        if (highest >= size || size > 0xFFFFFF - 2 || changedObjects.size() > 0xFFFF)
            return false;

        // The dropped information is blanked where it stood: an object of
        // its own holding the dictionary, nothing of it elsewhere.
        std::optional<std::pair<size_t, size_t>> blank;
        std::optional<QPDFObjGen> freed;
        if (droppedInfo) {
            QPDFObjectHandle dropped = *droppedInfo;
            if (!dropped.isIndirect() || !dropped.isDictionary())
                return false;
            for (auto& [key, value] : dropped.ditems())
                if (value.isIndirect())
                    return false;
            auto entry = table.find(dropped.getObjGen());
            if (entry == table.end() || entry->second.getType() != 1 || changedObjects.count(entry->first) ||
                entry->first.getGen() >= 0xFFFF)
                return false;
            blank = dictionaryBody(text, static_cast<size_t>(entry->second.getOffset()), entry->first);
            if (!blank)
                return false;
            freed = entry->first;
        }

        // The changed objects, packed into one object stream.
        std::string header, body;
        for (const QPDFObjGen& og : changedObjects) {
            if (og.getGen() != 0 || !table.count(og))
                return false;
            QPDFObjectHandle object = qpdf->getObject(og);
            if (object.isStream() || object.isNull())
                return false;
            header += fmt::format("{} {} ", og.getObj(), body.size());
            body += object.unparseResolved();
            body += '\n';
        }
        const int objectStream = static_cast<int>(size);
        const int crossReference = objectStream + 1;
        const std::string packed = deflated(header + body);
        const bool endsInLineBreak = text.back() == '\n' || text.back() == '\r';
        std::string update = endsInLineBreak ? "" : "\n";
        const size_t objectStreamOffset = text.size() + update.size();
        if (!changedObjects.empty()) {
            update += fmt::format("{} 0 obj\n<< /Type /ObjStm /N {} /First {} /Filter /FlateDecode /Length {} >>\n"
                                  "stream\n",
                                  objectStream, changedObjects.size(), header.size(), packed.size());
            update += packed;
            update += "\nendstream\nendobj\n";
        }
        const size_t crossReferenceOffset = text.size() + update.size();

        std::map<int, CrossReferenceRow> rows;
        int index = 0;
        for (const QPDFObjGen& og : changedObjects)
            rows[og.getObj()] = {2, static_cast<unsigned long long>(objectStream), static_cast<unsigned>(index++)};
        if (freed)
            rows[freed->getObj()] = {0, 0, static_cast<unsigned>(freed->getGen() + 1)};
        if (!changedObjects.empty())
            rows[objectStream] = {1, objectStreamOffset, 0};
        if (!appendCrossReference(update, crossReferenceOffset, crossReference, std::move(rows), trailer, *section))
            return false;
        appended = std::move(update);
        blanked = blank;
    } catch (const std::exception&) {
        return false;
    }
    // Nothing is written before here; what the sink throws passes through.
    if (blanked) {
        sink(text.data(), blanked->first);
        std::string nothing = "null" + std::string(blanked->second - blanked->first - 4, ' ');
        sink(nothing.data(), nothing.size());
        sink(text.data() + blanked->second, text.size() - blanked->second);
    } else {
        sink(text.data(), text.size());
    }
    sink(appended.data(), appended.size());
    return true;
}

namespace {

// Keeps what a stream decodes to, and stops past a budget.
class BoundedBuffer : public Pipeline {
  public:
    BoundedBuffer(std::string& out, std::size_t budget) : Pipeline("decoded font", nullptr), out_(out), budget_(budget)
    {
    }
    void write(unsigned char const* data, size_t length) override
    {
        if (length > budget_ - out_.size())
            throw OverBudget();
        out_.append(reinterpret_cast<const char*>(data), length);
    }
    void finish() override {}

    struct OverBudget : std::exception {};

  private:
    std::string& out_;
    const std::size_t budget_;
};

// Whether the object stored at `offset` looks like a font program's stream
// by the keys its dictionary names (/Length1 of Type 1 and TrueType programs,
// the /Subtype of the compact and OpenType ones): a quick look at the bytes,
// so that only those are parsed.
bool looksLikeFontProgram(std::string_view text, size_t offset)
{
    std::string_view head = text.substr(offset, 2048);
    const size_t end = head.find("stream");
    if (end == std::string_view::npos)
        return false;
    head = head.substr(0, end);
    if (head.find("endobj") != std::string_view::npos)
        return false;
    for (std::string_view key : {"/Length1", "/Type1C", "/CIDFontType0C", "/OpenType"})
        if (head.find(key) != std::string_view::npos)
            return true;
    return false;
}

} // namespace

std::shared_ptr<const std::vector<std::uint8_t>>
withFontProgramsDecoded(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::size_t budget)
{
    if (!bytes || bytes->size() < 8)
        return bytes;
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    std::string update = text.back() == '\n' || text.back() == '\r' ? "" : "\n";
    try {
        if (text.substr(0, 5) != "%PDF-")
            return bytes;
        std::unique_ptr<QPDF> qpdf = openQpdf(text, "document", nullptr, false);
        if (qpdf->anyWarnings() || qpdf->isEncrypted() || qpdf->isLinearized())
            return bytes;
        QPDFObjectHandle trailer = qpdf->getTrailer();
        QPDFObjectHandle sizeEntry = trailer.getKey("/Size");
        auto section = lastSectionOffset(text);
        if (!section || !sizeEntry.isInteger() || sizeEntry.getIntValue() > 0xFFFFFF - 1)
            return bytes;
        const auto size = static_cast<int>(sizeEntry.getIntValue());
        std::map<int, CrossReferenceRow> rows;
        std::size_t decodedBytes = 0;
        for (const auto& [og, entry] : qpdf->getXRefTable()) {
            if (og.getObj() >= size)
                return bytes;
            if (entry.getType() != 1 || og.getGen() > 0xFFFF || entry.getOffset() < 0 ||
                static_cast<size_t>(entry.getOffset()) >= text.size() ||
                !looksLikeFontProgram(text, static_cast<size_t>(entry.getOffset())))
                continue;
            QPDFObjectHandle stream = qpdf->getObject(og);
            if (!stream.isStream())
                continue;
            QPDFObjectHandle dictionary = stream.getDict();
            // Stored plain already, or its data kept in another file.
            if (dictionary.getKey("/Filter").isNull() || dictionary.hasKey("/F"))
                continue;
            std::string data;
            BoundedBuffer decoded(data, budget - decodedBytes);
            bool attempted = false;
            if (!stream.pipeStreamData(&decoded, &attempted, 0, qpdf_dl_generalized, false, false))
                return bytes;
            // A filter qpdf does not decode: the reader decodes it.
            if (!attempted)
                continue;
            decodedBytes += data.size();
            QPDFObjectHandle plain = QPDFObjectHandle::newDictionary();
            for (const auto& [key, value] : dictionary.ditems())
                if (key != "/Filter" && key != "/DecodeParms" && key != "/Length" && key != "/DL")
                    plain.replaceKey(key, value);
            plain.replaceKey("/Length", QPDFObjectHandle::newInteger(static_cast<long long>(data.size())));
            rows[og.getObj()] = {1, text.size() + update.size(), static_cast<unsigned>(og.getGen())};
            update += fmt::format("{} {} obj\n{}\nstream\n", og.getObj(), og.getGen(), plain.unparse());
            update += data;
            update += "\nendstream\nendobj\n";
        }
        if (rows.empty() || qpdf->anyWarnings() ||
            !appendCrossReference(update, text.size() + update.size(), size, std::move(rows), trailer, *section))
            return bytes;
    } catch (const std::exception&) {
        // Damaged, over the budget, a font that does not decode: the bytes
        // as they are.
        return bytes;
    }
    auto copy = std::make_shared<std::vector<std::uint8_t>>();
    copy->reserve(text.size() + update.size());
    copy->assign(bytes->begin(), bytes->end());
    copy->insert(copy->end(), update.begin(), update.end());
    return copy;
}

} // namespace tanu::platform
