import QtQuick
import TanuKit

// A one-line notice: a warning triangle for errors, a check for success, and
// the message as given (already in the user's language). Clicks pass through
// to whatever lies beneath; the host shows and removes it.
Item {
    id: toast

    property string message
    property bool isError: false

    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 20

    // A soft drop shadow, 4 points down: stacked translucent capsules (the
    // software renderer has no blur).
    Repeater {
        model: 6
        Rectangle {
            required property int index
            x: -index * 2
            y: 4 - index * 2 + 1
            width: toast.width + index * 4
            height: toast.height + index * 4
            radius: height / 2
            color: Qt.rgba(0, 0, 0, 0.35 / 6 * (1 - index / 6))
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.84)
        border.width: 1
        border.color: TanuGlass.borderSubtle
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8

        TanuIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: toast.isError ? "exclamationmark.triangle.fill" : "checkmark.circle.fill"
            color: toast.isError ? TanuGlass.warning : TanuGlass.success
            size: 14
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: toast.message
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.Medium
            color: "white"
            maximumLineCount: 1
        }
    }
}
