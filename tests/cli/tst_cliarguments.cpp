// The command line of stompvault-cli read into a request, and the way results are shown.
#include "cli/CliArguments.h"
#include "cli/CliOutput.h"
#include "cli/CliRun.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

class TestCliArguments : public QObject
{
    Q_OBJECT

private slots:
    // Command lines that are right: what the request holds, as "key=value" words.
    void accepted_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("operands");
        QTest::addColumn<QStringList>("flags"); // model, output and the set switches

        QTest::newRow("pedals") << QStringList{"pedals"} << "pedals" << QStringList() << QStringList();
        // --json is accepted both before and after the command, as the next row shows.
        QTest::newRow("ls as json") << QStringList{"--json", "ls"} << "ls" << QStringList() << QStringList{"json"};
        QTest::newRow("json after the command") << QStringList{"ls", "--json"} << "ls" << QStringList()
                                                << QStringList{"json"};
        QTest::newRow("get to a file") << QStringList{"get", "DELAY.ZD2", "out.zd2"} << "get"
                                       << QStringList{"DELAY.ZD2", "out.zd2"} << QStringList();
        // --model takes the next argument as its value, spaces included.
        QTest::newRow("model with a space") << QStringList{"--model", "G1X Four", "ls"} << "ls" << QStringList()
                                            << QStringList{"model=G1X Four"};
        // The --model=VALUE form gives the same result as the two-word form.
        QTest::newRow("model with =") << QStringList{"--model=B1 Four", "rm", "X.ZD2"} << "rm"
                                      << QStringList{"X.ZD2"} << QStringList{"model=B1 Four"};
        QTest::newRow("put with replace and force") << QStringList{"put", "a.zd2", "--replace", "--force"} << "put"
                                                    << QStringList{"a.zd2"} << QStringList{"replace", "force"};
        QTest::newRow("import -o") << QStringList{"import", "-o", "list.stv"} << "import" << QStringList()
                                   << QStringList{"output=list.stv"};
        // -o accepts its value either as the next argument or attached, as in "-olist.stv".
        QTest::newRow("import -oFILE") << QStringList{"import", "-olist.stv"} << "import" << QStringList()
                                       << QStringList{"output=list.stv"};
        QTest::newRow("write with yes") << QStringList{"write", "l.stv", "--yes"} << "write" << QStringList{"l.stv"}
                                        << QStringList{"yes"};
        QTest::newRow("backup") << QStringList{"backup", "folder"} << "backup" << QStringList{"folder"} << QStringList();
        QTest::newRow("restore with yes") << QStringList{"restore", "folder", "--yes"} << "restore"
                                          << QStringList{"folder"} << QStringList{"yes"};
        QTest::newRow("undo") << QStringList{"--json", "undo"} << "undo" << QStringList() << QStringList{"json"};
        // After "--" a word starting with '-' is taken as an operand, not as an option.
        QTest::newRow("-- ends the options") << QStringList{"get", "--", "-X.ZD2"} << "get" << QStringList{"-X.ZD2"}
                                             << QStringList();
    }
    // accepted: rebuilds the flags in a fixed order (model, output, json, replace, force, yes)
    // whatever their order on the command line, so each row must list them in that order.
    void accepted()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, command);
        QFETCH(QStringList, operands);
        QFETCH(QStringList, flags);
        const CliArguments::Parsed parsed = CliArguments::parse(arguments);
        // If the line is refused, the parser's error text is shown in the failure message.
        QVERIFY2(parsed.request.has_value(), qPrintable(parsed.error));
        const CliRequest &request = *parsed.request;
        QCOMPARE(request.command, command);
        QCOMPARE(request.operands, operands);
        QStringList got;
        if (!request.model.isEmpty())
            got << "model=" + request.model;
        if (!request.output.isEmpty())
            got << "output=" + request.output;
        if (request.json)
            got << "json";
        if (request.replace)
            got << "replace";
        if (request.force)
            got << "force";
        if (request.yes)
            got << "yes";
        QCOMPARE(got, flags);
    }

    // Command lines that are wrong: refused with a sentence naming the problem.
    void refused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("errorPart");
        // An empty argument list is refused with "no command".
        QTest::newRow("nothing") << QStringList() << "no command";
        QTest::newRow("unknown command") << QStringList{"frob"} << "unknown command \"frob\"";
        QTest::newRow("unknown option") << QStringList{"ls", "--frob"} << "unknown option --frob";
        // get takes one or two operands; zero or three give its usage text.
        QTest::newRow("get without a name") << QStringList{"get"} << "get NAME [FILE]";
        QTest::newRow("get with three") << QStringList{"get", "A", "B", "C"} << "get NAME [FILE]";
        QTest::newRow("ls with an operand") << QStringList{"ls", "x"} << "wrong number";
        QTest::newRow("model without a value") << QStringList{"ls", "--model"} << "--model needs a value";
        // "--model=" with nothing after it counts the same as a missing value.
        QTest::newRow("empty model") << QStringList{"--model=", "ls"} << "--model needs a value";
        // Plain switches refuse an attached "=value".
        QTest::newRow("value on a switch") << QStringList{"--json=yes", "ls"} << "--json takes no value";
        // Each option is allowed only with some commands: these rows refuse -o on ls, --replace on
        // rm and restore, --yes on put and --force on get.
        QTest::newRow("-o on ls") << QStringList{"ls", "-o", "x"} << "does not take";
        QTest::newRow("--replace on rm") << QStringList{"rm", "A", "--replace"} << "does not take";
        QTest::newRow("--yes on put") << QStringList{"put", "a", "--yes"} << "does not take";
        QTest::newRow("--force on get") << QStringList{"get", "A", "--force"} << "does not take";
        QTest::newRow("backup without a folder") << QStringList{"backup"} << "backup DIR";
        QTest::newRow("--replace on restore") << QStringList{"restore", "d", "--replace"} << "does not take";
        QTest::newRow("undo with an operand") << QStringList{"undo", "x"} << "wrong number";
        // An empty string is refused as an operand.
        QTest::newRow("empty operand") << QStringList{"rm", ""} << "empty argument";
    }
    void refused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, errorPart);
        const CliArguments::Parsed parsed = CliArguments::parse(arguments);
        QVERIFY(!parsed.request.has_value());
        QVERIFY2(parsed.error.contains(errorPart), qPrintable(parsed.error));
    }

    // A wrong command line ends with exit code 2, one line on standard error and,
    // with --json, one JSON object on standard output; nothing touches a pedal.
    void usageErrorsEndTheRun_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("json");
        QTest::newRow("text") << QStringList{"frob"} << false;
        QTest::newRow("json") << QStringList{"--json", "get"} << true;
    }
    // usageErrorsEndTheRun: the run writes into in-memory buffers, so its standard output and
    // standard error can be read back after it returns.
    void usageErrorsEndTheRun()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, json);
        QBuffer out, err;
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        QCOMPARE(CliRun::run(arguments, out, err, false), 2);
        // The error text is trimmed before splitting, so a trailing newline does not count as a
        // second line.
        const QList<QByteArray> errLines = err.data().trimmed().split('\n');
        QCOMPARE(errLines.size(), 1);
        QVERIFY(errLines.first().startsWith("stompvault-cli: "));
        if (json) {
            const QJsonObject object = QJsonDocument::fromJson(out.data()).object();
            // The default of true means a missing "ok" key fails the check.
            QCOMPARE(object.value("ok").toBool(true), false);
            QCOMPARE(object.value("exitCode").toInt(), 2);
            QVERIFY(!object.value("error").toString().isEmpty());
        } else {
            QVERIFY(out.data().isEmpty());
        }
    }

    void helpNamesEveryCommandAndTheExitCodes()
    {
        QBuffer out, err;
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        // --help exits with 0, writes to standard output and leaves standard error empty.
        QCOMPARE(CliRun::run({"--help"}, out, err, false), 0);
        const QString text = QString::fromLocal8Bit(out.data());
        // Along with each command's usage, the text must list exit code 4 with its meaning.
        for (const char *word : {"pedals", "ls", "get NAME", "put FILE", "rm NAME", "import", "write LIST.stv", "backup DIR", "restore DIR", "undo ",
                                 "--model", "--json", "4 the pedal is in use"})
            QVERIFY2(text.contains(QLatin1String(word)), word);
        QVERIFY(err.data().isEmpty());
    }

    void errorLineIsOneLine_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << "no pedal" << "stompvault-cli: no pedal";
        // Each line break, "\n" or "\r\n", becomes one space: "first\nsecond\r\nthird" gives
        // "first second third".
        QTest::newRow("line breaks folded") << "first\nsecond\r\nthird" << "stompvault-cli: first second third";
        QTest::newRow("spaces trimmed") << "  spaced  " << "stompvault-cli: spaced";
    }
    void errorLineIsOneLine()
    {
        QFETCH(QString, error);
        QFETCH(QString, line);
        QCOMPARE(CliOutput::errorLine(error), line);
    }

    void jsonLine_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        QTest::newRow("success") << 0 << "";
        QTest::newRow("failure") << 4 << "the pedal on X is in use by Stompvault";
    }
    void jsonLine()
    {
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        // A default CliResult is a success; failure sets the exit code and the error, and extra
        // fields added to json are kept in the output.
        CliResult result = exitCode == 0 ? CliResult() : CliResult::failure(exitCode, error);
        result.json.insert("files", 3);
        const QByteArray line = CliOutput::jsonLine("ls", result);
        // Exactly one newline, at the end, so each result takes one line.
        QVERIFY(line.endsWith('\n'));
        QCOMPARE(line.count('\n'), 1);
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        QCOMPARE(object.value("command").toString(), QString("ls"));
        QCOMPARE(object.value("ok").toBool(), exitCode == 0);
        // The default of -1 means a missing exitCode fails the check, even when 0 is expected.
        QCOMPARE(object.value("exitCode").toInt(-1), exitCode);
        QCOMPARE(object.value("files").toInt(), 3);
        // The "error" key appears only on failure.
        QCOMPARE(object.contains("error"), exitCode != 0);
        if (exitCode != 0)
            QCOMPARE(object.value("error").toString(), error);
    }

    void sizeTable()
    {
        // Names are padded to the longest one (12 characters), then two spaces, then sizes
        // right-aligned to the widest (6 digits): "A.ZD2" plus 7 + 2 + 5 spaces and "5" makes 20
        // characters, the same as every other line.
        const QStringList lines = CliOutput::sizeTable({{"A.ZD2", 5}, {"LONGNAME.ZD2", 123456}, {"B", 0}});
        QCOMPARE(lines, (QStringList{"A.ZD2              5", "LONGNAME.ZD2  123456", "B                  0"}));
        // An empty list gives no lines at all, not even a header.
        QCOMPARE(CliOutput::sizeTable({}), QStringList());
    }

    // The share runs from 0 to 1: with width 10, 0.5 gives five '#' and five '.' and " 50%".
    // Values above 1 (such as a worker's 100) fill the bar, and values below zero or NaN leave it
    // empty at 0%.
    void progressBar_data()
    {
        QTest::addColumn<double>("share");
        QTest::addColumn<QString>("bar");
        QTest::newRow("start") << 0.0 << "[..........]   0% Reading";
        QTest::newRow("half") << 0.5 << "[#####.....]  50% Reading";
        QTest::newRow("end") << 1.0 << "[##########] 100% Reading";
        QTest::newRow("over (a worker's 100)") << 100.0 << "[##########] 100% Reading";
        QTest::newRow("below zero") << -3.0 << "[..........]   0% Reading";
        QTest::newRow("not a number") << qQNaN() << "[..........]   0% Reading";
    }
    void progressBar()
    {
        QFETCH(double, share);
        QFETCH(QString, bar);
        QCOMPARE(CliOutput::progressBar("Reading", share, 10), bar);
    }
};

QTEST_GUILESS_MAIN(TestCliArguments)
#include "tst_cliarguments.moc"
