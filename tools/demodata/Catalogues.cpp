/*
 * Turns the demo library into two JSON arrays: one object per effect, with its texts, devices and
 * files, and one object per support file. Byte sizes come from the actual byte arrays and page
 * sizes from pagesOf on those same sizes, so both always match the data.
 */
#include "Library.h"

#include "LibraryHelpers.h"

#include <QJsonObject>

using namespace LibraryHelpers;

QJsonArray effectCatalogue(const DemoLibrary &library)
{
    QJsonArray effects;
    for (const DemoEffect &effect : library.effects) {
        QJsonObject object;
        object.insert("name", effect.name);
        object.insert("type", effect.type);
        object.insert("typeNumber", effect.typeNumber);
        object.insert("descriptionEng", effect.description.eng);
        object.insert("descriptionRus", effect.description.rus);
        // The Chinese text is written only when the effect has one, so descriptionChs is an
        // optional key.
        if (effect.hasDescriptionChs)
            object.insert("descriptionChs", effect.description.chs);
        object.insert("devicesContain", QJsonArray::fromStringList(effect.devicesContain));
        QJsonArray files;
        for (const DemoFile &file : effect.files) {
            QJsonObject f;
            f.insert("inDeviceFileName", file.inDeviceFileName);
            // The index is written twice, as a number and as the text that hex gives.
            f.insert("effectIndex", qint64(file.effectIndex));
            f.insert("effectIndexHex", hex(file.effectIndex));
            f.insert("fileName", file.fileName);
            f.insert("iconFile", file.iconFile);
            f.insert("version", file.version);
            f.insert("shrinked", file.shrinked);
            f.insert("byteSize", file.bytes.size());
            f.insert("pageSize", pagesOf(file.bytes.size()));
            f.insert("dependencies", QJsonArray::fromStringList(file.dependencies));
            QJsonObject ranks;
            // Each rank pair becomes a key of supportedDevices, and a repeated key keeps the value
            // of its last pair.
            for (const auto &rank : file.ranks)
                ranks.insert(rank.first, rank.second);
            f.insert("supportedDevices", ranks);
            // A negative specialTypeNumber means the file gets no special object.
            if (file.specialTypeNumber >= 0)
                f.insert("special", QJsonObject{{"typeNumber", file.specialTypeNumber}});
            files.append(f);
        }
        object.insert("effectFiles", files);
        effects.append(object);
    }
    return effects;
}

QJsonArray supportCatalogue(const DemoLibrary &library)
{
    QJsonArray files;
    // Support files get only their names and sizes, with none of the per-effect fields.
    for (const SupportFile &file : library.supportFiles)
        files.append(QJsonObject{{"fileName", file.fileName},
                                 {"inDeviceFileName", file.inDeviceFileName},
                                 {"byteSize", file.bytes.size()},
                                 {"pageSize", pagesOf(file.bytes.size())}});
    return files;
}
