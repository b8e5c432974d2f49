import QtQuick
import TanuKit

// The mode switcher with two and three modes and the sidebar disclosure
// header open and closed.
Rectangle {
    width: 420
    height: 250
    color: "#15122a"

    Column {
        x: 16
        y: 16
        spacing: 12
        TanuExperienceModeSwitcher { selection: "easy"; modes: [] }
        TanuExperienceModeSwitcher { selection: "pro"; modes: TanuExperienceModes.threeTier }
        TanuExperienceModeSwitcher { selection: "ultra"; modes: TanuExperienceModes.threeTier; width: 300 }
        TanuSidebarToolsDisclosureHeader {
            width: 300
            title: TanuLanguage.text("PAGE TOOLS", "SAYFA ARAÇLARI", TanuLanguage.current)
            isExpanded: true
            badge: "4"
        }
        TanuSidebarToolsDisclosureHeader {
            width: 300
            title: TanuLanguage.text("SECURITY", "GÜVENLİK", TanuLanguage.current)
            isExpanded: false
            badge: "3"
        }
    }
}
