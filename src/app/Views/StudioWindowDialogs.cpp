/*
 * Turns each file panel or question of the model into a map of texts and options, stores it with
 * its callback as the one pending request, and emits it under a new id. The choice is not returned
 * by the call: it comes back through answerFiles() or answerQuestion() with that id, which then
 * runs the callback. Cancelling also runs the callback, with no files or with false. The folder
 * and name helpers serve the save panel and leave the pending request alone.
 */
#include "app/Views/StudioWindowDialogs.h"

#include "app/Views/StudioFileDrop.h"
#include "kit/Localization/TanuText.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdlib>

namespace tanu::app {

namespace {

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

QString interfaceText(const char* en, const char* tr)
{
    return text(kit::tanuText(en, tr));
}

QStringList pdfFilters()
{
    return {interfaceText("PDF documents (*.pdf)", "PDF belgeleri (*.pdf)")};
}

QStringList imageFilters()
{
    QStringList patterns;
    // The types come without a dot or star: "png" becomes "*.png", and the patterns end up in one
    // filter such as "Images (*.png *.jpg)".
    for (const auto& type : studio::PDFFileDialogs::imageTypes())
        patterns << "*." + text(type);
    return {interfaceText("Images", "Görseller") + " (" + patterns.join(' ') + ")"};
}

QVariantMap imageRequest(bool multiple)
{
    return {{"kind", "open"},
            {"title", multiple ? interfaceText("Choose Images", "Görselleri Seçin")
                               : interfaceText("Choose Image", "Görsel Seçin")},
            {"acceptLabel",
             text(multiple ? studio::PDFFileDialogs::imagesPrompt() : studio::PDFFileDialogs::singleImagePrompt())},
            {"nameFilters", imageFilters()},
            {"multiple", multiple}};
}

// The first chosen file, for the panels that take one.
std::function<void(studio::PDFFileDialogs::Files)> first(std::function<void(studio::PDFFileDialogs::File)> done)
{
    // Adapts a callback for one file to the list form that ask() stores. An empty list, which
    // means cancelled, becomes nullopt.
    return [done = std::move(done)](studio::PDFFileDialogs::Files files) {
        if (files.empty())
            done(std::nullopt);
        else
            done(files.front());
    };
}

} // namespace

// A request still open at this point is dropped without its callback being run.
StudioWindowDialogs::~StudioWindowDialogs() = default;

// Callers pass one of the two callbacks and leave the other empty; which one is set decides which
// answer method the request accepts.
void StudioWindowDialogs::ask(QVariantMap request, std::function<void(Files)> files, std::function<void(bool)> question)
{
    cancelPending();
    // The request is stored before the signal goes out, so a handler may answer at once or read
    // currentRequest(). It is copied here, not moved, because the signal below still needs it.
    pending_ = Pending{++nextID_, request, std::move(files), std::move(question)};
    emit requested(pending_->id, request);
}

void StudioWindowDialogs::cancelPending()
{
    if (!pending_)
        return;
    // The request is moved out and the slot emptied before a callback runs, so the callback
    // already sees no open dialog. Moving alone would leave the optional engaged.
    Pending cancelled = std::move(*pending_);
    pending_.reset();
    if (cancelled.files)
        cancelled.files({});
    if (cancelled.question)
        cancelled.question(false);
}

void StudioWindowDialogs::answerFiles(int id, const QList<QUrl>& files)
{
    // If request 3 was replaced by request 4, a late answer for 3 is dropped here. So is a file
    // answer to a question, whose files callback is empty.
    if (!pending_ || pending_->id != id || !pending_->files)
        return;
    auto done = std::move(pending_->files);
    // Clearing comes before the callback because the callback may open the next dialog; clearing
    // afterwards would wipe that new request.
    pending_.reset();
    // The URLs pass the same filter as dropped files, so a list without a single local file
    // reaches the callback empty, just like a cancelled dialog.
    done(StudioFileDrop::localFiles(files));
}

void StudioWindowDialogs::answerQuestion(int id, bool accept)
{
    if (!pending_ || pending_->id != id || !pending_->question)
        return;
    // Same order as in answerFiles(): take the callback, clear the slot, then call, so that a
    // follow-up dialog survives.
    auto done = std::move(pending_->question);
    pending_.reset();
    done(accept);
}

void StudioWindowDialogs::pickPDFs(bool allowsMultiple, std::optional<std::string> prompt,
                                   std::function<void(Files)> done)
{
    ask({{"kind", "open"},
         {"title", interfaceText("Open PDF", "PDF Aç")},
         {"acceptLabel", prompt ? text(*prompt) : QString()},
         {"nameFilters", pdfFilters()},
         {"multiple", allowsMultiple}},
        std::move(done), {});
}

void StudioWindowDialogs::pickImages(std::function<void(Files)> done)
{
    ask(imageRequest(true), std::move(done), {});
}

void StudioWindowDialogs::pickSingleImage(std::function<void(File)> done)
{
    ask(imageRequest(false), first(std::move(done)), {});
}

static QString startFolder(const std::filesystem::path& folder)
{
    std::error_code ec;
    // The error_code overload reports a folder that cannot be examined as false instead of
    // throwing, and the panel then starts in the home folder.
    if (!folder.empty() && std::filesystem::is_directory(folder, ec))
        return text(folder.string());
    return QDir::homePath();
}

void StudioWindowDialogs::pickExportDirectory(std::function<void(File)> done)
{
    ask({{"kind", "folder"},
         {"title", interfaceText("Choose Folder", "Klasör Seçin")},
         {"acceptLabel", text(exportDirectoryPrompt())},
         {"cancelLabel", interfaceText("Cancel", "İptal")},
         {"upLabel", interfaceText("Enclosing folder", "Üst klasör")},
         {"newFolderLabel", interfaceText("New Folder", "Yeni Klasör")},
         {"createLabel", interfaceText("Create", "Oluştur")},
         {"folder", QDir::homePath()},
         {"extension", QString()}},
        first(std::move(done)), {});
}

// Shared by the PDF and CSV panels, which differ in title, extension and type label. The result is
// one path, so the callback goes through first().
void StudioWindowDialogs::askToSave(QString title, const std::string& suggestedName,
                                    const std::filesystem::path& folder, QString extension, QString typeLabel,
                                    std::function<void(File)> done)
{
    ask({{"kind", "save"},
         {"title", title},
         {"acceptLabel", interfaceText("Save", "Kaydet")},
         {"cancelLabel", interfaceText("Cancel", "İptal")},
         {"nameLabel", interfaceText("Name:", "Ad:")},
         {"upLabel", interfaceText("Enclosing folder", "Üst klasör")},
         {"newFolderLabel", interfaceText("New Folder", "Yeni Klasör")},
         {"createLabel", interfaceText("Create", "Oluştur")},
         {"typeLabel", typeLabel},
         {"suggestedName", text(suggestedName)},
         {"folder", startFolder(folder)},
         {"extension", extension}},
        first(std::move(done)), {});
}

void StudioWindowDialogs::savePDF(const std::string& suggestedName, const std::filesystem::path& folder,
                                  std::function<void(File)> done)
{
    // The filter text of the open dialog doubles as the type label here, which keeps the wording
    // the same in both.
    askToSave(interfaceText("Save PDF", "PDF Kaydet"), suggestedName, folder, ".pdf", pdfFilters().front(),
              std::move(done));
}

void StudioWindowDialogs::saveCSV(const std::string& suggestedName, const std::filesystem::path& folder,
                                  std::function<void(File)> done)
{
    askToSave(interfaceText("Save CSV", "CSV Kaydet"), suggestedName, folder, ".csv",
              interfaceText("CSV files (*.csv)", "CSV dosyaları (*.csv)"), std::move(done));
}

QVariantList StudioWindowDialogs::folderEntries(const QString& folder, const QString& extension) const
{
    QDir dir(folder);
    QVariantList entries;
    // The order ignores case and follows the locale's rules, for folders and files alike.
    const auto sort = QDir::Name | QDir::IgnoreCase | QDir::LocaleAware;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, sort))
        entries.append(QVariantMap{{"name", info.fileName()}, {"path", info.absoluteFilePath()}, {"isFolder", true}});
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, sort))
        if (extension.isEmpty() || info.fileName().endsWith(extension, Qt::CaseInsensitive))
            entries.append(
                QVariantMap{{"name", info.fileName()}, {"path", info.absoluteFilePath()}, {"isFolder", false}});
    return entries;
}

