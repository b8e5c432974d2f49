import QtQuick
import QtQuick.Controls
import TanuKit
import TanuStudio

// The studio's panel for saving a file (kind "save") or choosing a folder
// (kind "folder"): the folder shown, its entries, and for saving the name
// field. Return in the name field saves; an existing file is replaced only
// after the panel's own question. What a typed name stands for is the
// dialogs' saveName(); the panel lays out and forwards input.
Popup {
    id: panel
    objectName: "savePanel"

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(620, parent ? parent.width - 40 : 620)
    height: Math.min(470, parent ? parent.height - 40 : 470)
    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape

    property int requestID: 0
    property var request: ({})
    property string folder: ""
    property var entries: []
    property string problem: ""
    property bool answered: false
    readonly property bool saving: request.kind === "save"

    function show(id, newRequest) {
        requestID = id
        request = newRequest
        answered = false
        problem = ""
        question.close()
        newFolder.close()
        goTo(newRequest.folder)
        nameField.text = newRequest.suggestedName || ""
        open()
        if (saving) {
            nameField.forceActiveFocus()
            // The name without its extension is selected, ready to be typed over.
            var dot = nameField.text.lastIndexOf(".")
            nameField.select(0, dot > 0 ? dot : nameField.text.length)
        } else {
            list.forceActiveFocus()
        }
    }
    function goTo(newFolder) {
        folder = newFolder
        entries = dialogs.folderEntries(folder, request.extension || "")
        list.currentIndex = -1
    }
    function finish(files) {
        answered = true
        dialogs.answerFiles(requestID, files)
        close()
    }
    // Save: what the name stands for decides; a folder is gone into.
    function accept() {
        if (!saving) {
            var chosen = list.currentIndex >= 0 && entries[list.currentIndex].isFolder
                    ? entries[list.currentIndex].path : folder
            finish([dialogs.fileUrl(chosen)])
            return
        }
        var name = dialogs.saveName(folder, nameField.text, request.extension)
        problem = ""
        if (name.kind === "folder") {
            goTo(name.path)
            nameField.text = request.suggestedName || ""
            nameField.forceActiveFocus()
        } else if (name.kind === "invalid") {
            problem = name.message
            nameField.forceActiveFocus()
        } else if (name.kind === "existingFile") {
            question.ask(name)
        } else {
            finish([dialogs.fileUrl(name.path)])
        }
    }
    // An entry chosen in the list: a folder is gone into, a file's name is
    // taken (and, when `save` is set, saved under, after the question).
    function choose(index, save) {
        if (index < 0 || index >= entries.length)
            return
        var entry = entries[index]
        if (entry.isFolder) {
            goTo(entry.path)
        } else if (saving) {
            nameField.text = entry.name
            if (save)
                panel.accept()
        }
    }

    onClosed: {
        question.close()
        newFolder.close()
        if (!answered) {
            answered = true
            dialogs.answerFiles(requestID, [])
        }
    }

    background: Rectangle {
        color: "#1b130e"
        radius: 12
        border.color: TanuGlass.borderSubtle
        clip: true
        TanuGroundBackground {
            anchors.fill: parent
            anchors.margins: 1
            palette: "deepAmber"
        }
    }

    contentItem: Item {
        Column {
            id: header
            x: 20
            y: 18
            width: parent.width - 40
            spacing: 10

            Text {
                objectName: "savePanelTitle"
                width: parent.width
                text: panel.request.title || ""
                font: TanuTextStyle.headline
                color: TanuGlass.textPrimary
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
            }
            Row {
                width: parent.width
                spacing: 8
                StudioGlassButton {
                    id: up
                    objectName: "savePanelUp"
                    symbol: "arrow.up"
                    ToolTip.visible: hovered
                    ToolTip.text: panel.request.upLabel || ""
                    onClicked: panel.goTo(dialogs.parentFolder(panel.folder))
                }
                Text {
                    objectName: "savePanelFolder"
                    width: parent.width - up.width - makeFolder.width - 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: panel.folder
                    font: TanuTextStyle.font("callout")
                    color: TanuGlass.textSecondary
                    elide: Text.ElideMiddle
                }
                TanuGlassButton {
                    id: makeFolder
                    objectName: "savePanelNewFolder"
                    text: panel.request.newFolderLabel || ""
                    onClicked: newFolder.ask()
                }
            }
        }

        Rectangle {
            id: listFrame
            x: 20
            anchors.top: header.bottom
            anchors.topMargin: 10
            anchors.bottom: footer.top
            anchors.bottomMargin: 10
            width: parent.width - 40
            radius: 8
            color: Qt.rgba(0, 0, 0, 0.25)
            border.color: TanuGlass.borderSubtle

            ListView {
                id: list
                objectName: "savePanelList"
                anchors.fill: parent
                anchors.margins: 4
                clip: true
                model: panel.entries
                currentIndex: -1
                keyNavigationEnabled: true
                highlightMoveDuration: 0
                ScrollBar.vertical: ScrollBar {}
                delegate: Rectangle {
                    required property var modelData
                    required property int index
                    width: ListView.view.width
                    height: 28
                    radius: 5
                    color: ListView.isCurrentItem ? Qt.rgba(1, 0.75, 0.35, 0.28) : "transparent"
                    Row {
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        TanuIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: modelData.isFolder ? "folder" : "doc"
                            size: 15
                            color: modelData.isFolder ? StudioStyle.accent : TanuGlass.textSecondary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.name
                            font: TanuTextStyle.body
                            color: TanuGlass.textPrimary
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            list.currentIndex = index
                            list.forceActiveFocus()
                            if (!modelData.isFolder)
                                panel.choose(index, false)
                        }
                        onDoubleClicked: panel.choose(index, true)
                    }
                }
                Keys.onReturnPressed: panel.choose(currentIndex, true)
                Keys.onEnterPressed: panel.choose(currentIndex, true)
            }
        }

        Column {
            id: footer
            x: 20
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 18
            width: parent.width - 40
            spacing: 10

            Row {
                visible: panel.saving
                width: parent.width
                spacing: 10
                Text {
                    id: nameLabel
                    anchors.verticalCenter: parent.verticalCenter
                    text: panel.request.nameLabel || ""
                    font: TanuTextStyle.body
                    color: TanuGlass.textPrimary
                }
                TanuGlassTextField {
                    id: nameField
                    objectName: "savePanelName"
                    width: parent.width - nameLabel.width - 10
                    onTextEdited: panel.problem = ""
                    onAccepted: panel.accept()
                    Keys.onDownPressed: list.forceActiveFocus()
                }
            }
            Text {
                objectName: "savePanelProblem"
                visible: panel.problem.length > 0
                width: parent.width
                text: panel.problem
                font: TanuTextStyle.font("callout")
                color: TanuGlass.danger
                wrapMode: Text.Wrap
            }
            Item {
                width: parent.width
                height: acceptButton.implicitHeight
                Text {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - acceptButton.width - cancel.width - 40
                    text: panel.request.typeLabel || ""
                    font: TanuTextStyle.font("footnote")
                    color: TanuGlass.textMuted
                    elide: Text.ElideRight
                }
                TanuGlassButton {
                    id: cancel
                    objectName: "savePanelCancel"
                    anchors.right: acceptButton.left
                    anchors.rightMargin: 10
                    text: panel.request.cancelLabel || ""
                    onClicked: panel.close()
                }
                StudioPrimaryButton {
                    id: acceptButton
                    objectName: "savePanelAccept"
                    anchors.right: parent.right
                    text: panel.request.acceptLabel || ""
                    onClicked: panel.accept()
                }
            }
        }
    }

    // Before an existing file is replaced. Cancel is the default: Return or
    // Escape keep the file; only Replace replaces it.
    Popup {
        id: question
        objectName: "replaceQuestion"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(440, parent ? parent.width - 60 : 440)
        modal: true
        padding: 20
        closePolicy: Popup.CloseOnEscape
        property var name: ({})
        function ask(resolved) {
            name = resolved
            open()
            keep.forceActiveFocus()
        }
        onClosed: if (panel.opened) nameField.forceActiveFocus()
        background: Rectangle {
            color: "#241a13"
            radius: 12
            border.color: TanuGlass.borderSubtle
        }
        contentItem: Column {
            spacing: 12
            Text {
                objectName: "replaceQuestionTitle"
                width: parent.width
                text: question.name.title || ""
                font: TanuTextStyle.headline
                color: TanuGlass.textPrimary
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                text: question.name.question || ""
                font: TanuTextStyle.body
                color: TanuGlass.textSecondary
                wrapMode: Text.Wrap
            }
            Item {
                width: parent.width
                height: replace.implicitHeight
                TanuGlassButton {
                    id: keep
                    objectName: "replaceQuestionCancel"
                    anchors.right: replace.left
                    anchors.rightMargin: 10
                    text: question.name.cancelLabel || ""
                    onClicked: question.close()
                    Keys.onReturnPressed: question.close()
                    Keys.onEnterPressed: question.close()
                }
                TanuGlassButton {
                    id: replace
                    objectName: "replaceQuestionReplace"
                    anchors.right: parent.right
                    text: question.name.replaceLabel || ""
                    onClicked: {
                        var path = question.name.path
                        question.close()
                        panel.finish([dialogs.fileUrl(path)])
                    }
                }
            }
        }
    }

    // "New Folder": a name for a folder made in the folder shown, which is
    // then gone into. A refusal is said under the field, which keeps the
    // name typed; Escape or Cancel make nothing.
    Popup {
        id: newFolder
        objectName: "newFolderPanel"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(400, parent ? parent.width - 60 : 400)
        modal: true
        padding: 20
        closePolicy: Popup.CloseOnEscape
        property string problem: ""
        function ask() {
            problem = ""
            folderName.text = ""
            open()
            folderName.forceActiveFocus()
        }
        function create() {
            var made = dialogs.makeFolder(panel.folder, folderName.text)
            if (made.message) {
                problem = made.message
                folderName.forceActiveFocus()
                return
            }
            close()
            panel.goTo(made.path)
        }
        onClosed: if (panel.opened) (panel.saving ? nameField : list).forceActiveFocus()
        background: Rectangle {
            color: "#241a13"
            radius: 12
            border.color: TanuGlass.borderSubtle
        }
        contentItem: Column {
            spacing: 12
            Text {
                objectName: "newFolderTitle"
                width: parent.width
                text: panel.request.newFolderLabel || ""
                font: TanuTextStyle.headline
                color: TanuGlass.textPrimary
                wrapMode: Text.Wrap
            }
            TanuGlassTextField {
                id: folderName
                objectName: "newFolderName"
                width: parent.width
                onTextEdited: newFolder.problem = ""
                onAccepted: newFolder.create()
            }
            Text {
                objectName: "newFolderProblem"
                visible: newFolder.problem.length > 0
                width: parent.width
                text: newFolder.problem
                font: TanuTextStyle.font("callout")
                color: TanuGlass.danger
                wrapMode: Text.Wrap
            }
            Item {
                width: parent.width
                height: create.implicitHeight
                TanuGlassButton {
                    objectName: "newFolderCancel"
                    anchors.right: create.left
                    anchors.rightMargin: 10
                    text: panel.request.cancelLabel || ""
                    onClicked: newFolder.close()
                }
                StudioPrimaryButton {
                    id: create
                    objectName: "newFolderCreate"
                    anchors.right: parent.right
                    text: panel.request.createLabel || ""
                    onClicked: newFolder.create()
                }
            }
        }
    }
}
