// The simulated pedal itself: what it answers, what it ignores, its faults and its memory.
#include "PedalStateFolder.h"
#include "SimulatedPedal.h"
#include "midi/SimulatorIdentity.h"

#include <QTemporaryDir>
#include <QtTest>

// Registers MidiMessage with the meta-type system so it can serve as a QTest data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(MidiMessage)

namespace {
// The universal identity request. Every model answers it with one identity reply.
const MidiMessage identityRequest = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
// Every test here runs against a G3n, in normal mode unless a test asks otherwise.
SimulatedPedal g3n(SimulatedPedal::Mode mode = SimulatedPedal::Mode::Normal)
{
    return SimulatedPedal(*PedalModels::byName(QStringLiteral("G3n")), mode);
}
// A file-system request of the G3n: F0 52 00 6E 60 <body> F7.
MidiMessage fs(std::initializer_list<unsigned char> body)
{
    MidiMessage message = {0xF0, 0x52, 0x00, 0x6E, 0x60};
    message.insert(message.end(), body);
    message.push_back(0xF7);
    return message;
}
MidiMessage open(unsigned char mode, const QByteArray &name)
{
    // Command byte 0x20, then the open mode and nine zero bytes. The name and its zero terminator
    // go in before the closing F7, so open(0x02, "A") gives F0 52 00 6E 60 20 02, nine zeros, 41
    // 00 F7.
    MidiMessage message = fs({0x20, mode, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    message.insert(message.end() - 1, name.begin(), name.end());
    message.insert(message.end() - 1, 0x00);
    return message;
}
// Byte 5 of the only reply: 04 an answer, 03 a status; 0 for no reply.
int replyCode(const std::vector<MidiMessage> &replies)
{
    // More than one reply, no reply, or a reply of five bytes or fewer all give 0, so a test
    // cannot mistake any of them for a code.
    return replies.size() == 1 && replies.front().size() > 5 ? replies.front()[5] : 0;
}
}

class TestSimulatedPedal : public QObject
{
    Q_OBJECT
private slots:
    void everyModelAnswersItsIdentity()
    {
        for (const PedalModel &model : PedalModels::all()) {
            SimulatedPedal pedal(model);
            const std::vector<MidiMessage> replies = pedal.receive(identityRequest);
            QCOMPARE(replies.size(), std::size_t(1));
            const MidiMessage &reply = replies.front();
            // The reply starts with the universal identity-reply bytes, then the manufacturer byte
            // 0x52, then the model's id and sub-id, each followed by a zero.
            const MidiMessage head = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x52, model.id, 0x00, model.subId, 0x00};
            QVERIFY2(std::equal(head.begin(), head.end(), reply.begin()), qPrintable(model.name));
            // The version, then the tag that marks the pedal as simulated.
            QCOMPARE(MidiEncoding::readName(MidiMessage(reply.begin() + 10, reply.end() - 1), 0),
                     model.version + QString::fromLatin1(SimulatorIdentity::tag()));
            // The same reply must also be recognised as coming from the simulator.
            QVERIFY(SimulatorIdentity::isSimulator(reply));
            QCOMPARE(reply.back(), 0xF7);
            QVERIFY(PedalModels::portName(model).contains(QStringLiteral("ZOOM")));
        }
        // The loop must have covered 23 models, so adding or losing a model changes this count.
        QCOMPARE(PedalModels::all().size(), 23);
    }

    void staysSilentForWhatItDoesNotUnderstand_data()
    {
        QTest::addColumn<MidiMessage>("message");
        QTest::addColumn<SimulatedPedal::Mode>("mode");
        using M = SimulatedPedal::Mode;
        // Each row is one message the G3n must not answer: a foreign model byte, a foreign
        // manufacturer, an unknown command, a SysEx without its end byte, a channel message,
        // another universal request, and two mode commands sent in the wrong mode.
        QTest::newRow("another model byte") << MidiMessage{0xF0, 0x52, 0x00, 0x58, 0x01, 0xF7} << M::Normal;
        QTest::newRow("another manufacturer") << MidiMessage{0xF0, 0x41, 0x00, 0x6E, 0x01, 0xF7} << M::Normal;
        QTest::newRow("unknown command") << MidiMessage{0xF0, 0x52, 0x00, 0x6E, 0x7A, 0xF7} << M::Normal;
        QTest::newRow("no end byte") << MidiMessage{0xF0, 0x52, 0x00, 0x6E, 0x01, 0x00} << M::Normal;
        QTest::newRow("note on") << MidiMessage{0x90, 0x40, 0x7F} << M::Normal;
        QTest::newRow("other universal request") << MidiMessage{0xF0, 0x7E, 0x00, 0x06, 0x03, 0xF7} << M::Normal;
        QTest::newRow("PC mode while updating") << MidiMessage{0xF0, 0x52, 0x00, 0x6E, 0x52, 0xF7} << M::FirmwareUpdate;
        QTest::newRow("leave update mode while running")
            << MidiMessage{0xF0, 0x52, 0x00, 0x6E, 0x04, 0xF7} << M::Normal;
    }
    void staysSilentForWhatItDoesNotUnderstand()
    {
        QFETCH(MidiMessage, message);
        QFETCH(SimulatedPedal::Mode, mode);
        SimulatedPedal pedal = g3n(mode);
        QVERIFY(pedal.receive(message).empty());
        // Each ignored message still counts as one request and as unanswered, with no reply
        // counted.
        const SimulatedPedal::Counters counters = pedal.counters();
        QCOMPARE(counters.requests, 1);
        QCOMPARE(counters.unanswered, 1);
        QCOMPARE(counters.replies, 0);
    }

    void lateRepliesShiftByOneRequest()
    {
        SimulatedPedal pedal = g3n();
        SimulatedPedal::Faults faults;
        faults.late = true;
        pedal.setFaults(faults);
        // With the late fault the identity reply is held back. The second request, command 0x01,
        // receives it instead (byte 1 is 0x7E), and the third request receives the reply to 0x01.
        QVERIFY(pedal.receive(identityRequest).empty());
        const std::vector<MidiMessage> second = pedal.receive({0xF0, 0x52, 0x00, 0x6E, 0x01, 0xF7});
        QCOMPARE(second.size(), std::size_t(1));
        QCOMPARE(second.front()[1], 0x7E);
        const std::vector<MidiMessage> third = pedal.receive(identityRequest);
        QCOMPARE(third.front(), (MidiMessage{0xF0, 0x52, 0x00, 0x6E, 0x00, 0x0B, 0xF7}));
    }

    void answerLimitThenSilence()
    {
        SimulatedPedal pedal = g3n();
        SimulatedPedal::Faults faults;
        // Two answers, then silence. count still records all three identity requests, answered or
        // not.
        faults.answerLimit = 2;
        pedal.setFaults(faults);
        QCOMPARE(pedal.receive(identityRequest).size(), std::size_t(1));
        QCOMPARE(pedal.receive(identityRequest).size(), std::size_t(1));
        QVERIFY(pedal.receive(identityRequest).empty());
        QCOMPARE(pedal.count(QStringLiteral("identity")), 3);
    }

    void anOpenFileBlocksOtherOpensUntilClosed()
    {
        SimulatedPedal pedal = g3n();
        // Opening the effect list with mode 0x02 is answered, and that file stays open.
        QCOMPARE(replyCode(pedal.receive(open(0x02, "FLST_SEQ.ZT2"))), 0x04);
        // As a real pedal left with an open file: every other open fails as "not found".
        QCOMPARE(replyCode(pedal.receive(open(0x02, "GUARDZDL.ZT2"))), 0x03);
        // Mode 0x01 creates a file when the pedal is free, but while another file is open it
        // creates nothing.
        QCOMPARE(replyCode(pedal.receive(open(0x01, "NEW.ZD2"))), 0x03);
        QVERIFY(!pedal.fileSystem().contains("NEW.ZD2"));
        // Both steps are answered with a status, and after them the open that failed before
        // succeeds.
        QCOMPARE(replyCode(pedal.receive(fs({0x21, 0x40, 0, 0, 0, 0, 0x00}))), 0x03);
        QCOMPARE(replyCode(pedal.receive(fs({0x09}))), 0x03); // the short form of the second step
        QCOMPARE(replyCode(pedal.receive(open(0x02, "GUARDZDL.ZT2"))), 0x04);
    }

    void lostOpenReplyStillCreatesTheFile()
    {
        SimulatedPedal pedal = g3n();
        SimulatedPedal::Faults faults;
        // Only the first open-for-write loses its reply. The file must still exist, and it must be
        // empty.
        faults.dropCommand = QStringLiteral("fsOpenWrite");
        faults.dropOccurrence = 1;
        pedal.setFaults(faults);
        QVERIFY(pedal.receive(open(0x01, "NEW.ZD2")).empty());
        QVERIFY(pedal.fileSystem().contains("NEW.ZD2"));
        QCOMPARE(pedal.fileSystem().file("NEW.ZD2"), QByteArray());
    }

    void repliesLostInARow()
    {
        SimulatedPedal pedal = g3n();
        SimulatedPedal::Faults faults;
        faults.dropCommand = QStringLiteral("fsUsage");
        // Dropping starts at the second usage request and covers two in a row, so only the first
        // and fourth requests are answered.
        faults.dropOccurrence = 2;
        faults.dropCount = 2;
        pedal.setFaults(faults);
        QVector<int> answered;
        for (int i = 0; i < 4; ++i)
            answered.append(replyCode(pedal.receive(fs({0x29}))));
        QCOMPARE(answered, QVector<int>({0x04, 0, 0, 0x04}));
    }

    void stateFolderKeepsTheMode()
    {
        QTemporaryDir dir;
        // A subfolder that does not exist yet. The folder must be valid and hold no mode before
        // the first save.
        const PedalStateFolder state(dir.path() + QStringLiteral("/unit"));
        QVERIFY(state.isValid());
        QVERIFY(!state.loadMode().has_value());
        SimulatedPedal pedal = g3n(SimulatedPedal::Mode::FirmwareUpdate);
        QVERIFY(state.saveMode(pedal.mode()));
        // The observer saves each mode change, so the folder follows the pedal without another
        // explicit save.
        pedal.setModeObserver([state](SimulatedPedal::Mode mode) { state.saveMode(mode); });
        QCOMPARE(state.loadMode(), std::optional<SimulatedPedal::Mode>(SimulatedPedal::Mode::FirmwareUpdate));
        // Leaving firmware-update mode is acknowledged and remembered for the next start.
        QCOMPARE(pedal.receive({0xF0, 0x52, 0x00, 0x6E, 0x04, 0xF7}).front(),
                 (MidiMessage{0xF0, 0x52, 0x00, 0x6E, 0x00, 0x00, 0xF7}));
        // After the acknowledged exit from firmware update, the saved mode is Normal.
        QCOMPARE(state.loadMode(), std::optional<SimulatedPedal::Mode>(SimulatedPedal::Mode::Normal));
    }
};

QTEST_GUILESS_MAIN(TestSimulatedPedal)
#include "tst_simulatedpedal.moc"
