/*
 * Keeps the tools' inputs and tells listeners when they are assigned. The plain setters pass their
 * value to assignAndAnnounce with this store and the field, so storing and signalling stay in one
 * place. Three methods do more than that: the choice of a compression profile from the stored
 * index and custom numbers, the joint clearing of the two encryption passwords, and the conversion
 * of the metadata draft to and from a map for QML. No tool runs here; values wait in the fields
 * until they are read.
 */
#include "app/Models/StudioToolsStore.h"

#include "app/Models/StudioQtValues.h"

#include <utility>

namespace tanu::studio {

StudioToolsStore::StudioToolsStore(QObject* parent) : QObject(parent) {}

void StudioToolsStore::setWatermarkText(std::string value)
{
    assignAndAnnounce(*this, watermarkText_, std::move(value));
}

void StudioToolsStore::setWatermarkOpacity(double value)
{
    assignAndAnnounce(*this, watermarkOpacity_, value);
}

void StudioToolsStore::setStampHeaderText(std::string value)
{
    assignAndAnnounce(*this, stampHeaderText_, std::move(value));
}

void StudioToolsStore::setStampFooterText(std::string value)
{
    assignAndAnnounce(*this, stampFooterText_, std::move(value));
}

void StudioToolsStore::setStampAddPageNumbers(bool value)
{
    assignAndAnnounce(*this, stampAddPageNumbers_, value);
}

void StudioToolsStore::setMetadataDraft(core::PDFDocumentMetadata value)
{
    assignAndAnnounce(*this, metadataDraft_, std::move(value));
}

void StudioToolsStore::setIsMetadataExpanded(bool value)
{
    assignAndAnnounce(*this, isMetadataExpanded_, value);
}

void StudioToolsStore::setIsPageStampsExpanded(bool value)
{
    assignAndAnnounce(*this, isPageStampsExpanded_, value);
}

void StudioToolsStore::setCompressionPresetIndex(int value)
{
    assignAndAnnounce(*this, compressionPresetIndex_, value);
}

void StudioToolsStore::setCustomDPI(double value)
{
    assignAndAnnounce(*this, customDPI_, value);
}

void StudioToolsStore::setCustomJPEGQuality(double value)
{
    assignAndAnnounce(*this, customJPEGQuality_, value);
}

core::PDFCompressionProfile StudioToolsStore::currentCompressionProfile() const
{
    // As unsigned, a negative index becomes a very large number, so -1 lands in the default branch
    // just as 3 or 7 does. A new preset needs its own case here, or its index selects the custom
    // profile.
    switch (static_cast<unsigned>(compressionPresetIndex_)) {
    case 0:
        return core::PDFCompressionProfile::web72DPI();
    case 1:
        return core::PDFCompressionProfile::ebook150DPI();
    case 2:
        return core::PDFCompressionProfile::print300DPI();
    default:
        // The custom numbers are read at the time of the call and handed on unchanged; with the
        // initial values this is custom(144.0, 0.72).
        return core::PDFCompressionProfile::custom(customDPI_, customJPEGQuality_);
    }
}

void StudioToolsStore::setScrubMetadataOnCompress(bool value)
{
    assignAndAnnounce(*this, scrubMetadataOnCompress_, value);
}

void StudioToolsStore::setOcrAccurate(bool value)
{
    assignAndAnnounce(*this, ocrAccurate_, value);
}

void StudioToolsStore::setOcrLanguages(std::vector<std::string> value)
{
    assignAndAnnounce(*this, ocrLanguages_, std::move(value));
}

void StudioToolsStore::setUnlockPasswordInput(std::string value)
{
    assignAndAnnounce(*this, unlockPasswordInput_, std::move(value));
}

void StudioToolsStore::setEncryptUserPassword(std::string value)
{
    assignAndAnnounce(*this, encryptUserPassword_, std::move(value));
}

void StudioToolsStore::setEncryptOwnerPassword(std::string value)
{
    assignAndAnnounce(*this, encryptOwnerPassword_, std::move(value));
}

void StudioToolsStore::clearEncryptPasswords()
{
    // Unlike the setters, clearing what is already empty stays silent, so calling this repeatedly
    // does not make bindings re-evaluate.
    if (encryptUserPassword_.empty() && encryptOwnerPassword_.empty())
        return;
    encryptUserPassword_.clear();
    encryptOwnerPassword_.clear();
    // One signal after both fields are empty: a listener never sees one password gone and the
    // other still there, as two setter calls would show it.
    emit changed();
}

void StudioToolsStore::setShowChangedDiffLinesOnly(bool value)
{
    assignAndAnnounce(*this, showChangedDiffLinesOnly_, value);
}

QVariantMap StudioToolsStore::metadataDraftMap() const
{
    // These keys must stay the same as those read in setMetadataDraftMap, or a draft read and
    // written back would lose the field.
    return {{"title", QString::fromStdString(metadataDraft_.title)},
            {"author", QString::fromStdString(metadataDraft_.author)},
            {"subject", QString::fromStdString(metadataDraft_.subject)},
            {"keywords", QString::fromStdString(metadataDraft_.keywords)}};
}

void StudioToolsStore::setMetadataDraftMap(const QVariantMap& map)
{
    // The values fill the struct by position, so their order has to follow its fields. A key
    // absent from the map gives an empty string: {"title": "A"} alone also empties author, subject
    // and keywords. Going through setMetadataDraft makes this a single announcement.
    setMetadataDraft({map.value("title").toString().toStdString(), map.value("author").toString().toStdString(),
                      map.value("subject").toString().toStdString(), map.value("keywords").toString().toStdString()});
}

} // namespace tanu::studio
