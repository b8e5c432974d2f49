/*
 * Declares the state behind the tools' input controls, reachable from C++ as standard types and
 * from QML as properties. Text is stored once, as std::string; the QString accessors convert on
 * each read and write and end in the same setters, so both sides share one value and one signal.
 * Since the properties all notify through changed(), assigning one makes bindings on the others
 * re-evaluate too. The initial values below are what a tool reads until something is assigned.
 */
#pragma once

#include "core/Models/PDFCompressionProfile.h"
#include "core/Models/PDFDocumentMetadata.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <string>
#include <vector>

namespace tanu::studio {

// The tools' inputs: the compression preset and its custom resolution and
// JPEG quality, the OCR's accuracy and languages, the watermark and page
// stamps, the metadata draft, the passwords of an encrypted copy and of the
// unlock field, which cards are open and the comparison's filter. The model
// runs the tools with these.
//
// Main thread only. Every assignment emits this area's own changed(), not
// the model's (equal values too): what shows the tools' inputs
// re-evaluates, nothing else.
class StudioToolsStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap metadataDraft READ metadataDraftMap WRITE setMetadataDraftMap NOTIFY changed)
    Q_PROPERTY(QString watermarkText READ watermarkTextText WRITE setWatermarkTextText NOTIFY changed)
    Q_PROPERTY(double watermarkOpacity READ watermarkOpacity WRITE setWatermarkOpacity NOTIFY changed)
    Q_PROPERTY(QString stampHeaderText READ stampHeaderTextText WRITE setStampHeaderTextText NOTIFY changed)
    Q_PROPERTY(QString stampFooterText READ stampFooterTextText WRITE setStampFooterTextText NOTIFY changed)
    Q_PROPERTY(bool stampAddPageNumbers READ stampAddPageNumbers WRITE setStampAddPageNumbers NOTIFY changed)
    Q_PROPERTY(bool isMetadataExpanded READ isMetadataExpanded WRITE setIsMetadataExpanded NOTIFY changed)
    Q_PROPERTY(bool isPageStampsExpanded READ isPageStampsExpanded WRITE setIsPageStampsExpanded NOTIFY changed)
    Q_PROPERTY(int compressionPresetIndex READ compressionPresetIndex WRITE setCompressionPresetIndex NOTIFY changed)
    Q_PROPERTY(double customDPI READ customDPI WRITE setCustomDPI NOTIFY changed)
    Q_PROPERTY(double customJPEGQuality READ customJPEGQuality WRITE setCustomJPEGQuality NOTIFY changed)
    Q_PROPERTY(
        bool scrubMetadataOnCompress READ scrubMetadataOnCompress WRITE setScrubMetadataOnCompress NOTIFY changed)
    Q_PROPERTY(bool ocrAccurate READ ocrAccurate WRITE setOcrAccurate NOTIFY changed)
    Q_PROPERTY(QString unlockPasswordInput READ unlockPasswordInputText WRITE setUnlockPasswordInputText NOTIFY changed)
    Q_PROPERTY(QString encryptUserPassword READ encryptUserPasswordText WRITE setEncryptUserPasswordText NOTIFY changed)
    Q_PROPERTY(
        QString encryptOwnerPassword READ encryptOwnerPasswordText WRITE setEncryptOwnerPasswordText NOTIFY changed)
    Q_PROPERTY(
        bool showChangedDiffLinesOnly READ showChangedDiffLinesOnly WRITE setShowChangedDiffLinesOnly NOTIFY changed)

  public:
    // With a parent, Qt's object tree deletes the store together with it; with a null parent the
    // caller has to.
    explicit StudioToolsStore(QObject* parent);

    // The accessors that return a const reference point into the store itself: copy the value if
    // it has to outlive the next assignment or the store.
    const std::string& watermarkText() const { return watermarkText_; }
    void setWatermarkText(std::string value);
    double watermarkOpacity() const { return watermarkOpacity_; }
    void setWatermarkOpacity(double value);
    const std::string& stampHeaderText() const { return stampHeaderText_; }
    void setStampHeaderText(std::string value);
    const std::string& stampFooterText() const { return stampFooterText_; }
    void setStampFooterText(std::string value);
    bool stampAddPageNumbers() const { return stampAddPageNumbers_; }
    void setStampAddPageNumbers(bool value);
    // The whole draft is replaced at once. To change one field from C++, copy the draft, edit the
    // copy and pass it to setMetadataDraft, which then announces once.
    const core::PDFDocumentMetadata& metadataDraft() const { return metadataDraft_; }
    void setMetadataDraft(core::PDFDocumentMetadata value);
    bool isMetadataExpanded() const { return isMetadataExpanded_; }
    void setIsMetadataExpanded(bool value);
    bool isPageStampsExpanded() const { return isPageStampsExpanded_; }
    void setIsPageStampsExpanded(bool value);
    // Any int is accepted and returned as it was set; its meaning is given in
    // currentCompressionProfile alone.
    int compressionPresetIndex() const { return compressionPresetIndex_; }
    void setCompressionPresetIndex(int value);
    // The custom resolution and quality keep their values while a preset is selected, so going
    // from index 3 to 0 and back to 3 restores the same custom profile. They affect the profile
    // only when the index is outside 0 to 2.
    double customDPI() const { return customDPI_; }
    void setCustomDPI(double value);
    double customJPEGQuality() const { return customJPEGQuality_; }
    void setCustomJPEGQuality(double value);
    // The preset of compressionPresetIndex: 0 web, 1 e-book, 2 print, any
    // other the custom resolution and quality.
    core::PDFCompressionProfile currentCompressionProfile() const;
    bool scrubMetadataOnCompress() const { return scrubMetadataOnCompress_; }
    void setScrubMetadataOnCompress(bool value);
    bool ocrAccurate() const { return ocrAccurate_; }
    void setOcrAccurate(bool value);
    // The languages have no Q_PROPERTY, so QML cannot bind to them; C++ code reads and replaces
    // the list as a whole, in the order given. Assigning it still emits changed().
    const std::vector<std::string>& ocrLanguages() const { return ocrLanguages_; }
    void setOcrLanguages(std::vector<std::string> value);
    // Separate from the two encryption passwords: clearEncryptPasswords leaves this one as it is,
    // so it has to be emptied through its own setter.
    const std::string& unlockPasswordInput() const { return unlockPasswordInput_; }
    void setUnlockPasswordInput(std::string value);
    const std::string& encryptUserPassword() const { return encryptUserPassword_; }
    void setEncryptUserPassword(std::string value);
    const std::string& encryptOwnerPassword() const { return encryptOwnerPassword_; }
    void setEncryptOwnerPassword(std::string value);
    // Empties both password fields of the protection pane (announced only
    // when one held something).
    void clearEncryptPasswords();
    bool showChangedDiffLinesOnly() const { return showChangedDiffLinesOnly_; }
    void setShowChangedDiffLinesOnly(bool value);

    // ---- QML-facing forms -------------------------------------------------------
    // {"title", "author", "subject", "keywords"}.
    QVariantMap metadataDraftMap() const;
    // The WRITE side of the metadataDraft property. It expects a full map, since it replaces the
    // draft instead of merging into it.
    void setMetadataDraftMap(const QVariantMap& map);
    // The doubled suffix sets the QString form apart from watermarkText(), which returns the
    // std::string; the property names QML uses do not carry it.
    QString watermarkTextText() const { return QString::fromStdString(watermarkText_); }
    // Qt converts to and from std::string as UTF-8, so the stored size counts bytes, not
    // characters: "é" takes two.
    void setWatermarkTextText(const QString& value) { setWatermarkText(value.toStdString()); }
    QString stampHeaderTextText() const { return QString::fromStdString(stampHeaderText_); }
    void setStampHeaderTextText(const QString& value) { setStampHeaderText(value.toStdString()); }
    QString stampFooterTextText() const { return QString::fromStdString(stampFooterText_); }
    void setStampFooterTextText(const QString& value) { setStampFooterText(value.toStdString()); }
    QString unlockPasswordInputText() const { return QString::fromStdString(unlockPasswordInput_); }
    void setUnlockPasswordInputText(const QString& value) { setUnlockPasswordInput(value.toStdString()); }
    QString encryptUserPasswordText() const { return QString::fromStdString(encryptUserPassword_); }
    void setEncryptUserPasswordText(const QString& value) { setEncryptUserPassword(value.toStdString()); }
    QString encryptOwnerPasswordText() const { return QString::fromStdString(encryptOwnerPassword_); }
    void setEncryptOwnerPasswordText(const QString& value) { setEncryptOwnerPassword(value.toStdString()); }

  signals:
    // Carries no argument, so a listener reads back what it needs. As equal values announce too, a
    // directly connected handler that always assigns to the store would trigger itself again;
    // compare before writing back.
    void changed();

  private:
    std::string watermarkText_;
    double watermarkOpacity_ = 0.16;
    std::string stampHeaderText_;
    std::string stampFooterText_;
    bool stampAddPageNumbers_ = true;
    // The braces value-initialise the draft, so it has defined contents before the first
    // assignment.
    core::PDFDocumentMetadata metadataDraft_{};
    bool isMetadataExpanded_ = false;
    bool isPageStampsExpanded_ = false;
    // Starts on the 150 DPI e-book preset, so the two custom values below play no part until the
    // index leaves 0 to 2.
    int compressionPresetIndex_ = 1;
    double customDPI_ = 144.0;
    double customJPEGQuality_ = 0.72;
    bool scrubMetadataOnCompress_ = true;
    bool ocrAccurate_ = true;
    // Language and region tags in the order they are handed out; an assigned list replaces these
    // entirely and does not add to them.
    std::vector<std::string> ocrLanguages_ = {"tr-TR", "en-US", "de-DE", "es-ES"};
    std::string unlockPasswordInput_;
    // Emptied together with the owner password by clearEncryptPasswords, which checks both before
    // it announces.
    std::string encryptUserPassword_;
    std::string encryptOwnerPassword_;
    bool showChangedDiffLinesOnly_ = false;
};

} // namespace tanu::studio
