/*
 * Paints the gauge in four layers with QPainter: the dial ring, an inner disc in the background
 * colour, the centre text, then the progress arc on top. Angles are kept in degrees clockwise from
 * the bottom and turned into Qt's counter-clockwise-from-3-o'clock convention only while painting.
 * The property setters all go through assign; setValue also repaints when assign reports a change.
 */
#include "app/RadialBar.h"

#include "base/PropertySetter.h"

#include <QPainter>
#include <QPen>

namespace {
using Property::assign;

// The painter takes arc angles in sixteenths of a degree.
int sixteenths(qreal degrees)
{
    // Truncates toward zero: 12.5 degrees gives 200, and -0.1 degrees gives -1 (from -1.6).
    return int(degrees * 16);
}
}

RadialBar::RadialBar(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setWidth(200);
    setHeight(200);
    setSmooth(true);
    setAntialiasing(true);
}

QString RadialBar::displayText() const
{
    // With showText off only the suffix is shown; 'g' with 6 digits turns 50 into "50" and
    // 33.3333333 into "33.3333".
    return m_showText ? QString::number(m_value, 'g', 6) + m_suffixText : m_suffixText;
}

void RadialBar::paint(QPainter *painter)
{
    // The gauge is always round: the item becomes a square of its smaller side.
    const qreal side = qMin(width(), height());
    // A 200x120 item becomes 120x120 here, so the bounding rectangle read next is square and the
    // arcs stay circular.
    setWidth(side);
    setHeight(side);
    const QRectF rect = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing);

    QPen pen = painter->pen();
    pen.setCapStyle(m_penStyle);

    // Qt's zero is at 3 o'clock and negative is clockwise, so -90 is the bottom; with the defaults
    // 40 and 280 the arc starts at -130, runs clockwise to -410, and leaves an 80-degree gap
    // centred at the bottom.
    const qreal startAngle = -90 - m_startAngle;
    const qreal spanAngle = m_dialType == FullDial ? -360 : -m_spanAngle;
    // The pen is stroked centred on the path, so insetting by half its width keeps the ring inside
    // the item; for width 15 the integer half is 7.
    const int offset = m_dialWidth / 2;
    const QRectF dialRect = rect.adjusted(offset, offset, -offset, -offset);

    painter->save();
    pen.setWidth(m_dialWidth);
    pen.setColor(m_foregroundColor);
    painter->setPen(pen);
    // FullDial draws a whole ring from the bottom whatever the angles; NoDial draws no ring.
    if (m_dialType == FullDial)
        painter->drawArc(dialRect, sixteenths(-90), sixteenths(-360));
    else if (m_dialType == MinToMax)
        painter->drawArc(dialRect, sixteenths(startAngle), sixteenths(spanAngle));
    painter->restore();

    painter->save();
    painter->setBrush(m_backgroundColor);
    painter->setPen(m_backgroundColor);
    // Inset by twice the offset, the disc fills the area inside the ring's inner edge.
    painter->drawEllipse(rect.adjusted(2 * offset, 2 * offset, -2 * offset, -2 * offset));
    painter->restore();

    painter->save();
    painter->setFont(m_textFont);
    painter->setPen(m_textColor);
    painter->drawText(dialRect, Qt::AlignCenter, displayText());
    painter->restore();

    // An empty range has no proportion: no progress arc then.
    if (m_maxValue != m_minValue) {
        painter->save();
        pen.setWidth(m_dialWidth);
        pen.setColor(m_progressColor);
        painter->setPen(pen);
        // Value 50 in 0 to 100 gives 0.5, so with the default span the progress arc is -140
        // degrees, or -2240 sixteenths.
        const qreal share = (m_value - m_minValue) / (m_maxValue - m_minValue);
        painter->drawArc(dialRect, sixteenths(startAngle), sixteenths(spanAngle * share));
        painter->restore();
    }
}

void RadialBar::setSize(qreal v) { assign(this, m_size, v, &RadialBar::sizeChanged); }
void RadialBar::setStartAngle(qreal v) { assign(this, m_startAngle, v, &RadialBar::startAngleChanged); }
void RadialBar::setSpanAngle(qreal v) { assign(this, m_spanAngle, v, &RadialBar::spanAngleChanged); }
void RadialBar::setMinValue(qreal v) { assign(this, m_minValue, v, &RadialBar::minValueChanged); }
void RadialBar::setMaxValue(qreal v) { assign(this, m_maxValue, v, &RadialBar::maxValueChanged); }

void RadialBar::setValue(qreal v)
{
    // Only a real change repaints, because assign reports whether the stored value differed.
    if (assign(this, m_value, v, &RadialBar::valueChanged))
        update();
}

void RadialBar::setDialWidth(int v) { assign(this, m_dialWidth, v, &RadialBar::dialWidthChanged); }
void RadialBar::setBackgroundColor(const QColor &v) { assign(this, m_backgroundColor, v, &RadialBar::backgroundColorChanged); }
void RadialBar::setForegroundColor(const QColor &v) { assign(this, m_foregroundColor, v, &RadialBar::foregroundColorChanged); }
void RadialBar::setProgressColor(const QColor &v) { assign(this, m_progressColor, v, &RadialBar::progressColorChanged); }
void RadialBar::setTextColor(const QColor &v) { assign(this, m_textColor, v, &RadialBar::textColorChanged); }
void RadialBar::setSuffixText(const QString &v) { assign(this, m_suffixText, v, &RadialBar::suffixTextChanged); }
void RadialBar::setShowText(bool v) { m_showText = v; }
void RadialBar::setPenStyle(Qt::PenCapStyle v) { assign(this, m_penStyle, v, &RadialBar::penStyleChanged); }
void RadialBar::setDialType(DialType v) { assign(this, m_dialType, v, &RadialBar::dialTypeChanged); }
void RadialBar::setTextFont(const QFont &v) { assign(this, m_textFont, v, &RadialBar::textFontChanged); }
