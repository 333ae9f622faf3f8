#pragma once

#include <QAbstractTableModel>
#include <QByteArray>

// An editable picture of an effect: one cell per pixel, 0 or 1.
//
// Pictures are stored on the pedals in bands of 8 rows: one byte per column,
// bit 0 the band's top row. The "columnPixels" role writes such a byte.
class EffectIconModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Roles {
        PixelRole = Qt::UserRole + 1, // 257
        ColumnPixelsRole,             // 258
        ColumnCountRole,              // 259
        RowCountRole                  // 260
    };

    EffectIconModel(int columnCount, int rowCount, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    int width() const { return m_columnCount; }
    int height() const { return m_rowCount; }
    quint8 pixel(int row, int column) const;

    // The picture in band layout: for each band from the top, one byte per column.
    QByteArray bands() const;

    // The last result of the compression; empty until the first one.
    QByteArray compressedPicture() const { return m_compressedPicture; }
    void setCompressedPicture(const QByteArray &bytes) { m_compressedPicture = bytes; }

private:
    bool isPixel(int row, int column) const;

    const int m_columnCount;
    const int m_rowCount;
    QByteArray m_pixels; // row-major, one byte per pixel
    QByteArray m_compressedPicture;
};
