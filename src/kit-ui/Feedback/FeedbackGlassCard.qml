import QtQuick
import QtQuick.Layouts
import TanuKit

// A glass card whose children are stacked in a column with the given spacing.
TanuGlassCard {
    id: card

    property real spacing: 10
    default property alias items: column.data

    Layout.fillWidth: true
    content: ColumnLayout {
        id: column
        width: parent ? parent.width : 0
        spacing: card.spacing
    }
}
