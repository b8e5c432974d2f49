// What the encryption dictionary of a file says, where qpdf and the other
// readers take it differently.
#include "PdfDocumentImpl.h"

#include <cstring>

namespace tanu::platform {

namespace {

constexpr std::string_view kEncryptKey = "/Encrypt";
// The same length, so that every offset of the file stays where it was.
constexpr std::string_view kHiddenEncryptKey = "/NoCrypt";
static_assert(kEncryptKey.size() == kHiddenEncryptKey.size());

bool endsName(char c)
{
    return std::strchr(" \t\r\n\f/<>[]()%{}", c) != nullptr || c == '\0';
}

} // namespace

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

QPDFObjectHandle hiddenEncryptionDictionary(QPDF& qpdf)
{
    return qpdf.getTrailer().getKey(std::string(kHiddenEncryptKey));
}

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
            return filter.isNull() || filter.isNameAndEquals("/Identity");
        };
        QPDFObjectHandle files = encrypt.getKey("/EFF");
        return identity("/StmF") && identity("/StrF") && files.isName() && !files.isNameAndEquals("/Identity");
    } catch (const std::exception&) {
        return false;
    }
}

void restoreHiddenEncryption(std::string& written)
{
    // The trailer (or the cross-reference stream holding it) comes last.
    size_t at = written.rfind(kHiddenEncryptKey);
    if (at != std::string::npos)
        written.replace(at, kHiddenEncryptKey.size(), kEncryptKey);
}

void mendEncryptionLength(QPDF& qpdf)
{
    try {
        if (!qpdf.isEncrypted())
            return;
        QPDFObjectHandle encrypt = qpdf.getTrailer().getKey("/Encrypt");
        QPDFObjectHandle version = encrypt.getKey("/V");
        // Only the RC4 schemes of 40 to 128 bits take their key's length from /Length.
        if (!encrypt.isDictionary() || !version.isInteger() || (version.getIntValue() != 2 && version.getIntValue() != 3))
            return;
        const long long bits = static_cast<long long>(qpdf.getEncryptionKey().size()) * 8;
        QPDFObjectHandle length = encrypt.getKey("/Length");
        if (bits >= 40 && bits <= 128 && (!length.isInteger() || length.getIntValue() != bits))
            encrypt.replaceKey("/Length", QPDFObjectHandle::newInteger(bits));
    } catch (const std::exception&) {
    }
}

} // namespace tanu::platform
