pragma Singleton
import QtQuick 2.15
import QtQuick.Controls.Universal 2.15
import AppSettings 1.0

// Colour table of the two themes; AppSettings.themeIndex chooses one.
QtObject {
    id: colors

    readonly property bool isLightColorTheme: AppSettings.themeIndex === AppSettings.Light
    readonly property int theme: isLightColorTheme ? Universal.Light : Universal.Dark

    readonly property color primary: "#ff9100"
    readonly property color primaryVariant: isLightColorTheme ? "#ff9100" : "#ff6f00"
    readonly property alias onPrimary: texts.primaryText
    // Dark enough in the light theme for the white texts of the top bar to read well.
    readonly property color secondary: isLightColorTheme ? "#5c6570" : "#4d4d4d"
    readonly property color secondaryVariant: isLightColorTheme ? "#424c58" : "#111111"
    readonly property alias onSecondary: texts.secondaryText
    readonly property alias onSecondaryInactive: texts.secondaryInactiveText
    readonly property color background: isLightColorTheme ? "#eaeaea" : "#111111"
    readonly property alias onBackground: texts.backgroundText
    readonly property alias onBackgroundInactive: texts.backgroundInactiveText
    readonly property color surface: isLightColorTheme ? "#ffffff" : "#212121"
    readonly property alias onSurface: texts.surfaceText
    // Tint of the icons of effects that are not selected; the grey follows the chosen contrast.
    readonly property alias onSurfaceInactive: texts.surfaceInactiveText
    readonly property color error: "#ff3d00"
    readonly property alias onError: texts.errorText

    // Colours of text and icons drawn on the surfaces above. They live in an inner object
    // because a binding written on a name like "onError" would be read as a signal handler.
    property QtObject texts: QtObject {
        id: texts
        property color primaryText: "#ffffff"
        property color secondaryText: isLightColorTheme ? "#ffffff" : "#f0f0f0"
        property color secondaryInactiveText: isLightColorTheme ? "#c5cdd8" : "#888888"
        property color backgroundText: isLightColorTheme ? "#30373f" : "#f0f0f0"
        property color backgroundInactiveText: isLightColorTheme ? "#45505b" : "#c4c4c4"
        property color surfaceText: isLightColorTheme ? "#45505b" : "#e0e0e0"
        property color surfaceInactiveText: Qt.hsva(0, 0, inactiveGrey(isLightColorTheme,
                                                                              AppSettings.effectIconContrast), 1)
        property color errorText: "#fafafa"
    }

    function inactiveGrey(light, contrast) {
        var greys = light ? [0.55, 0.65, 0.75] : [0.60, 0.45, 0.35]
        if (contrast >= 0 && contrast < greys.length)
            return greys[contrast]
        return light ? greys[AppSettings.High] : greys[AppSettings.Medium]
    }
}
