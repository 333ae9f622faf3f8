import QtQuick 2.15
import AppGlobalVaribles 1.0
import AppSettings 1.0
import ThreadManager 1.0
import Translator 1.0

// Puts the stored options into effect when the program starts: the language, and the
// options the backend reads at run time (the transfer speed goes to ThreadManager). The
// settings frame is made only when first shown.
QtObject {
    // AppGlobalVaribles properties kept equal to the setting of the same name.
    readonly property var globalOptions: ["writeShrinkedEffects", "checkForNewerVersionOfEffects",
                                          "checkForSmallerSizeEffects", "writeDrums"]

    // English (0) or Russian (1): the stored choice, or the system's language where the
    // stored index says "follow the system".
    function languageIndex() {
        var stored = AppSettings.translatorIndex
        if (stored === AppSettings.En_EN || stored === AppSettings.Ru_RU)
            return stored
        return Translator.getSystemLocale() === "ru_RU" ? AppSettings.Ru_RU : AppSettings.En_EN
    }

    function applyLanguage(index) {
        var name = index === AppSettings.Ru_RU ? "ru_RU" : "en_EN"
        AppGlobalVaribles.translatorName = name
        Translator.setTranslation(name)
    }

    function apply() {
        applyLanguage(languageIndex())
        for (var i = 0; i < globalOptions.length; ++i)
            AppGlobalVaribles[globalOptions[i]] = AppSettings[globalOptions[i]]
        ThreadManager.transferSpeed = AppSettings.transferSpeed
    }
}
