import QtQuick
import QtQuick.Shapes
import TanuKit
import TanuStudio

// The window without a document: a welcome card with the ways to get one,
// whose dashed outline lights up while files are dragged over the window.
TanuGlassCard {
    id: card
    readonly property TanuTexts i18n: TanuTexts { language: studio.language }

    padding: 34
    cornerRadius: 20

    Shape {
        objectName: "dropOutline"
        readonly property bool lit: studio.isDropTargeted
        parent: card
        anchors.fill: parent
        ShapePath {
            strokeWidth: 2
            strokeColor: studio.isDropTargeted ? StudioStyle.accent : "transparent"
            fillColor: "transparent"
            strokeStyle: ShapePath.DashLine
            dashPattern: [4, 2.5] // 8 drawn, 5 left out, in units of the line width
            capStyle: ShapePath.FlatCap
            joinStyle: ShapePath.MiterJoin
            miterLimit: 10
            // A rounded rectangle inset by half the line width.
            PathSvg {
                readonly property real w: card.width - 1
                readonly property real h: card.height - 1
                readonly property real r: 19
                path: "M " + (1 + r) + " 1 H " + (w - r) + " A " + r + " " + r + " 0 0 1 " + w + " " + (1 + r)
                      + " V " + (h - r) + " A " + r + " " + r + " 0 0 1 " + (w - r) + " " + h
                      + " H " + (1 + r) + " A " + r + " " + r + " 0 0 1 1 " + (h - r)
                      + " V " + (1 + r) + " A " + r + " " + r + " 0 0 1 " + (1 + r) + " 1 Z"
            }
        }
    }

    Column {
        spacing: 16

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 78
            height: 78
            radius: 39
            color: Qt.alpha(StudioStyle.accent, 0.18)
            TanuIcon { anchors.centerIn: parent; name: "doc.text.magnifyingglass"; size: 34; color: StudioStyle.accent }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "TanuPDF Studio"
            font: TanuTextStyle.sized(22, Font.Bold)
            color: TanuGlass.textPrimary
        }
        Text {
            objectName: "dropZoneText"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, 460)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: i18n.t("Drop PDFs here to edit text, sign, highlight, stamp, watermark, merge, compress, run offline OCR, redact, diff, or analyze with AI.",
                    "PDF'leri buraya bırakın: metin düzenleyin, imzalayın, vurgulayın, damgalayın, filigran ekleyin, birleştirin, sıkıştırın, çevrimdışı OCR uygulayın, sansürleyin veya AI ile analiz edin.")
            font: TanuTextStyle.callout
            color: TanuGlass.textSecondary
        }
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: buttons.implicitWidth
            height: buttons.implicitHeight + 6
        Row {
            id: buttons
            y: 6
            spacing: 10
            StudioPrimaryButton {
                objectName: "dropZoneOpen"
                anchors.verticalCenter: parent.verticalCenter
                symbol: "folder.badge.plus"
                text: i18n.t("Open PDF…", "PDF Aç…")
                onClicked: studio.openFilePanel()
            }
            StudioGlassButton {
                objectName: "dropZoneMerge"
                anchors.verticalCenter: parent.verticalCenter
                symbol: "doc.on.doc"
                text: i18n.t("Merge PDFs…", "PDF Birleştir…")
                onClicked: studio.mergeAdditionalPDFs()
            }
            StudioGlassButton {
                objectName: "dropZoneImages"
                anchors.verticalCenter: parent.verticalCenter
                symbol: "photo.on.rectangle"
                text: i18n.t("Images → PDF…", "Görsel → PDF…")
                onClicked: studio.createPDFFromImages()
            }
        }
        }
    }
}
