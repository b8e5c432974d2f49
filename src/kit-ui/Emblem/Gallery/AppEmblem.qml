import QtQuick
import TanuKit

// Emblems at 16, 32 and 128 points, the studio's among them, a template one,
// on the dark ground; written at device pixel ratios 1 and 2.
Rectangle {
    width: 560
    height: 190
    color: "#15122a"
    property bool hiDpi: true

    Row {
        x: 16
        y: 16
        spacing: 16
        Repeater {
            model: ["tanupdf", "tanuMusic".toLowerCase(), "tanucalendar"]
            Column {
                spacing: 8
                TanuAppEmblem { app: modelData; size: 128 }
                Row {
                    spacing: 8
                    TanuAppEmblem { app: modelData; size: 32 }
                    TanuAppEmblem { app: modelData; size: 16 }
                    TanuAppEmblem { app: modelData; size: 16; asTemplate: true; templateColor: TanuGlass.warning }
                }
            }
        }
    }
}
