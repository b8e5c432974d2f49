// What the encryption dictionary of a file says, where qpdf and the other
// readers take it differently.
#include "PdfDocumentImpl.h"

#include <fmt/format.h>
#include <qpdf/Buffer.hh>
#include <qpdf/Constants.h>

#include <cstring>
#include <map>

namespace tanu::platform {

namespace {

// Searched for in the raw bytes, leading slash included, so no reader has to open the file first.
constexpr std::string_view kEncryptKey = "/Encrypt";
// The same length, so that every offset of the file stays where it was.
constexpr std::string_view kHiddenEncryptKey = "/NoCrypt";
static_assert(kEncryptKey.size() == kHiddenEncryptKey.size());

// Decides whether a name token stops before `c`, so that a search for "/Encrypt" passes over
// "/EncryptMetadata". strchr also matches the terminator of its list, so a zero byte ends a name
// either way.
bool endsName(char c)
{
    return std::strchr(" \t\r\n\f/<>[]()%{}", c) != nullptr || c == '\0';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

// The last occurrence of the name token `key` in `text` (npos when none),
// its end in *end.
size_t lastName(std::string_view text, std::string_view key, size_t* end)
{
    // Searches backwards, each step allowing only matches that start before the last one. A match
    // at 0 has nothing before it, and `at - 1` would wrap round and start again from the end of
    // the text.
    for (size_t at = text.rfind(key); at != std::string_view::npos; at = at ? text.rfind(key, at - 1) : at) {
        size_t after = at + key.size();
        if (after >= text.size() || endsName(text[after])) {
            *end = after;
            return at;
        }
        if (at == 0)
            break;
    }
    return std::string_view::npos;
}

// "N G R" at `at` (white space first), as written; none otherwise.
std::optional<std::string> referenceAt(std::string_view text, size_t at)
{
    auto skip = [&] {
        while (at < text.size() && isSpace(text[at]))
            ++at;
    };
    // Both helpers move the shared `at` forward. A number stops after ten digits, and an empty
    // result means there was no digit.
    auto digits = [&] {
        size_t from = at;
        while (at < text.size() && at - from < 10 && text[at] >= '0' && text[at] <= '9')
            ++at;
        return std::string(text.substr(from, at - from));
    };
    skip();
    std::string number = digits();
    skip();
    std::string generation = digits();
    skip();
    // "12 0 R" passes; "120 R" fails for want of a generation, and a dictionary written in place
    // ("<<") for want of a number.
    if (number.empty() || generation.empty() || at >= text.size() || text[at] != 'R')
        return std::nullopt;
    return number + " " + generation + " R";
}

// The last "/ID [<...> <...>]" of `text`, as written; none otherwise.
std::optional<std::string> lastIdentifier(std::string_view text)
{
    size_t end = 0;
    size_t at = lastName(text, "/ID", &end);
    if (at == std::string_view::npos)
        return std::nullopt;
    size_t open = text.find('[', end);
    size_t close = text.find(']', end);
    // The array has to close within 300 bytes of the name, which keeps a stray "/ID" from pairing
    // with brackets far away.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open || close - end > 300)
        return std::nullopt;
    for (size_t i = end; i < open; ++i)
        if (!isSpace(text[i]))
            return std::nullopt;
    // The name itself is part of the result, so the text can go into another dictionary as it
    // stands.
    return std::string(text.substr(at, close + 1 - at));
}

} // namespace

// Renames the key throughout the bytes without parsing them, so a reader finds no encryption and
// hands out strings and streams as stored. None means there was no such key to hide.
std::optional<std::string> withEncryptionHidden(std::string_view bytes)
{
    std::string out(bytes);
    bool hidden = false;
    for (size_t at = out.find(kEncryptKey); at != std::string::npos; at = out.find(kEncryptKey, at + 1)) {
        size_t end = at + kEncryptKey.size();
        // /EncryptMetadata and other longer names stay.
        if (end < out.size() && !endsName(out[end]))
            continue;
        out.replace(at, kEncryptKey.size(), kHiddenEncryptKey);
        hidden = true;
    }
    if (!hidden)
        return std::nullopt;
    return out;
}

// For a reader opened over bytes from withEncryptionHidden; gives a null object when the trailer
// has no hidden key.
QPDFObjectHandle hiddenEncryptionDictionary(QPDF& qpdf)
{
    return qpdf.getTrailer().getKey(std::string(kHiddenEncryptKey));
}

// True when streams and strings are left plain but embedded files are not: /EFF /StdCF with /StmF
// and /StrF absent gives true, while /StmF /StdCF gives false. A dictionary that cannot be read
// counts as false.
bool protectsOnlyAttachments(QPDFObjectHandle encrypt)
{
    try {
        if (!encrypt.isDictionary() || !encrypt.getKey("/Filter").isNameAndEquals("/Standard"))
            return false;
        QPDFObjectHandle version = encrypt.getKey("/V");
        if (!version.isInteger() || (version.getIntValue() != 4 && version.getIntValue() != 5))
            return false;
        auto identity = [&](const char* key) {
            QPDFObjectHandle filter = encrypt.getKey(key);
            // A crypt filter that is not named defaults to Identity, which leaves the data as it
            // is.
            return filter.isNull() || filter.isNameAndEquals("/Identity");
        };
        QPDFObjectHandle files = encrypt.getKey("/EFF");
        return identity("/StmF") && identity("/StrF") && files.isName() && !files.isNameAndEquals("/Identity");
    } catch (const std::exception&) {
        return false;
    }
}

// Undoes the renaming in the finished output. Both names have the same length, so the offsets
// already written still hold; without a hidden key the text stays unchanged.
void restoreHiddenEncryption(std::string& written)
{
    // The trailer (or the cross-reference stream holding it) comes last.
    size_t at = written.rfind(kHiddenEncryptKey);
    if (at != std::string::npos)
        written.replace(at, kHiddenEncryptKey.size(), kEncryptKey);
}

// Sets /Length to the size of the key qpdf really uses, in the open document and not in the file's
// bytes. A 16-byte key with /Length 16 or none gets 128. An exception leaves the dictionary as it
// is.
void mendEncryptionLength(QPDF& qpdf)
{
    try {
        if (!qpdf.isEncrypted())
            return;
        QPDFObjectHandle encrypt = qpdf.getTrailer().getKey("/Encrypt");
        QPDFObjectHandle version = encrypt.getKey("/V");
        // Only the RC4 schemes of 40 to 128 bits take their key's length from /Length.
        if (!encrypt.isDictionary() || !version.isInteger() ||
            (version.getIntValue() != 2 && version.getIntValue() != 3))
            return;
        const long long bits = static_cast<long long>(qpdf.getEncryptionKey().size()) * 8;
        QPDFObjectHandle length = encrypt.getKey("/Length");
        if (bits >= 40 && bits <= 128 && (!length.isInteger() || length.getIntValue() != bits))
            encrypt.replaceKey("/Length", QPDFObjectHandle::newInteger(bits));
    } catch (const std::exception&) {
    }
}

// Rebuilds the table with the encryption hidden, puts /Encrypt and /ID back into it, then has qpdf
// decrypt the object streams to learn which objects they hold. Those are listed in a second
// cross-reference stream appended to the end.
std::optional<std::string> withRebuiltEncryptedCrossReference(const std::string& bytes)
{
    size_t end = 0;
    size_t at = lastName(bytes, kEncryptKey, &end);
    if (at == std::string::npos)
        return std::nullopt;
    // Copied as text into the new dictionaries, so it has to be an indirect reference. The
    // identifier goes along because the standard handler's older revisions derive the key from it.
    std::optional<std::string> encrypt = referenceAt(bytes, end);
    std::optional<std::string> identifier = lastIdentifier(bytes);
    std::optional<std::string> plain = withEncryptionHidden(bytes);
    if (!encrypt || !identifier || !plain)
        return std::nullopt;
    // The objects stored loose, rebuilt as from a file without encryption
    // (an encrypted object stream gives nothing), under the encryption again.
    std::optional<std::string> rebuilt = withRebuiltCrossReference(*plain);
    if (!rebuilt)
        return std::nullopt;
    size_t table = rebuilt->rfind("<< /Type /XRef /Size ");
    if (table == std::string::npos)
        return std::nullopt;
    const std::string encryption = " /Encrypt " + *encrypt + " " + *identifier;
    // 14 is the length of "<< /Type /XRef", so the keys land just before " /Size". Everything
    // ahead of that point keeps its offset.
    rebuilt->insert(table + 14, encryption);
    const size_t first = rebuilt->rfind(" obj\n", table);
    // Start of the line "N G obj" of the rebuilt table, which /Prev needs later.
    const size_t firstAt = rebuilt->rfind('\n', first) + 1;
    try {
        // Read with no password (a file that needs one stays refused),
        // the objects inside the object streams are added as an update.
        std::unique_ptr<QPDF> qpdf = openQpdf(*rebuilt, "document");
        std::map<long long, std::pair<long long, long long>> packed; // object: stream, place
        long long highest = 0;
        const std::map<QPDFObjGen, QPDFXRefEntry> entries = qpdf->getXRefTable();
        for (const auto& [object, entry] : entries) {
            highest = std::max<long long>(highest, object.getObj());
            // Type 1 entries are objects stored loose; an object stream cannot lie inside another
            // one.
            if (entry.getType() != 1)
                continue;
            QPDFObjectHandle count;
            std::shared_ptr<Buffer> data;
            try {
                QPDFObjectHandle stream = qpdf->getObject(object);
                if (!stream.isStream() || !stream.getDict().getKey("/Type").isNameAndEquals("/ObjStm"))
                    continue;
                count = stream.getDict().getKey("/N");
                if (!count.isInteger())
                    continue;
                data = stream.getStreamData(qpdf_dl_generalized);
            } catch (const std::exception&) {
                continue; // a damaged object of its own
            }
            // The decoded stream begins with pairs of object number and offset. The number and the
            // pair's position are all that a type 2 entry needs.
            std::string_view head(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
            size_t p = 0;
            for (long long i = 0; i < count.getIntValue() && p < head.size(); ++i) {
                long long values[2] = {0, 0};
                for (long long& value : values) {
                    while (p < head.size() && isSpace(head[p]))
                        ++p;
                    size_t from = p;
                    while (p < head.size() && p - from < 10 && head[p] >= '0' && head[p] <= '9')
                        value = value * 10 + (head[p++] - '0');
                    // A missing number ends the header: `i` at the count skips the entry below and
                    // stops the outer loop.
                    if (p == from)
                        i = count.getIntValue();
                }
                // An object also stored loose keeps its loose entry.
                if (i < count.getIntValue() && !entries.count(QPDFObjGen(static_cast<int>(values[0]), 0)))
                    packed.emplace(values[0], std::make_pair(static_cast<long long>(object.getObj()), i));
            }
        }
        if (packed.empty())
            return rebuilt;
        for (const auto& [object, place] : packed)
            highest = std::max(highest, object);
        // The update takes number highest + 1 and /Size highest + 2, which must fit a 32-bit int:
        // 2147483645 is the last value accepted, giving /Size 2147483647.
        if (highest >= 0x7FFFFFFE)
            return std::nullopt;
        const long long self = highest + 1;
        std::string rows, index;
        // Adds an /Index section of one object and its 11 bytes, matching /W [1 8 2]. Object 7 at
        // place 2 of stream 300 gives "7 1 " and 02, 00 00 00 00 00 00 01 2C, 00 02.
        auto row = [&](long long object, int type, long long field, long long place) {
            index += fmt::format("{} 1 ", object);
            rows += static_cast<char>(type);
            for (int b = 7; b >= 0; --b)
                rows += static_cast<char>((field >> (8 * b)) & 0xFF);
            rows += static_cast<char>((place >> 8) & 0xFF);
            rows += static_cast<char>(place & 0xFF);
        };
        // The map yields ascending object numbers and the update's own, the highest, follows, so
        // the sections stay in order.
        for (const auto& [object, place] : packed)
            row(object, 2, place.first, place.second);
        std::string out = std::move(*rebuilt);
        out += "\n";
        const size_t update = out.size();
        // The update lists itself too, and must do so before the size of `rows` goes into /Length.
        row(self, 1, static_cast<long long>(update), 0);
        size_t root = 0;
        std::optional<std::string> catalog;
        if (lastName(out, "/Root", &root) != std::string::npos)
            catalog = referenceAt(out, root);
        if (!catalog)
            return std::nullopt;
        // Readers start from this newest dictionary, so it repeats /Root, /Encrypt and /ID; /Prev
        // leads on to the loose objects. Cross-reference streams are never encrypted, so the rows
        // go in plain.
        out += fmt::format("{} 0 obj\n<< /Type /XRef /Size {} /Index [{}] /W [1 8 2] /Prev {} /Root {}{} /Length {} "
                           ">>\nstream\n",
                           self, self + 1, index, firstAt, *catalog, encryption, rows.size());
        out += rows;
        out += fmt::format("\nendstream\nendobj\nstartxref\n{}\n%%EOF\n", update);
        return out;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace tanu::platform
