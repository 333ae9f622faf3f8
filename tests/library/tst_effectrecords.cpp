/*
 * Checks the record classes Effect, EffectFile and EffectDependencyFile on their own. The tests
 * cover their defaults and the rule that setters signal only when a value really changes, with the
 * devicesContain exception. They also cover how currentEffectFileNumber selects from the appended
 * effect files, and that collection getters return independent copies. The last tests check hex
 * formatting of effect indexes and access through the Qt property system.
 */
#include "library/Effect.h"
#include "library/EffectDependencyFile.h"
#include "library/EffectFile.h"

#include <QSignalSpy>
#include <QtTest>

class TestEffectRecords : public QObject
{
    Q_OBJECT

private slots:
    void newEffectDefaults();
    void settersSignalOnlyOnChange_data();
    void settersSignalOnlyOnChange();
    void devicesContainAlwaysSignals();
    void appendEffectFileSignalsAndCurrentFile();
    void effectFileWithoutSpecialValues();
    void effectFileCollectionsAreCopies();
    void effectIndexHexText_data();
    void effectIndexHexText();
    void usesCounterSignalsOnChange();
    void actionPublishedAsEnumeration();
};

// A new Effect counts as coming from resources and available. It has no action, no files and file
// number 0, so currentEffectFile is null.
void TestEffectRecords::newEffectDefaults()
{
    Effect effect;
    QVERIFY(effect.isFromResource());
    QVERIFY(effect.available());
    QCOMPARE(effect.action(), Effect::UndefinedAction);
    QVERIFY(!effect.checked());
    QVERIFY(!effect.locked());
    QCOMPARE(effect.currentEffectFileNumber(), 0u);
    QVERIFY(effect.effectFiles().isEmpty());
    QCOMPARE(effect.currentEffectFile(), nullptr);
    QCOMPARE(effect.typeNumber(), quint8(0));
}

using Setter = std::function<void(Effect &, int)>;
// Registering the std::function type lets it be stored in a QTest data column and fetched with
// QFETCH.
Q_DECLARE_METATYPE(Setter)

void TestEffectRecords::settersSignalOnlyOnChange_data()
{
    QTest::addColumn<Setter>("set");
    QTest::addColumn<QByteArray>("signal");
    // Each setter is called with 1, 1 again, then 2: two signals expected.
    QTest::newRow("name") << Setter([](Effect &e, int v) { e.setName(QString::number(v)); }) << QByteArray(SIGNAL(nameChanged()));
    // 1 maps to true and 2 to false, so the sequence still contains one repeat and one real
    // change.
    QTest::newRow("checked") << Setter([](Effect &e, int v) { e.setChecked(v == 1); }) << QByteArray(SIGNAL(checkedChanged()));
    QTest::newRow("typeNumber") << Setter([](Effect &e, int v) { e.setTypeNumber(quint8(v)); }) << QByteArray(SIGNAL(typeNumberChanged()));
    QTest::newRow("byteSizeInDevice") << Setter([](Effect &e, int v) { e.setByteSizeInDevice(quint32(v)); }) << QByteArray(SIGNAL(byteSizeInDeviceChanged()));
    QTest::newRow("pageSizeInDevice") << Setter([](Effect &e, int v) { e.setPageSizeInDevice(quint32(v)); }) << QByteArray(SIGNAL(pageSizeInDeviceChanged()));
    QTest::newRow("iconFileUrl") << Setter([](Effect &e, int v) { e.setIconFileUrl(QString::number(v)); }) << QByteArray(SIGNAL(iconFileUrlChanged()));
    QTest::newRow("fileNameInDevice") << Setter([](Effect &e, int v) { e.setFileNameInDevice(QString::number(v)); }) << QByteArray(SIGNAL(fileNameInDeviceChanged()));
    QTest::newRow("currentEffectFileNumber") << Setter([](Effect &e, int v) { e.setCurrentEffectFileNumber(quint32(v)); }) << QByteArray(SIGNAL(currentEffectFileNumberChanged()));
    QTest::newRow("action") << Setter([](Effect &e, int v) { e.setAction(static_cast<Effect::Action>(v)); }) << QByteArray(SIGNAL(actionChanged()));
    QTest::newRow("defaultDescriptionChs") << Setter([](Effect &e, int v) { e.setDefaultDescriptionChs(QString::number(v)); }) << QByteArray(SIGNAL(defaultDescriptionChsChanged()));
}

// Two signals from the calls 1, 1, 2 mean that the repeated 1 was ignored. This also relies on
// each default differing from the value set by 1.
void TestEffectRecords::settersSignalOnlyOnChange()
{
    QFETCH(Setter, set);
    QFETCH(QByteArray, signal);
    Effect effect;
    // Connects by the SIGNAL() signature string, because each row names a different signal.
    QSignalSpy spy(&effect, signal.constData());
    set(effect, 1);
    set(effect, 1);
    set(effect, 2);
    QCOMPARE(spy.count(), 2);
}

