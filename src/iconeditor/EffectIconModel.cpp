/*
 * Keeps a picture as one byte per pixel in row-major order and exposes it as a flat table in which
 * every cell answers its pixel and the grid's size. Pixels are set one at a time or eight at once
 * as a band byte. bands() packs them back into that byte layout.
 */
#include "iconeditor/EffectIconModel.h"

EffectIconModel::EffectIconModel(int columnCount, int rowCount, QObject *parent)
    : QAbstractTableModel(parent),
      m_columnCount(columnCount),
      m_rowCount(rowCount),
      m_pixels(columnCount * rowCount, '\0')
{
}

int EffectIconModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent gets no rows, so the table never nests.
    return parent.isValid() ? 0 : m_rowCount;
}

int EffectIconModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

bool EffectIconModel::isPixel(int row, int column) const
{
    return row >= 0 && row < m_rowCount && column >= 0 && column < m_columnCount;
}

quint8 EffectIconModel::pixel(int row, int column) const
{
    return isPixel(row, column) ? quint8(m_pixels[row * m_columnCount + column]) : 0;
}

QVariant EffectIconModel::data(const QModelIndex &index, int role) const
{
    // An index of another model or outside the grid gives an empty value.
    if (!index.isValid() || index.model() != this || !isPixel(index.row(), index.column()))
        return {};
    switch (role) {
    case PixelRole:
        return int(pixel(index.row(), index.column()));
    case ColumnCountRole:
        return m_columnCount;
    case RowCountRole:
        return m_rowCount;
    default:
        return {};
    }
}

bool EffectIconModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.model() != this || !isPixel(index.row(), index.column()))
        return false;
    const int column = index.column();
    if (role == PixelRole) {
        // Only the low 8 bits are kept: 257 stores 1, and 2 stores 2, which bands() counts as set.
        m_pixels[index.row() * m_columnCount + column] = char(value.toInt() & 0xFF);
        emit dataChanged(index, index, {PixelRole});
        return true;
    }
    if (role == ColumnPixelsRole) {
        // The row of the index is a band number here; its 8 rows must all exist.
        const int top = index.row() * 8;
        // With 32 rows, band 3 covers rows 24 to 31 and is accepted; band 4 would need rows 32 to
        // 39 and is refused.
        if (top + 8 > m_rowCount)
            return false;
        const int bits = value.toInt();
        // The grid view re-reads the whole picture after each pixel of the band.
        for (int k = 0; k < 8; ++k) {
            beginResetModel();
            m_pixels[(top + k) * m_columnCount + column] = char((bits >> k) & 1);
            endResetModel();
        }
        return true;
    }
    return false;
}

QHash<int, QByteArray> EffectIconModel::roleNames() const
{
    return {{PixelRole, "pixel"},
            {ColumnPixelsRole, "columnPixels"},
            {ColumnCountRole, "columnCount"},
            {RowCountRole, "rowCount"}};
}

QByteArray EffectIconModel::bands() const
{
    QByteArray out;
    // Integer division leaves out any rows past the last full band; 128 by 64 packs to 8 bands of
    // 128 bytes, 1024 in all.
    out.reserve(m_columnCount * (m_rowCount / 8));
    for (int band = 0; band < m_rowCount / 8; ++band) {
        for (int column = 0; column < m_columnCount; ++column) {
            int byte = 0;
            for (int k = 0; k < 8; ++k)
                byte |= (pixel(band * 8 + k, column) ? 1 : 0) << k;
            out.append(char(byte));
        }
    }
    return out;
}
