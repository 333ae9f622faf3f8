/*
 * Declares the gauge item registered for the interface as RadialBar: each appearance property with
 * its getter, setter and change signal, and defaults that give a 200-unit gauge whose 280-degree
 * arc is open at the bottom. Properties are read at paint time.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QString>

// A circular gauge: an optional dial arc, a filled inner disc, a centred value text
// and a progress arc proportional to the value within [minValue, maxValue].
class RadialBar : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(qreal size READ getSize WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(qreal startAngle READ getStartAngle WRITE setStartAngle NOTIFY startAngleChanged)
    Q_PROPERTY(qreal spanAngle READ getSpanAngle WRITE setSpanAngle NOTIFY spanAngleChanged)
    Q_PROPERTY(qreal minValue READ getMinValue WRITE setMinValue NOTIFY minValueChanged)
    Q_PROPERTY(qreal maxValue READ getMaxValue WRITE setMaxValue NOTIFY maxValueChanged)
    Q_PROPERTY(qreal value READ getValue WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(int dialWidth READ getDialWidth WRITE setDialWidth NOTIFY dialWidthChanged)
    Q_PROPERTY(QColor backgroundColor READ getBackgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(QColor foregroundColor READ getForegroundColor WRITE setForegroundColor NOTIFY foregroundColorChanged)
    Q_PROPERTY(QColor progressColor READ getProgressColor WRITE setProgressColor NOTIFY progressColorChanged)
    Q_PROPERTY(QColor textColor READ getTextColor WRITE setTextColor NOTIFY textColorChanged)
    Q_PROPERTY(QString suffixText READ getSuffixText WRITE setSuffixText NOTIFY suffixTextChanged)
    Q_PROPERTY(bool showText READ isShowText WRITE setShowText)
    Q_PROPERTY(Qt::PenCapStyle penStyle READ getPenStyle WRITE setPenStyle NOTIFY penStyleChanged)
    Q_PROPERTY(DialType dialType READ getDialType WRITE setDialType NOTIFY dialTypeChanged)
    Q_PROPERTY(QFont textFont READ getTextFont WRITE setTextFont NOTIFY textFontChanged)

public:
    // FullDial rings the whole circle from the bottom; MinToMax rings only the configured span;
    // NoDial draws no ring, while the progress arc is still drawn over the span.
    enum DialType { FullDial = 0, MinToMax = 1, NoDial = 2 };
    Q_ENUM(DialType)

    explicit RadialBar(QQuickItem *parent = nullptr);

    // Also squares the item to its smaller side before drawing.
    void paint(QPainter *painter) override;

    // The centre text: the value (up to 6 significant digits) and the suffix.
    QString displayText() const;

    qreal getSize() const { return m_size; }
    qreal getStartAngle() const { return m_startAngle; }
    qreal getSpanAngle() const { return m_spanAngle; }
    qreal getMinValue() const { return m_minValue; }
    qreal getMaxValue() const { return m_maxValue; }
    qreal getValue() const { return m_value; }
    int getDialWidth() const { return m_dialWidth; }
    QColor getBackgroundColor() const { return m_backgroundColor; }
    QColor getForegroundColor() const { return m_foregroundColor; }
    QColor getProgressColor() const { return m_progressColor; }
    QColor getTextColor() const { return m_textColor; }
    QString getSuffixText() const { return m_suffixText; }
    bool isShowText() const { return m_showText; }
    Qt::PenCapStyle getPenStyle() const { return m_penStyle; }
    DialType getDialType() const { return m_dialType; }
    QFont getTextFont() const { return m_textFont; }

    void setSize(qreal size);
    void setStartAngle(qreal angle);
    void setSpanAngle(qreal angle);
    void setMinValue(qreal value);
    void setMaxValue(qreal value);
    // Also schedules a repaint when the value changes.
    void setValue(qreal value);
    void setDialWidth(int width);
    void setBackgroundColor(const QColor &color);
    void setForegroundColor(const QColor &color);
    void setProgressColor(const QColor &color);
    void setTextColor(const QColor &color);
    void setSuffixText(const QString &text);
    // Stores the flag without a signal; the property declares no NOTIFY.
    void setShowText(bool show);
    void setPenStyle(Qt::PenCapStyle style);
    void setDialType(DialType type);
    void setTextFont(const QFont &font);

signals:
    void sizeChanged();
    void startAngleChanged();
    void spanAngleChanged();
    void minValueChanged();
    void maxValueChanged();
    void valueChanged();
    void dialWidthChanged();
    void backgroundColorChanged();
    void foregroundColorChanged();
    void progressColorChanged();
    void textColorChanged();
    void suffixTextChanged();
    void penStyleChanged();
    void dialTypeChanged();
    void textFontChanged();

private:
    qreal m_size = 200;
    // Degrees clockwise from the bottom of the circle where the ring and progress arc begin.
    qreal m_startAngle = 40;
    // Degrees the ring covers, drawn clockwise; FullDial uses 360 instead.
    qreal m_spanAngle = 280;
    // Together with m_maxValue, the range the value is placed in; when the two are equal no
    // progress arc is drawn.
    qreal m_minValue = 0;
    qreal m_maxValue = 100;
    // Shown as text and as the share of the span filled by the progress arc.
    qreal m_value = 50;
    // The pen width of both arcs; half of it insets the arcs and twice that half insets the inner
    // disc.
    int m_dialWidth = 15;
    // Transparent by default, so the inner disc is not visible unless a colour is set.
    QColor m_backgroundColor = Qt::transparent;
    QColor m_foregroundColor = QColor(80, 80, 80);
    QColor m_progressColor = QColor(135, 26, 5);
    QColor m_textColor = QColor(0, 0, 0);
    // Appended to the value text, or shown alone when showText is false.
    QString m_suffixText;
    bool m_showText = true;
    // Flat caps end each arc exactly at its angles; round or square caps would extend it by half
    // the pen width.
    Qt::PenCapStyle m_penStyle = Qt::FlatCap;
    DialType m_dialType = MinToMax;
    // Default-constructed, so the text uses the application's default font until one is set.
    QFont m_textFont;
};
