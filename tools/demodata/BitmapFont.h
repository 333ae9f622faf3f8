#pragma once

#include <QString>

// A 5 x 7 pixel font for the generated pictures: fixed glyphs make the icons the
// same on every machine, whatever fonts are installed.
namespace BitmapFont {

constexpr int glyphWidth = 5;
constexpr int glyphHeight = 7;
constexpr int advance = 6;

// Seven rows of the glyph, bit 4 the leftmost pixel; characters without a glyph
// (and blanks) give an empty one.
const quint8 *glyph(QChar c);
bool hasGlyph(QChar c);
int textWidth(const QString &text, int scale = 1);

// Calls plot(x, y) for every lit pixel of the text drawn with its top-left corner at (x, y).
template <typename Plot>
void draw(const QString &text, int x, int y, int scale, Plot plot)
{
    for (const QChar c : text) {
        const quint8 *rows = glyph(c);
        for (int row = 0; row < glyphHeight; ++row)
            for (int col = 0; col < glyphWidth; ++col)
                if (rows[row] & (0x10 >> col))
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            plot(x + col * scale + dx, y + row * scale + dy);
        x += advance * scale;
    }
}

}
