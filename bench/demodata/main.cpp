// Seconds the build spends on the demo library: one generator run, then rcc for
// each of the ten data files. Prints the best and mean of several rounds
// (one round with --short).

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {

// Starts the program and waits up to 600000 ms (ten minutes). It returns true only when the
// process finished in that time, exited normally and returned 0. A crash, a timeout or a nonzero
// code each count as failure, which main turns into exit status 1.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Any other argument is ignored, so every run without --short takes 5 rounds.
    const int rounds = app.arguments().contains(QStringLiteral("--short")) ? 1 : 5;
    QTextStream out(stdout);
    // Every round writes into this one directory, which is removed with it when main returns.
    QTemporaryDir work;
    if (!work.isValid())
        return 1;

    QVector<double> generate, pack;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        if (!run(QStringLiteral(SV_GENERATOR), {work.path(), QStringLiteral(SV_DEVICES_JSON), QStringLiteral(SV_DRUMS_JSON)}))
            return 1;
        // nsecsElapsed is in nanoseconds, so 1500000000 ns is recorded as 1.5 s.
        generate << timer.nsecsElapsed() / 1e9;
        // Restarted so that the packing time leaves out the generator run.
        timer.restart();
        // Each listed .qrc is packed into the work directory's root as its name plus ".dat", so
        // "a.qrc" gives "a.qrc.dat".
        const QStringList qrcFiles = QDir(work.path() + QStringLiteral("/qrc")).entryList({QStringLiteral("*.qrc")});
        for (const QString &qrc : qrcFiles)
            if (!run(QStringLiteral(SV_RCC), {QStringLiteral("--binary"), QStringLiteral("--no-compress"),
                                              work.path() + QStringLiteral("/qrc/") + qrc, QStringLiteral("-o"),
                                              work.path() + QStringLiteral("/") + qrc + QStringLiteral(".dat")}))
                return 1;
        pack << timer.nsecsElapsed() / 1e9;
    }
    auto report = [&](const char *what, const QVector<double> &seconds) {
        // Neither vector is empty here: there is at least one round, and a failed round returns
        // before any report.
        const double best = *std::min_element(seconds.begin(), seconds.end());
        double mean = 0;
        for (double s : seconds)
            mean += s;
        // The mean is the sum divided by the count, so rounds of 1.2 s and 1.4 s print 1.30.
        out << what << ": best " << QString::number(best, 'f', 2) << " s, mean "
            << QString::number(mean / seconds.size(), 'f', 2) << " s over " << seconds.size() << " round(s)\n";
    };
    report("generator", generate);
    report("packing (rcc, ten files)", pack);
    return 0;
}
