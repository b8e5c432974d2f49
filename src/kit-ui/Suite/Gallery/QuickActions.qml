import QtQuick
import TanuKit

// The quick-actions strip in its full and compact forms, as the process
// manager and as another suite application would show it. The three
// applications are made reachable for the picture by desktop entries in the
// gallery's own data folder.
Rectangle {
    width: 1180
    height: 170
    color: "#15122a"

    Column {
        x: 16; y: 16
        spacing: 14
        TanuSuiteQuickActionsStrip { width: 1148; currentApp: "TanuDisk"; frozenAppCount: 3; problematicCount: 2 }
        TanuSuiteQuickActionsStrip { width: 1148; currentApp: "TanuKill"; frozenAppCount: 0 }
        TanuSuiteQuickActionsStrip { width: 1148; currentApp: "TanuDisk"; compact: true; problematicCount: 0 }
        TanuSuiteQuickActionsStrip { width: 1148; currentApp: "TanuDisk"; compact: true; frozenAppCount: 1; problematicCount: 5 }
    }
}
