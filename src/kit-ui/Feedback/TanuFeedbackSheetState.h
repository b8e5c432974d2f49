#pragma once

// The feedback sheet's form, screenshots and send flow, for QML:
//
//   TanuFeedbackSheetState { id: state; appName: "TanuPDF"; shortVersion: "1.4.0"; language: "en" }
//   TextField { text: state.email; onTextEdited: state.email = text }
//   Button { enabled: !state.isSubmitting; onClicked: state.submitFeedback() }
//
// Main thread only. Reading chosen files and uploading run on workers; their
// results come back to the main thread and are applied there.

#include "kit/Cloud/Feedback/TanuFeedbackReceipt.h"
#include "kit/Cloud/Feedback/TanuFeedbackScreenshot.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

class QMimeData;

namespace tanu::kit::ui {

class TanuFeedbackSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Inputs.
    Q_PROPERTY(QString appName MEMBER appName_ NOTIFY changed)
    Q_PROPERTY(QString shortVersion MEMBER shortVersion_ NOTIFY changed)
    Q_PROPERTY(QString buildNumber MEMBER buildNumber_ NOTIFY changed)
    Q_PROPERTY(QString language MEMBER language_ NOTIFY changed)
    Q_PROPERTY(QString baseUrl MEMBER baseUrl_ NOTIFY changed)
    // The form.
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString senderName READ senderName WRITE setSenderName NOTIFY changed)
    Q_PROPERTY(QString subject READ subject WRITE setSubject NOTIFY changed)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY changed)
    Q_PROPERTY(QVariantList screenshots READ screenshots NOTIFY changed)
    Q_PROPERTY(int screenshotCount READ screenshotCount NOTIFY changed)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY changed)
    Q_PROPERTY(bool isReadingFiles READ isReadingFiles NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString statusHint READ statusHint NOTIFY changed)
    Q_PROPERTY(bool hasStatusHint READ hasStatusHint NOTIFY changed)
    // The receipt.
    Q_PROPERTY(bool hasReceipt READ hasReceipt NOTIFY changed)
    Q_PROPERTY(QString receiptMessage READ receiptMessage NOTIFY changed)
    Q_PROPERTY(QString referenceChipText READ referenceChipText NOTIFY changed)
    Q_PROPERTY(QString cameraCountText READ cameraCountText NOTIFY changed)
    Q_PROPERTY(QString footerText READ footerText NOTIFY changed)

  public:
    static constexpr int maxScreenshots = 5;

    explicit TanuFeedbackSheetState(QObject* parent = nullptr);
    ~TanuFeedbackSheetState() override;

    QString kind() const { return kind_; }
    void setKind(const QString& kind);
    QString email() const { return email_; }
    void setEmail(const QString& value);
    QString senderName() const { return senderName_; }
    void setSenderName(const QString& value);
    QString subject() const { return subject_; }
    void setSubject(const QString& value);
    QString message() const { return message_; }
    void setMessage(const QString& value);

    QVariantList screenshots() const;
    int screenshotCount() const { return static_cast<int>(screenshots_.size()); }
    const std::vector<TanuFeedbackScreenshot>& screenshotRecords() const { return screenshots_; }
    bool isSubmitting() const { return submitting_; }
    bool isReadingFiles() const { return readingFiles_; }
    QString errorMessage() const { return errorMessage_.value_or(QString()); }
    bool hasError() const { return errorMessage_.has_value(); }
    QString statusHint() const { return statusHint_.value_or(QString()); }
    bool hasStatusHint() const { return statusHint_.has_value(); }
    bool hasReceipt() const { return receipt_.has_value(); }
    const std::optional<TanuFeedbackReceipt>& receipt() const { return receipt_; }
    QString receiptMessage() const;
    QString referenceChipText() const;
    QString cameraCountText() const;
    QString footerText() const;

    // Adds the image on the clipboard.
    Q_INVOKABLE void pasteFromClipboard();
    // The same from given clipboard contents: PNG data as it is, else TIFF
    // data, else any image, as PNG.
    void pasteFrom(const QMimeData* data);
    // PNG bytes of the first source of the clipboard contents that yields them.
    static std::optional<QByteArray> pngFromMimeData(const QMimeData* data);

    // Before the open panel shows: an earlier banner goes.
    Q_INVOKABLE void beginChoosingFiles();
    // The files chosen in the open panel, in its order; read on a worker.
    Q_INVOKABLE void addFiles(const QList<QUrl>& files);
    Q_INVOKABLE void removeScreenshot(const QString& id);
    Q_INVOKABLE void openInBrowser() const;
    Q_INVOKABLE void submitFeedback();
    Q_INVOKABLE void sendAnother();

    // Sample states for pictures of the sheet: keys "sending" (bool),
    // "error" (text), "hint" (text), "screenshots" (count of generated
    // images), "receipt" ({reference, count, message}).
    Q_INVOKABLE void preview(const QVariantMap& sample);

  signals:
    void changed();
    // A batch of chosen files has been applied.
    void filesAdded();
    // A send finished, with or without success.
    void submitFinished();

  private:
    struct FileOutcome;
    void applyFiles(const std::vector<FileOutcome>& outcomes);
    void setError(std::optional<QString> message);
    std::optional<std::string> baseUrlOption() const;

    QString appName_;
    QString shortVersion_;
    QString buildNumber_;
    QString language_ = QStringLiteral("en");
    QString baseUrl_;
    QString kind_ = QStringLiteral("feature");
    QString email_;
    QString senderName_;
    QString subject_;
    QString message_;
    std::vector<TanuFeedbackScreenshot> screenshots_;
    bool submitting_ = false;
    bool readingFiles_ = false;
    std::optional<QString> errorMessage_;
    std::optional<QString> statusHint_;
    std::optional<TanuFeedbackReceipt> receipt_;
};

} // namespace tanu::kit::ui
