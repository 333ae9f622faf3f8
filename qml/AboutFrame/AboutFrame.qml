import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls.Universal 2.15
import QtQuick.Layouts 1.15
import AppColors 1.0
import AppGlobalVaribles 1.0
import RuntimeVersions 1.0
import ThreadManager 1.0
import Translator 1.0
import "../Common/Controls"
import "../Common/Links.js" as Links

// Name and version, a manual update check, what the program does, contacts and the
// libraries it is built with.
Item {
    id: frame
    objectName: "aboutFrame"

    // The update checker; a test may put a stand-in here.
    property QtObject threadManager: ThreadManager
    // Set by a check since the user last opened this frame.
    property bool checked: false
    // "idle", "checking", "none" (nothing newer), "failed" (not made), "noServer" (no update
    // server configured, so nothing to ask) or "found".
    property string checkState: "idle"
    property string foundVersion: ""
    property string checkError: ""

    // The user asked to install the newer version (the main window runs it).
    signal updateRequested()

    // The user opened the frame again: the next press checks anew.
    function forgetCheck() {
        checked = false
        checkState = "idle"
    }

    function press() {
        if (AppGlobalVaribles.appUpdateAvailable && checked && checkState === "found") {
            updateRequested()
            return
        }
        checked = true
        if (!AppGlobalVaribles.isUpdateServerConfigured()) {
            checkState = "noServer"
            return
        }
        checkState = "checking"
        // A manual check also offers a build the user skipped before.
        updateCheck.start(true)
    }

    UpdateCheck {
        id: updateCheck
        threadManager: frame.threadManager
        onFinished: {
            if (version === "") {
                frame.checkError = updateCheck.errorText
                frame.checkState = updateCheck.errorText !== "" ? "failed" : "none"
            } else {
                frame.foundVersion = version
                frame.checkState = "found"
            }
        }
        onUpdateRequested: frame.updateRequested()
    }

    // The libraries as the running program uses them; read when the frame is first shown,
    // since finding the TLS library loads it.
    property var libraries: []

    function libraryList() {
        var tls = RuntimeVersions.tlsLibrary()
        return [
            { name: "Qt " + RuntimeVersions.qt(),
              licence: qsTr("GNU Lesser General Public License v3.0"), link: "https://www.qt.io" },
            { name: tls !== "" ? tls : qsTr("OpenSSL (not found: secure connections are unavailable)"),
              licence: tls.indexOf("OpenSSL 1.") === 0 ? qsTr("OpenSSL License and the original SSLeay License")
                                                       : qsTr("Apache License 2.0"),
              link: "https://www.openssl.org" },
            { name: "RtMidi " + RuntimeVersions.rtMidi(),
              licence: qsTr("RtMidi license (MIT-style)"), link: "https://www.music.mcgill.ca/~gary/rtmidi/" },
            { name: "RadialBar", licence: qsTr("Radial progress item, part of this program, under its license"),
              link: Links.site }
        ]
    }

    onVisibleChanged: if (visible && libraries.length === 0) libraries = libraryList()

    Connections {
        target: Translator
        function onTranslatorChanged() { if (frame.libraries.length > 0) frame.libraries = frame.libraryList() }
    }

    component LinkLabel: Label {
        property string link
        font.pixelSize: 14
        font.underline: true
        color: AppColors.primary
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: Qt.openUrlExternally(parent.link)
        }
    }

    component BodyText: Label {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        font.pixelSize: 14
        color: AppColors.onBackground
    }

    ScrollView {
        anchors.fill: parent
        clip: true
        contentWidth: availableWidth

        ColumnLayout {
            x: 40
            width: parent.width - 80
            spacing: 32

            Item { Layout.preferredHeight: 1 }

            ColumnLayout {
                spacing: 8
                Label {
                    objectName: "aboutAppName"
                    font.pixelSize: 32
                    font.weight: Font.DemiBold
                    color: AppColors.onBackground
                    text: AppGlobalVaribles.appName
                }
                Label {
                    objectName: "aboutVersion"
                    font.pixelSize: 14
                    color: AppColors.onBackground
                    text: qsTr("Version: %1").arg(AppGlobalVaribles.appVersionLong) + Translator.emptyString
                }
            }

            RowLayout {
                spacing: 12
                Button {
                    id: checkUpdatesButton
                    objectName: "checkUpdatesButton"
                    font.pixelSize: 14
                    enabled: frame.checkState !== "none" && frame.checkState !== "checking"
                             && frame.checkState !== "noServer"
                    text: (frame.checkState === "checking" ? qsTr("Checking for updates...")
                           : frame.checkState === "none" ? qsTr("No updates available")
                           : frame.checkState === "noServer" ? qsTr("No update server is configured")
                           : frame.checkState === "failed" ? qsTr("Update check failed, check again")
                           : frame.checkState === "found" ? qsTr("Install new version: %1").arg(frame.foundVersion)
                           : qsTr("Check for updates")) + Translator.emptyString
                    onClicked: frame.press()
                    // The version text comes from the server: shown as it is, never as markup.
                    contentItem: Text {
                        objectName: "checkUpdatesButtonText"
                        text: checkUpdatesButton.text
                        font: checkUpdatesButton.font
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        color: checkUpdatesButton.enabled ? checkUpdatesButton.Universal.baseHighColor
                                                          : checkUpdatesButton.Universal.baseMediumLowColor
                    }
                }
                BusyIndicator {
                    objectName: "checkUpdatesBusy"
                    implicitWidth: 32
                    implicitHeight: 32
                    running: frame.checkState === "checking"
                }
            }

            BodyText {
                objectName: "checkUpdatesError"
                visible: frame.checkState === "failed"
                textFormat: Text.PlainText
                text: frame.checkError
            }

            BodyText {
                objectName: "aboutDescription"
                text: qsTr("A program that manages the effects in these pedals and multi-effects for guitar and bass:\nZoom MS-50G, MS-60B, MS-70CDR, G1on, G1Xon, B1on, B1Xon, G1on-AK, G1Xon-K,\nG1 Four, G1X Four, B1 Four, B1X Four, A1 Four, A1X Four, G3n, G3Xn, B3n, G5n.\n\nIt writes any effect of these pedals to any of them. Only the effects are written and the firmware\nstays as it is, so writing is safe: the pedal still works if a write is interrupted.")
                      + Translator.emptyString
            }

            GridLayout {
                objectName: "aboutContacts"
                columns: 2
                columnSpacing: 16
                rowSpacing: 6
                BodyText { Layout.fillWidth: false; text: qsTr("Web-site:") + Translator.emptyString }
                LinkLabel { objectName: "contactSite"; link: Links.contactSite; text: Links.contactSite }
                BodyText { Layout.fillWidth: false; text: qsTr("E-mail:") + Translator.emptyString }
                LinkLabel { objectName: "contactMail"; link: "mailto:" + Links.contactMail; text: Links.contactMail }
                BodyText { Layout.fillWidth: false; text: qsTr("Telegram:") + Translator.emptyString }
                LinkLabel { objectName: "contactTelegram"; link: Links.contactTelegram; text: Links.contactTelegram }
                BodyText { Layout.fillWidth: false; text: qsTr("Vkontakte:") + Translator.emptyString }
                LinkLabel { objectName: "contactVkontakte"; link: Links.contactVkontakte; text: Links.contactVkontakte }
            }

            ColumnLayout {
                objectName: "aboutLibraries"
                spacing: 6
                BodyText { font.weight: Font.DemiBold; text: qsTr("Libraries used:") + Translator.emptyString }
                Repeater {
                    model: frame.libraries
                    delegate: ColumnLayout {
                        spacing: 2
                        Label {
                            objectName: "libraryName" + index
                            font.pixelSize: 14
                            font.italic: true
                            color: AppColors.onBackground
                            textFormat: Text.PlainText
                            text: modelData.name
                        }
                        Label { font.pixelSize: 13; color: AppColors.onBackgroundInactive; text: modelData.licence }
                        LinkLabel { font.pixelSize: 13; link: modelData.link; text: modelData.link }
                    }
                }
            }

            Item { Layout.preferredHeight: 8 }
        }
    }
}
