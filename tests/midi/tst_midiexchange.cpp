// Every command group reaches the pedal through the exchange core: each look
// at the input queue that any Midi operation makes is one the core made (and
// counted), so all waiting for replies follows the core's one waiting rule.
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "LoopbackMidiBus.h"
#include "PedalModels.h"
#include "midi/Midi.h"
#include "midi/MidiTiming.h"
#include "logcapture.h"

#include <QtTest>

#include <functional>

namespace {

// The loopback's port layer, counting the looks at its input queue.
class CountingLayer : public MidiPortLayer
{
public:
    // Wraps another port layer and forwards each call to it unchanged, counting only the two calls
    // that read the input queue.
    explicit CountingLayer(std::unique_ptr<MidiPortLayer> inner) : m_inner(std::move(inner)) {}
    // Number of takeMessage and waitForMessage calls made so far, compared with the exchange
    // core's own count.
    quint64 takes = 0;

    void lookForPedalPorts() override { m_inner->lookForPedalPorts(); }
    unsigned inputPortCount() override { return m_inner->inputPortCount(); }
    unsigned outputPortCount() override { return m_inner->outputPortCount(); }
    QString inputPortName(unsigned index) override { return m_inner->inputPortName(index); }
    QString outputPortName(unsigned index) override { return m_inner->outputPortName(index); }
    void openInputPort(unsigned index, const QString &name) override { m_inner->openInputPort(index, name); }
    void openOutputPort(unsigned index, const QString &name) override { m_inner->openOutputPort(index, name); }
    void closeInputPort() override { m_inner->closeInputPort(); }
    void closeOutputPort() override { m_inner->closeOutputPort(); }
    bool isInputPortOpen() const override { return m_inner->isInputPortOpen(); }
    bool isOutputPortOpen() const override { return m_inner->isOutputPortOpen(); }
    void sendMessage(const MidiMessage &message) override { m_inner->sendMessage(message); }
    bool takeMessage(MidiMessage &message) override
    {
        // Counted before forwarding, so a look that finds nothing counts too.
        ++takes;
        return m_inner->takeMessage(message);
    }
    bool waitForMessage(MidiMessage &message, int timeoutMs) override
    {
        ++takes;
        return m_inner->waitForMessage(message, timeoutMs);
    }

private:
    std::unique_ptr<MidiPortLayer> m_inner;
};

// A file system sized for the G1X_Four with an effect list naming COMP.ZD2 under id 0x01000010,
// the 9000-byte COMP.ZD2 itself, and one file the list does not name.
PedalFileSystem pedalFiles()
{
    PedalFileSystem fs(PedalFileSystem::capacityPagesOf(DeviceManager::G1X_Four));
    fs.put("FLST_SEQ.ZT2", PedalFileSystem::effectList({{"COMP.ZD2", "1.00", 0x01000010, 1, true}}));
    fs.put("COMP.ZD2", QByteArray(9000, 'c'));
    fs.put("OTHER.BIN", QByteArray(100, 'o'));
    return fs;
}

using Operation = std::function<bool(Midi &)>;

}

// Registered so that a whole operation can travel in a data column.
Q_DECLARE_METATYPE(Operation)

