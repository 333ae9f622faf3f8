// Builds the demo library: the four effect catalogues compiled into the program and
// the trees of the ten data files beside it. Same input, same bytes, on every run.
//
//   stompvault_demodata <output folder> <devices.json> <drums.json>

#include "BandPicture.h"
#include "DeviceFiles.h"
#include "EffectBinaries.h"
#include "Library.h"
#include "OutputTree.h"
#include "Pictures.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTextStream>

namespace {

// Each effect's picture goes to the icons bundle and its files to the effects bundle; support
// files go to their own bundle. A path repeated within one bundle stops the run inside
// OutputTree::add.
void addLibrary(OutputTree &tree, const DemoLibrary &library, const QString &effectsBundle,
                const QString &iconsBundle, const QString &supportBundle)
{
    for (const DemoEffect &effect : library.effects) {
        tree.add(iconsBundle, effect.iconFile, effect.picture);
        for (const DemoFile &file : effect.files)
            tree.add(effectsBundle, file.fileName, file.bytes);
    }
    for (const SupportFile &file : library.supportFiles)
        tree.add(supportBundle, file.fileName, file.bytes);
}

// Counts the files across all effects and stops the run if either count differs, printing the
// actual numbers before the expected ones.
void expectMakeUp(const DemoLibrary &library, int effects, int files, const char *what)
{
    int fileCount = 0;
    for (const DemoEffect &effect : library.effects)
        fileCount += effect.files.size();
    if (library.effects.size() != effects || fileCount != files)
        qFatal("%s: %d effects with %d files instead of %d with %d", what, library.effects.size(), fileCount,
               effects, files);
}

QByteArray json(const QJsonArray &array)
{
    // Compact output has no indentation, so the bytes depend only on the array's contents.
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts as the first argument, so exactly three arguments are required.
    // Misuse exits with code 2.
    if (args.size() != 4) {
        QTextStream(stderr) << "usage: stompvault_demodata <output folder> <devices.json> <drums.json>\n";
        return 2;
    }
    const QString out = args.at(1);
    // Constructing the tree deletes the previous run's trees before anything new is written.
    OutputTree tree(out);

    const DemoLibrary gen1 = buildGeneration1();
    // The counts are checked before anything is added, so a library of the wrong make-up writes no
    // files.
    expectMakeUp(gen1, 241, 900, "generation 1");
    const DemoLibrary gen2 = buildGeneration2();
    expectMakeUp(gen2, 326, 1870, "generation 2");

    addLibrary(tree, gen1, "effects_zdl", "icons_zdl", "dependencies_zdl");
    addLibrary(tree, gen2, "effects_zd2", "icons_zd2", "common_zd2");
    // These placeholder paths share the icons bundles with the effect pictures, so no effect may
    // use these icon file names.
    tree.add("icons_zdl", "effects_zdl/icons/default.png", Pictures::placeholderPicture("ZDL"));
    tree.add("icons_zdl", "icons_zdl/icons/_no-icon.png", Pictures::placeholderPicture("NO ICON"));
    tree.add("icons_zd2", "effects_zd2/icons/default.png", Pictures::placeholderPicture("ZD2"));

    BandPicture zic(214, 96); // 32-byte header + 12 bands of 214 columns = 2600 bytes
    zic.frame();
    zic.centredText("DEFAULT", 38, 3);
    tree.add("zic", "effects_zd2/zic/default.ZIC", EffectBinaries::buildZic(zic));

    // The two JSON files list which device pictures, firmware images and drum samples are needed.
    // Each file is then generated from its path, and for firmware and drums from its size.
    const DeviceFiles::Needs needs = DeviceFiles::collect(args.at(2), args.at(3));
    for (const QString &picture : needs.pictures)
        tree.add("icons_devices", picture, DeviceFiles::pedalPicture(picture));
    for (const DeviceFiles::NamedFile &image : needs.firmware)
        tree.add("firmware", image.path, DeviceFiles::firmwareImage(image.path, image.size));
    for (const DeviceFiles::NamedFile &sample : needs.drums)
        tree.add("drums", sample.path, DeviceFiles::drumSample(sample.path, sample.size));

    // Only the bundles listed here get a .qrc; a listed bundle without files gets an empty one.
    tree.writeQrcFiles({"effects_zdl", "icons_zdl", "dependencies_zdl", "common_zd2", "effects_zd2",
                        "icons_zd2", "zic", "drums", "firmware", "icons_devices"});

    // The catalogues live outside trees, so the constructor's cleanup leaves them alone; each run
    // overwrites them.
    writeFile(out + "/catalogues/effects_zdl/effects_zdl.json", json(effectCatalogue(gen1)));
    writeFile(out + "/catalogues/effects_zdl/dependencies_zdl.json", json(supportCatalogue(gen1)));
    writeFile(out + "/catalogues/effects_zd2/effects_zd2.json", json(effectCatalogue(gen2)));
    writeFile(out + "/catalogues/effects_zd2/common_zd2.json", json(supportCatalogue(gen2)));
    QString qrc = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    for (const char *path : {"effects_zdl/effects_zdl.json", "effects_zdl/dependencies_zdl.json",
                             "effects_zd2/effects_zd2.json", "effects_zd2/common_zd2.json"})
        qrc += QStringLiteral("  <file alias=\"%1\">%2/catalogues/%1</file>\n").arg(path, out);
    qrc += "</qresource>\n</RCC>\n";
    writeFile(out + "/catalogues.qrc", qrc.toUtf8());
    return 0;
}
