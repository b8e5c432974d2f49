import QtQuick
import QtQuick.Dialogs

// Shows the model's file panels and question as the window's own dialogs
// (requests of `dialogs`, the window's dialog interface) and hands every
// answer back, cancelling included. Without window dialogs (the views'
// tests, the picture command) it does nothing.
Item {
    id: host
    property int requestID: 0
    property var request: ({})

    function show(id, request) {
        host.requestID = id
        host.request = request
        if (request.kind === "open" || request.kind === "save") {
            fileDialog.title = request.title
            fileDialog.fileMode = request.kind === "save" ? FileDialog.SaveFile
                                                          : (request.multiple ? FileDialog.OpenFiles : FileDialog.OpenFile)
            fileDialog.nameFilters = request.nameFilters
            fileDialog.acceptLabel = request.acceptLabel || ""
            if (request.kind === "save")
                fileDialog.selectedFile = fileDialog.currentFolder + "/" + encodeURIComponent(request.suggestedName)
            fileDialog.open()
        } else if (request.kind === "folder") {
            folderDialog.title = request.title
            folderDialog.acceptLabel = request.acceptLabel || ""
            folderDialog.open()
        } else if (request.kind === "question") {
            question.title = request.title
            question.text = request.message
            question.open()
        }
    }

    Connections {
        target: dialogs
        function onRequested(id, request) { host.show(id, request) }
    }

    FileDialog {
        id: fileDialog
        objectName: "fileDialog"
        onAccepted: dialogs.answerFiles(host.requestID, selectedFiles.length > 0 ? selectedFiles : [selectedFile])
        onRejected: dialogs.answerFiles(host.requestID, [])
    }
    FolderDialog {
        id: folderDialog
        objectName: "folderDialog"
        onAccepted: dialogs.answerFiles(host.requestID, [selectedFolder])
        onRejected: dialogs.answerFiles(host.requestID, [])
    }
    MessageDialog {
        id: question
        objectName: "questionDialog"
        buttons: MessageDialog.Discard | MessageDialog.Cancel
        onButtonClicked: function(button, role) { dialogs.answerQuestion(host.requestID, button === MessageDialog.Discard) }
        onRejected: dialogs.answerQuestion(host.requestID, false)
    }
}
