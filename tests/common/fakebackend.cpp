#include "fakebackend.h"

#include "qmldriver.h"

#include <QJSValue>
#include <QVariant>

namespace FakeBackend {

// Progress goes where the real workers' reports go: the one progress object.
static const char source[] = R"(
import QtQuick 2.15
import OperationProgress 1.0
QtObject {
    property var log: []
    property var answers: ({})
    // A window the user closes while the firmware change runs.
    property QtObject closeDuring: null
    signal checkingResultSignal(string checkingResult, string url)

    function note(text) { var l = log; l.push(text); log = l }
    function reply(name, fallback) { return answers[name] !== undefined ? answers[name] : fallback }
    function setAnswer(name, value) { var a = answers; a[name] = value; answers = a }

    function stopDeviceSearch() { note("stopDeviceSearch") }
    function startDeviceSearch() { note("startDeviceSearch") }
    function checkUpdate(manual) { note("checkUpdate " + manual) }

    function firmwareChangeSeconds(device) { return reply("firmwareChangeSeconds", 0) }
    function changeFirmware(device) {
        note("changeFirmware " + device)
        OperationProgress.report("Main", 0.5)
        if (closeDuring)
            closeDuring.close()
        return reply("changeFirmware", "ok")
    }
    function writeFs(url) {
        note("writeFs " + url)
        OperationProgress.report("Writing", 0.5)
        if (reply("writeFs", "ok") === "ok")
            OperationProgress.report("Done", 100)
        return reply("writeFs", "ok")
    }
    function writeFw(url, offset) {
        note("writeFw " + url + " " + offset)
        OperationProgress.report("Writing", 0.5)
        return reply("writeFw", "ok")
    }

    function openMidiPortExperimental() { note("openMidiPortExperimental"); return reply("open", "ok") }
    function closeMidiPortExperimental() { note("closeMidiPortExperimental"); return reply("close", "ok") }
    function getFsPageSizeExperimental() { note("getFsPageSizeExperimental"); return reply("fsSize", {}) }
    function getFileListExperimental() { note("getFileListExperimental"); return reply("fileList", {}) }
    function getFileInfoExperimental(name) { note("getFileInfoExperimental " + name); return reply("fileInfo", {}) }
    function downloadFileExperimental(name, folder) {
        note("downloadFileExperimental " + name + " " + folder)
        return reply("download", "ok")
    }
    function uploadFileExperimental(url) { note("uploadFileExperimental " + url); return reply("upload", "ok") }
    function deleteFileExperimental(name) { note("deleteFileExperimental " + name); return reply("delete", "ok") }
}
)";

QObject *create(QQmlEngine *engine)
{
    return QmlDriver::create(engine, source);
}

QStringList log(QObject *fake)
{
    QVariant value = fake->property("log");
    // A JavaScript array in a var property may arrive as a QJSValue; converting it to a variant
    // lets toStringList read it.
    if (value.userType() == qMetaTypeId<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    return value.toStringList();
}

void reset(QObject *fake)
{
    // With answers empty, each method returns its fallback, such as "ok" from changeFirmware and 0
    // from firmwareChangeSeconds.
    fake->setProperty("log", QVariantList());
    fake->setProperty("answers", QVariantMap());
}

void answer(QObject *fake, const QString &method, const QVariant &value)
{
    // The key is the one the QML passes to reply, which is not always the method name:
    // openMidiPortExperimental uses "open". Answering "writeFs" with "fail" makes writeFs skip the
    // Done report and return "fail".
    QMetaObject::invokeMethod(fake, "setAnswer", Q_ARG(QVariant, method), Q_ARG(QVariant, value));
}

}
