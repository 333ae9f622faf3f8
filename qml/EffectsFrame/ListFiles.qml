import QtQuick 2.15
import AppDialog 1.0
import AppGlobalVaribles 1.0
import AppSettings 1.0
import EffectManager 1.0
import Translator 1.0
import "../Common/Controls"

// Effect-list file operations shared by the tool bar, the unsaved-changes check and start-up:
// each keeps the file URL, the edited flag and the last-used setting of its generation.
QtObject {
    id: files

    property DialogRequest dialog: DialogRequest {}
    // The window the file dialogs belong to.
    property var window: null
    // The open and save dialogs, made when first asked for: the platform module they come
    // from is read only then.
    property MadeWhenUsed fileDialogs: MadeWhenUsed {
        owner: files
        source: "ListFileDialogs.qml"
        properties: ({ window: files.window })
    }
    function dialogs() { return fileDialogs.object() }
    onWindowChanged: if (fileDialogs.made) fileDialogs.made.window = window

    // Generation of the list on screen (2 until a model is first selected).
    function currentGeneration() { return AppGlobalVaribles.currentEffectGeneration === 1 ? 1 : 2 }

    function fileOf(gen) { return gen === 1 ? AppGlobalVaribles.effectListFileGen1 : AppGlobalVaribles.effectListFileGen2 }
    function setFileOf(gen, url) {
        if (gen === 1) AppGlobalVaribles.effectListFileGen1 = url
        else AppGlobalVaribles.effectListFileGen2 = url
    }
    function isEdited(gen) { return gen === 1 ? AppGlobalVaribles.effectListEditedGen1 : AppGlobalVaribles.effectListEditedGen2 }
    function setEdited(gen, edited) {
        if (gen === 1) AppGlobalVaribles.effectListEditedGen1 = edited
        else AppGlobalVaribles.effectListEditedGen2 = edited
    }
    function lastUsedOf(gen) { return gen === 1 ? AppSettings.lastUsedEffectListFileGen1 : AppSettings.lastUsedEffectListFileGen2 }
    function setLastUsedOf(gen, url) {
        if (gen === 1) AppSettings.lastUsedEffectListFileGen1 = url
        else AppSettings.lastUsedEffectListFileGen2 = url
    }
    // Folder for the file dialogs: that of the generation's last-used file, else the documents folder.
    function folderOf(gen) { return EffectManager.checkFolderExist(lastUsedOf(gen)) }
    // The list's name as shown to the user, without folder and extension; empty when untitled.
    function nameOf(gen) { return fileOf(gen) === "" ? "" : EffectManager.getFileNameFromFullPath(fileOf(gen)) }

    // The edited state and file of the generation on screen.
    function updateMirror() {
        var gen = currentGeneration()
        AppGlobalVaribles.currentEffectListFile = fileOf(gen)
        AppGlobalVaribles.currentEffectListEdited = isEdited(gen)
    }

    function markEdited() {
        AppGlobalVaribles.currentEffectListEdited = true
        setEdited(currentGeneration(), true)
    }

    // After an import of the list on screen. One that replaced the selection leaves what the pedal
    // holds: no file's list, and nothing unsaved, since the pedal keeps it. One that failed or found
    // the selection already on the pedal leaves the file and its unsaved mark as they were.
    function followImport(replaced) {
        if (!replaced)
            return
        var gen = currentGeneration()
        setFileOf(gen, "")
        setEdited(gen, false)
        updateMirror()
    }

    function remember(url, gen, mirror) {
        setLastUsedOf(gen, url)
        setFileOf(gen, url)
        setEdited(gen, false)
        if (mirror && gen === currentGeneration()) {
            AppGlobalVaribles.currentEffectListFile = url
            AppGlobalVaribles.currentEffectListEdited = false
        }
    }

    // Saves the list of a generation; false (after showing why) when it failed.
    function save(url, gen) {
        url = String(url)
        if (!url.endsWith(".stv"))
            url += ".stv"
        var answer = EffectManager.saveEffectListToFile(url, gen)
        if (answer !== "Ok") {
            dialog.error(answer)
            return false
        }
        remember(url, gen, true)
        return true
    }

    function read(url, gen) {
        var answer = EffectManager.readEffectListFromFile(url, gen)
        if (answer !== "Ok") {
            dialog.error(answer)
            return false
        }
        remember(url, gen, true)
        return true
    }

    // Reopening at start: a failure is left for the main window to show.
    function readAtStart(url, gen) {
        var answer = EffectManager.readEffectListFromFile(url, gen)
        if (answer !== "Ok") {
            var text = qsTr("Error loading effects list file: %1").arg(EffectManager.getFileNameFromFullPath(url) + ".stv")
                       + "\n" + answer
            if (gen === 1) {
                AppGlobalVaribles.startupOpenFileGen1Text = text
                AppGlobalVaribles.startupOpenFileGen1Error = true
            } else {
                AppGlobalVaribles.startupOpenFileGen2Text = text
                AppGlobalVaribles.startupOpenFileGen2Error = true
            }
            return false
        }
        remember(url, gen, false)
        return true
    }

    function clear(gen) {
        EffectManager.clearEffectList(gen, EffectManager.NoneAction)
        setLastUsedOf(gen, "")
        setFileOf(gen, "")
        setEdited(gen, false)
        AppGlobalVaribles.currentEffectListFile = ""
        AppGlobalVaribles.currentEffectListEdited = false
    }

    // The name the save dialog suggests: the list's own file name, else "untitled.stv".
    function suggestedFileName(gen) {
        var url = fileOf(gen)
        if (url === "")
            return "untitled.stv"
        var name = decodeURIComponent(url.substring(url.lastIndexOf("/") + 1))
        return name.endsWith(".stv") ? name : name + ".stv"
    }

    // Saves through the save dialog; done(true) once saved.
    function saveAs(gen, done) {
        dialogs().askSave(folderOf(gen), suggestedFileName(gen), function (url) {
            var saved = save(url, gen)
            if (done)
                done(saved)
        })
    }

    // Saves to the list's own file, or asks for one when it is untitled.
    function saveOrAsk(gen, done) {
        if (fileOf(gen) === "")
            saveAs(gen, done)
        else
            done(save(fileOf(gen), gen))
    }

    // Asks whether to save the edited list before it is replaced, then runs proceed.
    function saveRequest(proceed) {
        var gen = currentGeneration()
        var name = nameOf(gen)
        var question = name === "" ? qsTr("Save changes to the file?") + Translator.emptyString
                                   : qsTr("Save changes to the file \"%1\"?").arg(name + ".stv") + Translator.emptyString
        dialog.show(AppDialog.Icon.Question,
                    AppDialog.Button.Save | AppDialog.Button.DontSave | AppDialog.Button.Cancel,
                    qsTr("Save file") + Translator.emptyString, question, function (answer) {
            if (answer === AppDialog.Answer.Save)
                saveOrAsk(gen, function (saved) { if (saved) proceed() })
            else if (answer === AppDialog.Answer.DontSave)
                proceed()
        })
    }

    // Reopens both last-used lists (generation 1 first) when the settings ask for it.
    function reopenAtStart() {
        if (!AppSettings.loadLastSevedEffectListFileAtStart)
            return
        for (var gen = 1; gen <= 2; ++gen) {
            var url = lastUsedOf(gen)
            if (url !== "" && EffectManager.checkFileExist(url))
                readAtStart(url, gen)
        }
        updateMirror()
    }
}
