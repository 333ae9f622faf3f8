/*
 * Tests Logger against temporary folders. A disabled logger creates no folder and no file; an
 * enabled one truncates debug.log at each start and frames the run with a title block, a start
 * stamp and an end stamp, putting a time in front of each message. Messages from two threads
 * arrive as whole lines, and a folder that cannot be made leaves the logger enabled but unopened,
 * with messages dropped. Each logger lives in its own block, so its destructor has written the end
 * lines and closed the file before the file is read.
 */
#include "app/AppGlobalVariables.h"
#include "base/Logger.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

class TestLogger : public QObject
{
    Q_OBJECT
private slots:
    void disabledCreatesNothing();
    void fileLayout();
    void eachStartTruncates();
    void multiLineMessageKeptAsIs();
    void twoThreadsWriteWholeLines();
    void unwritableFolderStaysSilent();
};

// The first lines of the program's log name the program and its version.
static QString title()
{
    return AppGlobalVariables::instance()->programTitle();
}

// Returns an empty list when the file cannot be opened; a file that ends with a line feed yields a
// final empty element.
static QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

void TestLogger::disabledCreatesNothing()
{
    QTemporaryDir tmp;
    // A two-level folder: the disabled logger must not create even the first level.
    const QString folder = tmp.path() + "/Stompvault/logs";
    {
        Logger logger(false, folder, title());
        logger.log(QStringLiteral("ignored"));
        QVERIFY(!logger.isOpen());
    }
    QVERIFY(!QDir(tmp.path() + "/Stompvault").exists());
}

void TestLogger::fileLayout()
{
    QTemporaryDir tmp;
    const QString folder = tmp.path() + "/Stompvault/logs";
    {
        Logger logger(true, folder, title());
        QVERIFY(logger.isOpen());
        logger.log(QStringLiteral("DeviceSearch::start"));
    }
    const QStringList lines = readLines(folder + "/debug.log");
    // The separator is 53 equals signs.
    const QString sep(53, '=');
    // Expected lines: separator, title, separator, blank, start date and time, blank, timed
    // message, separator, end time, then the empty element after the last line feed, 10 in all.
    QVERIFY(lines.size() >= 9);
    QCOMPARE(lines[0], sep);
    QVERIFY(lines[1].startsWith(QStringLiteral("Stompvault 2.3.3")));
    QCOMPARE(lines[2], sep);
    QCOMPARE(lines[3], QString());
    QVERIFY(QRegularExpression("^Start - \\d\\d\\.\\d\\d\\.\\d{4} - \\d\\d:\\d\\d:\\d\\d$").match(lines[4]).hasMatch());
    QCOMPARE(lines[5], QString());
    QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d - DeviceSearch::start$").match(lines[6]).hasMatch());
    QCOMPARE(lines[7], sep);
    QVERIFY(QRegularExpression("^End - \\d\\d:\\d\\d:\\d\\d$").match(lines[8]).hasMatch());
    QCOMPARE(lines.size(), 10); // the file ends with a line feed
}

void TestLogger::eachStartTruncates()
{
    QTemporaryDir tmp;
    const QString folder = tmp.path() + "/logs";
    { Logger first(true, folder, title()); first.log(QStringLiteral("first run")); }
    { Logger second(true, folder, title()); second.log(QStringLiteral("second run")); }
    const QString text = readLines(folder + "/debug.log").join('\n');
    QVERIFY(!text.contains(QStringLiteral("first run")));
    QVERIFY(text.contains(QStringLiteral("second run")));
    QCOMPARE(text.count(QStringLiteral("Start - ")), 1);
}

void TestLogger::multiLineMessageKeptAsIs()
{
    QTemporaryDir tmp;
    { Logger logger(true, tmp.path(), title()); logger.log(QStringLiteral("out message:\nF0 52 00 6E F7")); }
    const QStringList lines = readLines(tmp.path() + "/debug.log");
    const int at = lines.indexOf(QRegularExpression(".* - out message:$"));
    QVERIFY(at > 0);
    QCOMPARE(lines[at + 1], QStringLiteral("F0 52 00 6E F7"));
}

void TestLogger::twoThreadsWriteWholeLines()
{
    QTemporaryDir tmp;
    // 500 messages per thread, each padded with 40 'x', so a line torn by the other thread no
    // longer matches the pattern.
    const int perThread = 500;
    {
        Logger logger(true, tmp.path(), title());
        auto writer = [&logger](const QString &tag) {
            for (int i = 0; i < perThread; ++i)
                logger.log(QStringLiteral("%1 message %2 %3").arg(tag).arg(i).arg(QString(40, 'x')));
        };
        QThread *a = QThread::create(writer, QStringLiteral("A"));
        QThread *b = QThread::create(writer, QStringLiteral("B"));
        a->start();
        b->start();
        QVERIFY(a->wait(20000));
        QVERIFY(b->wait(20000));
        delete a;
        delete b;
    }
    const QStringList lines = readLines(tmp.path() + "/debug.log");
    // Each tag and number must appear once on a whole line; any other line containing "message" is
    // a torn one.
    QRegularExpression whole("^\\d\\d:\\d\\d:\\d\\d - ([AB]) message (\\d+) x{40}$");
    QSet<QString> seen;
    for (const QString &line : lines) {
        auto m = whole.match(line);
        if (m.hasMatch()) {
            const QString key = m.captured(1) + m.captured(2);
            QVERIFY2(!seen.contains(key), qPrintable(line));
            seen.insert(key);
        } else {
            QVERIFY2(!line.contains(QStringLiteral("message")), qPrintable(line));
        }
    }
    // 2 × 500 = 1000 distinct keys means no message was lost.
    QCOMPARE(seen.size(), 2 * perThread);
}

void TestLogger::unwritableFolderStaysSilent()
{
    QTemporaryDir tmp;
    // A plain file where the folder should be, so the log folder cannot be created.
    QFile blocker(tmp.path() + "/notAFolder");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Logger logger(true, tmp.path() + "/notAFolder/logs", title());
    QVERIFY(logger.isEnabled());
    QVERIFY(!logger.isOpen());
    // Logging on an unopened logger must return without writing.
    logger.log(QStringLiteral("dropped"));
}

QTEST_GUILESS_MAIN(TestLogger)
#include "tst_logger.moc"
