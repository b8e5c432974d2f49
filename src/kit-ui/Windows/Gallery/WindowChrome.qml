import QtQuick
import QtQuick.Controls
import TanuKit

// The window chrome: a window with the kit's buttons and a unified header
// bar, one whose sidebar runs the full height under the buttons, and a
// floating panel's content with a tear-off handle.
Rectangle {
    width: 1000
    height: 620
    color: "#0d0b1c"

    // A window with a header.
    Rectangle {
        id: headerWindow
        x: 16; y: 16
        width: 620; height: 260
        radius: 10
        color: "#15122a"
        border.color: "#2c2750"
        clip: true
        TanuUnifiedTitlebar { id: headerTitlebar }
        TanuUnifiedHeaderBar {
            width: parent.width
            titlebar: headerTitlebar
            backgroundColor: Qt.rgba(1, 1, 1, 0.04)
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Text { text: "TanuPDF"; color: TanuGlass.textPrimary; font: TanuTextStyle.headline; anchors.verticalCenter: parent.verticalCenter }
                TanuGlassButton { text: TanuLanguage.text("Open", "Aç", TanuLanguage.current) }
                TanuGlassButton { text: TanuLanguage.text("Export", "Dışa Aktar", TanuLanguage.current) }
            }
        }
        TanuWindowButtons { titlebar: headerTitlebar; frame: headerWindow; z: 2 }
        Text {
            x: 16; y: 80
            color: TanuGlass.textSecondary
            font: TanuTextStyle.mono(11)
            text: "leadingClearance " + headerTitlebar.leadingClearance + "   centre " + headerTitlebar.trafficLightCenterY
                  + "   bottom " + headerTitlebar.trafficLightBottomY + "   sidebar " + headerTitlebar.sidebarTopClearance
        }
    }

    // A window whose sidebar runs the full height.
    Rectangle {
        id: sidebarWindow
        x: 16; y: 300
        width: 620; height: 300
        radius: 10
        color: "#15122a"
        border.color: "#2c2750"
        clip: true
        TanuUnifiedTitlebar { id: sidebarTitlebar; mode: TanuUnifiedTitlebar.FullHeightSidebar }
        Rectangle {
            width: 190; height: parent.height
            color: Qt.rgba(1, 1, 1, 0.05)
            Column {
                x: 14
                y: sidebarTitlebar.sidebarTopClearance
                spacing: 8
                Repeater {
                    model: [TanuLanguage.text("Documents", "Belgeler", TanuLanguage.current),
                            TanuLanguage.text("Recent", "Son Kullanılanlar", TanuLanguage.current),
                            TanuLanguage.text("Shared", "Paylaşılan", TanuLanguage.current)]
                    Text { required property string modelData; text: modelData; color: TanuGlass.textPrimary; font: TanuTextStyle.body }
                }
            }
        }
        TanuWindowButtons { titlebar: sidebarTitlebar; frame: sidebarWindow; z: 2 }
    }

    // A floating panel's content with its tear-off handle.
    Rectangle {
        x: 660; y: 16
        width: 320; height: 170
        radius: 12
        color: "#221d3d"
        border.color: "#3a3366"
        Row {
            x: 12; y: 12
            spacing: 8
            TanuTearOffDragRegion {
                width: 24; height: 24
                TanuIcon { anchors.centerIn: parent; name: "square.grid.2x2"; size: 14; color: TanuGlass.textMuted }
            }
            Text { text: TanuLanguage.text("Quick Tools", "Hızlı Araçlar", TanuLanguage.current); color: TanuGlass.textPrimary; font: TanuTextStyle.headline; anchors.verticalCenter: parent.verticalCenter }
        }
        Column {
            x: 12; y: 52
            spacing: 8
            TanuGlassButton { text: TanuLanguage.text("Rotate Page", "Sayfayı Döndür", TanuLanguage.current) }
            Slider { width: 200; value: 0.4 }
        }
    }
}
