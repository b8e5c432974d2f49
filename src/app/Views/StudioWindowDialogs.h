#pragma once

#include "app/Models/PDFFileDialogs.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <optional>

namespace tanu::app {

// The model's file panels and question as the window's own dialogs (the
// views' `dialogs`, shown by StudioDialogHost). Each request is a map the
// host turns into a file, folder or question dialog:
//   kind        "open" | "save" | "folder" | "question"
//   title, acceptLabel, nameFilters (list), multiple (bool),
//   suggestedName (save), message (question)
// and the host answers with answerFiles() or answerQuestion() under the
// request's id. Saving and choosing a folder go through the studio's own
// panel (StudioSavePanel), which also has
//   folder (the path it starts in), extension (".pdf", ".csv"),
//   cancelLabel, nameLabel, upLabel, typeLabel,
//   newFolderLabel, createLabel (its "New Folder" and what makes the folder)
// and asks saveName() what a typed name stands for, and the question before
// a file is replaced. One dialog at a time: a new request cancels the one
// still open. Main thread only.
class StudioWindowDialogs : public QObject, public studio::PDFFileDialogs {
    Q_OBJECT
  public:
    explicit StudioWindowDialogs(QObject* parent = nullptr) : QObject(parent) {}
    ~StudioWindowDialogs() override;

    void pickPDFs(bool allowsMultiple, std::optional<std::string> prompt, std::function<void(Files)> done) override;
    void pickImages(std::function<void(Files)> done) override;
    void pickSingleImage(std::function<void(File)> done) override;
    void pickExportDirectory(std::function<void(File)> done) override;
    void savePDF(const std::string& suggestedName, const std::filesystem::path& folder,
                 std::function<void(File)> done) override;
    void saveCSV(const std::string& suggestedName, const std::filesystem::path& folder,
                 std::function<void(File)> done) override;
    void confirmDiscard(const std::string& title, const std::string& message, std::function<void(bool)> done) override;

    // The chosen files (local file URLs; none: cancelled) or the answer to
    // the question. An id that is not the open request's is ignored.
    Q_INVOKABLE void answerFiles(int id, const QList<QUrl>& files);
    Q_INVOKABLE void answerQuestion(int id, bool accept);

    // For the studio's panel. The entries of a folder: its folders, then its
    // files ending in `extension` (any case; all files when empty), each
    // sorted by name, hidden ones left out; each {name, path, isFolder}.
    Q_INVOKABLE QVariantList folderEntries(const QString& folder, const QString& extension) const;
    Q_INVOKABLE QString parentFolder(const QString& folder) const;
    Q_INVOKABLE QUrl fileUrl(const QString& path) const { return QUrl::fromLocalFile(path); }
    // PDFFileDialogs::resolveSaveName() for the panel: {kind ("newFile",
    // "existingFile", "folder", "invalid"), path, message}, with the
    // replace question's {title, question, replaceLabel, cancelLabel} for an
    // existing file.
    Q_INVOKABLE QVariantMap saveName(const QString& folder, const QString& typed, const QString& extension) const;
    // PDFFileDialogs::makeFolder() for the panel's "New Folder": {path}
    // of the folder made, or {message} saying why none was.
    Q_INVOKABLE QVariantMap makeFolder(const QString& folder, const QString& name) const;
    // The request shown now (empty map: none).
    Q_INVOKABLE QVariantMap currentRequest() const { return pending_ ? pending_->request : QVariantMap(); }
    Q_INVOKABLE int currentID() const { return pending_ ? pending_->id : 0; }

  signals:
    void requested(int id, const QVariantMap& request);

  private:
    struct Pending {
        int id = 0;
        QVariantMap request;
        std::function<void(Files)> files;
        std::function<void(bool)> question;
    };
    void ask(QVariantMap request, std::function<void(Files)> files, std::function<void(bool)> question);
    void askToSave(QString title, const std::string& suggestedName, const std::filesystem::path& folder,
                   QString extension, QString typeLabel, std::function<void(File)> done);
    void cancelPending();

    std::optional<Pending> pending_;
    int nextID_ = 0;
};

} // namespace tanu::app
