/*
 * Draws the demo library's PNGs with QPainter on transparent ARGB images. Effect and placeholder
 * pictures share one drawing routine seeded from a text hash, so one text always gives the same
 * knobs. Pedal pictures take their size, switch count and expression pedal from the spelling of
 * the stem. Text is drawn through the bitmap font one pixel at a time, with antialiasing switched
 * off around it.
 */
#include "Pictures.h"

#include "BitmapFont.h"
#include "Prng.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace Pictures {

namespace {

const QColor ink(0x20, 0x20, 0x20);

QByteArray toPng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void drawText(QPainter &painter, const QString &text, int x, int y, int scale)
{
    // Each pixel the font sets becomes a 1×1 ink rectangle.
    BitmapFont::draw(text, x, y, scale, [&](int px, int py) { painter.fillRect(QRect(px, py, 1, 1), ink); });
}

void drawCentredText(QPainter &painter, const QString &text, int centreX, int y, int scale)
{
    // The halving is integer division: a text 51 pixels wide centred at 40 starts at 40 - 25 = 15.
    drawText(painter, text, centreX - BitmapFont::textWidth(text, scale) / 2, y, scale);
}

// Splits a name over at most two lines of maxChars characters, at a blank when possible.
QStringList wrap(const QString &text, int maxChars)
{
    if (text.size() <= maxChars)
        return {text};
    // lastIndexOf searches backwards from position maxChars, so a blank right after the 11th
    // character still counts. When there is no blank, or only one at the very start, the cut is
    // hard: "ABCDEFGHIJKLMNOP" becomes "ABCDEFGHIJK" and "LMNOP". Text beyond a second maxChars is
    // dropped.
    int cut = text.lastIndexOf(QLatin1Char(' '), maxChars);
    if (cut <= 0)
        cut = maxChars;
    return {text.left(cut).trimmed(), text.mid(cut).trimmed().left(maxChars)};
}

void drawEffectBody(QPainter &painter, const QString &label, quint64 seed)
{
    // The draws come in a fixed order: knob count, each knob's angle, then the dot. Adding or
    // moving a draw changes every picture.
    Prng prng(seed);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(ink, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(4, 2, 72, 92), 8, 8);

    const int knobs = prng.between(2, 4);
    // For 3 knobs the spacing is 21 and the centres are 8 + 10 + 0, 21 and 42, that is x = 18, 39
    // and 60.
    const int spacing = 64 / knobs;
    for (int i = 0; i < knobs; ++i) {
        const QPointF centre(8 + spacing / 2 + i * spacing, 16);
        painter.drawEllipse(centre, 6, 6);
        const int angle = prng.between(0, 7);
        // Eight pointer ends at 45-degree steps, 5 pixels from the centre (3.5 ≈ 5/√2), inside the
        // knob's radius of 6.
        static const QPointF marks[8] = {{0, -5}, {3.5, -3.5}, {5, 0}, {3.5, 3.5},
                                         {0, 5}, {-3.5, 3.5}, {-5, 0}, {-3.5, -3.5}};
        painter.drawLine(centre, centre + marks[angle]);
    }
    // Font pixels are whole squares, so antialiasing is off while text is drawn and back on for
    // the curves after it.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QStringList lines = wrap(label, 11);
    // A single line sits at y = 40; two lines sit at 34 and 44.
    int y = lines.size() == 1 ? 40 : 34;
    for (const QString &line : lines) {
        drawCentredText(painter, line, 40, y, 1);
        y += 10;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawEllipse(QPointF(40, 76), 9, 9);
    painter.drawEllipse(QPointF(40, 76), 4, 4);
    // A small dot appears on about half the pictures, depending on the seed.
    if (prng.chance(50))
        painter.drawEllipse(QPointF(64, 60), 2, 2);
}

}

QByteArray effectPicture(const QString &name, const QString &typeName)
{
    QImage image = blank(80, 96);
    QPainter painter(&image);
    // The seed hashes "type/name", so the same name under two types gets different knobs.
    // Placeholders hash their label alone.
    drawEffectBody(painter, name, Prng::seedOf((typeName + QLatin1Char('/') + name).toUtf8()));
    painter.end();
    return toPng(image);
}

QByteArray placeholderPicture(const QString &label)
{
    QImage image = blank(80, 96);
    QPainter painter(&image);
    drawEffectBody(painter, label, Prng::seedOf(label.toUtf8()));
    painter.end();
    return toPng(image);
}

QByteArray pedalPicture(const QString &stem, PedalVariant variant)
{
    // Multi-stomp pedals are small upright boxes, the others wide floor units.
    const bool upright = stem == QLatin1String("MS");
    const int width = upright ? 180 : 360;
    const int height = upright ? 240 : 200;
    // Stems containing 'X', and "G5n", get an expression pedal at the right edge.
    const bool hasPedal = stem.contains(QLatin1Char('X')) || stem == QLatin1String("G5n");
    int switches = 1;
    // The order matters: a stem containing "Four" gets 2 switches even if it also ends in "3n".
    // "G3Xn" gets 3 switches and a pedal; "G5n" gets 4 switches and a pedal.
    if (stem.contains(QLatin1String("Four")))
        switches = 2;
    else if (stem.endsWith(QLatin1String("3n")) || stem == QLatin1String("G3Xn"))
        switches = 3;
    else if (stem == QLatin1String("G5n"))
        switches = 4;

    QImage image = blank(width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(ink, 3));
    // On a 360-wide unit with a pedal, the body is 270 wide and the pedal box spans x = 282 to
    // 352.
    const int bodyWidth = hasPedal ? width - 90 : width - 10;
    painter.drawRoundedRect(QRectF(5, 5, bodyWidth, height - 10), 14, 14);
    painter.drawRect(QRectF(20, 20, bodyWidth - 30, 40));
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Underscores in the stem become blanks. The label is drawn at scale 2 and centred in the
    // body, not in the whole image.
    drawCentredText(painter, stem.toUpper().replace(QLatin1Char('_'), QLatin1Char(' ')), 5 + bodyWidth / 2, 33, 2);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < 4; ++i)
        painter.drawEllipse(QPointF(25 + i * (bodyWidth - 40) / 3.0, 85), 9, 9);
    for (int i = 0; i < switches; ++i) {
        // Switches sit at (i + 1)/(switches + 1) of the body width. Three switches on a 270 body
        // land at x = 72.5, 140 and 207.5.
        const QPointF centre(5 + bodyWidth * (i + 1) / (switches + 1.0), height - 45);
        // Only the first switch is filled, to show the one to hold. The brush is reset right after
        // so the rest stay hollow.
        if (variant == PedalVariant::FactoryReset && i == 0)
            painter.setBrush(ink);
        painter.drawEllipse(centre, 16, 16);
        painter.setBrush(Qt::NoBrush);
    }
    if (hasPedal)
        painter.drawRoundedRect(QRectF(width - 78, 15, 70, height - 30), 10, 10);

    painter.setRenderHint(QPainter::Antialiasing, false);
    // The firmware variant adds a label and an arrow drawn from three lines; the reset variant
    // adds only a label.
    if (variant == PedalVariant::FirmwareChange) {
        drawCentredText(painter, QStringLiteral("FIRMWARE"), 5 + bodyWidth / 2, 110, 2);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawLine(QPointF(5 + bodyWidth / 2.0 - 30, 135), QPointF(5 + bodyWidth / 2.0 + 30, 135));
        painter.drawLine(QPointF(5 + bodyWidth / 2.0 + 30, 135), QPointF(5 + bodyWidth / 2.0 + 20, 128));
        painter.drawLine(QPointF(5 + bodyWidth / 2.0 + 30, 135), QPointF(5 + bodyWidth / 2.0 + 20, 142));
    } else if (variant == PedalVariant::FactoryReset) {
        drawCentredText(painter, QStringLiteral("HOLD + POWER"), 5 + bodyWidth / 2, 112, 2);
    }
    painter.end();
    return toPng(image);
}

}
