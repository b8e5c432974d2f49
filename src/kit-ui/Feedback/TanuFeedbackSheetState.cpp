/*
 * Keeps the form, the attached screenshots and the outcome of a send in one object for QML, with a
 * single changed() signal to refresh the bindings. Images arrive either by pasting, handled at
 * once, or through addFiles(), where a worker reads the files and applyFiles() appends them on the
 * main thread. submitFeedback() copies the form, uploads the copy on a worker and queues back a
 * receipt or an error text. The workers get copies and a QPointer that is only followed in the
 * queued main-thread callback, so the members need no lock.
 */
#include "TanuFeedbackSheetState.h"

#include "TanuFeedbackActions.h"
#include "kit-ui/Localization/TanuLanguageState.h"
#include "kit/Cloud/Feedback/TanuFeedbackService.h"
#include "kit/Localization/TanuText.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <fmt/format.h>

#include <chrono>
#include <variant>

namespace tanu::kit::ui {

namespace {

QString qText(const std::string& text)
{
    return QString::fromStdString(text);
}

// Gives nullopt for a null image as well as for a failed or empty encoding, which lets
// pngFromMimeData() move on to its next source.
std::optional<QByteArray> pngOf(const QImage& image)
{
    if (image.isNull()) {
        return std::nullopt;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || png.isEmpty()) {
        return std::nullopt;
    }
    return png;
}

// The number shown comes from the service, while the checks in this class use its own
// maxScreenshots; the two have to stay equal for the text to be right.
QString tooManyText()
{
    return qText(TanuFeedbackError::tooManyScreenshots(TanuFeedbackService::maxScreenshots).localizedDescription());
}

QString tooLargeText()
{
    return qText(TanuFeedbackError::screenshotTooLarge(5).localizedDescription());
}

} // namespace

// What the worker found for one file, handed to applyFiles() in the order the files were chosen.
struct TanuFeedbackSheetState::FileOutcome {
    TanuFeedbackService::ScreenshotFile::Outcome outcome;
    std::optional<TanuFeedbackScreenshot> screenshot;
    // Marks the entry added when the limit ended the batch before the next file was read. The
    // outcome beside it is then only a filler, so this flag is tested first.
    bool stoppedAtLimit = false;
};

TanuFeedbackSheetState::TanuFeedbackSheetState(QObject* parent) : QObject(parent) {}
TanuFeedbackSheetState::~TanuFeedbackSheetState() = default;

void TanuFeedbackSheetState::setKind(const QString& kind)
{
    // An unknown raw value leaves the old kind in place. changed() still goes out, so bindings
    // read the kept value again.
    if (tanuFeedbackKindFromRawValue(kind.toStdString())) {
        kind_ = kind;
    }
    emit changed();
}

void TanuFeedbackSheetState::setEmail(const QString& value)
{
    email_ = value;
    emit changed();
}

void TanuFeedbackSheetState::setSenderName(const QString& value)
{
    senderName_ = value;
    emit changed();
}

void TanuFeedbackSheetState::setSubject(const QString& value)
{
    subject_ = value;
    emit changed();
}

void TanuFeedbackSheetState::setMessage(const QString& value)
{
    message_ = value;
    emit changed();
}

void TanuFeedbackSheetState::setError(std::optional<QString> message)
{
    errorMessage_ = std::move(message);
    emit changed();
}

std::optional<std::string> TanuFeedbackSheetState::baseUrlOption() const
{
    if (baseUrl_.isEmpty()) {
        return std::nullopt;
    }
    return baseUrl_.toStdString();
}

// The list is built anew on each read. Since all properties share changed(), a binding on it
// encodes every image again even when only a text field was edited. Base64 turns 3 bytes into 4
// characters, so a 300 KB image becomes a string of about 400 KB.
QVariantList TanuFeedbackSheetState::screenshots() const
{
    QVariantList list;
    for (const auto& shot : screenshots_) {
        const QByteArray bytes(reinterpret_cast<const char*>(shot.data.data()), static_cast<int>(shot.data.size()));
        QVariantMap item;
        item["id"] = qText(shot.id.uuidString());
        item["filename"] = qText(shot.filename);
        item["mimeType"] = qText(shot.mimeType);
        item["sizeText"] = qText(shot.formattedSize());
        // The thumbnail decodes the bytes again at every rebuild; unreadable bytes show no picture.
        item["source"] = QString(QStringLiteral("data:") + qText(shot.mimeType) + QStringLiteral(";base64,") +
                                 QString::fromLatin1(bytes.toBase64()));
        list << item;
    }
    return list;
}

QString TanuFeedbackSheetState::receiptMessage() const
{
    return receipt_ ? qText(receipt_->message) : QString();
}

QString TanuFeedbackSheetState::referenceChipText() const
{
    if (!receipt_) {
        return {};
    }
    return qText(tanuText("Reference", "Takip Kodu", TanuLanguageState::languageOf(language_)) + ": " +
                 receipt_->referenceCode);
}

QString TanuFeedbackSheetState::cameraCountText() const
{
    // No text without attachments, so a receipt with a count of 0 gives an empty string and one
    // with 2 gives the camera sign followed by 2.
    if (!receipt_ || receipt_->attachmentsCount < 1) {
        return {};
    }
    return qText(fmt::format("\U0001F4F7 {}", receipt_->attachmentsCount));
}

QString TanuFeedbackSheetState::footerText() const
{
    return appName_ + QStringLiteral(" v") + shortVersion_;
}

std::optional<QByteArray> TanuFeedbackSheetState::pngFromMimeData(const QMimeData* data)
{
    if (data == nullptr) {
        return std::nullopt;
    }
    // PNG data is returned without being decoded, so nothing here proves that it is a readable
    // image. An empty entry falls through to the next source.
    if (data->hasFormat("image/png")) {
        const QByteArray png = data->data("image/png");
        if (!png.isEmpty()) {
            return png;
        }
    }
    if (data->hasFormat("image/tiff")) {
        if (auto png = pngOf(QImage::fromData(data->data("image/tiff"), "TIFF"))) {
            return png;
        }
    }
    // Last resort for other image formats. If the variant holds no image, the cast yields a null
    // QImage and pngOf() answers nullopt.
    if (data->hasImage()) {
        if (auto png = pngOf(qvariant_cast<QImage>(data->imageData()))) {
            return png;
        }
    }
    return std::nullopt;
}

void TanuFeedbackSheetState::pasteFromClipboard()
{
    pasteFrom(QGuiApplication::clipboard()->mimeData());
}

void TanuFeedbackSheetState::pasteFrom(const QMimeData* data)
{
    setError(std::nullopt);
    // Tested before the clipboard is read, so a full list costs no image conversion.
    if (screenshotCount() >= maxScreenshots) {
        setError(tooManyText());
        return;
    }
    const auto png = pngFromMimeData(data);
    if (!png) {
        // A missing image is reported as a hint, not an error, so hasError() stays false.
        statusHint_ =
            qText(tanuText("No image found on the clipboard right now. Take a screenshot first, then click Paste.",
                           "Panoda görsel bulunamadı. Önce ekran görüntüsü alıp ardından Panodan Yapıştır'a tıklayın.",
                           TanuLanguageState::languageOf(language_)));
        emit changed();
        return;
    }
    // Measured on the PNG bytes that would be attached, so a TIFF counts at its size after
    // conversion. An image of exactly maxScreenshotBytes is accepted.
    if (static_cast<std::size_t>(png->size()) > TanuFeedbackService::maxScreenshotBytes) {
        setError(tooLargeText());
        return;
    }
    screenshots_.push_back(TanuFeedbackService::clipboardScreenshot(platform::Bytes(png->begin(), png->end()),
                                                                    std::chrono::system_clock::now()));
    statusHint_ = qText(tanuText("Screenshot pasted from clipboard.", "Panodaki ekran görüntüsü eklendi.",
                                 TanuLanguageState::languageOf(language_)));
    emit changed();
}

void TanuFeedbackSheetState::beginChoosingFiles()
{
    setError(std::nullopt);
}

void TanuFeedbackSheetState::addFiles(const QList<QUrl>& files)
{
    std::vector<std::filesystem::path> paths;
    for (const auto& url : files) {
        // A URL that is not a local file is passed on as its text rather than dropped.
        paths.emplace_back((url.isLocalFile() ? url.toLocalFile() : url.toString()).toStdString());
    }
    readingFiles_ = true;
    emit changed();
    // The count is taken here because the worker must not read screenshots_. With 3 attached and 4
    // files chosen, the worker attaches two good files, reaches 5, adds the limit marker and
    // leaves the remaining files unread.
    const int attached = screenshotCount();
    // Becomes null when the sheet is destroyed. It is tested and used in one main-thread callback,
    // so the object cannot be deleted between the two.
    QPointer<TanuFeedbackSheetState> self(this);
    // The files are sized and read off the main thread, one after the other;
    // a file is only read once its size passed.
    (void)QtConcurrent::run([self, paths, attached] {
        std::vector<FileOutcome> outcomes;
        int count = attached;
        for (const auto& path : paths) {
            if (count >= maxScreenshots) {
                outcomes.push_back({TanuFeedbackService::ScreenshotFile::Outcome::unreadable, std::nullopt, true});
                break;
            }
            auto read = TanuFeedbackService::readScreenshotFile(path);
            // Only files that can be attached use up a place; a rejected one leaves room for the
            // next.
            if (read.outcome == TanuFeedbackService::ScreenshotFile::Outcome::attached) {
                ++count;
            }
            outcomes.push_back({read.outcome, std::move(read.screenshot), false});
        }
        // Queued on qApp rather than on the sheet, which may be gone by the time the worker
        // finishes.
        QMetaObject::invokeMethod(
            qApp,
            [self, outcomes = std::move(outcomes)] {
                if (self) {
                    self->applyFiles(outcomes);
                }
            },
            Qt::QueuedConnection);
    });
}

void TanuFeedbackSheetState::applyFiles(const std::vector<FileOutcome>& outcomes)
{
    using Outcome = TanuFeedbackService::ScreenshotFile::Outcome;
    for (const auto& outcome : outcomes) {
        // The limit is tested again against the current list, because a paste may have taken a
        // place while the worker was reading. Files appended before the break stay attached.
        if (outcome.stoppedAtLimit || (outcome.outcome == Outcome::attached && screenshotCount() >= maxScreenshots)) {
            errorMessage_ = tooManyText();
            break;
        }
        // A file that is too large does not end the batch; later files are still attached. If the
        // limit is hit afterwards, its message replaces this one.
        if (outcome.outcome == Outcome::tooLarge) {
            errorMessage_ = tooLargeText();
        } else if (outcome.outcome == Outcome::attached && outcome.screenshot) {
            screenshots_.push_back(*outcome.screenshot);
        }
    }
    readingFiles_ = false;
    emit changed();
    // Sent after the whole batch is in and readingFiles_ is false, so listeners see the final
    // state.
    emit filesAdded();
}

void TanuFeedbackSheetState::removeScreenshot(const QString& id)
{
    // Compared as text because screenshots() gives QML the id as a string. An unknown id removes
    // nothing.
    std::erase_if(screenshots_, [&](const TanuFeedbackScreenshot& shot) { return qText(shot.id.uuidString()) == id; });
    emit changed();
}

void TanuFeedbackSheetState::openInBrowser() const
{
    // A temporary is enough, since the launcher override is static and not kept in the instance.
    TanuFeedbackActions().openInBrowser(appName_, shortVersion_, buildNumber_, kind_, language_, baseUrl_);
}

void TanuFeedbackSheetState::submitFeedback()
{
    errorMessage_.reset();
    submitting_ = true;
    emit changed();

    // A snapshot of the form in kit types. Edits made during the upload do not change what is
    // sent, and the worker never reads a member.
    struct Copy {
        std::string appName;
        TanuAppVersion version;
        TanuFeedbackKind kind;
        std::string email, senderName, subject, message;
        std::vector<TanuFeedbackScreenshot> screenshots;
        TanuLanguage language;
        std::optional<std::string> baseUrl;
    };
    Copy copy{appName_.toStdString(),
              TanuAppVersion{shortVersion_.toStdString(), buildNumber_.toStdString()},
              tanuFeedbackKindFromRawValue(kind_.toStdString()).value_or(TanuFeedbackKind::feature),
              email_.toStdString(),
              senderName_.toStdString(),
              subject_.toStdString(),
              message_.toStdString(),
              screenshots_,
              TanuLanguageState::languageOf(language_),
              baseUrlOption()};
    QPointer<TanuFeedbackSheetState> self(this);
    (void)QtConcurrent::run([self, copy = std::move(copy)] {
        std::variant<TanuFeedbackReceipt, QString> result;
        // The kit's own error is caught first for its localized text; other standard exceptions
        // show what(). Either way the variant then holds a QString, which the callback takes as
        // failure.
        try {
            result =
                TanuFeedbackService::submit(copy.appName, copy.version, copy.kind, copy.email, copy.senderName,
                                            copy.subject, copy.message, copy.screenshots, copy.language, copy.baseUrl);
        } catch (const TanuFeedbackError& error) {
            result = qText(error.localizedDescription());
        } catch (const std::exception& error) {
            result = QString::fromUtf8(error.what());
        }
        QMetaObject::invokeMethod(
            qApp,
            [self, result = std::move(result)] {
                // If the sheet was closed during the upload, the result is dropped and no signal
                // is sent; the upload itself is not cancelled.
                if (!self) {
                    return;
                }
                self->submitting_ = false;
                if (const auto* receipt = std::get_if<TanuFeedbackReceipt>(&result)) {
                    self->receipt_ = *receipt;
                } else {
                    // The form and screenshots are left alone, so the user can send again without
                    // retyping.
                    self->errorMessage_ = std::get<QString>(result);
                }
                emit self->changed();
                emit self->submitFinished();
            },
            Qt::QueuedConnection);
    });
}

// Clears only what belongs to the last report. The kind, email and sender name stay for the next
// one.
void TanuFeedbackSheetState::sendAnother()
{
    receipt_.reset();
    subject_.clear();
    message_.clear();
    screenshots_.clear();
    errorMessage_.reset();
    emit changed();
}

} // namespace tanu::kit::ui

