/*
 * Builds the first-generation demo library. For every effect of the generation-1 type groups it
 * decides which models ship and support it and how many versions exist, then emits a full and a
 * shrinked ZDL file per version with a rank per model. Randomness comes from Prng instances seeded
 * by fixed text, by the effect name and by the file name. The output is therefore reproducible,
 * and one effect's draws do not depend on the others. The two common dependency modules are
 * appended as support files at the end.
 */
#include "Library.h"

#include "BandPicture.h"
#include "BitmapFont.h"
#include "EffectBinaries.h"
#include "iconeditor/IconPatterns.h"
#include "iconeditor/IconRunLength.h"
#include "LibraryHelpers.h"
#include "Names.h"
#include "Pictures.h"
#include "Prng.h"

#include <QSet>
#include <algorithm>

using namespace LibraryHelpers;

// The first-generation (ZDL) library.

namespace {

// 128 x 64 display picture of a first-generation effect: its name, large when it fits.
BandPicture largePicture(const QString &name, const QString &typeName)
{
    BandPicture picture(128, 64);
    picture.frame();
    // Scale 2 is used only when the doubled-size name is at most 120 pixels wide, leaving room
    // inside the 128-pixel frame; the smaller text starts at row 20 instead of 14.
    const int scale = BitmapFont::textWidth(name, 2) <= 120 ? 2 : 1;
    picture.centredText(name, scale == 2 ? 14 : 20, scale);
    picture.centredText(typeName.toUpper(), 46, 1);
    return picture;
}

}

namespace {

struct Gen1Plan
{
    QString name;
    QString type;
    int typeNumber;
    int indexInGroup;
};

// Effects in this set never get the extra device list below and are supported only on models with
// the tested name prefix.
const QSet<QString> heavyGen1 = {"HD Hall", "HD Reverb", "ParticleR", "ShimmerRv", "HolyFLERB", "MangledSp"};

QByteArray zdlBytes(const DemoEffect &effect, quint32 id, const QString &version, int size,
                    const QByteArray &compressedIcon, const QString &seedText)
{
    // Seeding from the file name gives every file its own filler, including the full and shrinked
    // builds of one version.
    Prng prng(Prng::seedOf(seedText.toUtf8()));
    EffectBinaries::ZdlFields fields;
    fields.typeNumber = qint8(effect.typeNumber);
    fields.effectIndex = id;
    fields.version = version.left(4).toLatin1();
    fields.compressedIcon = compressedIcon;
    fields.size = size;
    return EffectBinaries::buildZdl(fields, prng);
}

}

