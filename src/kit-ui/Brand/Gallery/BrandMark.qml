import QtQuick
import TanuKit

// The suite's mark, the studio's emblem alone and in the lockup, at the
// sizes the toolbar (22), the version view (24) and the feedback sheet (28) use.
Rectangle {
    width: 520
    height: 150
    color: "#15122a"
    property bool hiDpi: true

    Column {
        x: 16
        y: 16
        spacing: 16
        Row {
            spacing: 20
            TanuBrandMark { style: "tanuvoxSuite"; size: 64 }
            TanuBrandMark { style: "tanuvoxSuite"; size: 28 }
            TanuBrandMark { style: "app"; app: "tanupdf"; size: 17.9 }
            TanuBrandMark { style: "app"; app: "tanupdf"; size: 10; showSuiteMark: true }
            TanuBrandMark { style: "app"; app: "tanupdf"; size: 64; showSuiteMark: false }
        }
        Row {
            spacing: 24
            TanuBrandMark { style: "app"; app: "tanupdf"; size: 22 }
            TanuBrandMark { style: "app"; app: "tanupdf"; size: 24 }
            TanuBrandMark { style: "app"; app: "tanupdf"; size: 28 }
            TanuBrandMark { style: "app"; app: "tanucalendar"; size: 40 }
        }
    }
}
