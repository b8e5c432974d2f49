#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

namespace tanu::kit::ui {

// An invisible item that holds the keyboard focus of a freshly shown window,
// so that no control shows focus it was never given. It takes focus but is
// never reached by Tab, draws nothing, takes no click; Tab moves the focus on
// to the window's first control. At most one per window, in its content item.
class TanuInitialFocusSink : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("installed by TanuUnifiedTitlebar")

  public:
    explicit TanuInitialFocusSink(QQuickItem* parent = nullptr);

    // The window's sink, made when it has none; none without a window. It
    // takes the focus when the window is active and nothing holds it.
    static TanuInitialFocusSink* installIfNeeded(QQuickWindow* window);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tanu::kit::ui
