#include "app/Models/PDFFileDialogs.h"

#include "kit/Localization/TanuText.h"

namespace tanu::studio {

namespace {

std::string withExtension(const std::string& name, const std::string& extension)
{
    bool hasIt = name.size() >= extension.size() &&
                 name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
    return hasIt ? name : name + extension;
}

} // namespace

std::string PDFFileDialogs::suggestedPDFName(const std::string& name)
{
    return withExtension(name, ".pdf");
}
std::string PDFFileDialogs::suggestedCSVName(const std::string& name)
{
    return withExtension(name, ".csv");
}
std::string PDFFileDialogs::mergePrompt()
{
    return kit::tanuText("Merge", "Birleştir");
}
std::string PDFFileDialogs::comparePrompt()
{
    return kit::tanuText("Compare", "Karşılaştır");
}
std::string PDFFileDialogs::imagesPrompt()
{
    return kit::tanuText("Create PDF", "PDF Oluştur");
}
std::string PDFFileDialogs::singleImagePrompt()
{
    return kit::tanuText("Insert Image", "Görsel Ekle");
}
std::string PDFFileDialogs::exportDirectoryPrompt()
{
    return kit::tanuText("Export Here", "Buraya Aktar");
}

const std::vector<std::string>& PDFFileDialogs::imageTypes()
{
    static const std::vector<std::string> types{"png", "jpg", "jpeg", "tif", "tiff", "heic", "bmp", "gif", "webp"};
    return types;
}

} // namespace tanu::studio
