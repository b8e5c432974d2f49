/*
 * Writes password-protected copies of a PDF and opens protected bytes. The in-memory variant runs
 * encrypt into a temporary file and reads it back, so both follow the same password rules. Because
 * encrypt trims what it writes, unlock has a trimmed second attempt to match.
 */
#include "core/Security/PDFEncryptionService.h"
#include "core/Engine/PDFDocumentRequirements.h"

#include "core/Models/VORUdovarError.h"
#include "platform/crypto/Uuid.h"
#include "platform/io/FileIO.h"
#include "platform/paths/Paths.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/unicode/Unicode.h"

#include <system_error>

namespace tanu::core {

namespace {

std::string trimmedPassword(const std::string& password)
{
    return platform::unicode::trimmed(password, platform::unicode::TrimSet::whitespaceAndNewlines);
}

// Removes a folder and what it holds when it goes out of scope; failures are ignored.
struct TemporaryFolder {
    std::filesystem::path path;
    ~TemporaryFolder()
    {
        // The overload with an error code reports failure without throwing; an exception leaving a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

void PDFEncryptionService::encrypt(const platform::PdfDocument& document, const std::string& userPassword,
                                   const std::optional<std::string>& ownerPassword,
                                   const std::filesystem::path& destination)
{
    requireUnlockedWithPages(document);

    std::string user = trimmedPassword(userPassword);
    // A missing owner password becomes the user password here, while one given as blanks trims to
    // nothing and is replaced below. User " abc " with owner "  " gives "abc" for both.
    std::string owner = trimmedPassword(ownerPassword.value_or(userPassword));
    if (owner.empty())
        owner = user;
    // The owner is blank here only if the user password is too, so a blank user password with a
    // real owner password is accepted.
    if (user.empty() && owner.empty())
        throw VORUdovarError::encryptionFailed();

    try {
        document.writeToFile(destination, platform::PdfWriteOptions::encrypted(user, owner));
    } catch (const std::exception&) {
        throw VORUdovarError::encryptionFailed();
    }
}

std::vector<uint8_t> PDFEncryptionService::encryptedData(const platform::PdfDocument& document,
                                                         const std::string& userPassword,
                                                         const std::optional<std::string>& ownerPassword)
{
    // Checked before any folder is made, so these failures touch nothing.
    requireUnlockedWithPages(document);

    // Declared before the work so that its destructor runs once the returned bytes have been read,
    // and also when encrypt or the read throws.
    TemporaryFolder folder{platform::paths::makePrivateTemporaryDirectory("tanupdf-enc-")};
    std::filesystem::path file = folder.path / ("tanupdf-enc-" + platform::Uuid::random().uuidString() + ".pdf");
    encrypt(document, userPassword, ownerPassword, file);
    return platform::readFile(file);
}

std::unique_ptr<platform::PdfDocument> PDFEncryptionService::unlock(const std::vector<uint8_t>& data,
                                                                    const std::string& password)
{
    auto document = platform::PdfDocument::open(data);
    if (!document)
        throw VORUdovarError::failedToLoadDocument("Invalid PDF data");
    // Returns before the password is looked at.
    if (!document->isLocked())
        return document;
    if (document->unlock(password))
        return document;
    std::string trimmed = trimmedPassword(password);
    // The comparison skips a second attempt with an identical password: "abc " is tried again as
    // "abc", but "abc" is tried once.
    if (trimmed != password && document->unlock(trimmed))
        return document;
    throw VORUdovarError::documentLocked();
}

} // namespace tanu::core