QString StudioWindowDialogs::parentFolder(const QString& folder) const
{
    QDir dir(folder);
    // cdUp() fails at the root, and the folder is then returned unchanged: "/home/a" gives
    // "/home", but "/" stays "/".
    return dir.cdUp() ? dir.absolutePath() : folder;
}

QVariantMap StudioWindowDialogs::saveName(const QString& folder, const QString& typed, const QString& extension) const
{
    auto name = resolveSaveName(folder.toStdString(), typed.toStdString(), extension.toStdString());
    // The enum value is the index into this table, so the names must stay in the order of
    // SaveName::Kind, and a new kind needs an entry here.
    static const char* const kinds[] = {"newFile", "existingFile", "folder", "invalid"};
    QVariantMap result{{"kind", kinds[static_cast<int>(name.kind)]},
                       {"path", text(name.path.string())},
                       {"message", text(name.message)}};
    // The texts of the replace question are added for an existing file alone; for other kinds
    // these keys are absent from the map.
    if (name.kind == SaveName::Kind::existingFile) {
        result["title"] = text(replaceTitle(name.path));
        result["question"] = text(replaceMessage(name.path));
        result["replaceLabel"] = interfaceText("Replace", "Değiştir");
        result["cancelLabel"] = interfaceText("Cancel", "İptal");
    }
    return result;
}

QVariantMap StudioWindowDialogs::makeFolder(const QString& folder, const QString& name) const
{
    auto made = PDFFileDialogs::makeFolder(folder.toStdString(), name.toStdString());
    // The map holds either "path" or "message", so the panel can tell success from failure by
    // which key is present.
    if (!made.made())
        return {{"message", text(made.message)}};
    return {{"path", text(made.path.string())}};
}

void StudioWindowDialogs::confirmDiscard(const std::string& title, const std::string& message,
                                         std::function<void(bool)> done)
{
    // The files callback stays empty, so this request is settled by answerQuestion(). If another
    // request replaces it, the caller gets false, the same as a refusal to discard.
    ask({{"kind", "question"}, {"title", text(title)}, {"message", text(message)}}, {}, std::move(done));
}

} // namespace tanu::app
