// What the import may delete from a pedal: nothing when the pedal's effect list
// cannot be trusted, on its own only what the program can put back, and the
// files the library does not know only when the user asks. Over the simulated
// pedal on the in-memory loopback, with crafted effect lists and file-system faults.
#include "AppGlobalVaribles.h"
#include "DeviceManager.h"
#include "Effect.h"
#include "EffectFile.h"
#include "EffectListRecords.h"
#include "EffectManager.h"
#include "EffectModel.h"
#include "Midi.h"
#include "MidiTiming.h"
#include "ThreadManager.h"
#include "libraryonpedal.h"
#include "logcapture.h"
#include "loopbackpedal.h"
#include "testsupport.h"

#include <QtTest>

using namespace LibraryOnPedal;

namespace {

constexpr int record = EffectListRecords::recordSize;
const QString listName = QStringLiteral("FLST_SEQ.ZT2");

// Index of the OCCURRENCE-th record (from 1) named NAME.
int recordNamed(const QByteArray &list, const QByteArray &name, int occurrence = 1)
{
    for (int r = 0; r < list.size() / record; ++r)
        if (list.mid(r * record, name.size() + 1) == name + '\0' && --occurrence == 0)
            return r;
    return -1;
}

QStringList namesOf(const QVariantList &files)
{
    QStringList names;
    for (const QVariant &file : files)
        names << file.toMap().value(QStringLiteral("name")).toString();
    return names;
}

}

class TestImportSafety : public QObject
{
    Q_OBJECT
    std::unique_ptr<LoopbackPedal> m_loopback;
    SimulatedPedal *m_pedal = nullptr;

    EffectModel *model() const { return EffectManager::instance()->effectModel(); }
    Effect *effect(int row) const { return model()->effect(row); }
    QString fileOf(int row) const { return effect(row)->currentEffectFile()->inDeviceFileName(); }
    QVariantMap findings() const { return ThreadManager::instance()->importFindings(); }

    // A G3n carrying COUNT library effects (their files and a list naming them), a
    // factory effect the library does not know, a common file and an empty file; LIST
    // replaces the effect list when given.
    QVector<int> installPedal(int count, const QByteArray *list = nullptr)
    {
        m_pedal = &m_loopback->plug(DeviceManager::G3n);
        const QVector<int> rows = availableRows(count);
        PedalFileSystem fs(4000);
        fs.put(listName, list ? *list : effectListOf(rows));
        putFiles(fs, rows);
        fs.put("FACTORY1.ZD2", QByteArray(9000, 'f'));
        fs.put("GUARDZDL.ZT2", QByteArray(100, 'g'));
        fs.put("EMPTY.BDL", QByteArray());
        m_pedal->setFileSystem(fs);
        return rows;
    }

    // Every file of BEFORE is still on the pedal, with the same bytes, and no other.
    bool filesKept(const PedalFileSystem &before) const
    {
        const PedalFileSystem now = m_pedal->fileSystem();
        if (now.names() != before.names()) {
            qWarning("files now: %s", qPrintable(now.names().join(", ")));
            return false;
        }
        for (const QString &name : before.names())
            if (now.file(name) != before.file(name))
                return false;
        return true;
    }

    quint32 pagesOf(const QStringList &names) const
    {
        quint32 pages = 0;
        for (const QString &name : names)
            pages += PedalFileSystem::pagesOf(quint32(m_pedal->fileSystem().file(name).size()));
        return pages;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(LogCapture::enable());
        QVERIFY(TestSupport::mountDataFiles());
        MidiTiming::setScale(0.05);
    }
    void init()
    {
        m_loopback = std::make_unique<LoopbackPedal>();
        AppGlobalVaribles::instance()->setCheckForNewerVersionOfEffects(true);
        AppGlobalVaribles::instance()->setCheckForSmallerSizeEffects(true);
        model()->setEffectListRewriteNeeded(false);
    }
    void cleanup()
    {
        m_pedal = nullptr;
        m_loopback.reset();
    }