class TestMidiExchange : public QObject
{
    Q_OBJECT
    std::shared_ptr<LoopbackMidiBus> m_bus;
    std::shared_ptr<SimulatedPedal> m_pedal;

private slots:
    // Runs once before all tests: the timing scale and the selected device hold for every case,
    // and requestsCarryTheContextsModel depends on G1X_Four being the selection.
    void initTestCase()
    {
        QVERIFY(LogCapture::enable());
        MidiTiming::setScale(0.05);
        AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::G1X_Four);
    }
    void init()
    {
        // A fresh bus and pedal for each test, so files written or deleted by one row never reach
        // the next.
        m_bus = LoopbackMidiBus::create();
        m_pedal = std::make_shared<SimulatedPedal>(*PedalModels::byNumber(int(DeviceManager::G1X_Four)));
        m_pedal->setFileSystem(pedalFiles());
        m_bus->plug(m_pedal);
    }
    void cleanup()
    {
        m_pedal.reset();
        m_bus.reset();
    }

    void everyLookAtTheQueueIsTheCores_data()
    {
        QTest::addColumn<Operation>("operation");
        // Each operation returns true only if every call reports Midi::ok and its result checks
        // out, so a row cannot pass on a failed exchange.
        QTest::newRow("mode check") << Operation([](Midi &midi) { return midi.checkNormalMode() == Midi::ok; });
        QTest::newRow("program-change mode") << Operation([](Midi &midi) {
            return midi.onPcMode() == Midi::ok && midi.offPcMode() == Midi::ok;
        });
        QTest::newRow("file list") << Operation([](Midi &midi) {
            return midi.getFileList().value(QStringLiteral("result")).toString() == Midi::ok;
        });
        QTest::newRow("file read") << Operation([](Midi &midi) {
            QByteArray data;
            // 9000 bytes is the size pedalFiles gave COMP.ZD2, so a short or padded read fails.
            return midi.readFile(QStringLiteral("COMP.ZD2"), data) == Midi::ok && data.size() == 9000;
        });
        // Written and deleted in one row, so NEW.ZD2 goes over the wire both ways and the file
        // system ends as it began.
        QTest::newRow("file write and delete") << Operation([](Midi &midi) {
            return midi.writeFile(QStringLiteral("NEW.ZD2"), QByteArray(5000, 'n')) == Midi::ok
                   && midi.deleteFile(QStringLiteral("NEW.ZD2")) == Midi::ok;
        });
        QTest::newRow("usage") << Operation([](Midi &midi) {
            return midi.getFsUsage().value(QStringLiteral("result")).toString() == Midi::ok;
        });
        QTest::newRow("import") << Operation([](Midi &midi) {
            // Deletes are turned off for this import; the library maps id 0x01000010 and COMP.ZD2
            // to row 0, so the one listed effect must be found under that file name.
            midi.setDeletesAllowed(false);
            LibraryLookup library;
            library.rowOfEffectId.insert(0x01000010, 0);
            library.rowOfFileName.insert(QStringLiteral("COMP.ZD2"), 0);
            library.effectIdOfRow = {0x01000010};
            ImportedEffects imported;
            return midi.importInstalledEffectsGen2(library, imported) == Midi::ok && imported.ended
                   && imported.found.size() == 1 && imported.found.first().fileName == QStringLiteral("COMP.ZD2");
        });
    }
    void everyLookAtTheQueueIsTheCores()
    {
        QFETCH(Operation, operation);
        auto counting = std::make_unique<CountingLayer>(m_bus->createPortLayer());
        // Keeps the counter readable after the unique_ptr is moved into Midi.
        CountingLayer *layer = counting.get();
        Midi midi(std::move(counting));
        midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        QCOMPARE(midi.openPorts(), Midi::ok);
        QVERIFY(operation(midi));
        // Nonzero looks prove the operation reached the queue at all; equality then shows that no
        // look went around the core.
        QVERIFY(layer->takes > 0);
        QCOMPARE(layer->takes, midi.exchangeCore().queueLooks());
    }

    // The model byte of every request comes from the context its owner gave.
    void requestsCarryTheContextsModel()
    {
        Midi midi(m_bus->createPortLayer());
        MidiContext context = MidiContext::selectedIn(*DeviceManager::instance());
        QCOMPARE(context.device, DeviceManager::G1X_Four);
        midi.setContext(context);
        QCOMPARE(midi.openPorts(), Midi::ok);
        QCOMPARE(midi.checkNormalMode(), Midi::ok);
        // Byte 3 of outMessage() is the model byte and must match the context's; requiring it to
        // be nonzero keeps a default zero from passing.
        QCOMPARE(int(midi.outMessage().at(3)), int(context.modelByte()));
        QVERIFY(context.modelByte() != 0);
    }

    // Without a context no model is selected: no pedal is taken for it.
    void noContextOpensNothing()
    {
        Midi midi(m_bus->createPortLayer());
        QVERIFY(midi.openPorts() != Midi::ok);
        QVERIFY(!midi.checkModel());
    }
};

QTEST_GUILESS_MAIN(TestMidiExchange)
#include "tst_midiexchange.moc"
