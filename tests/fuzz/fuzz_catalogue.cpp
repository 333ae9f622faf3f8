// Any bytes as a packed effect catalogue and as a table of files: all of it is loaded or none
// of it, and nothing is read outside the bytes. And any bytes as a JSON catalogue: its packed
// form loads whole, one effect per element of the array.
#include "library/Effect.h"
#include "library/EffectDependencyFile.h"
#include "library/EffectFile.h"
#include "models/CatalogueStream.h"
#include "models/EffectCatalogue.h"
#include "models/EffectLibrarySet.h"
#include "models/EffectModel.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cstdint>

namespace {

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Loads the effects and the file table into a fresh set: the number of effects, or -1 when
// the table holds another number of rows than it reports.
int load(const QString &effects, const QString &files)
{
    auto *owner = new QObject;
    EffectLibrarySet set(owner);
    EffectCatalogue::loadEffects(effects, set);
    EffectCatalogue::loadDependencyFiles(files, set.effectModel);
    const QVector<Effect *> loaded = set.effectModel->effects();
    const auto dependencies = set.effectModel->dependencyFiles();
    const int count = set.effectModel->rowCount() == set.effectModel->allEffectsCount() ? loaded.size() : -1;
    // The models first: none may outlive the records it shows.
    delete owner;
    for (Effect *effect : loaded) {
        qDeleteAll(effect->effectFilesRef());
        delete effect;
    }
    qDeleteAll(dependencies);
    return count;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    static QTemporaryDir folder;
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), int(size));
    const QString effects = folder.filePath(QStringLiteral("effects"));
    const QString files = folder.filePath(QStringLiteral("files"));

    // The bytes after the mark of each kind, so that the reader goes past it.
    const QByteArray mark = CatalogueStream::pack(QByteArray(), CatalogueStream::Kind::Effects).left(13);
    const QByteArray asFiles = CatalogueStream::pack(QByteArray(), CatalogueStream::Kind::FileTable).left(13);
    if (!write(effects, mark + data) || !write(files, asFiles + data))
        __builtin_trap();
    if (load(effects, files) < 0)
        __builtin_trap();

    // Any JSON array packs into a catalogue that loads whole.
    const QJsonArray rows = QJsonDocument::fromJson(data).array();
    if (!write(effects, CatalogueStream::pack(data, CatalogueStream::Kind::Effects)) || !write(files, QByteArray()))
        __builtin_trap();
    if (load(effects, files) != rows.size())
        __builtin_trap();
    return 0;
}
