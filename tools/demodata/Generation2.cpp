/*
 * Builds the second-generation demo library. A seeded plan first gives each effect a number of
 * version pairs, summing to 935. Then, per effect, a name-seeded Prng decides the instrument, the
 * shipping models, the family bits and the builds (one, two, or the three fixed ones of Bass DRV),
 * each with its versions and per-model ranks. Every version becomes a full and a shrinked ZD2 file
 * built by zd2Bytes, which tries leading-byte patterns until the embedded picture is the first one
 * the search finds. Three opaque common files are appended at the end.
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

// The second-generation (ZD2) library.

namespace {

enum class Instrument { Guitar, Bass, Acoustic };

// W x 32 display picture of a second-generation effect: the frame, two short lines
// of the name and, in the top band, the leading bytes the search looks for.
BandPicture smallPicture(const QString &name, int width, const QByteArray &leading)
{
    BandPicture picture(width, 32);
    picture.frame();
    QString letters;
    for (const QChar c : name.toUpper())
        if (BitmapFont::hasGlyph(c))
            letters += c;
    // Characters without a glyph are dropped, and each line takes as many glyph advances as fit in
    // the width minus 4; text beyond two lines is cut off.
    const int perLine = (width - 4) / BitmapFont::advance;
    picture.centredText(letters.left(perLine), 11, 1);
    picture.centredText(letters.mid(perLine, perLine), 21, 1);
    QByteArray bands = picture.bands();
    // The pattern is written over the first band bytes after drawing, so it replaces whatever the
    // frame put there.
    bands.replace(0, leading.size(), leading);
    picture.setBands(bands);
    return picture;
}

}

namespace {

struct Gen2Plan
{
    QString name;
    QString type;
    int typeNumber;
    int pairs = 1;
};

struct Build
{
    QString stem;
    quint32 id;
    QStringList versions;
    // Ranks for the newest and the older versions on each model; 0: not supported.
    QVector<QPair<QString, QPair<int, int>>> ranks;
    // When non-negative, this replaces the effect's type number in the file header; only the third
    // fixed Bass DRV build sets it.
    int specialTypeNumber = -1;
    QByteArray typeWord;
};

QByteArray typeWordOf(const QString &type, bool bass)
{
    // The bass flag is consulted only for amp simulators.
    if (type == QLatin1String("AMP Simulator"))
        return bass ? "BASS AMP" : "AMP";
    if (type == QLatin1String("Acoustic guitar"))
        return "AG MODEL";
    return type.toUpper().toLatin1();
}

QByteArray zd2Bytes(const DemoEffect &effect, const DemoFile &file, const Build &build, int size,
                    int iconWidth, int preferredPattern, quint32 families)
{
    EffectBinaries::Zd2Fields fields;
    fields.version = file.version.toLatin1();
    fields.typeNumber = quint8(build.specialTypeNumber >= 0 ? build.specialTypeNumber : effect.typeNumber);
    fields.effectIndex = file.effectIndex;
    fields.name = effect.name.toLatin1().left(10);
    fields.typeWord = build.typeWord;
    fields.descriptionEng = effect.description.eng.toLatin1();
    // The Japanese text chunk repeats the English description.
    fields.descriptionJpn = fields.descriptionEng;
    fields.info = QStringLiteral("{\"name\":\"%1\",\"version\":\"%2\",\"file\":\"%3\"}")
                      .arg(effect.name, file.version, file.inDeviceFileName)
                      .toLatin1();
    fields.families = families;
    fields.size = size;

    // The picture must be the first thing the leading-byte search finds: try the
    // preferred pattern, then the others of the same length, in table order.
    const QVector<QByteArray> &patterns = IconPatterns::leadingBytes();
    // Width-47 pictures need a 10-byte pattern and every other width a 4-byte one; the preferred
    // pattern is tried first whatever its length.
    const int wanted = iconWidth == 47 ? 10 : 4;
    QVector<int> candidates{preferredPattern};
    for (int i = 0; i < patterns.size(); ++i)
        if (i != preferredPattern && patterns.at(i).size() == wanted)
            candidates << i;
    for (const int candidate : candidates) {
        // A fresh Prng from the same file name on each attempt keeps the filler identical between
        // attempts, so only the pattern changes the outcome.
        Prng prng(Prng::seedOf(file.fileName.toUtf8()));
        const BandPicture icon = smallPicture(effect.name, iconWidth, patterns.at(candidate));
        int iconOffset = -1;
        const QByteArray bytes = EffectBinaries::buildZd2(fields, icon, prng, &iconOffset);
        // An attempt is accepted only if the search lands exactly on the planted picture and not
        // earlier, in the header, the chunks or the filler.
        if (IconPatterns::findPicture(bytes) == iconOffset)
            return bytes;
    }
    qFatal("no leading-byte pattern can mark the picture of %s", qPrintable(file.fileName));
    return {};
}

}

DemoLibrary buildGeneration2()
{
    QVector<Gen2Plan> plans;
    for (const TypeGroup &group : generation2Groups())
        for (const QString &name : group.names)
            plans.append({name, group.type, group.typeNumber});

    // 935 version pairs in all: "Bass DRV" has five, the others 1 to 6 each.
    Prng plan(Prng::seedOf("generation 2 plan"));
    // If no plan is named Bass DRV, this equals plans.size() and so matches no index.
    const int bassDrv = int(std::find_if(plans.begin(), plans.end(),
                                         [](const Gen2Plan &p) { return p.name == QLatin1String("Bass DRV"); })
                            - plans.begin());
    int total = 0;
    for (int i = 0; i < plans.size(); ++i) {
        static const int weights[] = {1, 2, 2, 2, 3, 3, 3, 4, 4, 6};
        plans[i].pairs = i == bassDrv ? 5 : weights[plan.below(10)];
        total += plans[i].pairs;
    }
    // Random single steps bring the sum to 935 while keeping every other effect between 1 and 6
    // pairs; a first sum of 932, for example, takes three increments on plans still below 6.
    while (total != 935) {
        const int i = plan.below(plans.size());
        if (i == bassDrv)
            continue;
        if (total < 935 && plans[i].pairs < 6) {
            ++plans[i].pairs;
            ++total;
        } else if (total > 935 && plans[i].pairs > 1) {
            --plans[i].pairs;
            --total;
        }
    }

    const QStringList ladder = {"1.00", "1.01", "1.10", "1.20", "1.30", "2.00"};
    const QSet<QString> withoutChs = {"Z Amp Cab", "Rotary", "AG Vintage"};
    const QStringList pedalModels = {"G1X Four", "B1X Four", "A1X Four", "G3Xn", "G5n"};
    StemRegistry stems(false);
    // These are claimed up front so that stems derived from other names cannot take the fixed Bass
    // DRV stems.
    stems.claim("BASSDRV");
    stems.claim("BA_DRV1U");
    stems.claim("BADRV88");
    DemoLibrary library;

    for (int e = 0; e < plans.size(); ++e) {
        const Gen2Plan &p = plans.at(e);
        Prng prng(Prng::seedOf(("gen2/" + p.name).toUtf8()));
        DemoEffect effect;
        effect.name = p.name;
        effect.type = p.type;
        effect.typeNumber = p.typeNumber;
        const bool bassAmp = p.type == QLatin1String("AMP Simulator")
                             && QStringList{"SVT", "B-Man", "Flip Top", "G-Krueger", "Heaven", "HRT3500",
                                            "Mark B", "Monotone", "SuperB"}.contains(p.name);
        // Acoustic is tested first: the acoustic guitar type or a name starting "Ag " counts as
        // acoustic even if the bass tests would also pass.
        const Instrument instrument = p.type == QLatin1String("Acoustic guitar") || p.name.startsWith(QLatin1String("Ag "))
                                          ? Instrument::Acoustic
                                          : (bassAmp || isBassName(p.name) || p.name == QLatin1String("DI5")
                                                     || p.name == QLatin1String("D.I Plus") || p.name == QLatin1String("AC Bs Pre")
                                                 ? Instrument::Bass
                                                 : Instrument::Guitar);
        effect.description = describeEffect(p.name, p.type, instrument == Instrument::Bass && !bassAmp);
        effect.hasDescriptionChs = !withoutChs.contains(p.name);
        const bool pedal = p.type == QLatin1String("Pedal");
        const bool shared = QStringList{"Dynamics", "Filter", "Modulation", "SFX", "Delay", "Reverb"}.contains(p.type);

        // Home models get the best ranks; guitar effects of the shared types also count the
        // acoustic models as home.
        QStringList home;
        if (instrument == Instrument::Bass)
            home = QStringList{"B1 Four", "B1X Four", "B3n"};
        else if (instrument == Instrument::Acoustic)
            home = QStringList{"A1 Four", "A1X Four"};
        else
            home = shared ? QStringList{"G1 Four", "G1X Four", "A1 Four", "A1X Four", "G3n", "G3Xn", "G5n"}
                          : QStringList{"G1 Four", "G1X Four", "G3n", "G3Xn", "G5n"};

        // Which models ship it; some effects come only with models this program does not drive.
        QStringList shipping;
        // Pedal effects ship only on home models that are also in the pedal list.
        for (const QString &model : home)
            if (!pedal || pedalModels.contains(model))
                shipping << model;
        // Every 27th effect starting at index 13 (13, 40, 67, …) ships only with undriven models.
        // A bass effect gets the bass entry; any other effect gets one of the first five and one
        // of the last two guitar entries.
        if (e % 27 == 13) {
            effect.devicesContain = instrument == Instrument::Bass
                                        ? QStringList{"B6"}
                                        : QStringList{otherGuitarModels.at(prng.below(5)), otherGuitarModels.at(5 + prng.below(2))};
        } else {
            for (const QString &model : shipping)
                if (prng.chance(75))
                    effect.devicesContain << model;
            // Falls back to the first shipping model when every 75 % draw failed.
            if (effect.devicesContain.isEmpty())
                effect.devicesContain << shipping.first();
            if (prng.chance(30))
                effect.devicesContain << (instrument == Instrument::Bass ? QStringLiteral("B6")
                                                                         : otherGuitarModels.at(prng.below(7)));
        }
        // Value 2 is added when any containing model is in the undriven list, so effects of the
        // every-27th branch always end with 3.
        quint32 families = 1;
        for (const QString &model : effect.devicesContain)
            if (otherModels.contains(model))
                families |= 2;

        const QString folder = typeFolder(p.type);
        // The top byte holds the type number, then 0x100 plus the effect index shifted left by
        // four, with the build number in the low four bits. Type 2, effect 5 gives 0x02001050, and
        // its second build 0x02001051.
        const quint32 base = (quint32(p.typeNumber) << 24) | (quint32(0x100 + e) << 4);
        QVector<Build> builds;
        if (e == bassDrv) {
            Build threeN{"BASSDRV", 0x03800010, {"1.20", "1.10"}, {}, -1, "DRIVE"};
            Build four{"BA_DRV1U", 0x03800011, {"1.20", "1.10"}, {}, -1, "DRIVE"};
            Build any{"BADRV88", 0x04890011, {"1.00"}, {}, 4, "PREAMP"};
            // Each model gets the same rank for newest and older versions. The first build scores
            // 10 off the Four list and 30 on it, the second the reverse, and the single-version
            // third build ranks 200 everywhere.
            for (const QString &model : gen2Models) {
                const bool isFour = fourModels.contains(model);
                threeN.ranks.append({model, {isFour ? 30 : 10, isFour ? 30 : 10}});
                four.ranks.append({model, {isFour ? 10 : 30, isFour ? 10 : 30}});
                any.ranks.append({model, {200, 200}});
            }
            builds = {threeN, four, any};
        } else {
            // A single build for every model, or one build per model family.
            const int pairs = p.pairs;
            // Four or more pairs always split into two builds, and two pairs split half the time;
            // the first build takes the larger half, so 5 becomes 3 and 2.
            const bool dual = pairs >= 4 || (pairs == 2 && prng.chance(50));
            QVector<int> versionCounts;
            if (!dual)
                versionCounts = {pairs};
            else
                versionCounts = {(pairs + 1) / 2, pairs / 2};
            const QString stem = stems.fromName(p.name);
            for (int b = 0; b < versionCounts.size(); ++b) {
                Build build;
                // The second build's stem is the first six characters of the first plus "1U", made
                // unique by the registry.
                build.stem = b == 0 ? stem : stems.claim(stem.left(6) + QStringLiteral("1U"));
                build.id = base | quint32(b);
                build.versions = pickVersions(ladder, versionCounts.at(b), prng);
                build.typeWord = typeWordOf(p.type, bassAmp);
                for (const QString &model : gen2Models) {
                    if (pedal && !pedalModels.contains(model))
                        continue;
                    // Models outside the home list rank 190 newest and 200 older. Home models rank
                    // 10/20 for the build meant for them and 30/40 otherwise: build 0 is meant for
                    // models off the Four list and build 1 for those on it, and without a split
                    // every home model gets 10/20.
                    int newest = 190;
                    if (home.contains(model)) {
                        // With two builds, the first is made for the G3n family, the second for the Four family.
                        const bool ownFamily = !dual || (b == 0) != fourModels.contains(model);
                        newest = ownFamily ? 10 : 30;
                    }
                    build.ranks.append({model, {newest, newest + 10}});
                }
                builds.append(build);
            }
        }

        effect.iconFile = QStringLiteral("effects_zd2/icons/%1/%2.png").arg(folder, pictureName(p.name));
        effect.picture = Pictures::effectPicture(p.name, p.type);
        const int widthPick = prng.below(100);
        // A draw under 60 picks width 23, under 80 width 24, under 92 width 22, and otherwise 47.
        // The preferred pattern index for width 47 is drawn from a separate range starting at 54.
        const int iconWidth = widthPick < 60 ? 23 : (widthPick < 80 ? 24 : (widthPick < 92 ? 22 : 47));
        const int preferredPattern = iconWidth == 47 ? 54 + prng.below(19) : prng.below(54);

        for (const Build &build : builds) {
            for (int v = 0; v < build.versions.size(); ++v) {
                const int fullSize = 9000 + prng.below(30000);
                // A full size of 9000 at 60 % is 5400, lifted to the 6144 floor; 20000 at 85 % is
                // 17000.
                const int shrinkedSize = qMax(6144, fullSize * prng.between(60, 85) / 100);
                for (const bool shrinked : {false, true}) {
                    DemoFile file;
                    file.inDeviceFileName = build.stem + QStringLiteral(".ZD2");
                    file.effectIndex = build.id;
                    file.fileName = QStringLiteral("effects_zd2/%1/%2/%3-%4%5.ZD2")
                                        .arg(shrinked ? "shrinked_effects" : "original_effects", folder,
                                             build.stem, build.versions.at(v), shrinked ? "_SH" : "");
                    file.iconFile = effect.iconFile;
                    file.version = build.versions.at(v);
                    file.shrinked = shrinked;
                    file.specialTypeNumber = build.specialTypeNumber;
                    for (const auto &rank : build.ranks)
                        file.ranks.append({rank.first, v == 0 ? rank.second.first : rank.second.second});
                    file.bytes = zd2Bytes(effect, file, build, shrinked ? shrinkedSize : fullSize, iconWidth,
                                          preferredPattern, families);
                    effect.files.append(file);
                }
            }
        }
        library.effects.append(effect);
    }

    // The three blobs draw from one Prng in list order, so reordering the list changes every
    // blob's filler.
    Prng support(Prng::seedOf("generation 2 common files"));
    for (const auto &common : {qMakePair(QStringLiteral("B_OUT_EQ.BDL"), 22739), qMakePair(QStringLiteral("G_OUT_EQ.BDL"), 22837),
                               qMakePair(QStringLiteral("GUARDZDL.ZT2"), 1040)})
        library.supportFiles.append({QStringLiteral("effects_zd2/common/") + common.first, common.first,
                                     EffectBinaries::buildBlob(common.second, support)});
    return library;
}
