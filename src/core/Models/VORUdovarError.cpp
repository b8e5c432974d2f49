/*
 * Turns an error's case and payload into a message, in English and Turkish variants that tanuText
 * receives together. The std::exception entry point, what(), builds on localizedDescription and
 * stores the text in the object so that it can hand out a plain pointer.
 */
#include "core/Models/VORUdovarError.h"

#include "kit/Localization/TanuText.h"

#include <fmt/format.h>

namespace tanu::core {

using kit::tanuText;

std::string VORUdovarError::localizedDescription() const
{
    // Page numbers are shown 1-based; the payload is 0-based. Computed in
    // 64 bits without overflow for any index a caller can hold.
    auto page = [](std::int64_t index) {
        // Adding 1 to the largest 64-bit value would overflow, which is undefined for signed
        // integers, so that result is spelled out. Index 4 gives "5" and index -1 gives "0".
        return index == INT64_MAX ? std::string("9223372036854775808") : fmt::format("{}", index + 1);
    };
    // There is no default label, so a compiler that checks switches over enums can report a new
    // case that has no message.
    switch (case_) {
    case Case::failedToLoadDocument:
        return tanuText("Could not open PDF document: " + text_, "PDF belgesi açılamadı: " + text_);
    case Case::invalidPageIndex:
        // Only the index is shifted; the count is shown as stored. Index 5 in a document of 5
        // pages reads as page index 6 of 5.
        return tanuText(fmt::format("Page index {} is out of bounds (total pages: {}).", page(index_), pageCount_),
                        fmt::format("Sayfa numarası {} geçersiz (toplam sayfa: {}).", page(index_), pageCount_));
    case Case::invalidPageRange:
        return tanuText("Invalid page range expression: \"" + text_ + "\". Example: 1-3, 5, 7-9",
                        "Geçersiz sayfa aralığı: \"" + text_ + "\". Örnek: 1-3, 5, 7-9");
    case Case::failedToRenderPage:
        return tanuText(fmt::format("Failed to rasterize page {}.", page(index_)),
                        fmt::format("Sayfa {} işlenemedi.", page(index_)));
    case Case::failedToWriteFile:
        return tanuText("Could not write output file to " + text_ + ".", "Çıktı dosyası yazılamadı: " + text_);
    case Case::invalidImageInput:
        return tanuText("Invalid image input: " + text_, "Geçersiz görsel girdisi: " + text_);
    case Case::emptyDocument:
        return tanuText("The PDF document contains no pages.", "PDF belgesi hiç sayfa içermiyor.");
    case Case::cannotDeleteAllPages:
        return tanuText("Cannot delete all pages from a PDF document.", "PDF belgesindeki tüm sayfalar silinemez.");
    case Case::failedToCreatePDFContext:
        return tanuText("Failed to create PDF output context.", "PDF çıktı bağlamı oluşturulamadı.");
    case Case::failedToEncodeImage:
        return tanuText("Failed to encode page image.", "Sayfa görseli kodlanamadı.");
    case Case::encryptionFailed:
        return tanuText("Failed to encrypt the PDF document.", "PDF belgesi şifrelenemedi.");
    case Case::documentLocked:
        return tanuText("This PDF is password-protected. Unlock it before editing.",
                        "Bu PDF parola korumalı. Düzenlemeden önce kilidini açın.");
    case Case::noTextToAnalyze:
        return tanuText("No readable text found in this PDF. Run OCR first.",
                        "Bu PDF'de okunabilir metin bulunamadı. Önce OCR çalıştırın.");
    }
    // Reached only when case_ holds none of the enumerators, since each of them returns above.
    return {};
}

const char* VORUdovarError::what() const noexcept
{
    // An exception leaving a noexcept function ends the program, and building the message can
    // throw, for example when memory runs out. The fallback is a literal because it needs no
    // allocation.
    try {
        // The member keeps the characters alive after the return; a local string would leave the
        // pointer dangling.
        whatBuffer_ = localizedDescription();
    } catch (...) {
        return "VORUdovarError";
    }
    return whatBuffer_.c_str();
}

} // namespace tanu::core
