#pragma once

#include "app/Views/Inspector/InspectorPaneState.h"

#include <QStringList>

#include <cstdint>

namespace tanu::app {

// The compress-and-OCR pane (also inside the compression sheet): profile
// options named with the engine's own figures, the custom section's values,
// the statistics pill of the tab's last compression, the OCR result row and
// the two action buttons, disabled while a job runs or the document is locked.
class CompressionOCRInspectorState : public InspectorPaneState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString compressionTitle READ compressionTitle NOTIFY changed)
    Q_PROPERTY(QString profileLabel READ profileLabel NOTIFY changed)
    Q_PROPERTY(QStringList profileOptions READ profileOptions NOTIFY changed)
    Q_PROPERTY(bool showsCustom READ showsCustom NOTIFY changed)
    Q_PROPERTY(QString dpiText READ dpiText NOTIFY changed)
    Q_PROPERTY(QString jpegLabel READ jpegLabel NOTIFY changed)
    Q_PROPERTY(QString jpegText READ jpegText NOTIFY changed)
    Q_PROPERTY(QString scrubText READ scrubText NOTIFY changed)
    Q_PROPERTY(QString compressText READ compressText NOTIFY changed)
    Q_PROPERTY(QString detailsText READ detailsText NOTIFY changed)
    Q_PROPERTY(bool compressEnabled READ actionsEnabled NOTIFY changed)
    Q_PROPERTY(bool hasStats READ hasStats NOTIFY changed)
    Q_PROPERTY(QString statsOriginalText READ statsOriginalText NOTIFY changed)
    Q_PROPERTY(QString statsCompressedText READ statsCompressedText NOTIFY changed)
    Q_PROPERTY(QString statsPercentText READ statsPercentText NOTIFY changed)
    Q_PROPERTY(bool statsGrew READ statsGrew NOTIFY changed)
    Q_PROPERTY(QString ocrTitle READ ocrTitle NOTIFY changed)
    Q_PROPERTY(QString ocrDescription READ ocrDescription NOTIFY changed)
    Q_PROPERTY(QString accuracyText READ accuracyText NOTIFY changed)
    Q_PROPERTY(QString searchableText READ searchableText NOTIFY changed)
    Q_PROPERTY(bool searchableEnabled READ actionsEnabled NOTIFY changed)
    Q_PROPERTY(bool hasOCRResult READ hasOCRResult NOTIFY changed)
    Q_PROPERTY(QString ocrResultText READ ocrResultText NOTIFY changed)
    Q_PROPERTY(bool canCopyOCRText READ canCopyOCRText NOTIFY changed)
    Q_PROPERTY(QString copyText READ copyText NOTIFY changed)

  public:
    static constexpr double dpiFrom = 50, dpiTo = 300, dpiStep = 6;
    static constexpr double qualityFrom = 0.25, qualityTo = 0.95, qualityStep = 0.05;

    using InspectorPaneState::InspectorPaneState;

    QString compressionTitle() const { return t("PDF Compression", "PDF Sıkıştırma"); }
    QString profileLabel() const { return t("Profile", "Profil"); }
    // Web, ebook, print (their resolutions as the engine's presets have them), custom.
    QStringList profileOptions() const;
    bool showsCustom() const;
    // The stored resolution, fraction dropped (144 shows as 144 although it is off the slider's grid).
    QString dpiText() const;
    QString jpegLabel() const { return t("JPEG Quality", "JPEG Kalitesi"); }
    // The stored quality as a whole percentage, halves away from zero.
    QString jpegText() const;
    QString scrubText() const { return t("Scrub hidden metadata", "Gizli meta verileri temizle"); }
    QString compressText() const { return t("Compress Now", "Şimdi Sıkıştır"); }
    QString detailsText() const { return t("Details…", "Detay…"); }
    // Compress and Make Searchable: not while a job runs or the document is locked.
    bool actionsEnabled() const;

    bool hasStats() const;
    QString statsOriginalText() const;
    QString statsCompressedText() const;
    // "41.5%", negative when the file grew; 0.0% without an original size.
    QString statsPercentText() const;
    bool statsGrew() const;
    static QString percentText(std::int64_t originalBytes, std::int64_t compressedBytes);

    QString ocrTitle() const { return t("Tesseract Searchable OCR", "Tesseract Aranabilir OCR"); }
    QString ocrDescription() const;
    QString accuracyText() const { return t("High-accuracy neural model", "Yüksek doğruluklu nöral model"); }
    QString searchableText() const { return t("Make PDF Searchable", "PDF'yi Aranabilir Yap"); }
    bool hasOCRResult() const;
    QString ocrResultText() const;
    bool canCopyOCRText() const;
    QString copyText() const { return t("Copy", "Kopyala"); }

    // The sliders' values: stops of their steps, inside their ranges.
    Q_INVOKABLE static double dpiValue(double raw) { return steppedValue(raw, dpiFrom, dpiTo, dpiStep); }
    Q_INVOKABLE static double qualityValue(double raw)
    {
        return steppedValue(raw, qualityFrom, qualityTo, qualityStep);
    }

    Q_INVOKABLE void compress();
    Q_INVOKABLE void showDetails();
    Q_INVOKABLE void makeSearchable();
    // Puts the tab's recognised text on the clipboard (replacing whatever was there) and says so.
    Q_INVOKABLE void copyOCRText();

  protected:
    void followAreas(studio::VORUdovarViewModel& model) override { follow(model.tools()); }
};

} // namespace tanu::app
