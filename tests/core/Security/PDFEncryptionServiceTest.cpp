/*
 * Checks how PDFEncryptionService locks a document into a file or into bytes and opens such bytes
 * again. Results are judged from outside as well: qpdf tells whether a password is needed and
 * which one has the owner's rights. The refusal test also makes sure that a failed call leaves the
 * destination and its directory as they were.
 */
#include "core/Security/PDFEncryptionService.h"
#include "core/Models/VORUdovarError.h"
#include "platform/pdf/PdfDocument.h"
#include "support/EngineErrors.h"
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace tanu::core;
using tanu::platform::PdfDocument;

namespace {

// Two pages are enough for the page count to prove later that an unlocked document can really be
// read.
std::unique_ptr<PdfDocument> sampleDocument()
{
    return PdfDocument::open(tanu::test::toBytes(tanu::test::makeNumberedPdf(2)));
}

// For this option qpdf uses the exit code as its answer: 0 means that the file cannot be opened
// without a password.
bool requiresPassword(const std::filesystem::path& file)
{
    return tanu::test::runCommand("qpdf --requires-password " + tanu::test::shellQuote(file.string())).exitCode == 0;
}

// qpdf names the kind of password it was given, which is how a user password is told apart from an
// owner password. The exit code is not checked, so a password that does not fit simply gives
// false.
bool isOwnerPassword(const std::filesystem::path& file, const std::string& password)
{
    auto result = tanu::test::runCommand("qpdf --show-encryption " + tanu::test::shellQuote("--password=" + password) +
                                         " " + tanu::test::shellQuote(file.string()));
    return result.out.find("Supplied password is owner password") != std::string::npos;
}

} // namespace

TEST(PDFEncryptionServiceTest, WritesTrimmedPasswordsAndNeverABlankOwnerPassword)
{
    struct Case {
        std::string user;
        std::optional<std::string> owner;
        // Whether the file asks for a password at all, which depends on the trimmed user password
        // alone.
        bool needsPassword;
        std::string opensAsUser;  // a password that opens the file as user ("" when none is needed)
        std::string opensAsOwner; // the password that lifts the restrictions
    };
    // Both passwords are trimmed first. If the owner password is then missing or blank, the user
    // password takes its place: "user" with " \t" gives "user" for both. A blank user password is
    // accepted only next to a real owner password.
    const Case cases[] = {
        {"pw", std::nullopt, true, "pw", "pw"},
        {" pw \n", std::nullopt, true, "pw", "pw"},
        {"user", "owner", true, "user", "owner"},
        {"user", " \t", true, "user", "user"}, // a blank owner password is never written
        {"", "owner", false, "", "owner"},     // opens without a password, keeps an owner password
        {" \n ", " owner ", false, "", "owner"},
    };
    auto dir = tanu::test::makeTempDir();
    auto document = sampleDocument();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user + "/" + c.owner.value_or("(none)"));
        // The same name is used in each round, so from the second case on encrypt also has to
        // replace an existing file.
        auto file = dir / "out.pdf";
        PDFEncryptionService::encrypt(*document, c.user, c.owner, file);
        EXPECT_EQ(requiresPassword(file), c.needsPassword);

        auto opened = PdfDocument::openFile(file);
        ASSERT_TRUE(opened);
        EXPECT_TRUE(opened->isEncrypted());
        // Also called with "" for files that need no password, and it must report success there as
        // well.
        EXPECT_TRUE(opened->unlock(c.opensAsUser));
        EXPECT_EQ(opened->pageCount(), 2);

        EXPECT_TRUE(isOwnerPassword(file, c.opensAsOwner));
        // Without the owner password nobody gets the owner's rights.
        EXPECT_FALSE(isOwnerPassword(file, ""));
    }
}

