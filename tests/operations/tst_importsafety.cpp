// What the import may delete from a pedal: nothing when the pedal's effect list
// cannot be trusted, on its own only what the program can put back, and the
// files the library does not know only when the user asks. Over the simulated
// pedal on the in-memory loopback, with crafted effect lists and file-system faults.
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "library/Effect.h"
#include "library/EffectFile.h"
#include "midi/EffectListRecords.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "midi/Midi.h"
#include "midi/MidiTiming.h"
#include "operations/ThreadManager.h"
#include "libraryonpedal.h"
#include "logcapture.h"
#include "loopbackpedal.h"
#include "testsupport.h"

#include <QSet>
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

    // The group key the library files a row's effect under on this pedal.
    quint8 keyOf(int row) const
    {
        return EffectManager::instance()->typeNumberByTypeName().value(effect(row)->type(), 0);
    }

    // A group key no library effect uses.
    quint8 unusedKey() const
    {
        const QList<quint8> used = EffectManager::instance()->typeNumberByTypeName().values();
        quint8 key = 0x7E;
        while (used.contains(key))
            --key;
        return key;
    }

    // The well-formed entries of the pedal's effect list, by name (one each, else none).
    QHash<QString, EffectListRecords::Entry> pedalListEntries(bool *trusted = nullptr) const
    {
        const QByteArray bytes = m_pedal->fileSystem().file(listName);
        const EffectListRecords::List list = EffectListRecords::parse(bytes, bytes.size());
        if (trusted)
            *trusted = list.trusted();
        QHash<QString, EffectListRecords::Entry> entries;
        QSet<QString> twice;
        for (const EffectListRecords::Entry &entry : list.entries) {
            if (entries.contains(entry.name))
                twice.insert(entry.name);
            entries.insert(entry.name, entry);
        }
        for (const QString &name : twice)
            entries.remove(name);
        return entries;
    }

    // The library files the pedal's effect list names in use, sorted.
    QStringList listedLibraryFiles() const
    {
        QStringList names;
        const QHash<QString, EffectListRecords::Entry> entries = pedalListEntries();
        for (const EffectListRecords::Entry &entry : entries)
            if (entry.inUse && EffectManager::instance()->effectInDeviceFileNameHash()->contains(entry.name))
                names << entry.name;
        names.sort();
        return names;
    }

    QStringList sortedFilesOf(const QVector<int> &rows) const
    {
        QStringList names;
        for (int row : rows)
            names << fileOf(row);
        names.sort();
        return names;
    }

    // A G3n holding library effects A and B and two files the library does not know,
    // all listed: FACTORY1.ZD2 in A's group and OTHER.ZD2 in a group of its own.
    // UNTRUSTED spoils the list's tail so that the import cannot trust it.
    QVector<int> installWithForeignEntries(bool untrusted = false)
    {
        m_pedal = &m_loopback->plug(DeviceManager::G3n);
        const QVector<int> rows = availableRows(3);
        PedalFileSystem fs(4000);
        QByteArray list = PedalFileSystem::effectList({listed(rows[0]),
                                                       {"FACTORY1.ZD2", "1.07", 0x7F000001, keyOf(rows[0]), true},
                                                       listed(rows[1]),
                                                       {"OTHER.ZD2", "2.00", 0x7E000002, unusedKey(), true}});
        if (untrusted)
            list[300 * record + 7] = 'x';
        fs.put(listName, list);
        putFiles(fs, {rows[0], rows[1]});
        fs.put("FACTORY1.ZD2", QByteArray(9000, 'f'));
        fs.put("OTHER.ZD2", QByteArray(5000, 'o'));
        fs.put("GUARDZDL.ZT2", QByteArray(100, 'g'));
        m_pedal->setFileSystem(fs);
        return rows;
    }

    // The pedal's list holds the two foreign records of installWithForeignEntries as
    // they were in ORIGINAL, in their groups.
    void checkForeignEntriesListed(const QByteArray &original, quint8 factoryKey)
    {
        bool trusted = false;
        const QHash<QString, EffectListRecords::Entry> entries = pedalListEntries(&trusted);
        QVERIFY(trusted);
        const QVector<QPair<QByteArray, quint8>> foreign = {{"FACTORY1.ZD2", factoryKey}, {"OTHER.ZD2", unusedKey()}};
        for (const auto &kept : foreign) {
            const QString name = QString::fromLatin1(kept.first);
            QVERIFY2(entries.contains(name), qPrintable("no longer listed: " + name));
            const int at = recordNamed(original, kept.first);
            QVERIFY(at >= 0);
            QCOMPARE(entries.value(name).bytes.toHex(), original.mid(at * record, record).toHex());
            QCOMPARE(int(entries.value(name).groupKey), int(kept.second));
        }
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
        AppGlobalVariables::instance()->setCheckForNewerVersionOfEffects(true);
        AppGlobalVariables::instance()->setCheckForSmallerSizeEffects(true);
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
        QTest::newRow("silent after the first chunk") << "silent" << 6 << "No answer from device - Get File List" << false;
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

    // Effects the import kept stay named by the pedal's list through a write, with the
    // pedal's own records in their groups; the next import finds them again.
    void foreignEntriesStayListed_data()
    {
        QTest::addColumn<bool>("untrusted");
        QTest::addColumn<bool>("changeSelection");
        QTest::newRow("trusted list, one effect out and one in") << false << true;
        QTest::newRow("trusted list, selection unchanged") << false << false;
        QTest::newRow("list not read completely, one effect out and one in") << true << true;
        QTest::newRow("list not read completely, selection unchanged") << true << false;
    }
    void foreignEntriesStayListed()
    {
        QFETCH(bool, untrusted);
        QFETCH(bool, changeSelection);
        const QVector<int> rows = installWithForeignEntries(untrusted);
        const QByteArray original = m_pedal->fileSystem().file(listName);
        const quint8 factoryKey = keyOf(rows[0]);

        QCOMPARE(ThreadManager::instance()->readInstalledEffects(),
                 untrusted ? Midi::effectListUnreadableText() : Midi::ok);
        QCOMPARE(namesOf(findings().value("keptFiles").toList()), (QStringList{"FACTORY1.ZD2", "OTHER.ZD2"}));
        QCOMPARE(checkedRows(), (QVector<int>{rows[0], rows[1]}));
        QVector<int> selection = {rows[0], rows[1]};
        if (changeSelection) {
            QVERIFY(model()->setData(model()->index(rows[0]), false, EffectModel::CheckedRole));
            QVERIFY(model()->setData(model()->index(rows[2]), true, EffectModel::CheckedRole));
            selection = {rows[1], rows[2]};
        }
        PedalFileSystem foreignBefore;
        foreignBefore.put("FACTORY1.ZD2", m_pedal->fileSystem().file("FACTORY1.ZD2"));
        foreignBefore.put("OTHER.ZD2", m_pedal->fileSystem().file("OTHER.ZD2"));

        QCOMPARE(ThreadManager::instance()->writeEffects(), Midi::ok);
        checkForeignEntriesListed(original, factoryKey);
        QCOMPARE(listedLibraryFiles(), sortedFilesOf(selection));
        for (const QString &name : foreignBefore.names())
            QCOMPARE(m_pedal->fileSystem().file(name), foreignBefore.file(name));

        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        QVERIFY(findings().value("missingFiles").toStringList().isEmpty());
        QVERIFY(findings().value("listTrusted").toBool());
        QCOMPARE(namesOf(findings().value("keptFiles").toList()), (QStringList{"FACTORY1.ZD2", "OTHER.ZD2"}));
        QCOMPARE(checkedRows(), selection);
        QVERIFY(!model()->effectListRewriteNeeded());
    }

    // The list written before the deletions keeps the foreign entries too: a write
    // that breaks off right after it leaves them listed.
    void firstListKeepsForeignEntries()
    {
        const QVector<int> rows = installWithForeignEntries();
        const QByteArray original = m_pedal->fileSystem().file(listName);
        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        QVERIFY(model()->setData(model()->index(rows[0]), false, EffectModel::CheckedRole));
        QCOMPARE(effect(rows[0])->action(), Effect::DeleteAction);
        const PedalFileSystem before = m_pedal->fileSystem();

        // The pedal falls silent as the first deletion begins, with the first list in place.
        SimulatedPedal *pedal = m_pedal;
        bool silenced = false;
        const QMetaObject::Connection connection = connect(
            ThreadManager::instance(), &ThreadManager::writeDoubleProgressSignal, this,
            [pedal, &silenced](const QString &top, float, const QString &, float) {
                if (silenced || !top.startsWith(QLatin1String("Deleting file:")))
                    return;
                SimulatedPedal::Faults faults;
                faults.silent = true;
                pedal->setFaults(faults);
                silenced = true;
            },
            Qt::DirectConnection);
        const QString result = ThreadManager::instance()->writeEffects();
        disconnect(connection);
        QVERIFY(silenced);
        QVERIFY(result != Midi::ok);

        checkForeignEntriesListed(original, keyOf(rows[0]));
        QCOMPARE(listedLibraryFiles(), QStringList{fileOf(rows[1])});
        // The silent pedal may still have carried out the deletion it was sent; nothing else went.
        QStringList remaining = before.names();
        if (!m_pedal->fileSystem().contains(fileOf(rows[0])))
            remaining.removeAll(fileOf(rows[0]));
        QStringList now = m_pedal->fileSystem().names();
        now.sort();
        remaining.sort();
        QCOMPARE(now, remaining);
        for (const QString &name : remaining)
            if (name != listName)
                QCOMPARE(m_pedal->fileSystem().file(name), before.file(name));

        m_pedal = &m_loopback->replug();
        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        QVERIFY(findings().value("missingFiles").toStringList().isEmpty());
        QCOMPARE(namesOf(findings().value("keptFiles").toList()), (QStringList{"FACTORY1.ZD2", "OTHER.ZD2"}));
        QCOMPARE(checkedRows(), QVector<int>{rows[1]});
    }

    // An upload that would take the name of a file the import kept is refused before
    // the pedal is contacted, naming the effect and the file; the file stays as it is.
    void uploadTakingAKeptNameIsRefused_data()
    {
        QTest::addColumn<bool>("listedAsOther"); // in use in the list under an identifier the library does not know
        QTest::addColumn<bool>("realPedal");     // demo library on a real pedal: library names are kept too
        QTest::newRow("listed under another effect's identifier") << true << false;
        QTest::newRow("demo library on a real pedal") << false << true;
    }
    void uploadTakingAKeptNameIsRefused()
    {
        QFETCH(bool, listedAsOther);
        QFETCH(bool, realPedal);
        m_pedal = &m_loopback->plug(DeviceManager::G3n);
        const QVector<int> rows = availableRows(2);
        const int mine = rows[0], clash = rows[1];
        PedalFileSystem fs(4000);
        QVector<PedalFileSystem::ListedEffect> entries = {listed(mine)};
        if (listedAsOther)
            entries.append({fileOf(clash), "1.00", 0x7E000002, keyOf(clash), true});
        fs.put(listName, PedalFileSystem::effectList(entries));
        putFiles(fs, {mine});
        fs.put(fileOf(clash), QByteArray(3000, 'u'));
        m_pedal->setFileSystem(fs);
        SimulatedPedal::Faults faults;
        faults.posesAsRealPedal = realPedal;
        m_pedal->setFaults(faults);

        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        QVERIFY(namesOf(findings().value("keptFiles").toList()).contains(fileOf(clash)));
        QVERIFY(model()->setData(model()->index(clash), true, EffectModel::CheckedRole));
        QCOMPARE(effect(clash)->action(), Effect::UploadAction);
        const PedalFileSystem before = m_pedal->fileSystem();
        m_pedal->resetCounters();

        const QString result = ThreadManager::instance()->writeEffects();
        QVERIFY2(result.contains("\"" + effect(clash)->name() + "\"") && result.contains(" " + fileOf(clash) + ","),
                 qPrintable(result));
        QVERIFY(result.contains("nothing was written"));
        QCOMPARE(m_pedal->counters().requests, 0);
        QVERIFY(filesKept(before));
        QCOMPARE(effect(clash)->action(), Effect::UploadAction);
    }

    // A pedal without an effect list is read like one whose list cannot be trusted:
    // nothing is deleted, the library's files are marked, and Write makes a new list.
    void missingEffectList_data()
    {
        QTest::addColumn<int>("effects");
        QTest::addColumn<bool>("foreign");
        QTest::newRow("library effects and a foreign file") << 3 << true;
        QTest::newRow("library effects only") << 2 << false;
        QTest::newRow("no effect files") << 0 << false;
    }
    void missingEffectList()
    {
        QFETCH(int, effects);
        QFETCH(bool, foreign);
        m_pedal = &m_loopback->plug(DeviceManager::G3n);
        const QVector<int> rows = availableRows(effects);
        PedalFileSystem fs(4000);
        putFiles(fs, rows);
        if (foreign)
            fs.put("FACTORY1.ZD2", QByteArray(9000, 'f'));
        fs.put("GUARDZDL.ZT2", QByteArray(100, 'g'));
        fs.put("EMPTY.BDL", QByteArray());
        m_pedal->setFileSystem(fs);
        const PedalFileSystem before = m_pedal->fileSystem();
        LogCapture log;

        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::effectListMissingText());
        QCOMPARE(m_pedal->count("fsDelete"), 0);
        QVERIFY(filesKept(before));
        QVERIFY(findings().value("listMissing").toBool());
        QVERIFY(!findings().value("listTrusted").toBool());
        QVERIFY(model()->effectListRewriteNeeded());
        QCOMPARE(checkedRows(), rows);
        QCOMPARE(namesOf(findings().value("keptFiles").toList()), foreign ? QStringList{"FACTORY1.ZD2"} : QStringList());
        if (foreign)
            QVERIFY(!log.lines().filter("no list entry to keep for it: FACTORY1.ZD2").isEmpty());

        QCOMPARE(ThreadManager::instance()->writeEffects(), Midi::ok);
        QVERIFY(m_pedal->fileSystem().contains(listName));
        bool trusted = false;
        pedalListEntries(&trusted);
        QVERIFY(trusted);
        QCOMPARE(listedLibraryFiles(), sortedFilesOf(rows));
        QStringList after = m_pedal->fileSystem().names();
        after.removeAll(listName);
        QCOMPARE(after, before.names());
        for (const QString &name : before.names())
            QCOMPARE(m_pedal->fileSystem().file(name), before.file(name));

        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        QVERIFY(!model()->effectListRewriteNeeded());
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
