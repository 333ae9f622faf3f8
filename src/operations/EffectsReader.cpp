/*
 * Runs one import on the worker thread. prepare() opens the ports, notes whether the identity
 * reply came from the simulator and, except on MS Plus, checks normal mode. The optional deletions
 * and then the import follow, each only when the step before returned "ok". Each public run emits
 * readInstalledEffectsEnded once, with "ok" or the first error met. Progress from the Midi object
 * is forwarded, with shares capped below 1 until the end.
 */
#include "operations/EffectsReader.h"

#include "operations/DemoGuard.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "base/Logger.h"
#include "midi/MidiTiming.h"

#include <QVector>

#include <algorithm>

const QString EffectsReader::ok = QStringLiteral("ok");

EffectsReader::EffectsReader(QObject *parent) : QObject(parent)
{
    // The model's change signals reach the proxies of the user-interface thread queued.
    qRegisterMetaType<QVector<int>>("QVector<int>");
    // Registered by name so that these values can be carried by queued signals to another thread.
    qRegisterMetaType<ImportFindings>("ImportFindings");
    qRegisterMetaType<ImportedEffects>("ImportedEffects");
    m_midi.setParent(this);
    connect(&m_midi, &Midi::readInstalledEffectsProgress, this, &EffectsReader::readInstalledEffectsProgress);
    // A long list or a full pedal takes a while: every chunk and every listed file is progress.
    connect(&m_midi, &Midi::readFileProgress, this, [this](const QString &, const QString &, float done) {
        // Capped at 0.99 so the progress never shows complete before the run has ended.
        emit readInstalledEffectsProgress(tr("Parsing FLST_SEQ.ZT2"), std::min(done, 0.99f));
    });
    connect(&m_midi, &Midi::fileListProgress, this, [this](int filesListed) {
        const Device *model = m_input.midi.selectedRecord();
        const int limit = model ? int(model->maxFilesInFs()) : 0;
        // The share of the model's file limit: for example, 120 files listed against a limit of
        // 240 gives 0.5. With no model or no limit the share stays 0.
        const float share = limit > 0 ? std::min(float(filesListed) / float(limit), 0.99f) : 0.0f;
        emit readInstalledEffectsProgress(tr("Listing files: %1").arg(filesListed), share);
    });
}

void EffectsReader::readInstalledEffects()
{
    QString result = prepare();
    if (result == ok)
        result = import();
    emit readInstalledEffectsEnded(result);
}

void EffectsReader::deleteFilesAndReadAgain(QStringList names)
{
    QString result = prepare();
    if (result == ok)
        result = deleteFiles(names);
    if (result == ok)
        result = import();
    emit readInstalledEffectsEnded(result);
}

QString EffectsReader::prepare()
{
    emit readInstalledEffectsProgress(tr("Preparation"), 0);
    m_midi.setContext(m_input.midi);
    MidiTiming::sleep(200);
    const QString opened = m_midi.openPorts();
    if (opened != ok)
        return opened;
    // The identity reply of the port check tells whether this is the simulated pedal.
    m_simulator = DemoGuard::isSimulator(m_midi.inMessage());

    MidiTiming::sleep(100);
    if (!m_input.midi.isMsPlus(m_input.midi.device)) {
        const QString mode = m_midi.checkNormalMode();
        if (mode != ok)
            return mode;
        MidiTiming::sleep(100);
    }
    return ok;
}

QString EffectsReader::deleteFiles(const QStringList &names)
{
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        // The share of names already handled, so the first deletion shows 0.
        emit readInstalledEffectsProgress(tr("Deleting file: %1").arg(name), float(i) / float(names.size()));
        const QVariantMap info = m_midi.getFileInfo(name);
        const QString found = info.value(QStringLiteral("result")).toString();
        // A failed info query ends the run with its error, while a file that is already absent is
        // only logged, so asking again for the same names does not fail.
        if (found != ok)
            return found;
        if (!info.value(QStringLiteral("fileExist")).toBool()) {
            Logger::instance()->log(QStringLiteral("Already gone from the device: ") + name);
            continue;
        }
        const QString result = m_midi.deleteFile(name);
        if (result != ok)
            return result;
        Logger::instance()->log(QStringLiteral("Deleted from the device at the user's request: ") + name);
        MidiTiming::sleep(50);
    }
    return ok;
}

QString EffectsReader::import()
{
    ImportedEffects imported;
    // Generation 1 reads by patch probes: no findings are emitted, and the demo rule on deletes
    // does not apply.
    if (m_input.generation == 1) {
        const QString result = m_midi.importInstalledEffectsGen1(m_input.library, imported);
        emit readInstalledEffectsImported(imported);
        return result;
    }

    // The demo library's files never go to a real pedal, so the program could not
    // put back a real pedal's file that it tidied away against them.
    const bool deletesAllowed = m_simulator || !m_input.libraryIsDemo;
    // Deletes are refused only for the demo library on a real pedal; the simulator, or any library
    // that is not the demo, allows them.
    if (!deletesAllowed)
        Logger::instance()->log(QStringLiteral("Demo library and a real device: the import deletes no files"));
    m_midi.setDeletesAllowed(deletesAllowed);
    const QString result = m_midi.importInstalledEffectsGen2(m_input.library, imported);
    emit readInstalledEffectsImported(imported);
    // The imported value is emitted even when the import fails, but the findings only when
    // imported.ended is set.
    if (imported.ended) {
        emit readInstalledEffectsFound(imported.findings);
        emit readInstalledEffectsFindings(imported.findings.toVariantMap());
    }
    if (result != ok)
        return result;
    MidiTiming::sleep(100);
    return ok;
}
