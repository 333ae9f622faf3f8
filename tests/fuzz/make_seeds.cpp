// Writes a few well-formed inputs for each fuzz target into <folder>/<target>/.
#include "iconeditor/IconRunLength.h"
#include "models/CatalogueStream.h"
#include "EffectFileFixtures.h"

#include <QDir>
#include <QFile>

namespace {
// Creates folder/target, then writes the whole array; the && chain stops at the first failure and
// reports it as false.
bool write(const QString &folder, const QString &target, const QString &name, const QByteArray &bytes)
{
    const QString dir = folder + QLatin1Char('/') + target;
    QFile file(dir + QLatin1Char('/') + name);
    return QDir().mkpath(dir) && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
}

// Takes exactly one argument, the output folder. It returns 2 on other usage, 1 if any write
// failed and 0 otherwise.
int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    using namespace EffectFileFixtures;
    // The &= chain records each failure but still writes every remaining seed.
    bool ok = true;
    ok &= write(folder, "zdl", "dynamics", zdl(1024, 1, 0x01000035, "1.01"));
    ok &= write(folder, "zdl", "bassdrive", zdl(1100, 20, 0x01000099, "2.00", '\0'));

    Zd2 withIcon;
    withIcon.size = 1024;
    withIcon.withIcon = true;
    withIcon.icon = bmp(12, 8, 3, 3);
    // This seed carries an ICON chunk, so fuzz_zd2 reaches iconChunkToUrl from its first run.
    ok &= write(folder, "zd2", "drive-icon", zd2(withIcon));
    Zd2 plain;
    plain.size = 1024;
    plain.typeWord = "BASS AMP";
    ok &= write(folder, "zd2", "bassamp", zd2(plain));

    ok &= write(folder, "zic", "24x32", zic(24, 32, 1, 0, 96, char(0x5A)));
    ok &= write(folder, "zic", "long-header", zic(10, 12, 1, 1, 20, char(0x81)));
    // A plain BMP for the second call in fuzz_zic.
    ok &= write(folder, "zic", "bmp", bmp(6, 4, 1, 2));

    // Every 37th byte holds the low byte of its index, so byte 37 is 37 and byte 259 wraps to 3;
    // all others are zero.
    QByteArray picture(1024, 0);
    for (int i = 0; i < 1024; i += 37)
        picture[i] = char(i);
    ok &= write(folder, "runlength", "picture", IconRunLength::compress(picture));
    ok &= write(folder, "runlength", "runs", QByteArray::fromHex("0000051234AAAAFF5555807F7F7F"));

    // The names "Z Tron" and "MyComp-v1.00.ZDL" match the effect and file held by fuzz_listfile's
    // model.
    ok &= write(folder, "listfile", "json",
                R"({"FileVersion": "2.0", "EffectGeneration": 2, "FilterDevices": {"G1 Four": {"Checked": true}},
                    "FilterTypes": {}, "Effects": {"Z Tron": {"Checked": true, "Locked": true}},
                    "EffectsFromFolder": {"MyComp-v1.00.ZDL": {"Checked": true}}})");
    ok &= write(folder, "listfile", "legacy", "[effects]\n1=true\n3=false\n");

    // Effect catalogues, packed (after the mark, which the target puts in front) and as JSON.
    const QByteArray catalogue = R"([{"name": "Comp", "type": "Dynamics", "typeNumber": 1,
        "devicesContain": ["G1 Four"], "effectFiles": [{"inDeviceFileName": "COMP.ZD2",
        "effectIndex": 16777269, "version": "1.00", "byteSize": 4000, "pageSize": 1,
        "dependencies": ["CMN_DRV.ZDL"], "supportedDevices": {"G1 Four": 10},
        "special": {"typeIndex": 2, "descriptionEng": "Comp"}}]}])";
    // The first 13 bytes of the packed stream are dropped.
    ok &= write(folder, "catalogue", "packed",
                CatalogueStream::pack(catalogue, CatalogueStream::Kind::Effects).mid(13));
    ok &= write(folder, "catalogue", "json", catalogue);

    // Replies of the pedal's file system, as they arrive (status, entry, data, end of file, usage).
    const auto reply = [](const char *hex) { return QByteArray::fromHex(QByteArray(hex).replace(' ', "")); };
    // Every reply opens with the same five bytes that fuzz_pedalreplies puts in front of its
    // framed pass; spaces are removed before the hex is decoded.
    ok &= write(folder, "pedalreplies", "status-ok", reply("f0 52 00 6e 60 03 00 00 00 00 00 f7"));
    ok &= write(folder, "pedalreplies", "entry",
                reply("f0 52 00 6e 60 04 25 00 00 00 00 00 00 00 00 43 4f 4d 50 2e 5a 44 32 00 00 00 00 20 00 00"
                      " 28 46 00 00 00 f7"));
    ok &= write(folder, "pedalreplies", "data",
                reply("f0 52 00 6e 60 04 22 01 00 03 00 20 01 02 7f 4e 5a 6b 36 0e f7"));
    ok &= write(folder, "pedalreplies", "end-of-file", reply("f0 52 00 6e 60 04 22 01 00 00 00 7f 7f 7f 7f 0f f7"));
    ok &= write(folder, "pedalreplies", "usage",
                reply("f0 52 00 6e 60 04 29 00 00 00 00 00 00 31 01 00 44 3f 02 00 00 f7"));
    // The pedal's effect list: the bypass group and a group of one effect, then zero records.
    QByteArray effectList(20 * 26, '\0');
    // Each record is 26 bytes: the name at 0, a key byte at 4 only for ">>>" and "<<<" markers,
    // the version at 13 and the in-use flag at 18.
    const auto putRecord = [&effectList](int index, const QByteArray &name, char key, const QByteArray &version, char inUse) {
        effectList.replace(index * 26, name.size(), name);
        // For other names, byte 4 keeps what the name wrote there, such as the '.' of "COMP.ZD2".
        effectList[index * 26 + 4] = name.startsWith(">>>") || name.startsWith("<<<") ? key : effectList[index * 26 + 4];
        effectList.replace(index * 26 + 13, version.size(), version);
        effectList[index * 26 + 18] = inUse;
    };
    putRecord(0, ">>>", 0, {}, 0);
    putRecord(1, "BYPASS.ZD2", 0, {}, 1);
    putRecord(2, "<<<", 0, {}, 0);
    putRecord(3, ">>>", 1, {}, 0);
    putRecord(4, "COMP.ZD2", 0, "1.00", 1);
    effectList[4 * 26 + 19] = '\x10';
    effectList[4 * 26 + 22] = '\x01';
    putRecord(5, "<<<", 1, {}, 0);
    // Twenty records are sized, six are filled and the rest stay zero.
    ok &= write(folder, "effectlist", "two-groups", effectList);
    // A patch reply: slot count byte, then F0 52 00 58 28, a packed body of two slots and a tail, 00 F7.
    ok &= write(folder, "patchreply", "two-slots",
                QByteArray::fromHex("02f0520058280001000000000000000000000000000000000000002a000000000000000000000000000000000000000000000f54656d007020535456202000f7"));
    return ok ? 0 : 1;
}
