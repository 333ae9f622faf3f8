#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>

// A one-bit picture in the pedals' display layout: bands of 8 rows from the top,
// one byte per column, bit 0 the band's top row.
class BandPicture
{
public:
    BandPicture(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool at(int x, int y) const;
    void set(int x, int y, bool lit = true);

    // A one-pixel frame with cut corners around the whole picture.
    void frame();
    void text(const QString &text, int x, int y, int scale = 1);
    void centredText(const QString &text, int y, int scale = 1);

    QByteArray bands() const;
    // Overwrites the picture from band bytes (as many as given).
    void setBands(const QByteArray &bands);
    // Lit pixels black on white.
    QImage toImage() const;

private:
    int m_width;
    int m_height;
    QVector<quint8> m_pixels;
};
