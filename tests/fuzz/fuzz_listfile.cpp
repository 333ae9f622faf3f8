// Any bytes as an effect-list file, read both as a JSON list and as a legacy
// INI list into a small effect model.
#include "library/Effect.h"
#include "library/EffectFile.h"
#include "models/EffectListFile.h"
#include "models/EffectModel.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

EffectModel *smallModel(QObject *owner)
{
    auto *model = new EffectModel(owner);
    for (const char *name : {"160 Comp", "Z Tron", "MyComp-v1"}) {
        auto *effect = new Effect(owner);
        effect->setName(QString::fromLatin1(name));
        auto *file = new EffectFile(effect);
        file->setFileName(QStringLiteral("/folder/MyComp-v1.00.ZDL"));
        file->setSupportedDevice(9, 10);
        effect->appendEffectFile(file);
        effect->setIsFromResource(name[0] != 'M');
        model->appendEffect(effect);
    }
    return model;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    static QObject owner;
    static EffectModel *const model = smallModel(&owner);
    static QTemporaryDir folder;
    static const QStringList legacyNames = {"160 Comp", "Comp", "Z Tron"};
    static int counter = 0;

    // Every input gets its own name: the INI reader keeps files it has seen.
    const QString path = folder.path() + QStringLiteral("/list%1.stv").arg(counter++);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        __builtin_trap();
    file.write(reinterpret_cast<const char *>(bytes), qint64(size));
    file.close();
    const QString json = EffectListFile::readJson(path, 2, model);
    const QString legacy = EffectListFile::readLegacy(path, model, legacyNames);
    if (json.isEmpty() || legacy != QLatin1String("Ok"))
        __builtin_trap();
    QFile::remove(path);
    return 0;
}
