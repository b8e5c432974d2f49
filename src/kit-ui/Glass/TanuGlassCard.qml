import QtQuick
import TanuKit

// A group of controls on a glass plate: the content padded on all edges, on a
// rounded rectangle of surface1 with a 1-point borderSubtle border inside it.
Item {
    id: card

    property real padding: 16
    property real cornerRadius: 14
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width + 2 * padding
    implicitHeight: holder.childrenRect.height + 2 * padding

    Rectangle {
        anchors.fill: parent
        radius: card.cornerRadius
        color: TanuGlass.surface1
        border.width: 1
        border.color: TanuGlass.borderSubtle
    }

    Item {
        id: holder
        x: card.padding
        y: card.padding
        width: Math.max(0, card.width - 2 * card.padding)
        height: Math.max(0, card.height - 2 * card.padding)
    }
}
