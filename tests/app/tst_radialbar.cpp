/*
 * Tests RadialBar, a painted circular gauge: its defaults, its notify signals, the single text it
 * draws, which colour lies at chosen points of its arcs, an empty range, the background disc,
 * squaring of the item, and rendering from QML. Most cases call paint directly on an image or on a
 * recording device, without a window; only the last goes through the scene graph. render paints
 * onto a transparent image, arcPixel samples the middle of the stroke at a painter angle, and near
 * compares colours with a tolerance of 8 per channel to absorb antialiasing.
 */
#include "app/QmlRegistration.h"
#include "app/RadialBar.h"

#include <QPaintEngine>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtMath>
#include <QtTest>

namespace {

// A paint device that keeps the texts drawn on it.
class TextRecorder : public QPaintDevice
{
public:
    QStringList texts() const { return m_engine.texts; }
    // paintEngine is const, so the engine is declared mutable to be handed out.
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    // Fixed 400 × 400 at 96 dpi, enough for QPainter to begin on the device and lay out text.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: case PdmHeight: return 400;
        case PdmWidthMM: case PdmHeightMM: return 100;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return 1 << 24;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    struct Engine : QPaintEngine
    {
        // Claiming every feature lets QPainter pass each operation to this engine directly instead
        // of emulating it.
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        // Only text items are recorded; all other drawing is ignored.
        void drawTextItem(const QPointF &, const QTextItem &item) override { texts.append(item.text()); }
        Type type() const override { return User; }
        QStringList texts;
    };
    mutable Engine m_engine;
};

QImage render(RadialBar &bar, int width, int height)
{
    // Premultiplied ARGB filled transparent, so pixels left unpainted have alpha 0, the "none"
    // colour.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    bar.paint(&painter);
    return image;
}

// The pixel on the middle of the arcs' stroke at a painter angle (0 at three
// o'clock, counter-clockwise) of a 200 × 200 gauge with the default dial width.
QColor arcPixel(const QImage &image, qreal degrees)
{
    // 15 / 2 is integer division, so the radius is 100 − 7 − 0.5 = 92.5; at 180° the sample is at
    // (7, 100).
    const qreal radius = 100 - 15 / 2 - 0.5;
    const qreal rad = qDegreesToRadians(degrees);
    // Image y grows downward while painter angles turn counter-clockwise, hence the subtraction.
    return image.pixelColor(int(100 + radius * qCos(rad)), int(100 - radius * qSin(rad)));
}

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 8 && qAbs(a.green() - b.green()) <= 8 && qAbs(a.blue() - b.blue()) <= 8
           && qAbs(a.alpha() - b.alpha()) <= 8;
}

}

class RadialBarTest : public QObject
{
    Q_OBJECT

private slots:
    // Defaults: a 200 × 200 gauge whose 280° dial starts at 40 and shows 50 on a 0 to 100 range.
    void defaults()
    {
        RadialBar bar;
        QCOMPARE(bar.width(), 200.0);
        QCOMPARE(bar.height(), 200.0);
        QVERIFY(bar.antialiasing());
        QVERIFY(bar.smooth());
        QCOMPARE(bar.getSize(), 200.0);
        QCOMPARE(bar.getStartAngle(), 40.0);
        QCOMPARE(bar.getSpanAngle(), 280.0);
        QCOMPARE(bar.getMinValue(), 0.0);
        QCOMPARE(bar.getMaxValue(), 100.0);
        QCOMPARE(bar.getValue(), 50.0);
        QCOMPARE(bar.getDialWidth(), 15);
        QCOMPARE(bar.getBackgroundColor().alpha(), 0);
        QCOMPARE(bar.getForegroundColor(), QColor(80, 80, 80));
        QCOMPARE(bar.getProgressColor(), QColor(135, 26, 5));
        QCOMPARE(bar.getTextColor(), QColor(0, 0, 0));
        QCOMPARE(bar.getSuffixText(), QString());
        QVERIFY(bar.isShowText());
        QCOMPARE(bar.getPenStyle(), Qt::FlatCap);
        QCOMPARE(bar.getDialType(), RadialBar::MinToMax);
        QCOMPARE(bar.getTextFont(), QFont());
    }

