#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlComponent;
class QQuickWindow;
class QQuickItem;

namespace tanu::kit::ui {

// One floating panel: a frameless, transparent window above ordinary
// windows that takes the keyboard, filled with fresh content on every show,
// hidden by Escape and, with `dismissOnResignKey`, as soon as another window
// takes the focus. Every hide reports `dismissed()` once. Main thread only.
//
// QML: `TanuFloatingPanelController { size: Qt.size(400, 300); content: Component { … } }`
// then `show(true)`, `show(false, anchorRect)` or `toggle(...)`. `anchorFrame`
// is in Qt's screen coordinates; the panel's lower-left corner goes to the
// anchor's lower-left corner.
class TanuFloatingPanelController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QSizeF size READ size WRITE setSize NOTIFY changed)
    Q_PROPERTY(bool dismissOnResignKey READ dismissOnResignKey WRITE setDismissOnResignKey NOTIFY changed)
    Q_PROPERTY(QQmlComponent* content READ content WRITE setContent NOTIFY changed)
    Q_PROPERTY(bool isVisible READ isVisible NOTIFY visibleChanged)

  public:
    explicit TanuFloatingPanelController(QObject* parent = nullptr);
    ~TanuFloatingPanelController() override;

    QSizeF size() const { return size_; }
    void setSize(const QSizeF& size);
    bool dismissOnResignKey() const { return dismissOnResignKey_; }
    void setDismissOnResignKey(bool dismiss);
    QQmlComponent* content() const { return content_; }
    void setContent(QQmlComponent* content);
    bool isVisible() const;
    // The panel window, once shown; none before.
    QQuickWindow* panel() const { return panel_.get(); }

    Q_INVOKABLE void show(bool centeredOnActiveScreen, const QRectF& anchorFrame = QRectF());
    Q_INVOKABLE void toggle(bool centeredOnActiveScreen, const QRectF& anchorFrame = QRectF());
    Q_INVOKABLE void hide();

  signals:
    void changed();
    void visibleChanged();
    void dismissed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QQuickWindow& ensurePanel();

    QSizeF size_{320, 240};
    bool dismissOnResignKey_ = false;
    QPointer<QQmlComponent> content_;
    std::unique_ptr<QQuickWindow> panel_;
    QPointer<QQuickItem> shown_;
};

} // namespace tanu::kit::ui
