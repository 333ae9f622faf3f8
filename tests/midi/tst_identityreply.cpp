// The firmware version a pedal's identity reply carries.
#include "midi/IdentityReply.h"
#include "midi/SimulatorIdentity.h"

#include <QtTest>

// Builds identity replies around a version string and checks what IdentityReply::firmwareVersion
// returns: a printable version after the fixed header, with a trailing simulator tag ignored, and
// an empty string for a version cut to three characters, an unprintable one, a different maker
// byte or an empty message.
Q_DECLARE_METATYPE(MidiMessage)

class TestIdentityReply : public QObject
{
    Q_OBJECT

    static MidiMessage reply(const QByteArray &version, bool tagged = false)
    {
        // The version text starts at index 10, right after this fixed header; byte 5 is the one
        // the "another maker" row changes.
        MidiMessage message = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x52, 0x6E, 0x00, 0x0A, 0x00};
        message.insert(message.end(), version.begin(), version.end());
        if (tagged)
            SimulatorIdentity::appendTag(message);
        message.push_back(0xF7);
        return message;
    }

private slots:
    void firmwareVersion_data()
    {
        QTest::addColumn<MidiMessage>("message");
        QTest::addColumn<QString>("version");
        QTest::newRow("real pedal") << reply("1.10") << "1.10";
        QTest::newRow("simulator tag after it") << reply("2.00", true) << "2.00";
        QTest::newRow("cut short") << reply("1.1") << "";
        QTest::newRow("not printable") << reply(QByteArray("1.\x01" "0", 4)) << "";
        MidiMessage otherMaker = reply("1.10");
        otherMaker[5] = 0x41;
        QTest::newRow("another maker") << otherMaker << "";
        QTest::newRow("empty") << MidiMessage() << "";
    }

    void firmwareVersion()
    {
        QFETCH(MidiMessage, message);
        QTEST(IdentityReply::firmwareVersion(message), "version");
    }
};

QTEST_GUILESS_MAIN(TestIdentityReply)
#include "tst_identityreply.moc"
