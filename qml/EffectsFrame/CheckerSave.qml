import QtQuick 2.15
import AppDialog 1.0
import AppGlobalVaribles 1.0
import AppSettings 1.0
import EffectManager 1.0
import Translator 1.0

// Before the program quits, updates or imports: deals with unsaved effect lists as the
// settings say (save them, ask for each, or leave them), then runs the action.
QtObject {
    id: checker

    property ListFiles files

    function clearAllEdited() {
        AppGlobalVaribles.effectListEditedGen1 = false
        AppGlobalVaribles.effectListEditedGen2 = false
        AppGlobalVaribles.currentEffectListEdited = false
    }

    function finish(action) {
        clearAllEdited()
        action()
    }

    function run(question, action) {
        switch (AppSettings.saveEffectListFileAtExitProgram) {
        case AppSettings.Autosave:
            autosave(action)
            break
        case AppSettings.Nothing:
            finish(action)
            break
        default:
            ask(question, 1, action)
        }
    }

    // Saves every edited list, an untitled one as "autosave_gen<N>.stv" in the documents folder.
    // A list that cannot be saved stops the action, so that it is not lost.
    function autosave(action) {
        for (var gen = 1; gen <= 2; ++gen) {
            if (!files.isEdited(gen))
                continue
            var url = files.fileOf(gen)
            if (url === "")
                url = EffectManager.checkFolderExist("") + "/autosave_gen" + gen + ".stv"
            if (!files.save(url, gen))
                return
        }
        finish(action)
    }

    function ask(question, gen, action) {
        if (gen > 2) {
            finish(action)
            return
        }
        if (!files.isEdited(gen)) {
            ask(question, gen + 1, action)
            return
        }
        var name = files.nameOf(gen)
        var text = question + "\n" + qsTr("File name: ") + (name === "" ? qsTr("untitled") : name) + ".stv"
                   + "\n" + qsTr("Effects generation: %1").arg(gen) + Translator.emptyString
        files.dialog.show(AppDialog.Icon.Question,
                          AppDialog.Button.Save | AppDialog.Button.DontSave | AppDialog.Button.Cancel,
                          "", text, function (answer) {
            if (answer === AppDialog.Answer.Save)
                files.saveOrAsk(gen, function (saved) { if (saved) ask(question, gen + 1, action) })
            else if (answer === AppDialog.Answer.DontSave)
                ask(question, gen + 1, action)
        })
    }
}
