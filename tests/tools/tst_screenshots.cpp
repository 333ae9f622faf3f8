// Runs the screenshot tool as CI does, into <build>/screenshots (kept there as the run's
// pictures), and checks every picture: present, of the window's size, really drawn, and
// the Russian ones really in another language.
#include "app/AppGlobalVariables.h"
#include "testsupport.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QtTest>

namespace {
const QSize windowSize(1280, 800);

int colourCount(const QImage &image, const QRect &area)
{
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2)
            colours.insert(image.pixel(x, y));
    return colours.size();
}
}

class TestScreenshots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void picture_data();
    void picture();
    void russianDiffersFromEnglish_data();
    void russianDiffersFromEnglish();
    void questionIsDrawnOverTheFrame();

private:
    QString m_folder;
    QString m_output;
};

void TestScreenshots::initTestCase()
{
    m_folder = TestSupport::binaryDir() + QStringLiteral("/screenshots");
    QDir folder(m_folder);
    // Pictures of an earlier run must not pass for this one's.
    if (folder.exists())
        for (const QString &old : folder.entryList({QStringLiteral("*.png")}, QDir::Files))
            QVERIFY(folder.remove(old));
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(TestSupport::binaryDir() + QStringLiteral("/bin/stompvault-screenshots"),
               {m_folder, QStringLiteral("--size"),
                QStringLiteral("%1x%2").arg(windowSize.width()).arg(windowSize.height()), QStringLiteral("--timing"),
                QStringLiteral("0.05")});
    QVERIFY2(tool.waitForStarted(), qPrintable(tool.errorString()));
    QVERIFY(tool.waitForFinished(600000));
    m_output = QString::fromLocal8Bit(tool.readAll());
    QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0, qPrintable(m_output));
}

void TestScreenshots::picture_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QStringList files = {"effects-grouped-dark.png", "effects-flow-dark.png", "effects-table-dark.png",
                         "effects-grouped-light.png", "effects-flow-light.png", "effects-table-light.png",
                         "write-progress-dark.png", "effects-grouped-dark-ru.png", "effects-table-marks-dark.png",
                         "effects-flow-marks-dark.png", "update-mode-question-dark.png"};
    QStringList frames = {"firmware", "settings", "about"};
    // Frames that only test and debug builds show.
    if (AppGlobalVariables::instance()->isDebug() || AppGlobalVariables::instance()->isTest())
        frames << "experimental";
    if (AppGlobalVariables::instance()->isDebug())
        frames << "custom-effects";
    for (const QString &frame : frames)
        files << frame + "-dark.png" << frame + "-dark-ru.png";
    for (const QString &file : files)
        QTest::newRow(qPrintable(file)) << file << windowSize;
    // The Russian effects frame in a small window, whatever size the others have.
    QTest::newRow("effects-grouped-dark-ru-800x600.png") << QStringLiteral("effects-grouped-dark-ru-800x600.png")
                                                         << QSize(800, 600);
}

void TestScreenshots::picture()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    const QString path = m_folder + "/" + file;
    QVERIFY2(m_output.contains(path), qPrintable(m_output));
    QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    // A drawn window has text, icons and controls in the header, in the side bar and in
    // the frame: many colours in each, not a flat background.
    const QRect header(0, 0, image.width(), 56);
    const QRect sideBar(0, 56, 48, image.height() - 56);
    const QRect frame(48, 56, image.width() - 48, image.height() - 56);
    for (const QRect &area : {header, sideBar, frame})
        QVERIFY2(colourCount(image, area) > 10,
                 qPrintable(QString("%1 colours in %2,%3 %4x%5").arg(colourCount(image, area)).arg(area.x())
                                .arg(area.y()).arg(area.width()).arg(area.height())));
}

void TestScreenshots::russianDiffersFromEnglish_data()
{
    QTest::addColumn<QString>("frame");
    for (const char *frame : {"effects-grouped", "firmware", "settings", "about"})
        QTest::newRow(frame) << QString(frame);
}

void TestScreenshots::russianDiffersFromEnglish()
{
    QFETCH(QString, frame);
    const QImage english(m_folder + "/" + frame + "-dark.png");
    const QImage russian(m_folder + "/" + frame + "-dark-ru.png");
    QVERIFY(!english.isNull() && !russian.isNull());
    // The header's frame name alone differs between the languages.
    const QRect header(0, 0, 200, 56);
    QVERIFY(english.copy(header) != russian.copy(header));
}

void TestScreenshots::questionIsDrawnOverTheFrame()
{
    // The update-mode question covers the middle of the effects frame it is asked over.
    const QImage frame(m_folder + "/effects-grouped-dark.png");
    const QImage question(m_folder + "/update-mode-question-dark.png");
    QVERIFY(!frame.isNull() && !question.isNull());
    const QRect middle(windowSize.width() / 2 - 150, windowSize.height() / 2 - 80, 300, 160);
    QVERIFY(frame.copy(middle) != question.copy(middle));
    QVERIFY(colourCount(question, middle) > 10);
}

QTEST_GUILESS_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