namespace tanu::kit::ui {

void TanuFeedbackSheetState::preview(const QVariantMap& sample)
{
    if (sample.contains("sending")) {
        submitting_ = sample.value("sending").toBool();
    }
    if (sample.contains("error")) {
        errorMessage_ = sample.value("error").toString();
    }
    if (sample.contains("hint")) {
        statusHint_ = sample.value("hint").toString();
    }
    // A missing key reads as 0 and adds nothing; a request for 9 is cut to 5. The images are
    // appended to those already attached.
    const int count = std::min(sample.value("screenshots").toInt(), maxScreenshots);
    for (int i = 0; i < count; ++i) {
        QImage image(320, 200, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The index shifts red and blue so the samples can be told apart: the top left
                // pixel is (40, 60, 140) in the first image and (70, 60, 160) in the second.
                image.setPixel(x, y, qRgb(40 + x / 3 + 30 * i, 60 + y / 2, 140 + 20 * i));
            }
        }
        const auto png = pngOf(image).value_or(QByteArray());
        // Fixed times, i seconds after the clock's epoch, keep the samples independent of when the
        // preview runs.
        screenshots_.push_back(TanuFeedbackService::clipboardScreenshot(
            platform::Bytes(png.begin(), png.end()), std::chrono::system_clock::time_point(std::chrono::seconds(i))));
    }
    if (sample.contains("receipt")) {
        const auto receipt = sample.value("receipt").toMap();
        receipt_ =
            TanuFeedbackReceipt{receipt.value("reference").toString().toStdString(), receipt.value("count").toInt(),
                                receipt.value("message").toString().toStdString()};
    }
    emit changed();
}

} // namespace tanu::kit::ui
