/*
 * Samples the Qt Quick window and the studio object and saves the result as compact JSON. A timer
 * tick marks a sample as due and asks for a frame; the afterAnimating handler clears the mark and
 * calls write(), while an unexposed window is sampled straight from the tick. write() walks the
 * item tree through collect(), reads the studio's state by property name, and replaces the target
 * file only when the bytes differ from the last ones saved.
 */
#include "app/App/StudioProbe.h"

#include "app/Models/VORUdovarViewModel.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>

#include <utility>

namespace tanu::app {

namespace {

QJsonArray rectOf(const QQuickItem* item)
{
    const QPointF topLeft = item->mapToGlobal(QPointF(0, 0));
    return {qRound(topLeft.x()),    qRound(topLeft.y()), qRound(item->width()),
            qRound(item->height()), item->isVisible(),   item->isEnabled()};
}

// Compares names up the meta-object chain because the Qt Quick Controls classes asked for are
// private to Qt; a QML type with a generated name still matches through its C++ base.
bool inherits(const QQuickItem* item, const char* className)
{
    for (const QMetaObject* meta = item->metaObject(); meta; meta = meta->superClass())
        if (qstrcmp(meta->className(), className) == 0)
            return true;
    return false;
}

struct Collected {
    QJsonObject items, buttons;
    QJsonArray popups;
};

// Visible items only: a hidden page of a stack keeps its names out of the way.
void collect(const QQuickItem* item, Collected& into)
{
    if (!item->isVisible())
        return;
    if (!item->objectName().isEmpty()) {
        // Six entries for an ordinary item; one with a currentPage gets six more as doubles, so
        // hasSelection arrives as 0 or 1 at index 11.
        QJsonArray rect = rectOf(item);
        // The canvas says where the reader is.
        if (item->property("currentPage").isValid())
            for (const char* name :
                 {"currentPage", "contentY", "contentHeight", "contentX", "contentWidth", "hasSelection"})
                rect.append(item->property(name).toDouble());
        into.items.insert(item->objectName(), rect);
    }
    if (inherits(item, "QQuickAbstractButton")) {
        // The menu bar's titles as "menu:File", apart from buttons of the same text.
        const QString text = (inherits(item, "QQuickMenuBarItem") ? QStringLiteral("menu:") : QString()) +
                             item->property("text").toString();
        // The first button with a given text is kept, whereas a repeated object name replaces the
        // earlier entry in items.
        if (!text.isEmpty() && !into.buttons.contains(text))
            into.buttons.insert(text, rectOf(item));
    }
    if (inherits(item, "QQuickPopupItem"))
        into.popups.append(rectOf(item));
    for (const QQuickItem* child : item->childItems())
        collect(child, into);
}

// Focus may sit on an unnamed inner item, so its nearest named ancestor stands for it; a null item
// gives an empty string.
QString nameOf(const QQuickItem* item)
{
    for (; item; item = item->parentItem())
        if (!item->objectName().isEmpty())
            return item->objectName();
    return {};
}

} // namespace

// The window is the QObject parent and deletes the probe with itself; studio is only borrowed and
// must live as long as samples are taken.
StudioProbe::StudioProbe(QQuickWindow* window, QObject* studio, QString path)
    : QObject(window), window_(window), studio_(studio), path_(std::move(path))
{
    // Read right after the window lays out a frame: an item shown or moved
    // since the last frame is never read before the window has placed it,
    // however long a busy machine keeps the frame waiting. A window off the
    // screen lays out nothing and is read at once.
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (!window_->isExposed())
            return write();
        due_ = true;
        // Without this request an idle window draws no frame and the due sample would keep
        // waiting.
        window_->update();
    });
    // Emitted on the GUI thread, where items may be read. Several ticks before one frame give one
    // sample, and frames with nothing due are skipped.
    connect(window_, &QQuickWindow::afterAnimating, this, [this] {
        if (std::exchange(due_, false))
            write();
    });
    timer_.start();
}

void StudioProbe::attach(QQuickWindow* window, QObject* studio)
{
    const QString path = qEnvironmentVariable("TANUPDF_PROBE");
    if (path.isEmpty() || !window)
        return;
    new StudioProbe(window, studio, path);
}

void StudioProbe::write()
{
    Collected shown;
    collect(window_->contentItem(), shown);

    QJsonObject studio;
    QObject* tab = studio_->property("activeTab").value<QObject*>();
    studio.insert("tabs", int(studio_->property("tabList").value<QList<QObject*>>().size()));
    studio.insert("page", tab ? tab->property("activePageIndex").toInt() : -1);
    studio.insert("pages", tab ? tab->property("pageCount").toInt() : 0);
    studio.insert("zoom", tab ? tab->property("zoomFactor").toDouble() : 0.0);
    studio.insert("dirty", tab ? tab->property("isDirty").toBool() : false);
    studio.insert("unsaved", tab ? tab->property("hasUnsavedChanges").toBool() : false);
    studio.insert("edits", tab ? tab->property("pendingEditCount").toInt() : 0);
    studio.insert("redactions", tab ? tab->property("pendingRedactionCount").toInt() : 0);
    if (QObject* search = studio_->property("search").value<QObject*>()) {
        studio.insert("query", search->property("searchQuery").toString());
        studio.insert("matches", search->property("searchMatchCount").toInt());
        studio.insert("match", search->property("activeMatchIndex").toInt());
    }
    QObject* jobs = studio_->property("jobs").value<QObject*>();
    studio.insert("busy", jobs && jobs->property("isBusy").toBool());
    // Jobs, assistant requests, files being read and searches.
    if (auto* model = qobject_cast<studio::VORUdovarViewModel*>(studio_))
        studio.insert("working", model->hasWorkInFlight());
    const QString toast = jobs ? jobs->property("toastMessage").toString() : QString();
    studio.insert("toast", toast);
    // Compared with the last recorded text, so A, A, B, A is kept as A, B, A; an empty toast
    // between two equal ones adds no second entry.
    if (!toast.isEmpty() && (toasts_.isEmpty() || toasts_.last().toString() != toast))
        toasts_.append(toast);
    studio.insert("toasts", toasts_);
    if (QObject* editing = studio_->property("editing").value<QObject*>()) {
        studio.insert("editMode", editing->property("isEditMode").toBool());
        studio.insert("redactionMode", editing->property("isRedactionMode").toBool());
    }

    const QRect frame = window_->geometry();
    QJsonObject state{{"window", QJsonArray{frame.x(), frame.y(), frame.width(), frame.height()}},
                      {"active", window_->isActive()},
                      {"focus", nameOf(window_->activeFocusItem())},
                      {"studio", studio},
                      {"items", shown.items},
                      {"buttons", shown.buttons},
                      {"popups", shown.popups}};
    // QJsonObject keeps its keys sorted, so equal state gives equal bytes.
    QByteArray bytes = QJsonDocument(state).toJson(QJsonDocument::Compact);
    if (bytes == last_)
        return;
    // QSaveFile replaces the target only on commit(), so a reader never meets a half-written
    // document. After a failure last_ stays as it was, and the next sample tries again.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return;
    last_ = std::move(bytes);
}

} // namespace tanu::app
