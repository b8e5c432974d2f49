#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QQuickWindow;

namespace tanu::app {

// What the window shows, written for the end-to-end tests that drive the
// studio with real input: with TANUPDF_PROBE=FILE in the environment the
// studio keeps FILE up to date (every 100 ms, read as a frame is laid out,
// replaced whole, only when it changed) with a JSON object
//
//   {"window": [x, y, w, h], "active": true, "focus": "canvas",
//    "studio": {"tabs": 1, "page": 0, "pages": 12, "query": "Page", "toast": "",
//               "toasts": [every notice shown so far, in order], ...},
//    "items": {"searchField": [x, y, w, h, visible, enabled], ...},
//    "buttons": {"Open PDF…": [x, y, w, h, visible, enabled], ...},
//    "popups": [[x, y, w, h, visible, enabled], ...]}
//
// Rectangles are in screen coordinates; "items" are the named items (the
// canvas adds its currentPage, contentY, contentHeight, contentX,
// contentWidth and hasSelection), "buttons" the buttons and menu items by their text (the
// menu bar's titles as "menu:File"),
// "popups" the open popups, dialogs and menus.
class StudioProbe : public QObject {
    Q_OBJECT

  public:
    // Nothing when TANUPDF_PROBE is not set.
    static void attach(QQuickWindow* window, QObject* studio);

  private:
    StudioProbe(QQuickWindow* window, QObject* studio, QString path);
    void write();

    QQuickWindow* window_;
    QObject* studio_;
    QString path_;
    QByteArray last_;
    QJsonArray toasts_;
    QTimer timer_;
    bool due_ = false;
};

} // namespace tanu::app
