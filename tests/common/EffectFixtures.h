/*
 * Builds effects, dependency files and test settings directly through setters, without the
 * catalogue loader. makeEffect creates each file with makeFile and reparents it to the effect, so
 * deleting the owner frees everything. The catalogue, context and globals helpers give every test
 * the same data paths and device index 9. The last of them resets the process-wide settings
 * singleton that earlier tests may have changed.
 */
#pragma once
// Small hand-made effects for the library and model tests.

#include "app/AppGlobalVariables.h"
#include "library/Effect.h"
#include "library/EffectDependencyFile.h"
#include "library/EffectFile.h"
#include "models/EffectManager.h"
#include "models/SelectionContext.h"
#include "testsupport.h"

#include <QMap>
#include <QStringList>
#include <QVector>

namespace EffectFixtures {

// Holds one effect file's fields; makeFile copies each one onto a new EffectFile as it stands.
struct FileRecipe
{
    quint32 pages = 1;
    bool shrinked = false;
    QMap<int, quint8> ranks; // device number -> rank
    QStringList dependencies;
    QString version = QStringLiteral("1.00");
    // Passed to setTypeNumber unchanged; it stays at NoTypeNumber unless a test gives the file a
    // type number of its own.
    quint8 specialTypeNumber = EffectFile::NoTypeNumber;
    QString specialEng;
    QString fileName = QStringLiteral("effects_zd2/original_effects/Drive/FX-1.00.ZD2");
};

inline EffectFile *makeFile(const FileRecipe &recipe)
{
    // Created without a parent, so the caller owns it unless it is reparented, as makeEffect does.
    auto *file = new EffectFile();
    file->setInDeviceFileName(QStringLiteral("FX.ZD2"));
    file->setFileName(recipe.fileName);
    file->setPageSize(recipe.pages);
    // The byte size follows the page count, so 3 pages give 3 * BaseFile::pageDataBytes.
    file->setByteSize(recipe.pages * BaseFile::pageDataBytes);
    file->setShrinked(recipe.shrinked);
    file->setVersion(recipe.version);
    file->setSupportedDevices(recipe.ranks);
    file->setDependencies(recipe.dependencies);
    file->setTypeNumber(recipe.specialTypeNumber);
    file->setDescriptionEng(recipe.specialEng);
    return file;
}

// An effect as the catalogue loader leaves it; the effect owns its files and
// `owner` owns the effect.
inline Effect *makeEffect(QObject *owner, const QString &name, const QVector<FileRecipe> &files,
                          const QString &type = QStringLiteral("Drive"), quint8 typeNumber = 3)
{
    auto *effect = new Effect(owner);
    effect->setName(name);
    effect->setType(type);
    effect->setTypeNumber(typeNumber);
    // The current and default type number, and likewise the two descriptions, start out equal.
    effect->setDefaultTypeNumber(typeNumber);
    effect->setDescriptionEng(name + QStringLiteral(" eng"));
    effect->setDefaultDescriptionEng(name + QStringLiteral(" eng"));
    effect->setDevicesContain({QStringLiteral("G1 Four")});
    for (const FileRecipe &recipe : files) {
        EffectFile *file = makeFile(recipe);
        // Each file is parented before it is appended, so the effect frees its files; the files
        // keep the order of the recipes.
        file->setParent(effect);
        effect->appendEffectFile(file);
    }
    return effect;
}

inline EffectDependencyFile *makeDependency(QObject *owner, const QString &name, quint32 pages)
{
    auto *file = new EffectDependencyFile(owner);
    file->setInDeviceFileName(name);
    file->setPageSize(pages);
    return file;
}

// The small catalogues of tests/library/data.
inline EffectCataloguePaths fixtureCatalogues()
{
    const QString data = TestSupport::sourceDir() + QStringLiteral("/tests/library/data/");
    // Brace initialisation fills EffectCataloguePaths in member order, so these four paths must
    // stay in this order.
    return {data + QStringLiteral("effects_zdl.json"), data + QStringLiteral("dependencies_zdl.json"),
            data + QStringLiteral("effects_zd2.json"), data + QStringLiteral("common_zd2.json")};
}

// The context an effect table is given, at its defaults for a G1 Four.
inline SelectionContext fixtureContext(int deviceIndex = 9)
{
    SelectionContext context;
    context.deviceNumber = deviceIndex;
    context.language = QStringLiteral("en_US");
    return context;
}

// The global options the library follows, at their defaults for a G1 Four.
inline void resetGlobals(int deviceIndex = 9)
{
    AppGlobalVariables *globals = AppGlobalVariables::instance();
    globals->setIsNormalMode(false);
    globals->setCurrentDeviceIndex(deviceIndex);
    globals->setWriteShrinkedEffects(true);
    globals->setCheckForNewerVersionOfEffects(true);
    globals->setCheckForSmallerSizeEffects(true);
    globals->setTranslatorName(QStringLiteral("en_US"));
}

}
