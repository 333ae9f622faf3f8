// The choice of an effect's file for a pedal model on its own: the best rank the
// model supports, shrinked files when preferred, and what the effect shows with it.
#include "EffectFixtures.h"
#include "models/EffectFileChoice.h"

#include <QtTest>

using namespace EffectFixtures;

namespace {

// Builds a file recipe from a map of device number to rank, as {{9, 10}} for device 9 at rank 10,
// together with whether the file is shrinked.
FileRecipe file(QMap<int, quint8> ranks, bool shrinked = false)
{
    FileRecipe recipe;
    recipe.ranks = ranks;
    recipe.shrinked = shrinked;
    return recipe;
}

}

// Registers QVector<FileRecipe> with the meta-type system so it can serve as a QTest column.
Q_DECLARE_METATYPE(QVector<FileRecipe>)

class TestEffectFileChoice : public QObject
{
    Q_OBJECT

private slots:
    void indexFor_data();
    void indexFor();
    void shownWith_data();
    void shownWith();
};

// chosen is the index into the effect's files that indexFor returns, or -1 when none fits. The
// rows show the rules: a smaller rank wins, an equal rank keeps the earlier file, and a preferred
// shrinked file beats a full file of better rank. With preferShrinked off, a shrinked file is not
// chosen even when it is the only one.
void TestEffectFileChoice::indexFor_data()
{
    QTest::addColumn<QVector<FileRecipe>>("files");
    QTest::addColumn<int>("device");
    QTest::addColumn<bool>("preferShrinked");
    QTest::addColumn<int>("chosen");

    const FileRecipe g1Rank10 = file({{9, 10}});
    const FileRecipe g1Rank5 = file({{9, 5}});
    const FileRecipe g1Shrinked = file({{9, 20}}, true);
    const FileRecipe g3Only = file({{15, 1}});
    QTest::newRow("no files") << QVector<FileRecipe>{} << 9 << true << -1;
    QTest::newRow("no file for the model") << QVector<FileRecipe>{g3Only} << 9 << true << -1;
    QTest::newRow("the one supported file") << QVector<FileRecipe>{g3Only, g1Rank10} << 9 << true << 1;
    QTest::newRow("a better rank wins") << QVector<FileRecipe>{g1Rank10, g1Rank5} << 9 << false << 1;
    QTest::newRow("an equal rank keeps the first") << QVector<FileRecipe>{g1Rank10, file({{9, 10}})} << 9 << false << 0;
    QTest::newRow("shrinked preferred over any full rank") << QVector<FileRecipe>{g1Rank5, g1Shrinked} << 9 << true << 1;
    QTest::newRow("shrinked not preferred") << QVector<FileRecipe>{g1Shrinked, g1Rank10} << 9 << false << 1;
    QTest::newRow("only shrinked, not preferred") << QVector<FileRecipe>{g1Shrinked} << 9 << false << -1;
    QTest::newRow("preferred but none shrinked") << QVector<FileRecipe>{g3Only, g1Rank10} << 9 << true << 1;
    // File 0 ranks 1 on device 9 but 9 on device 15, so for device 15 file 1, at rank 2, wins.
    QTest::newRow("the rank of the asked model counts") << QVector<FileRecipe>{file({{9, 1}, {15, 9}}), file({{15, 2}})}
                                                        << 15 << false << 1;
    // Among shrinked files the smaller rank still decides: rank 3 beats rank 7.
    QTest::newRow("best of two shrinked") << QVector<FileRecipe>{file({{9, 7}}, true), file({{9, 3}}, true)} << 9
                                          << true << 1;
}

void TestEffectFileChoice::indexFor()
{
    QFETCH(QVector<FileRecipe>, files);
    QFETCH(int, device);
    QFETCH(bool, preferShrinked);
    QObject owner;
    const Effect *effect = makeEffect(&owner, QStringLiteral("A"), files);
    // QTEST compares the returned index with the row's chosen column.
    QTEST(EffectFileChoice(device, preferShrinked).indexFor(effect->effectFilesRef()), "chosen");
}

// Index 0 is a plain file and shows the effect's defaults. Index 1 carries its own type number 4
// and English text. Index -1, and index 2 past the two files, are not available and fall back to
// file number 0 and the defaults.
void TestEffectFileChoice::shownWith_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("available");
    QTest::addColumn<int>("fileNumber");
    QTest::addColumn<int>("typeNumber");
    QTest::addColumn<QString>("descriptionEng");

    QTest::newRow("plain file: the defaults") << 0 << true << 0 << 3 << "A eng";
    QTest::newRow("file with its own values") << 1 << true << 1 << 4 << "special text";
    QTest::newRow("no file") << -1 << false << 0 << 3 << "A eng";
    QTest::newRow("an index past the files") << 2 << false << 0 << 3 << "A eng";
}

void TestEffectFileChoice::shownWith()
{
    QFETCH(int, chosen);
    FileRecipe special = file({{9, 1}});
    special.specialTypeNumber = 4;
    special.specialEng = QStringLiteral("special text");
    QObject owner;
    Effect *effect = makeEffect(&owner, QStringLiteral("A"), {file({{9, 1}}), special});
    // Stale shown values of an earlier choice play no part.
    effect->setTypeNumber(99);
    effect->setDescriptionEng(QStringLiteral("stale"));

    const EffectFileChoice::Shown shown = EffectFileChoice::shownWith(*effect, chosen);
    QTEST(shown.available, "available");
    QTEST(int(shown.fileNumber), "fileNumber");
    QTEST(int(shown.typeNumber), "typeNumber");
    QTEST(shown.descriptionEng, "descriptionEng");
    // Neither file sets a Russian text, so every row expects the effect's default Russian
    // description.
    QCOMPARE(shown.descriptionRus, effect->defaultDescriptionRus());
}

QTEST_GUILESS_MAIN(TestEffectFileChoice)
#include "tst_effectfilechoice.moc"
