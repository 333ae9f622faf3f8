// Packs a JSON effect catalogue for the program:
//   stompvault_cataloguepack effects|files <catalogue.json> <packed output>
// "effects" for an effect catalogue, "files" for a table of dependency or common files.
#include "models/CatalogueStream.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTextStream>

int main(int argc, char **argv)
{
    const QByteArray kindName = argc == 4 ? QByteArray(argv[1]) : QByteArray();
    if (kindName != "effects" && kindName != "files") {
        QTextStream(stderr) << "usage: stompvault_cataloguepack effects|files <catalogue.json> <packed output>\n";
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[2]));
    if (!in.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "cannot read " << in.fileName() << ": " << in.errorString() << "\n";
        return 1;
    }
    const QByteArray json = in.readAll();
    // The build stops on a broken catalogue rather than building a program without effects.
    QJsonParseError error{};
    if (!QJsonDocument::fromJson(json, &error).isArray()) {
        QTextStream(stderr) << in.fileName() << " is not a JSON array: " << error.errorString() << "\n";
        return 1;
    }
    const auto kind = kindName == "effects" ? CatalogueStream::Kind::Effects : CatalogueStream::Kind::FileTable;
    QSaveFile out(QString::fromLocal8Bit(argv[3]));
    if (!out.open(QIODevice::WriteOnly) || out.write(CatalogueStream::pack(json, kind)) < 0 || !out.commit()) {
        QTextStream(stderr) << "cannot write " << out.fileName() << ": " << out.errorString() << "\n";
        return 1;
    }
    return 0;
}
