import QtQuick
import TanuKit

// The five atmospheres of one palette and one atmosphere in three palettes,
// at rest (the pictures show the laid-out lobes).
Rectangle {
    width: 3 * 300 + 4 * 10
    height: 3 * 200 + 4 * 10 + 3 * 20
    color: "black"

    Grid {
        x: 10
        y: 10
        columns: 3
        spacing: 10
        Repeater {
            model: [
                ["deepIndigo", "sidebarBloom"], ["deepIndigo", "auroraCanopy"], ["deepIndigo", "horizonDrift"],
                ["deepIndigo", "cornerSanctuary"], ["deepIndigo", "stageSpotlight"], ["deepAmber", "automatic"],
                ["deepViolet", "automatic"], ["deepEmerald", "automatic"], ["deepCrimson", "automatic"],
            ]
            Column {
                spacing: 4
                TanuGroundBackground {
                    width: 300
                    height: 200
                    palette: modelData[0]
                    atmosphere: modelData[1]
                    motion: "static"
                }
                Text {
                    text: modelData[0] + " · " + modelData[1]
                    color: "white"
                    font: TanuTextStyle.caption
                }
            }
        }
    }
}
