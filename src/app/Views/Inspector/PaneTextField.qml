import QtQuick
import TanuKit

// The panes' plain text field: its placeholder is its title, on a rounded
// surface2 plate.
TanuGlassTextField {
    cornerRadius: 6
    horizontalPadding: 6
    verticalPadding: 6
    implicitWidth: 120
    font: TanuTextStyle.caption
}