// devicesContain signals on every set, even with an equal list. isFromResource starts as true, so
// setting true again is silent.
void TestEffectRecords::devicesContainAlwaysSignals()
{
    Effect effect;
    QSignalSpy spy(&effect, &Effect::devicesContainChanged);
    effect.setDevicesContain({QStringLiteral("G3n")});
    effect.setDevicesContain({QStringLiteral("G3n")});
    QCOMPARE(spy.count(), 2);
    QCOMPARE(effect.devicesContain(), QStringList{QStringLiteral("G3n")});

    QSignalSpy fromResource(&effect, &Effect::isFromResourceChanged);
    effect.setIsFromResource(true);
    QCOMPARE(fromResource.count(), 0);
    effect.setIsFromResource(false);
    QCOMPARE(fromResource.count(), 1);
}

// Each append signals once, in the order given. The files are children of the effect, so they are
// freed with it.
void TestEffectRecords::appendEffectFileSignalsAndCurrentFile()
{
    Effect effect;
    QSignalSpy spy(&effect, &Effect::effectFilesChanged);
    auto *first = new EffectFile(&effect);
    auto *second = new EffectFile(&effect);
    effect.appendEffectFile(first);
    effect.appendEffectFile(second);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(effect.effectFiles(), (QVector<EffectFile *>{first, second}));
    // The effectFiles property must return the same vector as the getter.
    QCOMPARE(effect.property("effectFiles").value<QVector<EffectFile *>>(), effect.effectFiles());
    effect.setCurrentEffectFileNumber(1);
    QCOMPARE(effect.currentEffectFile(), second);
    // File number 2 is past the two appended files, so no current file is returned.
    effect.setCurrentEffectFileNumber(2);
    QCOMPARE(effect.currentEffectFile(), nullptr);
}

// An EffectFile that was never filled reports -1 as type index and 255 as type number.
void TestEffectRecords::effectFileWithoutSpecialValues()
{
    EffectFile file;
    QCOMPARE(file.typeIndex(), -1);
    QCOMPARE(file.typeNumber(), quint8(255));
    QVERIFY(file.descriptionEng().isEmpty());
    QVERIFY(file.descriptionRus().isEmpty());
    QVERIFY(file.descriptionChs().isEmpty());
    QVERIFY(!file.shrinked());
    QVERIFY(file.supportedDevices().isEmpty());
}

void TestEffectRecords::effectFileCollectionsAreCopies()
{
    EffectFile file;
    file.addDependency(QStringLiteral("CMN_DRV.ZDL"));
    // Setting device 0 twice keeps one entry with the later value 10.
    file.setSupportedDevice(0, 30);
    file.setSupportedDevice(0, 10); // replaces the entry
    file.setSupportedDevice(3, 20);

    // Changing the returned list and map must not reach the file, as the comparisons below show.
    QStringList dependencies = file.dependencies();
    dependencies.append(QStringLiteral("X"));
    QMap<int, quint8> devices = file.supportedDevices();
    devices.insert(5, 1);

    QCOMPARE(file.dependencies(), QStringList{QStringLiteral("CMN_DRV.ZDL")});
    QCOMPARE(file.supportedDevices(), (QMap<int, quint8>{{0, 10}, {3, 20}}));
}

// The expected text is "0x" followed by eight lowercase hex digits, zero-padded: 0 gives
// 0x00000000.
void TestEffectRecords::effectIndexHexText_data()
{
    QTest::addColumn<quint32>("index");
    QTest::addColumn<QString>("hex");
    // 0x01000035 is 16777269, the identifier used by the folder tests.
    QTest::newRow("160 Comp") << quint32(0x01000035) << QStringLiteral("0x01000035");
    QTest::newRow("zero") << quint32(0) << QStringLiteral("0x00000000");
    QTest::newRow("lower case") << quint32(0x04890ABC) << QStringLiteral("0x04890abc");
    QTest::newRow("largest") << quint32(0xFFFFFFFF) << QStringLiteral("0xffffffff");
}

void TestEffectRecords::effectIndexHexText()
{
    QFETCH(quint32, index);
    QFETCH(QString, hex);
    QCOMPARE(EffectFile::hexText(index), hex);
}

// The counter starts at 0, so setting 0 is silent; 2 signals once and a repeated 2 does not.
void TestEffectRecords::usesCounterSignalsOnChange()
{
    EffectDependencyFile file;
    QCOMPARE(file.usesCounter(), 0u);
    QSignalSpy spy(&file, &EffectDependencyFile::usesCounterChanged);
    file.setUsesCounter(0);
    file.setUsesCounter(2);
    file.setUsesCounter(2);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(file.usesCounter(), 2u);
}

void TestEffectRecords::actionPublishedAsEnumeration()
{
    Effect effect;
    effect.setAction(Effect::DeleteAction);
    // DeleteAction reads back as the integer 4 through the property system.
    QCOMPARE(effect.property("action").toInt(), 4);
    QCOMPARE(effect.property("m_pageSizeInDevice").isValid(), true);
    // Writing an enum QVariant through setProperty must succeed and update the getter.
    QVERIFY(effect.setProperty("action", QVariant::fromValue(Effect::UploadAction)));
    QCOMPARE(effect.action(), Effect::UploadAction);
}

QTEST_GUILESS_MAIN(TestEffectRecords)
#include "tst_effectrecords.moc"
