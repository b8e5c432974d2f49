// Reading a file whose cross-reference data is lost, the way a tolerant
// reader does: from the objects the file holds.
#include "PdfDocumentImpl.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fmt/format.h>
#include <map>

namespace tanu::platform {

namespace {

// Object streams decoded while rebuilding are refused past this size.
constexpr std::size_t kMaxObjectStreamBytes = 64u << 20;

// The search stops at the first occurrence of the key, and white space between key and digits is
// optional. From "/N 12 /First 80", the key "/First" gives 80. A missing key, a value that doesn't
// start with a number, or one too large for long long gives nullopt.
std::optional<long long> integerAfter(std::string_view dictionary, std::string_view key)
{
    size_t at = dictionary.find(key);
    if (at == std::string_view::npos)
        return std::nullopt;
    at += key.size();
    while (at < dictionary.size() && std::isspace(static_cast<unsigned char>(dictionary[at])))
        ++at;
    long long value = 0;
    auto [end, error] = std::from_chars(dictionary.data() + at, dictionary.data() + dictionary.size(), value);
    if (error != std::errc() || end == dictionary.data() + at)
        return std::nullopt;
    return value;
}

// Unpacks zlib data in 64 KiB pieces. Corrupt data and output past kMaxObjectStreamBytes both give
// nullopt.
std::optional<std::string> inflate(std::string_view data)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return std::nullopt;
    std::string out;
    char buffer[65536];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        status = ::inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
        // Checked after each piece, so a small stream that expands enormously is given up at most
        // one buffer past the limit. Overwriting the status ends the loop and fails the test below
        // it.
        if (out.size() > kMaxObjectStreamBytes)
            status = Z_MEM_ERROR;
        // Input that runs out before the end mark makes zlib report that it can go no further.
        // That counts as the end here, so a stream cut short still yields what was decoded up to
        // the cut.
        if (status == Z_BUF_ERROR && z.avail_in == 0)
            status = Z_STREAM_END;
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

// NUL is included because PDF counts it as white space, which std::isspace does not.
bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v' || c == '\0';
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The reference after the last `key` of the file that is followed by one, as
// "N G R"; empty when there is none.
std::string lastReferenceAfter(std::string_view bytes, std::string_view key)
{
    // Walks from the last occurrence towards the first. An occurrence at offset 0 has to end the
    // walk: at - 1 would wrap round to the largest size_t, and rfind would start again from the
    // end of the file.
    for (size_t at = bytes.rfind(key); at != std::string_view::npos;
         at = at == 0 ? std::string_view::npos : bytes.rfind(key, at - 1)) {
        size_t p = at + key.size();
        long long numbers[2] = {};
        bool read = true;
        for (long long& number : numbers) {
            size_t spaces = p;
            while (p < bytes.size() && isSpace(bytes[p]))
                ++p;
            auto [end, error] = std::from_chars(bytes.data() + p, bytes.data() + bytes.size(), number);
            // White space is required before each number, so a longer name that merely begins with
            // the key is passed over. For "/Root 5 0 R" the loop reads 5 and 0 and leaves p just
            // behind the 0.
            if (p == spaces || error != std::errc() || number < 0) {
                read = false;
                break;
            }
            p = static_cast<size_t>(end - bytes.data());
        }
        size_t spaces = p;
        while (p < bytes.size() && isSpace(bytes[p]))
            ++p;
        if (read && p > spaces && p < bytes.size() && bytes[p] == 'R')
            return fmt::format("{} {} R", numbers[0], numbers[1]);
    }
    return {};
}

// The file identifier after the last "/ID" of the file that is followed by
// one, as "[<…> <…>]" (two strings of hex digits); empty when there is none.
std::string lastIdentifier(std::string_view bytes)
{
    constexpr std::string_view key = "/ID";
    for (size_t at = bytes.rfind(key); at != std::string_view::npos;
         at = at == 0 ? std::string_view::npos : bytes.rfind(key, at - 1)) {
        size_t p = at + key.size();
        while (p < bytes.size() && isSpace(bytes[p]))
            ++p;
        // Moves on to the previous "/ID"; names that only start with these letters end up here
        // too.
        if (p >= bytes.size() || bytes[p] != '[')
            continue;
        ++p;
        std::string parts[2];
        bool read = true;
        for (std::string& part : parts) {
            while (p < bytes.size() && isSpace(bytes[p]))
                ++p;
            if (p >= bytes.size() || bytes[p] != '<') {
                read = false;
                break;
            }
            size_t close = bytes.find('>', p + 1);
            // Allows at most 256 characters between the angle brackets, since close - p counts the
            // opening one as well.
            if (close == std::string_view::npos || close - p > 257) {
                read = false;
                break;
            }
            // The brackets stay in the part, so it can be written out again as it stands. The
            // check below skips them at both ends and also accepts an empty "<>".
            part = std::string(bytes.substr(p, close + 1 - p));
            read = std::all_of(part.begin() + 1, part.end() - 1,
                               [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || isSpace(c); });
            if (!read)
                break;
            p = close + 1;
        }
        while (read && p < bytes.size() && isSpace(bytes[p]))
            ++p;
        if (read && p < bytes.size() && bytes[p] == ']')
            return fmt::format("[{} {}]", parts[0], parts[1]);
    }
    return {};
}

// One row of the cross-reference table to be written. A default Entry has type 0, which marks a
// free object.
struct Entry {
    int type = 0;        // 1: at an offset; 2: inside an object stream
    long long field = 0; // offset, or the object stream's number
    long long index = 0; // place inside the object stream
};

} // namespace

// Calls found once for each "N G obj" header, in file order and before returning.
// withRebuiltCrossReference relies on that order to let a later definition of a number replace an
// earlier one.
void scanObjectHeaders(std::string_view bytes, const std::function<void(const ObjectHeader&)>& found)
{
    // From each "obj" back over white space and digits: every byte is
    // looked at a bounded number of times, whatever the file holds.
    for (size_t obj = bytes.find("obj"); obj != std::string_view::npos; obj = bytes.find("obj", obj + 3)) {
        // A letter, digit or underscore right behind means a longer word such as "object". "1 0
        // obj<<" passes.
        size_t after = obj + 3;
        if (after < bytes.size() && (std::isalnum(static_cast<unsigned char>(bytes[after])) || bytes[after] == '_'))
            continue;
        // Backwards: white space, the generation, white space, the number.
        size_t p = obj;
        size_t digitsEnd[2] = {}, digitsStart[2] = {};
        bool matched = true;
        // Field 1 is the generation and field 0 the number, because the text is read from right to
        // left. In "12 0 obj" with obj at 5, the generation takes up offset 3 and the number
        // offsets 0 to 1, so at becomes 0 and body 8.
        for (int field = 1; field >= 0 && matched; --field) {
            size_t spaceEnd = p;
            while (p > 0 && isSpace(bytes[p - 1]))
                --p;
            digitsEnd[field] = p;
            while (p > 0 && isDigit(bytes[p - 1]))
                --p;
            digitsStart[field] = p;
            const size_t digits = digitsEnd[field] - digitsStart[field];
            // Both gaps need white space, which also rules out "endobj". With at most 9 digits for
            // the number and 5 for the generation, the conversions below cannot overflow.
            matched = p < spaceEnd && digitsEnd[field] < spaceEnd && digits >= 1 && digits <= (field == 0 ? 9u : 5u);
        }
        // The number has to start the file or follow white space; digits at the tail of another
        // token are no header.
        if (!matched || (p > 0 && !isSpace(bytes[p - 1])))
            continue;
        ObjectHeader header;
        std::from_chars(bytes.data() + digitsStart[0], bytes.data() + digitsEnd[0], header.number);
        std::from_chars(bytes.data() + digitsStart[1], bytes.data() + digitsEnd[1], header.generation);
        header.at = p;
        header.body = after;
        found(header);
    }
}

// Leaves the given bytes as they are and appends a cross-reference stream, so the offsets
// collected from them stay valid in the result. Gives nullopt when the file mentions encryption,
// holds no object header or names no catalog. streamsNamingCatalog may be null; otherwise it
// receives the numbers of the decoded object streams that contain "/Catalog", even if the
// rebuilding fails afterwards.
std::optional<std::string> withRebuiltCrossReference(const std::string& bytes,
                                                     std::set<long long>* streamsNamingCatalog)
{
    // The dictionary written at the end carries no /Encrypt entry, so a reader would take
    // encrypted strings and streams for plain ones.
    if (bytes.find("/Encrypt") != std::string::npos)
        return std::nullopt;
    std::map<long long, Entry> entries;
    std::vector<std::pair<long long, size_t>> objectStreams;
    scanObjectHeaders(bytes, [&](const ObjectHeader& header) {
        // Assignment, not insertion: when a number is defined twice, as after an incremental
        // update, the definition nearer the end of the file wins.
        entries[header.number] = {1, static_cast<long long>(header.at), 0};
        size_t dictEnd = bytes.find("stream", header.body);
        size_t nextObj = bytes.find(" obj", header.body);
        // The "stream" keyword belongs to this object only if it comes before the next object's
        // header.
        if (dictEnd != std::string::npos && (nextObj == std::string::npos || dictEnd < nextObj)) {
            std::string_view dictionary(bytes.data() + header.at, dictEnd - header.at);
            if (dictionary.find("/ObjStm") != std::string_view::npos)
                objectStreams.emplace_back(header.number, header.at);
        }
    });
    if (entries.empty())
        return std::nullopt;
    // Objects kept in object streams, from the streams' own headers.
    for (auto [number, offset] : objectStreams) {
        // Cannot fail: the scan above found the keyword behind this same header, and the header
        // itself holds only digits, white space and "obj".
        size_t streamAt = bytes.find("stream", offset);
        std::string_view dictionary(bytes.data() + offset, streamAt - offset);
        auto count = integerAfter(dictionary, "/N");
        auto first = integerAfter(dictionary, "/First");
        auto length = integerAfter(dictionary, "/Length");
        // The data begins after the six letters of "stream" and its line end, for which CR LF, LF
        // alone and CR alone are all taken.
        size_t dataAt = streamAt + 6;
        if (dataAt < bytes.size() && bytes[dataAt] == '\r')
            ++dataAt;
        if (dataAt < bytes.size() && bytes[dataAt] == '\n')
            ++dataAt;
        if (!count || !first || !length || *length < 0 || dataAt + static_cast<size_t>(*length) > bytes.size())
            continue;
        std::string_view data(bytes.data() + dataAt, static_cast<size_t>(*length));
        std::optional<std::string> decoded;
        // Streams packed with a filter other than Flate stay undecoded and are skipped below.
        if (dictionary.find("/FlateDecode") != std::string_view::npos)
            decoded = inflate(data);
        else if (dictionary.find("/Filter") == std::string_view::npos)
            decoded = std::string(data);
        if (!decoded)
            continue;
        if (streamsNamingCatalog && decoded->find("/Catalog") != std::string::npos)
            streamsNamingCatalog->insert(number);
        std::string_view head(*decoded);
        // The first /First bytes hold pairs of object number and offset; the objects follow.
        // Cutting there keeps the loop from reading object contents as pairs, whatever /N claims.
        head = head.substr(0, std::min<size_t>(head.size(), static_cast<size_t>(std::max<long long>(*first, 0))));
        const char* p = head.data();
        const char* end = head.data() + head.size();
        for (long long i = 0; i < *count && p < end; ++i) {
            long long object = 0, at = 0;
            while (p < end && std::isspace(static_cast<unsigned char>(*p)))
                ++p;
            auto r1 = std::from_chars(p, end, object);
            if (r1.ec != std::errc())
                break;
            p = r1.ptr;
            while (p < end && std::isspace(static_cast<unsigned char>(*p)))
                ++p;
            auto r2 = std::from_chars(p, end, at);
            if (r2.ec != std::errc())
                break;
            p = r2.ptr;
            // An object with a header of its own keeps that entry. From a head of "11 0 12 54",
            // object 11 gets index 0 and object 12 index 1; the offsets are read only to step over
            // them.
            if (object >= 1 && object <= kMaxObjectNumber && !entries.count(object))
                entries[object] = {2, number, i};
        }
    }
    // The catalog, as the last trailer or cross-reference dictionary names it.
    std::string root = lastReferenceAfter(bytes, "/Root");
    if (root.empty())
        return std::nullopt;
    // The document information and the file's identifier stay with it, as
    // the last trailer names them.
    std::string extra;
    std::string info = lastReferenceAfter(bytes, "/Info");
    long long infoNumber = 0;
    // The conversion stops at the space behind the object number. A reference to an object that
    // was not found is dropped instead of being carried over.
    if (!info.empty() && std::from_chars(info.data(), info.data() + info.size(), infoNumber).ec == std::errc() &&
        entries.count(infoNumber))
        extra += " /Info " + info;
    if (std::string id = lastIdentifier(bytes); !id.empty())
        extra += " /ID " + id;

    // The stream lists the objects found and the free head of the list, in
    // runs of consecutive numbers: a file naming one object by a large number
    // costs a row for it, not one for every number below it.
    const long long self = entries.rbegin()->first + 1;
    std::string out = bytes;
    out += "\n";
    // Measured after the added line break, so it is the exact offset of the new object's header.
    // The stream's own row and startxref both use it.
    size_t xrefAt = out.size();
    entries[0] = {};
    entries[self] = {1, static_cast<long long>(xrefAt), 0};
    std::string table;
    std::string index;
    long long runStart = 0, runNext = 0;
    // The map iterates in ascending order, and entry 0 makes the first run start at 0. For entries
    // 0, 1, 2, 7 and 8, reaching 7 closes the run "0 3", and the line after the loop adds "7 2",
    // giving /Index [0 3 7 2].
    for (const auto& [number, e] : entries) {
        if (number != runNext) {
            index += fmt::format("{} {} ", runStart, runNext - runStart);
            runStart = number;
        }
        runNext = number + 1;
        // A row is 1 + 8 + 4 bytes, as /W [1 8 4] declares, with the high byte first. An object at
        // offset 1000 has 03 E8 as the last two bytes of its middle field. Changing a width means
        // changing the row, both loops and /W together.
        unsigned char row[13] = {};
        row[0] = static_cast<unsigned char>(e.type);
        for (int b = 0; b < 8; ++b)
            row[1 + b] = static_cast<unsigned char>(e.field >> (8 * (7 - b)));
        for (int b = 0; b < 4; ++b)
            row[9 + b] = static_cast<unsigned char>(e.index >> (8 * (3 - b)));
        table.append(reinterpret_cast<const char*>(row), sizeof row);
    }
    index += fmt::format("{} {}", runStart, runNext - runStart);
    // /Size is one more than the highest number in the table, which is the stream's own. The table
    // is stored unfiltered, so /Length is simply its size.
    out += fmt::format("{} 0 obj\n<< /Type /XRef /Size {} /Index [{}] /W [1 8 4] /Root {}{} /Length {} >>\nstream\n",
                       self, self + 1, index, root, extra, table.size());
    out += table;
    out += fmt::format("\nendstream\nendobj\nstartxref\n{}\n%%EOF\n", xrefAt);
    return out;
}

} // namespace tanu::platform
