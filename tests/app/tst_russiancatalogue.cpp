// The Russian catalogue against the sources: every translatable text of the program and
// its interface (found by lupdate, as a translator would) has a finished Russian text
// that keeps the text's place markers.
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Tries Qt's own binaries folder first, then lupdate and lupdate-qt5 on the search path, then a
// fixed path. It returns the first candidate that is an executable file. Empty entries from a
// failed path search are skipped. It returns an empty string when nothing fits, which the test
// reports as lupdate not being installed.
QString findLupdate()
{
    const QStringList candidates{
        QLibraryInfo::location(QLibraryInfo::BinariesPath) + QStringLiteral("/lupdate"),
        QStandardPaths::findExecutable(QStringLiteral("lupdate")),
        QStandardPaths::findExecutable(QStringLiteral("lupdate-qt5")),
        QStringLiteral("/usr/lib/qt5/bin/lupdate"),
    };
    for (const QString &path : candidates)
        if (!path.isEmpty() && QFileInfo(path).isExecutable())
            return path;
    return {};
}

// One catalogue entry. The context is the name of the context that encloses it. The type is the
// translation element's type attribute, empty when the attribute is absent.
struct Message {
    QString context;
    QString source;
    QString translation;
    QString type;
};

// Streams the .ts XML and looks only at start elements. A name element sets the context for the
// messages after it, a message element starts a fresh entry with that context, and source fills
// its text. Only a translation element appends the entry, so a message without one is not
// returned. On an open or parse failure *error is set, and whatever was read up to then is still
// returned.
QList<Message> readCatalogue(const QString &path, QString *error)
{
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            current = Message{context, {}, {}, {}};
        else if (xml.name() == QLatin1String("source"))
            current.source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            current.type = xml.attributes().value(QLatin1String("type")).toString();
            // IncludeChildElements gathers the text of any child elements into the translation
            // instead of stopping with an error when the translation holds child elements.
            current.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            messages << current;
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
}

// Collects each % followed by one digit and sorts the list, so a translation may reorder markers
// but not drop or repeat one. For example "%2 of %1" and "%1 из %2" both give [%1, %2]. "%10"
// counts as %1, and %n is not matched.
QStringList markers(const QString &text)
{
    QStringList found;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("%\\d")).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured();
    found.sort();
    return found;
}

}

class TestRussianCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void everySourceTextIsTranslated()
    {
        const QString lupdate = findLupdate();
        QVERIFY2(!lupdate.isEmpty(), "lupdate is not installed (qttools5-dev-tools)");
        // The catalogue is updated in a temporary copy, so the run never rewrites the file in the
        // sources.
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString source = TestSupport::sourceDir();
        const QString catalogue = work.filePath(QStringLiteral("ru_RU.ts"));
        QVERIFY(QFile::copy(source + QStringLiteral("/resources/translations/ru_RU.ts"), catalogue));
        // Makes the copy writable by its owner, so lupdate can update it whatever mode the source
        // file has.
        QFile::setPermissions(catalogue, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        // The catalogue brought up to date with the sources, as a translator would.
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        // -no-obsolete drops entries whose text is gone from the sources, and -locations none
        // leaves out source references. Only src and qml with these extensions are scanned.
        run.start(lupdate, {QStringLiteral("-silent"), QStringLiteral("-no-obsolete"), QStringLiteral("-locations"),
                            QStringLiteral("none"), QStringLiteral("-extensions"),
                            QStringLiteral("cpp,h,qml,js"), source + QStringLiteral("/src"),
                            source + QStringLiteral("/qml"), QStringLiteral("-ts"), catalogue});
        // Waits up to 300000 ms, which is five minutes. Channels are merged, so a failure shows
        // lupdate's whole output.
        QVERIFY(run.waitForFinished(300000));
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, run.readAll().constData());

        QString error;
        const QList<Message> messages = readCatalogue(catalogue, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The scan reached both the backend and the interface.
        QSet<QString> contexts;
        for (const Message &m : messages)
            contexts.insert(m.context);
        // Guards against a scan that found almost nothing, which would let the checks below pass
        // on an empty list.
        QVERIFY2(messages.size() > 100, qPrintable(QString::number(messages.size())));
        QVERIFY(contexts.contains(QStringLiteral("SettingsFrame")));
        QVERIFY(contexts.contains(QStringLiteral("ThreadManager")));

        QStringList missing;
        QStringList wrongMarkers;
        for (const Message &m : messages) {
            // Vanished and obsolete entries are texts no longer in the sources, so they need no
            // Russian text.
            if (m.type == QLatin1String("vanished") || m.type == QLatin1String("obsolete"))
                continue;
            // Place markers are compared only for finished, non-blank translations. A missing text
            // is reported once, not also as a marker mismatch.
            if (m.type == QLatin1String("unfinished") || m.translation.trimmed().isEmpty())
                missing << m.context + QStringLiteral(": ") + m.source;
            else if (markers(m.source) != markers(m.translation))
                wrongMarkers << m.context + QStringLiteral(": ") + m.source;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("No Russian text for:\n") + missing.join('\n')));
        QVERIFY2(wrongMarkers.isEmpty(),
                 qPrintable(QStringLiteral("Place markers differ in:\n") + wrongMarkers.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestRussianCatalogue)
#include "tst_russiancatalogue.moc"
