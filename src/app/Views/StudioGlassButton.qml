import QtQuick
import TanuKit

// The studio's glass button: an optional symbol before the text, in the
// toolbars' label size; `isActive` gives the brighter plate. A button with
// a `label` shows it as its text, or only its symbol with the label as a
// tooltip while `iconOnly` is set; `labelWidth` is what the label adds.
FeedbackGlassButton {
    id: button
    property string label
    property bool iconOnly: false
    readonly property real labelWidth: label.length > 0 ? metrics.advanceWidth + 5 + 6 : 0
    labelFont: TanuTextStyle.sized(12, Font.Medium)
    text: iconOnly ? "" : label
    help: iconOnly ? label : ""
    TextMetrics { id: metrics; font: button.labelFont; text: button.label }
}
