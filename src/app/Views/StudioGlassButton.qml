import QtQuick
import TanuKit

// The studio's glass button: an optional symbol before the text, in the
// toolbars' label size; `isActive` gives the brighter plate.
FeedbackGlassButton {
    labelFont: TanuTextStyle.sized(12, Font.Medium)
}
