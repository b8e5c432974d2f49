/*
 * Checks the texts and the equality of VORUdovarError. The message tests first set the process
 * environment through Language, then build errors with the factory functions and compare their
 * descriptions with full sentences in English or Turkish. Page indexes go in zero-based and come
 * out one-based, while page totals are printed as given.
 */
#include "core/Models/VORUdovarError.h"
#include "kit/Localization/TanuLanguage.h"

#include <cstdlib>
#include <gtest/gtest.h>

using tanu::core::VORUdovarError;

namespace {
// Makes a language list the one the messages follow. There is no destructor to put the old values
// back, so the setting lasts for the rest of the process and each test that reads messages
// declares its own.
struct Language {
    explicit Language(const char* list)
    {
        // With these three removed, a locale inherited from the shell that runs the tests cannot
        // compete with LANGUAGE.
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        unsetenv("LANG");
        setenv("LANGUAGE", list, 1);
    }
};
} // namespace

TEST(VORUdovarError, EnglishMessages)
{
    Language en("en");
    struct Case {
        VORUdovarError error;
        const char* message;
    };
    // Index 4 of 3 pages reads "Page index 5", and page 0 reads "page 1". The total of 3 is not
    // shifted.
    const Case cases[] = {
        {VORUdovarError::failedToLoadDocument("a.pdf"), "Could not open PDF document: a.pdf"},
        {VORUdovarError::invalidPageIndex(4, 3), "Page index 5 is out of bounds (total pages: 3)."},
        {VORUdovarError::invalidPageRange("9-"), "Invalid page range expression: \"9-\". Example: 1-3, 5, 7-9"},
        {VORUdovarError::failedToRenderPage(0), "Failed to rasterize page 1."},
        {VORUdovarError::failedToWriteFile("/tmp/x.pdf"), "Could not write output file to /tmp/x.pdf."},
        {VORUdovarError::invalidImageInput("logo.png"), "Invalid image input: logo.png"},
        {VORUdovarError::emptyDocument(), "The PDF document contains no pages."},
        {VORUdovarError::cannotDeleteAllPages(), "Cannot delete all pages from a PDF document."},
        {VORUdovarError::failedToCreatePDFContext(), "Failed to create PDF output context."},
        {VORUdovarError::failedToEncodeImage(), "Failed to encode page image."},
        {VORUdovarError::encryptionFailed(), "Failed to encrypt the PDF document."},
        {VORUdovarError::documentLocked(), "This PDF is password-protected. Unlock it before editing."},
        {VORUdovarError::noTextToAnalyze(), "No readable text found in this PDF. Run OCR first."},
    };
    for (const auto& c : cases) {
        // The description and the exception's what() must agree, so a handler that only knows
        // std::exception shows the same sentence.
        EXPECT_EQ(c.error.localizedDescription(), c.message);
        EXPECT_STREQ(c.error.what(), c.message);
    }
    // One more than INT64_MAX does not fit a signed 64-bit integer, so the step to a one-based
    // number must not be done in that type, where it would overflow.
    EXPECT_EQ(VORUdovarError::invalidPageIndex(INT64_MAX, 1).localizedDescription(),
              "Page index 9223372036854775808 is out of bounds (total pages: 1).");
}

TEST(VORUdovarError, TurkishMessagesUnderATurkishSystem)
{
    // A full locale name with region and encoding must select Turkish, not just the bare code
    // "tr".
    Language tr("tr_TR.UTF-8");
    EXPECT_EQ(VORUdovarError::invalidPageRange("9-").localizedDescription(),
              "Geçersiz sayfa aralığı: \"9-\". Örnek: 1-3, 5, 7-9");
    EXPECT_EQ(VORUdovarError::invalidPageIndex(4, 3).localizedDescription(),
              "Sayfa numarası 5 geçersiz (toplam sayfa: 3).");
    EXPECT_EQ(VORUdovarError::failedToWriteFile("x.pdf").localizedDescription(), "Çıktı dosyası yazılamadı: x.pdf");
    EXPECT_EQ(VORUdovarError::failedToRenderPage(1).localizedDescription(), "Sayfa 2 işlenemedi.");
    EXPECT_EQ(VORUdovarError::failedToCreatePDFContext().localizedDescription(), "PDF çıktı bağlamı oluşturulamadı.");
    EXPECT_EQ(VORUdovarError::noTextToAnalyze().localizedDescription(),
              "Bu PDF'de okunabilir metin bulunamadı. Önce OCR çalıştırın.");
    EXPECT_EQ(VORUdovarError::documentLocked().localizedDescription(),
              "Bu PDF parola korumalı. Düzenlemeden önce kilidini açın.");
}

TEST(VORUdovarError, EqualityComparesCaseAndPayload)
{
    EXPECT_EQ(VORUdovarError::invalidPageIndex(1, 2), VORUdovarError::invalidPageIndex(1, 2));
    EXPECT_FALSE(VORUdovarError::invalidPageIndex(1, 2) == VORUdovarError::invalidPageIndex(1, 3));
    // Both errors carry the payload "a", so only the case tells them apart.
    EXPECT_FALSE(VORUdovarError::failedToLoadDocument("a") == VORUdovarError::failedToWriteFile("a"));
    EXPECT_EQ(VORUdovarError::emptyDocument().errorCase(), VORUdovarError::Case::emptyDocument);
}
