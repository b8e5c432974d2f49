import QtQuick
import QtQuick.Controls
import TanuKit

// Stands in for an inspector pane whose view is not there yet: the text of
// new text items and burning the queued redactions.
Rectangle {
    readonly property var tab: studio.activeTab
    readonly property bool hasTab: tab !== null && tab !== undefined
    readonly property TanuTexts i18n: TanuTexts { language: studio.language }

    color: "#17110d"
    Column {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10
        Label { text: i18n.t("Inspector", "Denetçi"); color: "#f4ede6"; font.pixelSize: 13; font.bold: true }
        Label { visible: studio.editing.isEditMode; text: i18n.t("Text of new text items", "Yeni metin öğelerinin metni"); color: "#a8998c"; font.pixelSize: 11 }
        TextField {
            objectName: "editText"
            visible: studio.editing.isEditMode
            width: 300
            text: studio.editing.editTextInput
            onTextEdited: studio.editing.editTextInput = text
        }
        StudioGlassButton { visible: hasTab && tab.pendingRedactionCount > 0; text: i18n.t("Burn Redactions", "Sansürleri Uygula") + " (" + (hasTab ? tab.pendingRedactionCount : 0) + ")"; isActive: true; enabled: !studio.jobs.isBusy; onClicked: studio.applyTrueRedactions() }
        Label { visible: studio.jobs.isBusy; text: studio.jobs.busyLabel; color: "#a8998c"; font.pixelSize: 11 }
    }
}
