import QtQuick
import QtQuick.Controls
import TanuKit

// The program's main menu in its window: one TanuAppMenu per top-level menu
// of the controller, in the controller's order (App, File, Edit, the
// program's own menus, Window).
MenuBar {
    id: bar

    property TanuAppMenuController controller

    Instantiator {
        model: bar.controller ? bar.controller.menuBar() : []
        delegate: TanuAppMenu {
            required property var modelData
            controller: bar.controller
            menuId: modelData.menu
            title: modelData.title
        }
        onObjectAdded: (index, object) => bar.insertMenu(index, object)
        onObjectRemoved: (index, object) => bar.removeMenu(object)
    }
}
