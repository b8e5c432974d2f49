#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

#include <filesystem>
#include <vector>

namespace tanu::studio {
class VORUdovarViewModel;
}

namespace tanu::app {

// Files dropped on the window (the views' `fileDrop`). Only absolute URLs of
// local files are taken ("file:///path", or "file://localhost/path"); every
// other URL, relative ones included, is ignored, so a drop can never make the
// studio read from anywhere else. Main thread only.
class StudioFileDrop : public QObject {
    Q_OBJECT
  public:
    explicit StudioFileDrop(studio::VORUdovarViewModel& model, QObject* parent = nullptr);

    // The local files among `urls`, in order.
    static std::vector<std::filesystem::path> localFiles(const QList<QUrl>& urls);
    // Whether the drop carries at least one local file.
    Q_INVOKABLE bool accepts(const QList<QUrl>& urls) const;
    // Opens the local files (the model skips what is not a PDF); true when
    // there was at least one.
    Q_INVOKABLE bool drop(const QList<QUrl>& urls);

  private:
    studio::VORUdovarViewModel& model_;
};

} // namespace tanu::app