DemoLibrary buildGeneration1()
{
    QVector<Gen1Plan> plans;
    for (const TypeGroup &group : generation1Groups())
        for (int i = 0; i < group.names.size(); ++i)
            plans.append({group.names.at(i), group.type, group.typeNumber, i});

    // 450 version pairs over 241 effects: 20 effects with three versions, 169 with two,
    // the rest with one; "160 Comp" has exactly two.
    Prng plan(Prng::seedOf("generation 1 plan"));
    QVector<int> order;
    // Index 0 is left out of the shuffle and fixed at two versions. With 241 plans, the 240
    // shuffled indexes get 20 × 3, 168 × 2 and 52 × 1 versions, which together with the fixed 2
    // make 60 + 336 + 52 + 2 = 450.
    for (int i = 1; i < plans.size(); ++i)
        order << i;
    shuffle(order, plan);
    QVector<int> versionCount(plans.size(), 1);
    versionCount[0] = 2;
    for (int i = 0; i < order.size(); ++i)
        versionCount[order.at(i)] = i < 20 ? 3 : (i < 20 + 168 ? 2 : 1);

    const QStringList ladder = {"1.00", "1.01", "1.10", "1.20", "2.00"};
    StemRegistry stems(true);
    DemoLibrary library;
    for (int e = 0; e < plans.size(); ++e) {
        const Gen1Plan &p = plans.at(e);
        // Seeded per effect name, so adding, removing or reordering other effects leaves this
        // effect's draws unchanged. Within the effect, the order and short-circuiting of the
        // chance calls below decide which draw feeds which decision.
        Prng prng(Prng::seedOf(("gen1/" + p.name).toUtf8()));
        DemoEffect effect;
        effect.name = p.name;
        effect.type = p.type;
        effect.typeNumber = p.typeNumber;
        const bool bass = p.type.startsWith(QLatin1String("Bass")) || isBassName(p.name);
        effect.description = describeEffect(p.name, p.type, bass && !p.type.startsWith(QLatin1String("Bass")));
        const bool heavy = heavyGen1.contains(p.name);
        const bool pedal = p.type == QLatin1String("Pedal");

        // Which models ship the effect.
        if (pedal) {
            effect.devicesContain = bass ? QStringList{"B1Xon"} : QStringList{"G1Xon", "G1Xon-K"};
        } else if (bass) {
            effect.devicesContain << "MS-60B";
            if (!heavy && prng.chance(70))
                effect.devicesContain << "B1on" << "B1Xon";
        } else {
            const bool spatial = QStringList{"Modulation", "SFX", "Delay", "Reverb"}.contains(p.type);
            if (spatial)
                effect.devicesContain << "MS-70CDR";
            if (!spatial || prng.chance(60))
                effect.devicesContain << "MS-50G";
            if (!heavy && prng.chance(65))
                effect.devicesContain << "G1on" << "G1Xon" << "G1on-AK" << "G1Xon-K";
        }

        const QStringList home = bass ? QStringList{"MS-60B", "B1on", "B1Xon"}
                                      : QStringList{"MS-50G", "MS-70CDR", "G1on", "G1Xon", "G1on-AK", "G1Xon-K"};
        QStringList supported;
        // Pedal effects go only to models with Xon in their name; heavy ones go only to models
        // with the tested prefix.
        for (const QString &model : gen1Models) {
            if (pedal && !model.contains(QLatin1String("Xon")))
                continue;
            if (heavy && !model.startsWith(QLatin1String("MS")))
                continue;
            supported << model;
        }

        const QString folder = typeFolder(p.type);
        const QString stem = p.name == QLatin1String("160 Comp") ? stems.claim("160_COMP") : stems.fromName(p.name);
        // The type number fills the top byte, and the position in its group is added to 0x35 in
        // the low byte; type 4, third in its group, gives 0x04000037.
        const quint32 id = (quint32(p.typeNumber) << 24) | quint32(0x35 + p.indexInGroup);
        const QStringList versions = p.name == QLatin1String("160 Comp")
                                         ? QStringList{"1.01", "1.00"}
                                         : pickVersions(ladder, versionCount.at(e), prng);
        // When set, the oldest version is marked for a single model and gets a single rank entry.
        // The chance draw happens only when the earlier conditions hold.
        const bool ms60bOnly = bass && !pedal && versions.size() >= 2 && prng.chance(40);
        effect.iconFile = QStringLiteral("effects_zdl/icons/%1/%2.png").arg(folder, pictureName(p.name));
        effect.picture = Pictures::effectPicture(p.name, p.type);
        const QByteArray compressedIcon = IconRunLength::compress(largePicture(p.name, p.type).bands());

        QStringList dependencies;
        if (p.typeNumber == 4)
            dependencies << "CMN_DRV.ZDL";
        else if (p.typeNumber == 5)
            dependencies << "CMN_BASS.ZDL";

        for (int v = 0; v < versions.size(); ++v) {
            const bool onlyMs60b = ms60bOnly && v == versions.size() - 1;
            // Both builds of a version share these sizes: a full size of 10000 at 60 % gives 6000,
            // while 6000 at 55 % gives 3300, which is raised to the 4096 floor.
            const int fullSize = 6000 + prng.below(24000);
            const int shrinkedSize = qMax(4096, fullSize * prng.between(55, 80) / 100);
            for (const bool shrinked : {false, true}) {
                DemoFile file;
                file.inDeviceFileName = stem + QStringLiteral(".ZDL");
                file.effectIndex = id;
                // The versions of an effect differ, so the MS-60B build needs no mark of its own.
                file.fileName = QStringLiteral("effects_zdl/%1/%2/%3-v%4%5.ZDL")
                                    .arg(shrinked ? "shrinked_effects" : "original_effects", folder, stem,
                                         versions.at(v), shrinked ? "_SH" : "");
                file.iconFile = effect.iconFile;
                file.version = onlyMs60b ? versions.at(v) + QStringLiteral(", MS-60B Only") : versions.at(v);
                file.shrinked = shrinked;
                file.dependencies = dependencies;
                // Ranks grow with age: 10 for the newest version, then 20 and 30 for older ones.
                // Models outside the home list get 100 whatever the version.
                const int rank = 10 * (v + 1);
                if (onlyMs60b) {
                    file.ranks.append({"MS-60B", rank});
                } else {
                    for (const QString &model : supported)
                        file.ranks.append({model, home.contains(model) ? rank : 100});
                }
                file.bytes = zdlBytes(effect, id, versions.at(v), shrinked ? shrinkedSize : fullSize,
                                      compressedIcon, file.fileName);
                effect.files.append(file);
            }
        }
        library.effects.append(effect);
    }

    Prng support(Prng::seedOf("generation 1 dependencies"));
    // Both support modules draw from one Prng, so their filler depends on the order of this list;
    // with an empty icon no guard byte is written.
    for (const auto &dep : {qMakePair(QStringLiteral("CMN_BASS.ZDL"), 14571), qMakePair(QStringLiteral("CMN_DRV.ZDL"), 22933)}) {
        EffectBinaries::ZdlFields fields;
        fields.version = "1.00";
        fields.size = dep.second;
        library.supportFiles.append({QStringLiteral("effects_zdl/dependencies/") + dep.first, dep.first,
                                     EffectBinaries::buildZdl(fields, support)});
    }
    return library;
}
