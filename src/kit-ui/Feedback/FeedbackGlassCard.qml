import QtQuick
import QtQuick.Layouts
import TanuKit

// A translucent card of the about and feedback views: its children are laid
// out in a column with the given padding and spacing.
Rectangle {
    id: card

    property real padding: 16
    property real spacing: 10
    default property alias content: column.data

    Layout.fillWidth: true
    implicitWidth: column.implicitWidth + 2 * padding
    implicitHeight: column.implicitHeight + 2 * padding
    radius: 14
    color: TanuFeedbackActions.token("surface1")
    border.color: TanuFeedbackActions.token("borderSubtle")
    border.width: 1

    ColumnLayout {
        id: column
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        spacing: card.spacing
    }
}
