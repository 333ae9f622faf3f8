// ls: the pedal's files (name, size) and how much of its memory is free.
#include "cli/CliCommands.h"

#include "base/FlashPages.h"
#include "cli/CliOutput.h"
#include "cli/CliPedal.h"
#include "midi/Midi.h"

#include <QJsonArray>

CliResult CliCommands::ls(CliContext &context)
{
    Midi midi;
    const CliResult opened = openFileSystem(context, midi);
    if (!opened.succeeded())
        return opened;
    const QVariantMap list = midi.getFileList();
    // Memory use is asked only after a good listing; otherwise the empty map stands in, and the
    // listing's own failure is reported first.
    const QVariantMap usage = list.value(QStringLiteral("result")).toString() == Midi::ok ? midi.getFsUsage()
                                                                                           : QVariantMap();
    // Closed before any result is judged, so every return below leaves the ports closed.
    midi.closePorts();
    if (list.value(QStringLiteral("result")).toString() != Midi::ok)
        return pedalFailure(tr("cannot list the pedal's files"), list.value(QStringLiteral("result")).toString());
    if (usage.value(QStringLiteral("result")).toString() != Midi::ok)
        return pedalFailure(tr("cannot read the pedal's memory use"), usage.value(QStringLiteral("result")).toString());

    const QStringList names = list.value(QStringLiteral("fileList")).toStringList();
    const QVariantList sizes = list.value(QStringLiteral("byteSizeList")).toList();
    QVector<QPair<QString, qint64>> rows;
    QJsonArray files;
    for (int i = 0; i < names.size(); ++i) {
        // A size missing from a shorter size list reads as 0.
        const qint64 size = sizes.value(i).toLongLong();
        rows.append({names.at(i), size});
        files.append(QJsonObject{{QStringLiteral("name"), names.at(i)}, {QStringLiteral("size"), size}});
    }
    // The pedal reports pages, not bytes; pageBytes lets a script turn freePages into bytes by
    // multiplying.
    const qint64 totalPages = usage.value(QStringLiteral("fsPageSize")).toLongLong();
    const qint64 freePages = usage.value(QStringLiteral("freePageSize")).toLongLong();
    CliResult result;
    result.json.insert(QStringLiteral("files"), files);
    result.json.insert(QStringLiteral("usage"),
                       QJsonObject{{QStringLiteral("pages"), totalPages},
                                   {QStringLiteral("freePages"), freePages},
                                   {QStringLiteral("pageBytes"), FlashPages::pageDataBytes}});
    result.lines = CliOutput::sizeTable(rows);
    // The closing line counts the files and the free and total pages.
    result.lines << tr("%1 files; %2 of %3 pages free").arg(names.size()).arg(freePages).arg(totalPages);
    return result;
}
