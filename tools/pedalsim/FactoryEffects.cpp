/*
 * Chooses a simulated pedal's factory effects from the built-in JSON catalogues in the resources.
 * of walks the catalogue of the model's generation in order and keeps at most perPedal effects,
 * each of a different type, using the file the program would pick for the model. It passes over
 * effects whose in-device name or identifier an earlier catalogue file already claimed. Catalogues
 * are parsed once into function-local statics. Bytes come from the resource file when it exists,
 * or else from a generated filler of the catalogued size.
 */
#include "FactoryEffects.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace FactoryEffects {

namespace {

// First-generation models are numbered before the G1 Four.
bool firstGeneration(const PedalModel &model)
{
    // Models numbered 0 to 8 use the first-generation catalogue; all others use the second.
    return model.number < 9;
}

QJsonArray readArray(const QString &path)
{
    QFile file(path);
    // A missing resource, or text that does not parse as a JSON array, gives an empty array, so
    // the model gets no effects.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

// The catalogues are large: each is read once per process.
const QJsonArray &effectCatalogue(bool firstGeneration)
{
    // Statics are initialised once on first use, thread-safely under C++11. Both catalogues load
    // on the first call, even when only one is needed.
    static const QJsonArray gen1 = readArray(QStringLiteral(":/effects_zdl/effects_zdl.json"));
    static const QJsonArray gen2 = readArray(QStringLiteral(":/effects_zd2/effects_zd2.json"));
    return firstGeneration ? gen1 : gen2;
}

const QJsonArray &commonCatalogue()
{
    static const QJsonArray common = readArray(QStringLiteral(":/effects_zd2/common_zd2.json"));
    return common;
}

QByteArray bytesOf(const QString &fileName, int catalogueSize)
{
    QFile file(QStringLiteral(":/") + fileName);
    if (file.open(QIODevice::ReadOnly))
        return file.readAll();
    // A negative size gives an empty filler. Byte i is i * 13 + 5 truncated to a char (5, 18, 31,
    // …), so a given size always gives the same bytes.
    QByteArray filler(qMax(catalogueSize, 0), '\0');
    for (int i = 0; i < filler.size(); ++i)
        filler[i] = char(i * 13 + 5);
    return filler;
}

// The file the program picks for the model by default: the size-reduced file of
// the lowest rank, else the full file of the lowest rank; the first one listed
// wins a tie. -1 when no file supports the model.
int chosenFile(const QJsonArray &files, const QString &modelName)
{
    // Slot 0 tracks full files and slot 1 size-reduced ones. A lower rank is better, and the
    // strict < keeps the earlier file on a tie.
    int best[2] = {-1, -1}; // full, size-reduced
    int bestRank[2] = {0, 0};
    for (int i = 0; i < files.size(); ++i) {
        const QJsonObject file = files.at(i).toObject();
        const QJsonValue rank = file.value(QLatin1String("supportedDevices")).toObject().value(modelName);
        // A file whose supportedDevices does not list the model by number is skipped.
        if (!rank.isDouble())
            continue;
        const int kind = file.value(QLatin1String("shrinked")).toBool() ? 1 : 0;
        if (best[kind] < 0 || rank.toInt() < bestRank[kind]) {
            best[kind] = i;
            bestRank[kind] = rank.toInt();
        }
    }
    // A size-reduced file wins over any full file, whatever the ranks. With a full file of rank 1
    // and a size-reduced file of rank 3, the size-reduced one is returned.
    return best[1] >= 0 ? best[1] : best[0];
}

}

QVector<Effect> of(const PedalModel &model)
{
    const QJsonArray &effects = effectCatalogue(firstGeneration(model));
    QVector<Effect> chosen;
    QSet<QString> typesTaken;
    QSet<QString> namesSeen;
    QSet<quint32> idsSeen;
    for (const QJsonValue &value : effects) {
        const QJsonObject effect = value.toObject();
        const QJsonArray files = effect.value(QLatin1String("effectFiles")).toArray();
        const QString type = effect.value(QLatin1String("type")).toString();
        // Once perPedal effects are chosen, or when the type is already taken, no file is picked.
        // The loop still runs so that this effect's names and identifiers are recorded below.
        const int pick = chosen.size() < perPedal && !typesTaken.contains(type) ? chosenFile(files, model.name) : -1;
        if (pick >= 0) {
            const QJsonObject file = files.at(pick).toObject();
            Effect entry;
            entry.name = effect.value(QLatin1String("name")).toString();
            entry.inDeviceFileName = file.value(QLatin1String("inDeviceFileName")).toString();
            entry.fileName = file.value(QLatin1String("fileName")).toString();
            entry.version = file.value(QLatin1String("version")).toString();
            entry.id = quint32(file.value(QLatin1String("effectIndex")).toDouble());
            const QJsonValue special = file.value(QLatin1String("special")).toObject().value(QLatin1String("typeNumber"));
            // A typeNumber under the file's "special" object overrides the effect's own.
            entry.typeNumber = quint8(special.isDouble() ? special.toInt()
                                                         : effect.value(QLatin1String("typeNumber")).toInt());
            // A clashing effect is dropped without marking its type taken, so a later effect of
            // the same type can still fill the slot.
            if (!namesSeen.contains(entry.inDeviceFileName) && !idsSeen.contains(entry.id)) {
                entry.bytes = bytesOf(entry.fileName, file.value(QLatin1String("byteSize")).toInt());
                chosen.append(entry);
                typesTaken.insert(type);
            }
        }
        // Every file of every effect reserves its name and identifier, whether chosen or not. A
        // later effect clashing with any earlier catalogue file is therefore passed over.
        for (const QJsonValue &fileValue : files) {
            const QJsonObject file = fileValue.toObject();
            namesSeen.insert(file.value(QLatin1String("inDeviceFileName")).toString());
            idsSeen.insert(quint32(file.value(QLatin1String("effectIndex")).toDouble()));
        }
    }
    return chosen;
}

QByteArray commonFile(const QString &inDeviceFileName)
{
    // The first entry with a matching name wins. Bytes are loaded the same way as for effects,
    // filler included.
    for (const QJsonValue &value : commonCatalogue()) {
        const QJsonObject file = value.toObject();
        if (file.value(QLatin1String("inDeviceFileName")).toString() == inDeviceFileName)
            return bytesOf(file.value(QLatin1String("fileName")).toString(),
                           file.value(QLatin1String("byteSize")).toInt());
    }
    return {};
}

}
