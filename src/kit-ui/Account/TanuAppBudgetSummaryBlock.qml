import QtQuick
import TanuKit

// This program's spending today and this month against its caps, a badge
// near or at a cap, and the account's warnings. Read-only.
Column {
    id: block
    property TanuCreditsViewState viewState

    spacing: 8

    Row {
        width: parent.width
        spacing: 6
        TanuIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "gauge.with.dots.needle.33percent"
            size: 12
            color: TanuGlass.textSecondary
        }
        Text {
            id: title
            anchors.verticalCenter: parent.verticalCenter
            text: block.viewState.summaryTitle
            font: TanuTextStyle.sized(11.5, Font.DemiBold)
            color: TanuGlass.textPrimary
        }
        Item { width: Math.max(0, block.width - title.width - badge.width - 30); height: 1 }
        Rectangle {
            id: badge
            anchors.verticalCenter: parent.verticalCenter
            visible: block.viewState.summaryBadgeText.length > 0
            width: visible ? badgeText.implicitWidth + 12 : 0
            height: badgeText.implicitHeight + 4
            radius: height / 2
            color: Qt.alpha(TanuGlass[block.viewState.summaryBadgeRole], 0.16)
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: block.viewState.summaryBadgeText
                font: TanuTextStyle.sized(10, Font.DemiBold)
                color: TanuGlass[block.viewState.summaryBadgeRole]
            }
        }
    }

    Repeater {
        model: block.viewState.summaryPeriods
        Column {
            required property var modelData
            width: block.width
            spacing: 4
            Item {
                width: parent.width
                height: Math.max(periodTitle.implicitHeight, periodValue.implicitHeight)
                Text {
                    id: periodTitle
                    text: modelData.title
                    font: TanuTextStyle.sized(11, Font.Normal)
                    color: TanuGlass.textSecondary
                }
                Text {
                    id: periodValue
                    anchors.right: parent.right
                    text: modelData.valueText
                    font: TanuTextStyle.font(modelData.hasCap ? "caption" : "caption", true)
                    color: modelData.hasCap ? TanuGlass.textPrimary : TanuGlass.textSecondary
                }
            }
            TanuCompactProgressBar {
                visible: modelData.hasCap
                width: parent.width
                ratio: modelData.ratio
                tint: TanuGlass[modelData.toneRole]
            }
        }
    }

    Text {
        visible: block.viewState.summaryNoBudgetText.length > 0
        width: parent.width
        wrapMode: Text.Wrap
        text: block.viewState.summaryNoBudgetText
        font: TanuTextStyle.sized(11, Font.Normal)
        color: TanuGlass.textMuted
    }

    Column {
        visible: block.viewState.summaryWarnings.length > 0
        width: parent.width
        spacing: 5
        Repeater {
            model: block.viewState.summaryWarnings
            Rectangle {
                required property var modelData
                width: block.width
                height: warningText.implicitHeight + 12
                radius: 8
                color: Qt.alpha(TanuGlass[modelData.toneRole], 0.14)
                border.width: 1
                border.color: Qt.alpha(TanuGlass[modelData.toneRole], 0.32)
                TanuIcon {
                    x: 8
                    y: 7
                    name: modelData.critical ? "exclamationmark.octagon.fill" : "exclamationmark.triangle.fill"
                    size: 11
                    color: TanuGlass[modelData.toneRole]
                }
                Text {
                    id: warningText
                    x: 25
                    y: 6
                    width: parent.width - 33
                    wrapMode: Text.Wrap
                    text: modelData.message
                    font: TanuTextStyle.sized(11, Font.Normal)
                    color: TanuGlass.textPrimary
                }
            }
        }
    }
}
