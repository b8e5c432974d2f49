#pragma once

#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace tanu::kit::ui {

// A part of a window that moves the window: pressing and dragging hands the
// move to the window manager; a double click does what the desktop's
// titlebar double-click setting says (org.gnome.desktop.wm.preferences
// action-double-click-titlebar, read through the settings portal, else from
// the desktop's settings; missing: toggle-maximize). Main thread only.
class TanuWindowDragArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

  public:
    enum class DoubleClickAction {
        toggleMaximize,
        toggleMaximizeHorizontally,
        toggleMaximizeVertically,
        minimize,
        lower,
        none
    };

    explicit TanuWindowDragArea(QQuickItem* parent = nullptr);

    // The setting's value; tests replace where it comes from.
    using SettingReader = std::function<std::optional<QString>()>;
    static void setSettingReader(SettingReader reader);
    static std::optional<QString> readSetting();
    // The action of a setting value: "minimize", "none", "lower"; "menu" and
    // unknown values (and none at all) toggle maximisation, as the desktop does
    // for its default.
    static DoubleClickAction actionFor(const std::optional<QString>& value);
    // Carries out the double-click action on the item's window.
    void performDoubleClick();

  signals:
    void moveStarted();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    QPointF pressPoint_;
    bool pressed_ = false;
};

} // namespace tanu::kit::ui
