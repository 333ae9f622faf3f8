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

    // Before the program quits or updates: every generation's list; afterwards no list counts as unsaved.
    function run(question, action) {
        runFor(question, [1, 2], function () {
            clearAllEdited()
            action()
        })
    }

    // Before an import replaces the list of one generation: only that list is offered for saving,
    // and its unsaved mark stays; the import's outcome decides what the mark becomes.
    function runBeforeImport(question, gen, action) {
        runFor(question, [gen], action)
    }

    function runFor(question, gens, done) {
        switch (AppSettings.saveEffectListFileAtExitProgram) {
        case AppSettings.Autosave:
            autosave(gens, done)
            break
        case AppSettings.Nothing:
            done()
            break
        default:
            ask(question, gens, 0, done)
        }
    }

    // Saves every edited list, an untitled one as "autosave_gen<N>.stv" in the documents folder.
    // A list that cannot be saved stops the action, so that it is not lost.
    function autosave(gens, done) {
        for (var i = 0; i < gens.length; ++i) {
            var gen = gens[i]
            if (!files.isEdited(gen))
                continue
            var url = files.fileOf(gen)
            if (url === "")
                url = EffectManager.checkFolderExist("") + "/autosave_gen" + gen + ".stv"
            if (!files.save(url, gen))
                return
        }
        done()
    }

    // Asks for each edited list of gens in turn (Save, Don't Save, Cancel); Cancel stops.
    function ask(question, gens, at, done) {
        if (at >= gens.length) {
            done()
            return
        }
        var gen = gens[at]
        if (!files.isEdited(gen)) {
            ask(question, gens, at + 1, done)
            return
        }
        var name = files.nameOf(gen)
        var text = question + "\n" + qsTr("File name: ") + (name === "" ? qsTr("untitled") : name) + ".stv"
                   + "\n" + qsTr("Effects generation: %1").arg(gen) + Translator.emptyString
        files.dialog.show(AppDialog.Icon.Question,
                          AppDialog.Button.Save | AppDialog.Button.DontSave | AppDialog.Button.Cancel,
                          "", text, function (answer) {
            if (answer === AppDialog.Answer.Save)
                files.saveOrAsk(gen, function (saved) { if (saved) ask(question, gens, at + 1, done) })
            else if (answer === AppDialog.Answer.DontSave)
                ask(question, gens, at + 1, done)
        })
    }
}