    // The import deletes nothing, still marks the library effects it finds and says
    // in one sentence that the list could not be read; the next write is due.
    void untrustedListDeletesNothing_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("effects");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("listed"); // the file list arrived, so effects are marked

        const QString unreadable = Midi::effectListUnreadableText();
        QTest::newRow("empty list") << "empty" << 6 << unreadable << true;
        QTest::newRow("10 effects, the list ends at a group start") << "cut:104" << 10 << unreadable << true;
        QTest::newRow("40 effects, the first chunk only") << "cut:512" << 40 << unreadable << true;
        QTest::newRow("80 effects, three chunks") << "cut:1536" << 80 << unreadable << true;
        QTest::newRow("zero bytes only") << "zeros" << 6 << unreadable << true;
        QTest::newRow("a group inside a group") << "nested" << 6 << unreadable << true;
        QTest::newRow("a group ends as another") << "groupKey" << 6 << unreadable << true;
        QTest::newRow("a name above 0x7F") << "name" << 6 << unreadable << true;
        QTest::newRow("in-use byte 2") << "inUse" << 6 << unreadable << true;
        QTest::newRow("bytes after the list") << "garbage" << 6 << unreadable << true;
        QTest::newRow("every chunk with a bad checksum") << "checksum" << 6 << unreadable << true;
        QTest::newRow("truncated data replies") << "truncated" << 6 << unreadable << true;
        QTest::newRow("silent after the first chunk") << "silent" << 6 << "No answer Get File List" << false;
    }
    void untrustedListDeletesNothing()
    {
        QFETCH(QString, damage);
        QFETCH(int, effects);
        QFETCH(QString, result);
        QFETCH(bool, listed);

        m_pedal = &m_loopback->plug(DeviceManager::G3n);
        QByteArray list = effectListOf(availableRows(effects));
        const int firstEffect = 4;
        if (damage == "empty")
            list.clear();
        else if (damage.startsWith("cut:"))
            list = list.left(damage.mid(4).toInt());
        else if (damage == "zeros")
            list = QByteArray(list.size(), '\0');
        else if (damage == "nested")
            list.replace(recordNamed(list, "<<<") * record, 3, ">>>");
        else if (damage == "groupKey")
            list[recordNamed(list, "<<<", 2) * record + 4] = '\x7F';
        else if (damage == "name")
            list[firstEffect * record + 1] = char(0xC4);
        else if (damage == "inUse")
            list[firstEffect * record + EffectListRecords::inUseOffset] = 2;
        else if (damage == "garbage")
            list[300 * record + 7] = 'x';
        const QVector<int> rows = installPedal(effects, &list);
        QCOMPARE(rows.size(), effects);
        FileSystemFaults faults;
        faults.corruptChecksum = damage == "checksum";
        faults.truncatedData = damage == "truncated";
        faults.silentAfterChunks = damage == "silent" ? 1 : -1;
        m_pedal->setFileSystemFaults(faults);
        const PedalFileSystem before = m_pedal->fileSystem();
        LogCapture log;

        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), result);
        QVERIFY(filesKept(before));
        QCOMPARE(m_pedal->count("fsDelete"), 0);
        QVERIFY(!log.lines().filter("FLST_SEQ.ZT2 not trusted: ").isEmpty());
        if (!listed)
            return;
        // Every library effect on the pedal stays marked, so a write keeps it.
        QCOMPARE(checkedRows(), rows);
        QVERIFY(!findings().value("listTrusted").toBool());
        QVERIFY(model()->effectListRewriteNeeded());
        QCOMPARE(model()->otherFilesInFsCountOnline(), 4u);
        QCOMPARE(DeviceManager::instance()->currentFsPageSizeOnline(),
                 4000u - pagesOf({listName, "FACTORY1.ZD2", "GUARDZDL.ZT2"}));
    }

    // With a list it can trust, the import deletes empty files and the files of library
    // effects the list does not use; files the library does not know stay, are counted
    // and offered for deletion. With the demo library on a real pedal nothing goes.
    void tidyUp_data()
    {
        QTest::addColumn<bool>("realPedal");
        QTest::newRow("simulated pedal") << false;
        QTest::newRow("demo library, real pedal") << true;
    }
    void tidyUp()
    {
        QFETCH(bool, realPedal);
        m_pedal = &m_loopback->plug(DeviceManager::G3n);
        // a and b in use, c listed but not in use, d not listed, e's name used by another effect.
        const QVector<int> rows = availableRows(5);
        const int a = rows[0], b = rows[1], c = rows[2], d = rows[3], e = rows[4];
        PedalFileSystem fs(4000);
        fs.put(listName, PedalFileSystem::effectList({listed(a), listed(b), listed(c, false),
                                                      {"FACTORY1.ZD2", "1.00", 0x7F000001, 1, true},
                                                      {fileOf(e), "1.00", 0x7E000002, 2, true}}));
        putFiles(fs, rows);
        fs.put("FACTORY1.ZD2", QByteArray(9000, 'f'));
        fs.put("LOOSE.ZD2", QByteArray(100, 'l'));
        fs.put("EMPTY.ZD2", QByteArray());
        fs.put("EMPTY.BDL", QByteArray());
        fs.put("GUARDZDL.ZT2", QByteArray(100, 'g'));
        m_pedal->setFileSystem(fs);
        SimulatedPedal::Faults faults;
        faults.posesAsRealPedal = realPedal;
        m_pedal->setFaults(faults);

        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        QCOMPARE(checkedRows(), (QVector<int>{a, b}));
        const QStringList deleted = realPedal ? QStringList() : QStringList{fileOf(c), fileOf(d), "EMPTY.ZD2", "EMPTY.BDL"};
        QStringList remaining = fs.names();
        for (const QString &name : deleted)
            remaining.removeAll(name);
        QCOMPARE(m_pedal->fileSystem().names(), remaining);
        QCOMPARE(m_pedal->count("fsDelete"), deleted.size());

        const QStringList offered = realPedal ? QStringList{fileOf(c), fileOf(d), fileOf(e), "FACTORY1.ZD2", "LOOSE.ZD2"}
                                              : QStringList{fileOf(e), "FACTORY1.ZD2", "LOOSE.ZD2"};
        QCOMPARE(namesOf(findings().value("keptFiles").toList()), offered);
        QCOMPARE(findings().value("keptPages").toUInt(), pagesOf(offered));
        QVERIFY(findings().value("listTrusted").toBool());
        QVERIFY(!model()->effectListRewriteNeeded());
        // Everything left beside the marked effects is counted against the pedal's room.
        QStringList others = remaining;
        others.removeAll(fileOf(a));
        others.removeAll(fileOf(b));
        QCOMPARE(model()->otherFilesInFsCountOnline(), uint(others.size()));
        QCOMPARE(DeviceManager::instance()->currentFsPageSizeOnline(), 4000u - pagesOf(others));
    }

    // An entry whose file is gone is not marked; the next write, with the selection
    // unchanged, writes a list that names only what the pedal holds.
    void listNamingMissingFiles()
    {
        m_pedal = &m_loopback->plug(DeviceManager::G3n);
        const QVector<int> rows = availableRows(3);
        PedalFileSystem fs(4000);
        fs.put(listName, effectListOf(rows));
        putFiles(fs, {rows[0], rows[2]});
        m_pedal->setFileSystem(fs);

        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        QCOMPARE(checkedRows(), (QVector<int>{rows[0], rows[2]}));
        QCOMPARE(effect(rows[1])->action(), Effect::NoneAction);
        QVERIFY(effect(rows[1])->versionInDevice().isEmpty());
        QCOMPARE(findings().value("missingFiles").toStringList(), QStringList{fileOf(rows[1])});
        QVERIFY(model()->effectListRewriteNeeded());
        QCOMPARE(m_pedal->count("fsDelete"), 0);
        QCOMPARE(model()->forUploadEffectsCountOnline() + model()->forDeleteEffectsCountOnline()
                     + model()->forUpdateEffectsCountOnline(), 0);

        QCOMPARE(ThreadManager::instance()->writeEffects(), Midi::ok);
        QVERIFY(!model()->effectListRewriteNeeded());
        const QByteArray written = m_pedal->fileSystem().file(listName);
        const EffectListRecords::List list = EffectListRecords::parse(written, written.size());
        QVERIFY(list.trusted());
        QStringList named;
        for (const EffectListRecords::Entry &entry : list.entries)
            if (!EffectListRecords::isBuiltInEntry(entry.name))
                named << entry.name;
        QCOMPARE(named.size(), 2);
        QVERIFY(named.contains(fileOf(rows[0])) && named.contains(fileOf(rows[2])));

        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        QVERIFY(findings().value("missingFiles").toStringList().isEmpty());
        QVERIFY(!model()->effectListRewriteNeeded());
        QCOMPARE(checkedRows(), (QVector<int>{rows[0], rows[2]}));
    }

    // The user's Delete answer removes exactly the files named, each only while it is
    // there, and imports again; no other name is accepted.
    void deleteKeptFiles_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QString>("goneBefore"); // removed from the pedal before the call
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("deleted");
        QTest::addColumn<QStringList>("keptAfter");
        QTest::addColumn<bool>("rewrite");

        const QStringList all = {"FACTORY1.ZD2", "LOOSE.ZD2", "OTHER.ZD2"};
        QTest::newRow("all of them") << all << "" << true << all << QStringList() << true;
        QTest::newRow("one the list does not use") << QStringList{"LOOSE.ZD2"} << "" << true
                                                   << QStringList{"LOOSE.ZD2"}
                                                   << QStringList{"FACTORY1.ZD2", "OTHER.ZD2"} << false;
        QTest::newRow("one already gone") << QStringList{"OTHER.ZD2"} << "OTHER.ZD2" << true << QStringList()
                                          << QStringList{"FACTORY1.ZD2", "LOOSE.ZD2"} << false;
        QTest::newRow("a library effect") << QStringList{"LIBRARY"} << "" << false << QStringList() << all << false;
        QTest::newRow("the effect list") << QStringList{listName} << "" << false << QStringList() << all << false;
        QTest::newRow("a kept file and a library effect") << QStringList{"LOOSE.ZD2", "LIBRARY"} << "" << false
                                                          << QStringList() << all << false;
        QTest::newRow("nothing") << QStringList() << "" << false << QStringList() << all << false;
    }
    void deleteKeptFiles()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QString, goneBefore);
        QFETCH(bool, accepted);
        QFETCH(QStringList, deleted);
        QFETCH(QStringList, keptAfter);
        QFETCH(bool, rewrite);

        m_pedal = &m_loopback->plug(DeviceManager::G3n);
        const QVector<int> rows = availableRows(2);
        PedalFileSystem fs(4000);
        QVector<PedalFileSystem::ListedEffect> entries = {listed(rows[0]), listed(rows[1])};
        entries.append({"FACTORY1.ZD2", "1.00", 0x7F000001, 1, true});
        fs.put(listName, PedalFileSystem::effectList(entries));
        putFiles(fs, rows);
        fs.put("FACTORY1.ZD2", QByteArray(9000, 'f'));
        fs.put("LOOSE.ZD2", QByteArray(100, 'l'));
        fs.put("OTHER.ZD2", QByteArray(5000, 'o'));
        fs.put("GUARDZDL.ZT2", QByteArray(100, 'g'));
        m_pedal->setFileSystem(fs);
        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        QCOMPARE(namesOf(findings().value("keptFiles").toList()), (QStringList{"FACTORY1.ZD2", "LOOSE.ZD2", "OTHER.ZD2"}));

        chosen.replaceInStrings("LIBRARY", fileOf(rows[0]));
        PedalFileSystem before = m_pedal->fileSystem();
        if (!goneBefore.isEmpty()) {
            before.remove(goneBefore);
            m_pedal->setFileSystem(before);
        }
        m_pedal->resetCounters();
        const QString result = ThreadManager::instance()->deleteFilesFromPedal(chosen);
        if (!accepted) {
            QVERIFY(result != Midi::ok);
            QVERIFY2(result.contains("nothing was deleted"), qPrintable(result));
            QCOMPARE(m_pedal->counters().requests, 0);
            QVERIFY(filesKept(before));
            return;
        }
        QCOMPARE(result, Midi::ok);
        QCOMPARE(m_pedal->count("fsDelete"), deleted.size());
        QStringList remaining = before.names();
        for (const QString &name : deleted)
            remaining.removeAll(name);
        QCOMPARE(m_pedal->fileSystem().names(), remaining);
        // Imported again: the library effects are still marked, the rest is reported anew.
        QCOMPARE(checkedRows(), rows);
        QCOMPARE(namesOf(findings().value("keptFiles").toList()), keptAfter);
        QCOMPARE(model()->effectListRewriteNeeded(), rewrite);
    }

    // A full pedal answering slowly: progress comes with every listed file and every
    // chunk of the list, so the silence limit of the import is never reached.
    void progressOnAFullPedal()
    {
        m_pedal = &m_loopback->plug(DeviceManager::G3n);
        const QVector<int> rows = availableRows(10);
        PedalFileSystem fs(4000);
        fs.put(listName, effectListOf(rows));
        putFiles(fs, rows);
        for (int i = fs.count(); i < 250; ++i)
            fs.put(QStringLiteral("U%1.ZD2").arg(i, 3, 10, QLatin1Char('0')), QByteArray(100, 'u'));
        m_pedal->setFileSystem(fs);
        QCOMPARE(m_pedal->fileSystem().count(), 250);
        m_pedal->resetCounters();

        // Requests the pedal had received at each progress report.
        QVector<int> requestsAt;
        SimulatedPedal *pedal = m_pedal;
        const QMetaObject::Connection connection = connect(
            ThreadManager::instance(), &ThreadManager::readProgressSignal, this,
            [&requestsAt, pedal](const QString &, float) { requestsAt.append(pedal->counters().requests); },
            Qt::DirectConnection);
        const QString result = ThreadManager::instance()->readInstalledEffects();
        disconnect(connection);
        QCOMPARE(result, Midi::ok);
        requestsAt.append(m_pedal->counters().requests);
        QVERIFY(m_pedal->counters().requests > 250);
        int longestSilence = requestsAt.first();
        for (int i = 1; i < requestsAt.size(); ++i)
            longestSilence = std::max(longestSilence, requestsAt.at(i) - requestsAt.at(i - 1));
        QVERIFY2(longestSilence <= 8, qPrintable(QStringLiteral("%1 requests without progress").arg(longestSilence)));
        QCOMPARE(m_pedal->fileSystem().count(), 250);
        QCOMPARE(findings().value("keptFiles").toList().size(), 239);
        QCOMPARE(checkedRows(), rows);
    }

    // A patch reply of the wrong shape ends the first-generation probe with an error;
    // nothing of it is sent back to the pedal, which gets its own patch again.
    void malformedPatchReply()
    {
        m_pedal = &m_loopback->plug(DeviceManager::MS_50G);
        PedalPatchStore store = m_pedal->patchStore();
        store.patches[49] = QByteArray(); // the scratch patch answers with no body at all
        store.select(12);
        m_pedal->setPatchStore(store);
        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::malformedPatchText());
        QCOMPARE(m_pedal->count("patchData"), 0);
        QCOMPARE(m_pedal->count("editorOff"), 1);
        QCOMPARE(m_pedal->patchStore().currentPatch, 12);
        QVERIFY(!m_pedal->patchStore().editorMode);
    }
};

QTEST_GUILESS_MAIN(TestImportSafety)
#include "tst_importsafety.moc"
