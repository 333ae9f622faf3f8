// stompvault-cli: the program's pedal operations from the command line (no interface).
#include "base/Logger.h"
#include "buildconfig.h"
#include "cli/CliProgress.h"
#include "cli/CliRun.h"
#include "library/DataFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The interface's settings store and documents: the same organisation and name.
    QCoreApplication::setOrganizationName(QStringLiteral("Stompvault"));
    QCoreApplication::setOrganizationDomain(QString::fromUtf8(BuildConfig::organisationDomain));
    QCoreApplication::setApplicationName(QStringLiteral("Stompvault 2"));
    // Messages in Russian where the system speaks it, as the interface chooses by default.
    QTranslator russian;
    if (QLocale::system().name() == QLatin1String("ru_RU") && russian.load(QStringLiteral(":/translations/ru_RU.qm")))
        QCoreApplication::installTranslator(&russian);
    // The built-in library's catalogues; without them only the file commands are of use.
    DataFiles::mountAll(DataFiles::dataDirectory(QCoreApplication::applicationDirPath()));

    QFile out;
    QFile err;
    out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const int code = CliRun::run(arguments, out, err, CliProgress::standardErrorIsTerminal());
    Logger::shutdown();
    return code;
}
