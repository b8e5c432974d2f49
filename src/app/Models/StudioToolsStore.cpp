#include "app/Models/StudioToolsStore.h"

#include <utility>

namespace tanu::studio {

StudioToolsStore::StudioToolsStore(QObject* parent) : QObject(parent) {}

void StudioToolsStore::setWatermarkText(std::string value)
{
    watermarkText_ = std::move(value);
    emit changed();
}

void StudioToolsStore::setWatermarkOpacity(double value)
{
    watermarkOpacity_ = value;
    emit changed();
}

void StudioToolsStore::setStampHeaderText(std::string value)
{
    stampHeaderText_ = std::move(value);
    emit changed();
}

void StudioToolsStore::setStampFooterText(std::string value)
{
    stampFooterText_ = std::move(value);
    emit changed();
}

void StudioToolsStore::setStampAddPageNumbers(bool value)
{
    stampAddPageNumbers_ = value;
    emit changed();
}

void StudioToolsStore::setMetadataDraft(core::PDFDocumentMetadata value)
{
    metadataDraft_ = std::move(value);
    emit changed();
}

void StudioToolsStore::setIsMetadataExpanded(bool value)
{
    isMetadataExpanded_ = value;
    emit changed();
}

void StudioToolsStore::setIsPageStampsExpanded(bool value)
{
    isPageStampsExpanded_ = value;
    emit changed();
}

void StudioToolsStore::setCompressionPresetIndex(int value)
{
    compressionPresetIndex_ = value;
    emit changed();
}

void StudioToolsStore::setCustomDPI(double value)
{
    customDPI_ = value;
    emit changed();
}

void StudioToolsStore::setCustomJPEGQuality(double value)
{
    customJPEGQuality_ = value;
    emit changed();
}

core::PDFCompressionProfile StudioToolsStore::currentCompressionProfile() const
{
    switch (static_cast<unsigned>(compressionPresetIndex_)) {
    case 0:
        return core::PDFCompressionProfile::web72DPI();
    case 1:
        return core::PDFCompressionProfile::ebook150DPI();
    case 2:
        return core::PDFCompressionProfile::print300DPI();
    default:
        return core::PDFCompressionProfile::custom(customDPI_, customJPEGQuality_);
    }
}

void StudioToolsStore::setScrubMetadataOnCompress(bool value)
{
    scrubMetadataOnCompress_ = value;
    emit changed();
}

void StudioToolsStore::setOcrAccurate(bool value)
{
    ocrAccurate_ = value;
    emit changed();
}

void StudioToolsStore::setOcrLanguages(std::vector<std::string> value)
{
    ocrLanguages_ = std::move(value);
    emit changed();
}

void StudioToolsStore::setUnlockPasswordInput(std::string value)
{
    unlockPasswordInput_ = std::move(value);
    emit changed();
}

void StudioToolsStore::setEncryptUserPassword(std::string value)
{
    encryptUserPassword_ = std::move(value);
    emit changed();
}

void StudioToolsStore::setEncryptOwnerPassword(std::string value)
{
    encryptOwnerPassword_ = std::move(value);
    emit changed();
}

void StudioToolsStore::clearEncryptPasswords()
{
    if (encryptUserPassword_.empty() && encryptOwnerPassword_.empty())
        return;
    encryptUserPassword_.clear();
    encryptOwnerPassword_.clear();
    emit changed();
}

void StudioToolsStore::setShowChangedDiffLinesOnly(bool value)
{
    showChangedDiffLinesOnly_ = value;
    emit changed();
}

QVariantMap StudioToolsStore::metadataDraftMap() const
{
    return {{"title", QString::fromStdString(metadataDraft_.title)},
            {"author", QString::fromStdString(metadataDraft_.author)},
            {"subject", QString::fromStdString(metadataDraft_.subject)},
            {"keywords", QString::fromStdString(metadataDraft_.keywords)}};
}

void StudioToolsStore::setMetadataDraftMap(const QVariantMap& map)
{
    setMetadataDraft({map.value("title").toString().toStdString(), map.value("author").toString().toStdString(),
                      map.value("subject").toString().toStdString(), map.value("keywords").toString().toStdString()});
}

} // namespace tanu::studio
