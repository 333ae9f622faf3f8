/*
 * Formats what the command-line program prints: a one-line error, one compact JSON line per
 * result, aligned tables of names and sizes, and a text progress bar.
 */
#include "cli/CliOutput.h"

#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace CliOutput {

QString errorLine(const QString &error)
{
    // One line whatever the error text holds.
    QString line = error.simplified();
    return QLatin1String(programName) + QStringLiteral(": ") + line;
}

QByteArray jsonLine(const QString &command, const CliResult &result)
{
    // Starts from the command's own JSON fields, so a field there with the same name is
    // overwritten by command, ok, exitCode or error.
    QJsonObject object = result.json;
    object.insert(QStringLiteral("command"), command);
    object.insert(QStringLiteral("ok"), result.succeeded());
    object.insert(QStringLiteral("exitCode"), result.exitCode);
    if (!result.succeeded())
        object.insert(QStringLiteral("error"), result.error.simplified());
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

QStringList sizeTable(const QVector<QPair<QString, qint64>> &rows)
{
    // Widths are the longest name and the longest size in digits; rows ("a",5) and ("bcd",1200)
    // give widths 3 and 4, so the lines read "a       5" and "bcd  1200".
    int nameWidth = 0;
    int sizeWidth = 0;
    for (const auto &row : rows) {
        nameWidth = std::max(nameWidth, int(row.first.size()));
        sizeWidth = std::max(sizeWidth, int(QString::number(row.second).size()));
    }
    QStringList lines;
    for (const auto &row : rows)
        lines << row.first.leftJustified(nameWidth) + QStringLiteral("  ")
                     + QString::number(row.second).rightJustified(sizeWidth);
    return lines;
}

QString progressBar(const QString &message, double share, int width)
{
    if (!(share >= 0)) // NaN as well
        share = 0;
    share = std::min(share, 1.0);
    // floor keeps the bar from looking full before share reaches 1; share 0.995 with width 20
    // gives 19 marks and 99%.
    const int filled = int(std::floor(share * width));
    const int percent = int(std::floor(share * 100));
    return QLatin1Char('[') + QString(filled, QLatin1Char('#')) + QString(width - filled, QLatin1Char('.'))
           + QStringLiteral("] ") + QString::number(percent).rightJustified(3) + QStringLiteral("% ") + message;
}

}
