// Reading a file whose cross-reference data is lost, the way a tolerant
// reader does: from the objects the file holds.
#include "PdfDocumentImpl.h"

#include <zlib.h>

#include <charconv>
#include <fmt/format.h>
#include <map>
#include <regex>

namespace tanu::platform {

namespace {

// Object streams decoded while rebuilding are refused past this size.
constexpr std::size_t kMaxObjectStreamBytes = 64u << 20;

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
        if (out.size() > kMaxObjectStreamBytes)
            status = Z_MEM_ERROR;
        if (status == Z_BUF_ERROR && z.avail_in == 0)
            status = Z_STREAM_END;
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

struct Entry {
    int type = 0;        // 1: at an offset; 2: inside an object stream
    long long field = 0; // offset, or the object stream's number
    long long index = 0; // place inside the object stream
};

} // namespace

std::optional<std::string> withRebuiltCrossReference(const std::string& bytes)
{
    if (bytes.find("/Encrypt") != std::string::npos)
        return std::nullopt;
    static const std::regex header(R"((?:^|[\r\n\s])(\d{1,9})\s+(\d{1,5})\s+obj\b)");
    std::map<long long, Entry> entries;
    std::vector<std::pair<long long, size_t>> objectStreams;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), header); it != std::sregex_iterator(); ++it) {
        long long number = std::stoll((*it)[1]);
        size_t offset = static_cast<size_t>(it->position(1));
        entries[number] = {1, static_cast<long long>(offset), 0};
        size_t body =
            offset + static_cast<size_t>(it->length(0)) - static_cast<size_t>(it->position(1) - it->position(0));
        size_t dictEnd = bytes.find("stream", body);
        size_t nextObj = bytes.find(" obj", body);
        if (dictEnd != std::string::npos && (nextObj == std::string::npos || dictEnd < nextObj)) {
            std::string_view dictionary(bytes.data() + offset, dictEnd - offset);
            if (dictionary.find("/ObjStm") != std::string_view::npos)
                objectStreams.emplace_back(number, offset);
        }
    }
    if (entries.empty())
        return std::nullopt;
    // Objects kept in object streams, from the streams' own headers.
    for (auto [number, offset] : objectStreams) {
        size_t streamAt = bytes.find("stream", offset);
        std::string_view dictionary(bytes.data() + offset, streamAt - offset);
        auto count = integerAfter(dictionary, "/N");
        auto first = integerAfter(dictionary, "/First");
        auto length = integerAfter(dictionary, "/Length");
        size_t dataAt = streamAt + 6;
        if (dataAt < bytes.size() && bytes[dataAt] == '\r')
            ++dataAt;
        if (dataAt < bytes.size() && bytes[dataAt] == '\n')
            ++dataAt;
        if (!count || !first || !length || *length < 0 || dataAt + static_cast<size_t>(*length) > bytes.size())
            continue;
        std::string_view data(bytes.data() + dataAt, static_cast<size_t>(*length));
        std::optional<std::string> decoded;
        if (dictionary.find("/FlateDecode") != std::string_view::npos)
            decoded = inflate(data);
        else if (dictionary.find("/Filter") == std::string_view::npos)
            decoded = std::string(data);
        if (!decoded)
            continue;
        std::string_view head(*decoded);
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
            if (!entries.count(object))
                entries[object] = {2, number, i};
        }
    }
    // The catalog, as the last trailer or cross-reference dictionary names it.
    static const std::regex rootReference(R"(/Root\s+(\d+)\s+(\d+)\s+R)");
    std::string root;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), rootReference); it != std::sregex_iterator(); ++it)
        root = (*it)[1].str() + " " + (*it)[2].str() + " R";
    if (root.empty())
        return std::nullopt;

    long long size = entries.rbegin()->first + 2;
    long long self = size - 1;
    std::string out = bytes;
    out += "\n";
    size_t xrefAt = out.size();
    entries[self] = {1, static_cast<long long>(xrefAt), 0};
    std::string table;
    for (long long n = 0; n < size; ++n) {
        Entry e = entries.count(n) ? entries[n] : Entry{};
        unsigned char row[11] = {};
        row[0] = static_cast<unsigned char>(e.type);
        for (int b = 0; b < 8; ++b)
            row[1 + b] = static_cast<unsigned char>(e.field >> (8 * (7 - b)));
        row[9] = static_cast<unsigned char>(e.index >> 8);
        row[10] = static_cast<unsigned char>(e.index);
        table.append(reinterpret_cast<const char*>(row), sizeof row);
    }
    out += fmt::format("{} 0 obj\n<< /Type /XRef /Size {} /W [1 8 2] /Root {} /Length {} >>\nstream\n", self, size,
                       root, table.size());
    out += table;
    out += fmt::format("\nendstream\nendobj\nstartxref\n{}\n%%EOF\n", xrefAt);
    return out;
}

} // namespace tanu::platform
