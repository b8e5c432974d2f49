import QtQuick
import QtQuick.Controls
import TanuKit

// The main menu bar and its App, File, Edit and Window menus opened side by
// side (the picture command's sample program "TanuPDF").
Rectangle {
    width: 1240
    height: 420
    color: "#15122a"

    TanuAppMenuBar { id: bar; width: parent.width; controller: galleryMainMenu }

    TanuAppMenu {
        controller: galleryMainMenu
        menuId: galleryMainMenu.menuBar()[0].menu
        x: 10
        y: bar.height + 10
        closePolicy: Popup.NoAutoClose
        id: menu0
    }
    TanuAppMenu {
        controller: galleryMainMenu
        menuId: galleryMainMenu.menuBar()[1].menu
        x: 305
        y: bar.height + 10
        closePolicy: Popup.NoAutoClose
        id: menu1
    }
    TanuAppMenu {
        controller: galleryMainMenu
        menuId: galleryMainMenu.menuBar()[2].menu
        x: 640
        y: bar.height + 10
        closePolicy: Popup.NoAutoClose
        id: menu2
    }
    TanuAppMenu {
        controller: galleryMainMenu
        menuId: galleryMainMenu.menuBar()[4].menu
        x: 960
        y: bar.height + 10
        closePolicy: Popup.NoAutoClose
        id: menu3
    }
    Timer {
        interval: 20
        running: true
        onTriggered: { menu0.open(); menu1.open(); menu2.open(); menu3.open() }
    }
}
