#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tanu::platform {
class PdfDocument;
}

namespace tanu::core {

// Protects PDF documents with passwords (AES-256) and opens protected bytes.
//
// Passwords are trimmed of white space and line breaks at both ends before
// they are written. The owner password defaults to the user password; a blank
// owner password is never written (it would open the file with every right
// for anyone), the user password stands in for it.
class PDFEncryptionService {
  public:
    // Writes a protected copy of `document` to `destination` atomically: on
    // any failure the destination is untouched and nothing is left behind.
    // Throws VORUdovarError: documentLocked, emptyDocument, encryptionFailed
    // (also when both passwords are blank).
    static void encrypt(const platform::PdfDocument& document, const std::string& userPassword,
                        const std::optional<std::string>& ownerPassword, const std::filesystem::path& destination);

    // The bytes of a protected copy. Goes through a file in a private
    // temporary folder that is always removed.
    static std::vector<uint8_t> encryptedData(const platform::PdfDocument& document, const std::string& userPassword,
                                              const std::optional<std::string>& ownerPassword);

    // Opens PDF bytes and unlocks them, trying the password as typed and then
    // trimmed (passwords are written trimmed). An unprotected document opens
    // with any password. Throws failedToLoadDocument("Invalid PDF data") or
    // documentLocked for a password that does not open it.
    static std::unique_ptr<platform::PdfDocument> unlock(const std::vector<uint8_t>& data, const std::string& password);
};

} // namespace tanu::core
