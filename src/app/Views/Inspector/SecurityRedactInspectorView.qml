import QtQuick
import QtQuick.Controls.Basic
import TanuKit
import TanuStudio

// The redact-and-lock pane: the redaction mode, the queued boxes and the
// burn; the metadata scrub; an encrypted copy with user and owner passwords.
Item {
    id: root

    readonly property SecurityRedactInspectorState pane: SecurityRedactInspectorState { model: studio }

    implicitWidth: 320
    implicitHeight: stack.implicitHeight

    Column {
        id: stack
        width: root.width
        spacing: 14

        TanuGlassCard {
            width: stack.width
            padding: 14
            cornerRadius: 12
            Column {
                width: parent.width
                spacing: 10
                PaneTitle { text: pane.redactionTitle; icon: "rectangle.dashed.badge.record" }
                Text {
                    width: parent.width
                    text: pane.redactionDescription
                    wrapMode: Text.WordWrap
                    font: TanuTextStyle.caption
                    color: TanuGlass.textSecondary
                }
                TanuGlassButton {
                    id: modeButton
                    objectName: "modeButton"
                    width: parent.width
                    text: pane.modeText
                    isActive: pane.modeActive
                    enabled: pane.modeEnabled
                    onClicked: pane.toggleMode()
                    contentItem: PaneButtonLabel { control: modeButton; icon: pane.modeIcon }
                }
                Column {
                    objectName: "queue"
                    visible: pane.hasQueue
                    width: parent.width
                    spacing: 6
                    Item {
                        width: parent.width
                        height: clearButton.implicitHeight
                        Text {
                            objectName: "queueHeader"
                            text: pane.queueHeader
                            font: TanuTextStyle.sized(10, Font.DemiBold)
                            color: TanuGlass.warning
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        AbstractButton {
                            id: clearButton
                            objectName: "clearButton"
                            anchors.right: parent.right
                            implicitWidth: clearLabel.implicitWidth
                            implicitHeight: clearLabel.implicitHeight + 4
                            onClicked: pane.clearQueue()
                            contentItem: Text { id: clearLabel; text: pane.clearText; font: TanuTextStyle.caption; color: TanuGlass.danger; verticalAlignment: Text.AlignVCenter }
                        }
                    }
                    Repeater {
                        objectName: "regionRows"
                        model: pane.regions
                        Rectangle {
                            required property var modelData
                            required property int index
                            objectName: "region-" + index
                            width: parent.width
                            height: rowText.implicitHeight + 10
                            radius: 6
                            color: TanuGlass.surface2
                            Text {
                                id: rowText
                                x: 8
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData.pageText
                                font: TanuTextStyle.sized(10, Font.Medium)
                                color: TanuGlass.textPrimary
                            }
                            AbstractButton {
                                objectName: "remove-" + index
                                anchors.right: parent.right
                                anchors.rightMargin: 8
                                anchors.verticalCenter: parent.verticalCenter
                                implicitWidth: 14
                                implicitHeight: 14
                                onClicked: pane.removeRegion(modelData.id)
                                contentItem: TanuIcon { name: "xmark.circle.fill"; size: 13; color: TanuGlass.textMuted }
                            }
                        }
                    }
                }
                TanuPrimaryButton {
                    id: burnButton
                    objectName: "burnButton"
                    width: parent.width
                    text: pane.burnText
                    enabled: pane.burnEnabled
                    onClicked: pane.burn()
                    contentItem: PaneButtonLabel { control: burnButton; icon: "flame.fill"; color: Qt.rgba(0, 0, 0, 0.9) }
                }
            }
        }

        TanuGlassCard {
            width: stack.width
            padding: 14
            cornerRadius: 12
            Column {
                width: parent.width
                spacing: 8
                PaneTitle { text: pane.metadataTitle; icon: "eye.slash" }
                Text {
                    width: parent.width
                    text: pane.metadataDescription
                    wrapMode: Text.WordWrap
                    font: TanuTextStyle.caption
                    color: TanuGlass.textSecondary
                }
                TanuGlassButton {
                    objectName: "scrubButton"
                    text: pane.scrubText
                    enabled: pane.scrubEnabled
                    onClicked: pane.scrub()
                }
            }
        }

        TanuGlassCard {
            width: stack.width
            padding: 14
            cornerRadius: 12
            Column {
                width: parent.width
                spacing: 10
                PaneTitle { text: pane.passwordTitle; icon: "key.fill" }
                TanuGlassTextField {
                    objectName: "userPasswordField"
                    width: parent.width
                    echoMode: TextInput.Password
                    placeholderText: pane.userPasswordPlaceholder
                    text: studio.tools.encryptUserPassword
                    onTextEdited: studio.tools.encryptUserPassword = text
                }
                TanuGlassTextField {
                    objectName: "ownerPasswordField"
                    width: parent.width
                    echoMode: TextInput.Password
                    placeholderText: pane.ownerPasswordPlaceholder
                    text: studio.tools.encryptOwnerPassword
                    onTextEdited: studio.tools.encryptOwnerPassword = text
                }
                TanuPrimaryButton {
                    id: encryptButton
                    objectName: "encryptButton"
                    width: parent.width
                    text: pane.encryptText
                    enabled: pane.encryptEnabled
                    onClicked: pane.encrypt()
                    contentItem: PaneButtonLabel { control: encryptButton; icon: "lock.doc.fill"; color: Qt.rgba(0, 0, 0, 0.9) }
                }
            }
        }
    }
}
