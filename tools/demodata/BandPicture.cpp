/*
 * Keeps a one-bit picture as one byte per pixel in row-major order, and converts it to and from
 * the pedals' band bytes and to a QImage. All drawing goes through set, which drops points outside
 * the picture, so frames and text that run past an edge are clipped.
 */
#include "BandPicture.h"

#include "BitmapFont.h"

BandPicture::BandPicture(int width, int height)
    : m_width(width), m_height(height), m_pixels(width * height, 0)
{
}

// Points outside the picture read as unlit, and bands relies on this for rows below the last row
// in a partly filled final band.
bool BandPicture::at(int x, int y) const
{
    return x >= 0 && y >= 0 && x < m_width && y < m_height && m_pixels.at(y * m_width + x);
}

void BandPicture::set(int x, int y, bool lit)
{
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        m_pixels[y * m_width + x] = lit ? 1 : 0;
}

// Each edge stops two pixels short of its corners, and one diagonal pixel joins the edges, which
// cuts the corners; on a 10-wide picture the top edge covers x 2 to 7.
void BandPicture::frame()
{
    for (int x = 2; x < m_width - 2; ++x) {
        set(x, 0);
        set(x, m_height - 1);
    }
    for (int y = 2; y < m_height - 2; ++y) {
        set(0, y);
        set(m_width - 1, y);
    }
    set(1, 1);
    set(m_width - 2, 1);
    set(1, m_height - 2);
    set(m_width - 2, m_height - 2);
}

void BandPicture::text(const QString &text, int x, int y, int scale)
{
    BitmapFont::draw(text, x, y, scale, [this](int px, int py) { set(px, py); });
}

void BandPicture::centredText(const QString &text, int y, int scale)
{
    this->text(text, (m_width - BitmapFont::textWidth(text, scale)) / 2, y, scale);
}

QByteArray BandPicture::bands() const
{
    // Rounds up: a height of 20 gives 3 bands, and the last band holds rows 16 to 23, of which
    // rows 20 to 23 come out as 0 bits.
    const int bandCount = (m_height + 7) / 8;
    QByteArray result(bandCount * m_width, '\0');
    for (int band = 0; band < bandCount; ++band)
        for (int x = 0; x < m_width; ++x) {
            quint8 byte = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (at(x, band * 8 + bit))
                    byte |= quint8(1 << bit);
            result[band * m_width + x] = char(byte);
        }
    return result;
}

void BandPicture::setBands(const QByteArray &bands)
{
    for (int i = 0; i < bands.size(); ++i) {
        // Byte i belongs to band i / width and column i % width, so a short array rewrites only
        // the leading bytes; set drops bits for rows past the height.
        const int band = i / m_width;
        const int x = i % m_width;
        for (int bit = 0; bit < 8; ++bit)
            set(x, band * 8 + bit, quint8(bands.at(i)) & (1 << bit));
    }
}

QImage BandPicture::toImage() const
{
    QImage image(m_width, m_height, QImage::Format_RGB32);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            image.setPixel(x, y, at(x, y) ? 0xFF000000u : 0xFFFFFFFFu);
    return image;
}
