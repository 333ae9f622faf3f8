/*
 * Moves a simulated pedal's files between its PedalFileSystem and the file-system image in its
 * flash. store builds a second-generation image with FsImageBuilder and writes it into the flash.
 * restore parses the flash area with FsImageReader. For a second-generation image it rebuilds the
 * file system from the image; for a first-generation one it only rebuilds the set of installed
 * effect identifiers.
 */
#include "FlashFileSystem.h"

#include "device/Device.h"
#include "device/DeviceManager.h"
#include "operations/FsImageBuilder.h"
#include "operations/FsImageReader.h"
#include "PedalFileSystem.h"
#include "PedalFlash.h"
#include "PedalModels.h"
#include "PedalPatchStore.h"

#include <QHash>

namespace FlashFileSystem {

namespace {
const QString effectListZt2 = QStringLiteral("FLST_SEQ.ZT2");
const QString effectListZdt = QStringLiteral("FLST_SEQ.ZDT");
constexpr int zdlIdentifierOffset = 64;

// Names of the effects an effect list of the first generation lists.
QStringList listedEffects(const QByteArray &list)
{
    QStringList names;
    // Walks the list in fixed-size records; a trailing partial record is ignored.
    for (int at = 0; at + FsImageBuilder::effectListZdtRecordSize <= list.size();
         at += FsImageBuilder::effectListZdtRecordSize) {
        const QByteArray record = list.mid(at, FsImageBuilder::effectListZdtRecordSize);
        // The name is the record's text up to its first NUL byte; empty names and the >>> and <<<
        // entries are skipped.
        const QString name = QString::fromLatin1(record.left(record.indexOf('\0')));
        if (!name.isEmpty() && name != QLatin1String(">>>") && name != QLatin1String("<<<"))
            names << name;
    }
    return names;
}
}

void store(PedalFlash &flash, const PedalModel &model, const PedalFileSystem &fileSystem)
{
    const Device *device = DeviceManager::instance()->device(model.number);
    // Nothing is written for a model the device manager does not know, for a first-generation
    // device, or when the flash has no file-system area.
    if (!device || device->effectGeneration() != 2 || flash.fsByteSize() == 0)
        return;
    FsImageSelection selection;
    selection.generation = 2;
    selection.fsPageSize = quint32(device->fwFsPageSize());
    selection.metadataPagesNumber = device->metadataPagesNumber();
    selection.startingAddressFilesInFs = device->startingAddressFilesInFs();
    // The effect list goes into the image through its own field; every other file is added as a
    // drums entry, and its bytes are kept by name for the callback.
    selection.effectListZt2 = fileSystem.file(effectListZt2);
    QHash<QString, QByteArray> contents;
    for (const QString &name : fileSystem.names()) {
        if (name == effectListZt2)
            continue;
        FsImageFile file;
        file.inDeviceFileName = name;
        file.fileName = name;
        selection.drums.append(file);
        contents.insert(name, fileSystem.file(name));
    }
    const FsImageResult image = FsImageBuilder::build(selection, [&contents](const FsImageFile &file, QByteArray *bytes) {
        *bytes = contents.value(file.fileName);
        return true;
    });
    // When the build fails, the flash area keeps its previous image.
    if (image.ok())
        flash.setFsArea(image.image);
}

bool restore(const PedalFlash &flash, PedalFileSystem &fileSystem, PedalPatchStore &patchStore)
{
    const FsImageReader::Contents contents = FsImageReader::read(flash.fsArea());
    if (!contents.ok())
        return false;
    // A first-generation image changes only the patch store's installed effects and leaves the
    // file system as it was.
    if (contents.generation == 1) {
        QSet<quint32> installed;
        const FsImageReader::File *list = contents.find(effectListZdt);
        for (const QString &name : list ? listedEffects(list->data) : QStringList()) {
            const FsImageReader::File *file = contents.find(name);
            // Effects the list names but the image lacks, or files shorter than 68 bytes, are
            // skipped.
            if (!file || file->data.size() < zdlIdentifierOffset + 4)
                continue;
            quint32 id = 0;
            // The identifier is read little-endian from offsets 64 to 67; for example, bytes 01 02
            // 00 00 give 0x0201.
            for (int i = 0; i < 4; ++i)
                id |= quint32(quint8(file->data[zdlIdentifierOffset + i])) << (8 * i);
            installed.insert(id);
        }
        patchStore.installedEffects = installed;
        return true;
    }
    // The new file system is filled separately with the same capacity and swapped in only at the
    // end, so the old one is replaced as a whole.
    PedalFileSystem restored(fileSystem.capacityPages());
    for (const FsImageReader::File &file : contents.files)
        restored.put(file.name, file.data);
    fileSystem = restored;
    return true;
}

}
