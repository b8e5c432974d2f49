import QtQuick
import QtQuick.Dialogs

// Shows the model's file panels and question as the window's own dialogs
// (`show` takes the requests of `dialogs`, the window's dialog interface) and
// hands every answer back, cancelling included: opening through the file
// dialog, saving and choosing a folder through the studio's own panel.
// Without window dialogs (the views' tests, the picture command) nothing asks.
Item {
    id: host
    property int requestID: 0
    property var request: ({})

    function show(id, request) {
        host.requestID = id
        host.request = request
        if (request.kind === "open") {
            fileDialog.title = request.title
            fileDialog.fileMode = request.multiple ? FileDialog.OpenFiles : FileDialog.OpenFile
            fileDialog.nameFilters = request.nameFilters
            fileDialog.acceptLabel = request.acceptLabel || ""
            fileDialog.open()
        } else if (request.kind === "save" || request.kind === "folder") {
            savePanel.show(id, request)
        } else if (request.kind === "question") {
            question.title = request.title
            question.text = request.message
            question.open()
        }
    }

    FileDialog {
        id: fileDialog
        objectName: "fileDialog"
        onAccepted: dialogs.answerFiles(host.requestID, selectedFiles.length > 0 ? selectedFiles : [selectedFile])
        onRejected: dialogs.answerFiles(host.requestID, [])
    }
    StudioSavePanel { id: savePanel }
    MessageDialog {
        id: question
        objectName: "questionDialog"
        buttons: MessageDialog.Discard | MessageDialog.Cancel
        onButtonClicked: function(button, role) { dialogs.answerQuestion(host.requestID, button === MessageDialog.Discard) }
        onRejected: dialogs.answerQuestion(host.requestID, false)
    }
}