TEST(PDFEncryptionServiceTest, RefusesWithoutTouchingTheDestination)
{
    auto dir = tanu::test::makeTempDir();
    auto file = dir / "keep.pdf";
    // Known content that each refused call below has to leave alone.
    tanu::test::writeFileBytes(file, {'o', 'l', 'd'});
    auto document = sampleDocument();

    // With nothing left after trimming in either password there is nothing to lock the file with,
    // so the call is refused instead of writing an open file.
    tanu::test::expectEngineError([&] { PDFEncryptionService::encrypt(*document, " \n", std::nullopt, file); },
                                  VORUdovarError::encryptionFailed());
    tanu::test::expectEngineError([&] { PDFEncryptionService::encrypt(*document, "", "  ", file); },
                                  VORUdovarError::encryptionFailed());
    tanu::test::expectEngineError(
        [&] { PDFEncryptionService::encrypt(*PdfDocument::createEmpty(), "pw", std::nullopt, file); },
        VORUdovarError::emptyDocument());
    // Locked in memory and opened without a password, so its pages are not available for
    // encrypting again.
    auto locked = PdfDocument::open(document->bytes(tanu::platform::PdfWriteOptions::encrypted("a", "b")));
    ASSERT_TRUE(locked->isLocked());
    tanu::test::expectEngineError([&] { PDFEncryptionService::encrypt(*locked, "pw", std::nullopt, file); },
                                  VORUdovarError::documentLocked());
    // The directory "missing" does not exist. The failed write is reported as encryptionFailed,
    // not as a file error.
    tanu::test::expectEngineError(
        [&] { PDFEncryptionService::encrypt(*document, "pw", std::nullopt, dir / "missing" / "x.pdf"); },
        VORUdovarError::encryptionFailed());

    EXPECT_EQ(tanu::test::readFileBytes(file), (std::vector<unsigned char>{'o', 'l', 'd'}));
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
        ++entries;
    // Only keep.pdf may be there: neither a half-written file nor the missing directory was
    // created.
    EXPECT_EQ(entries, 1u);
}

TEST(PDFEncryptionServiceTest, EncryptedDataLeavesNoTemporaryFileAndUnlocksAsTyped)
{
    auto document = sampleDocument();
    auto data = PDFEncryptionService::encryptedData(*document, " secret ", std::nullopt);
    // A refused call comes before the directory scan, so the scan covers the failing path as well
    // as the successful one.
    tanu::test::expectEngineError([&] { PDFEncryptionService::encryptedData(*document, "", std::nullopt); },
                                  VORUdovarError::encryptionFailed());

    std::filesystem::path temp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    // Searching backwards from position 0 can only match at the start, so the result 0 means that
    // the name begins with the prefix.
    for (const auto& entry : std::filesystem::directory_iterator(temp))
        EXPECT_NE(entry.path().filename().string().rfind("tanupdf-enc-", 0), 0u) << entry.path();

    // Typed with the same blanks it was locked with, or without them.
    EXPECT_EQ(PDFEncryptionService::unlock(data, " secret ")->pageCount(), 2);
    EXPECT_EQ(PDFEncryptionService::unlock(data, "secret")->pageCount(), 2);
    // A wrong password and an empty one give the same error, and no document is returned that is
    // still locked.
    tanu::test::expectEngineError([&] { PDFEncryptionService::unlock(data, "wrong"); },
                                  VORUdovarError::documentLocked());
    tanu::test::expectEngineError([&] { PDFEncryptionService::unlock(data, ""); }, VORUdovarError::documentLocked());

    auto plain = document->bytes();
    // A file without encryption opens whatever password is passed, so callers need not find out
    // first whether one is required.
    EXPECT_FALSE(PDFEncryptionService::unlock(plain, "")->isLocked());
    EXPECT_FALSE(PDFEncryptionService::unlock(plain, "anything")->isLocked());
    tanu::test::expectEngineError(
        [&] {
            PDFEncryptionService::unlock({'x', 'y'}, "pw");
        },
        VORUdovarError::failedToLoadDocument("Invalid PDF data"));
}
