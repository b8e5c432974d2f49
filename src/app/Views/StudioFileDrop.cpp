/*
 * Filters dropped URLs down to local file paths and hands them to the model. The hover check and
 * the drop itself share one filter, so what is accepted is what gets opened.
 */
#include "app/Views/StudioFileDrop.h"

#include "app/Models/VORUdovarViewModel.h"

namespace tanu::app {

StudioFileDrop::StudioFileDrop(studio::VORUdovarViewModel& model, QObject* parent) : QObject(parent), model_(model) {}

std::vector<std::filesystem::path> StudioFileDrop::localFiles(const QList<QUrl>& urls)
{
    std::vector<std::filesystem::path> files;
    for (const QUrl& url : urls) {
        if (!url.isValid() || url.isRelative() || url.scheme() != QLatin1String("file"))
            continue;
        if (!url.host().isEmpty() && url.host() != QLatin1String("localhost"))
            continue;
        // Decoding turns "/my%20file.pdf" into "/my file.pdf", the name on disk.
        const QString path = url.path(QUrl::FullyDecoded);
        if (!path.startsWith(QLatin1Char('/')) || url.hasQuery() || url.hasFragment())
            continue;
        files.emplace_back(path.toStdString());
    }
    return files;
}

bool StudioFileDrop::accepts(const QList<QUrl>& urls) const
{
    return !localFiles(urls).empty();
}

bool StudioFileDrop::drop(const QList<QUrl>& urls)
{
    auto files = localFiles(urls);
    if (files.empty())
        return false;
    model_.openURLs(files);
    return true;
}

} // namespace tanu::app