    void settersSignalOnlyOnChange_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("size") << QByteArray("size") << QVariant(120.0);
        QTest::newRow("startAngle") << QByteArray("startAngle") << QVariant(10.0);
        QTest::newRow("spanAngle") << QByteArray("spanAngle") << QVariant(300.0);
        QTest::newRow("minValue") << QByteArray("minValue") << QVariant(-5.0);
        QTest::newRow("maxValue") << QByteArray("maxValue") << QVariant(110.0);
        QTest::newRow("value") << QByteArray("value") << QVariant(75.5);
        QTest::newRow("dialWidth") << QByteArray("dialWidth") << QVariant(9);
        QTest::newRow("backgroundColor") << QByteArray("backgroundColor") << QVariant(QColor(Qt::white));
        QTest::newRow("foregroundColor") << QByteArray("foregroundColor") << QVariant(QColor(Qt::green));
        QTest::newRow("progressColor") << QByteArray("progressColor") << QVariant(QColor(Qt::blue));
        QTest::newRow("textColor") << QByteArray("textColor") << QVariant(QColor(Qt::red));
        QTest::newRow("suffixText") << QByteArray("suffixText") << QVariant(QStringLiteral("%"));
        QTest::newRow("penStyle") << QByteArray("penStyle") << QVariant::fromValue(Qt::RoundCap);
        QTest::newRow("dialType") << QByteArray("dialType") << QVariant::fromValue(RadialBar::NoDial);
        QTest::newRow("textFont") << QByteArray("textFont") << QVariant(QFont(QStringLiteral("Serif"), 31));
    }
    void settersSignalOnlyOnChange()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        RadialBar bar;
        // The property is found by name, so one body covers every row.
        const QMetaProperty meta = bar.metaObject()->property(bar.metaObject()->indexOfProperty(property));
        QVERIFY(meta.isValid());
        QVERIFY(meta.hasNotifySignal());
        QCOMPARE(meta.notifySignal().name(), property + "Changed");
        // The signal is known only at run time, so the spy takes the old string form, with the "2"
        // code SIGNAL() would put in front.
        QSignalSpy spy(&bar, QByteArray("2" + meta.notifySignal().methodSignature()).constData());
        // Writing back the current value signals nothing; writing a new value twice signals once.
        QVERIFY(meta.write(&bar, meta.read(&bar)));
        QCOMPARE(spy.count(), 0);
        QVERIFY(meta.write(&bar, value));
        QVERIFY(meta.write(&bar, value));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(meta.read(&bar), value);
    }

    // showText has a setter but no notify signal.
    void showTextHasNoSignal()
    {
        RadialBar bar;
        const QMetaProperty meta = bar.metaObject()->property(bar.metaObject()->indexOfProperty("showText"));
        QVERIFY(!meta.hasNotifySignal());
        bar.setShowText(false);
        QVERIFY(!bar.isShowText());
    }

    void text_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("showText");
        QTest::addColumn<QString>("expected");
        QTest::newRow("default") << 50.0 << "" << true << "50";
        QTest::newRow("over the top, with suffix") << 101.3 << "%" << true << "101.3%";
        QTest::newRow("whole number") << 100.0 << "" << true << "100";
        // Values print with up to six significant digits: 33.33333 gives "33.3333", 100.0 gives
        // "100".
        QTest::newRow("six significant digits") << 33.33333 << "" << true << "33.3333";
        // With showText off, only the suffix is drawn.
        QTest::newRow("suffix alone") << 42.0 << " MB" << false << " MB";
    }
    void text()
    {
        QFETCH(double, value);
        QFETCH(QString, suffix);
        QFETCH(bool, showText);
        QFETCH(QString, expected);
        RadialBar bar;
        bar.setValue(value);
        bar.setSuffixText(suffix);
        bar.setShowText(showText);
        TextRecorder recorder;
        {
            QPainter painter(&recorder);
            bar.paint(&painter);
        }
        // One paint draws exactly one text item.
        QCOMPARE(recorder.texts(), QStringList({expected}));
    }

    void arcs_data()
    {
        QTest::addColumn<int>("dialType");
        QTest::addColumn<double>("startAngle");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("angle"); // where to look, painter degrees
        QTest::addColumn<QString>("colour"); // "progress", "dial" or "none"
        // The painter start is 270° minus startAngle: 40 gives 230°, 180 gives 90°, twelve
        // o'clock.
        const int minToMax = RadialBar::MinToMax;
        // Defaults: the dial runs clockwise from 230° (7:30) over 280° to -50°, with the
        // gap at six o'clock; half of it, up to twelve o'clock, is progress.
        QTest::newRow("half: nine o'clock is progress") << minToMax << 40.0 << 50.0 << 180.0 << "progress";
        // Half of 280° from 230° clockwise ends at 90°, so 95° is still progress.
        QTest::newRow("half: just before twelve is progress") << minToMax << 40.0 << 50.0 << 95.0 << "progress";
        QTest::newRow("half: three o'clock is dial") << minToMax << 40.0 << 50.0 << 0.0 << "dial";
        QTest::newRow("half: the gap is empty") << minToMax << 40.0 << 50.0 << 270.0 << "none";
        // The dial ends at 230 − 280 = −50°, so −52° is empty.
        QTest::newRow("half: past the dial's end is empty") << minToMax << 40.0 << 50.0 << -52.0 << "none";
        // Above the maximum, progress runs past the dial: 101.3% of 280° is about 283.6°, ending
        // near −53.6°, beyond −52°.
        QTest::newRow("101.3: past the dial's end is progress") << minToMax << 40.0 << 101.3 << -52.0 << "progress";
        QTest::newRow("full dial from twelve: three o'clock is progress") << int(RadialBar::FullDial) << 180.0 << 50.0 << 0.0 << "progress";
        QTest::newRow("full dial from twelve: nine o'clock is dial") << int(RadialBar::FullDial) << 180.0 << 50.0 << 180.0 << "dial";
        // At 20, progress from twelve o'clock stops well before six o'clock, which shows the dial
        // colour.
        QTest::newRow("full dial from twelve: six o'clock is dial") << int(RadialBar::FullDial) << 180.0 << 20.0 << 270.0 << "dial";
        // Without a dial only the progress arc is drawn.
        QTest::newRow("no dial: three o'clock is empty") << int(RadialBar::NoDial) << 40.0 << 50.0 << 0.0 << "none";
        QTest::newRow("no dial: nine o'clock is progress") << int(RadialBar::NoDial) << 40.0 << 50.0 << 180.0 << "progress";
    }
    void arcs()
    {
        QFETCH(int, dialType);
        QFETCH(double, startAngle);
        QFETCH(double, value);
        QFETCH(double, angle);
        QFETCH(QString, colour);
        RadialBar bar;
        bar.setDialType(RadialBar::DialType(dialType));
        bar.setStartAngle(startAngle);
        bar.setValue(value);
        // Rendered at the item's own 200 × 200 size, which arcPixel assumes.
        const QImage image = render(bar, 200, 200);
        const QColor seen = arcPixel(image, angle);
        const QColor expected = colour == QLatin1String("progress") ? bar.getProgressColor()
                                : colour == QLatin1String("dial")   ? bar.getForegroundColor()
                                                                    : QColor(Qt::transparent);
        QVERIFY2(near(seen, expected), qPrintable(seen.name(QColor::HexArgb) + " != " + expected.name(QColor::HexArgb)));
    }

    void emptyRangeDrawsNoProgress()
    {
        RadialBar bar;
        // With the minimum equal to the maximum, nine o'clock, progress at the default value, must
        // show only the dial.
        bar.setMinValue(10);
        bar.setMaxValue(10);
        const QImage image = render(bar, 200, 200);
        QVERIFY(near(arcPixel(image, 180), bar.getForegroundColor()));
    }

    void backgroundFillsTheInnerDisc()
    {
        RadialBar bar;
        bar.setBackgroundColor(QColor(10, 200, 30));
        const QImage image = render(bar, 200, 200);
        // (100, 40) lies inside the ring, on the background disc; the corner (3, 3) is outside the
        // circle and stays transparent.
        QVERIFY(near(image.pixelColor(100, 40), QColor(10, 200, 30)));
        QVERIFY(near(image.pixelColor(3, 3), QColor(Qt::transparent)));
    }

    void paintingMakesTheItemSquare()
    {
        RadialBar bar;
        // Painting shrinks the item to a square of its smaller side: 300 × 200 becomes 200 × 200.
        bar.setWidth(300);
        bar.setHeight(200);
        render(bar, 300, 200);
        QCOMPARE(bar.width(), 200.0);
        QCOMPARE(bar.height(), 200.0);
    }

    // The registered QML type, rendered by the scene graph offscreen.
    void rendersFromQml()
    {
        // Registers the module that the import line below needs.
        QmlRegistration::registerTypes();
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick 2.15\nimport RadialBar 1.0\n"
                          "Item { width: 320; height: 220\n"
                          "  RadialBar { objectName: 'gauge'; width: 300; height: 200; value: 33.33333;"
                          "              suffixText: '%'; progressColor: '#ff0000' } }",
                          QUrl(QStringLiteral("qrc:/tst_radialbar.qml")));
        // create() hands the root to the caller, so unique_ptr deletes it at the end of the case.
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(root, qPrintable(component.errorString()));
        QQuickWindow view;
        view.resize(320, 220);
        root->setParentItem(view.contentItem());
        auto *gauge = root->findChild<RadialBar *>(QStringLiteral("gauge"));
        QVERIFY(gauge);
        // displayText is available before any rendering and formats like paint: six significant
        // digits and the suffix.
        QCOMPARE(gauge->displayText(), QStringLiteral("33.3333%"));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QSharedPointer<QQuickItemGrabResult> grab = root->grabToImage();
        QVERIFY(grab);
        QSignalSpy ready(grab.data(), &QQuickItemGrabResult::ready);
        // Grabbing is asynchronous; the image is ready only after this signal.
        QVERIFY(ready.wait());
        const QImage frame = grab->image();
        // The gauge was squared to 200 at the root's origin, so arcPixel's coordinates hold on the
        // full 320 × 220 frame.
        QCOMPARE(gauge->width(), 200.0);
        QCOMPARE(gauge->height(), 200.0);
        QCOMPARE(frame.size(), QSize(320, 220));
        // Progress from 7:30 clockwise over a third of 280°: nine o'clock is red.
        QVERIFY(near(arcPixel(frame, 180), QColor(Qt::red)));
        // A third of 280° from 230° ends near 136.7°, so three o'clock is still dial.
        QVERIFY(near(arcPixel(frame, 0), gauge->getForegroundColor()));
    }
};

QTEST_MAIN(RadialBarTest)
#include "tst_radialbar.moc"
