/*
 * Reads effect files through a replaceable row lookup, decodes or finds the picture in their
 * bytes, draws it into the current one of five EffectIconModel grids and exports that grid. The
 * current grid follows the library generation, and findByPattern switches it to its own size.
 * startReadIconFromZdl resets the offset and remembers the row, and continueReadIconFromZdl
 * resumes from the offset the previous decode left. calcIconSizeHex must run on a grid before
 * saveIconHex writes its bytes.
 */
#include "iconeditor/CustomEffectManager.h"

#include "base/PropertySetter.h"
#include "library/EffectFile.h"
#include "iconeditor/EffectIconModel.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "models/LibraryOptions.h"
#include "iconeditor/IconPatterns.h"
#include "iconeditor/IconRunLength.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

namespace {

// Grid dimensions as columns by rows; the table below lists them in enum order, so the first grid
// is 128 columns by 64 rows.
struct GridSize {
    int columns;
    int rows;
};

// In the order of CustomEffectManager::IconModel.
constexpr GridSize gridSizes[] = {{128, 64}, {23, 32}, {24, 32}, {22, 32}, {47, 32}};

// A row of the library's current effect model: its chosen file, read from the
// program's resources (a file from a folder therefore yields no data).
CustomEffectManager::EffectRowFiles libraryRow(int row)
{
    CustomEffectManager::EffectRowFiles files;
    const EffectModel *model = EffectManager::instance()->effectModel();
    const EffectFile *file = model->currentEffectFile(row);
    // A row without a chosen file stays invalid, with both paths empty.
    if (!file)
        return files;
    files.valid = true;
    files.effectFilePath = QStringLiteral(":/") + file->fileName();
    files.iconFile = model->data(model->index(row), EffectModel::IconFileRole).toString();
    return files;
}

}

CustomEffectManager *CustomEffectManager::instance()
{
    static CustomEffectManager *const object = new CustomEffectManager();
    return object;
}

// Null options fall back to the program's, and the lookup starts as the library's current effect
// model.
CustomEffectManager::CustomEffectManager(LibraryOptions *options, QObject *parent)
    : QObject(parent),
      m_options(options ? options : LibraryOptions::program()),
      m_lookup(libraryRow),
      m_outputFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                     + QStringLiteral("/Stompvault"))
{
    for (const GridSize &size : gridSizes)
        m_models.append(new EffectIconModel(size.columns, size.rows, this));
    followEffectGeneration();
    connect(m_options, &LibraryOptions::generationChanged, this, &CustomEffectManager::followEffectGeneration);
}

CustomEffectManager::~CustomEffectManager() = default;

void CustomEffectManager::followEffectGeneration()
{
    // First-generation files carry the big compressed picture, the others the small ones.
    const bool firstGeneration = m_options->generation() == 1;
    // Generation 1 picks the 128 by 64 grid, and any other generation picks the 23 by 32 one.
    setCurrentModel(firstGeneration ? Icon_128x96 : Icon_23x32);
}

void CustomEffectManager::setCurrentModel(IconModel which)
{
    EffectIconModel *model = m_models.value(which);
    if (model == m_current)
        return;
    m_current = model;
    emit effectIconModelChanged();
}

void CustomEffectManager::setIconOffset(int value)
{
    Property::assign(this, m_iconOffset, value, &CustomEffectManager::iconOffsetChanged);
}

void CustomEffectManager::setIconLength(int value)
{
    Property::assign(this, m_iconLength, value, &CustomEffectManager::iconLengthChanged);
}

void CustomEffectManager::setIconLengthHex(int value)
{
    Property::assign(this, m_iconLengthHex, value, &CustomEffectManager::iconLengthHexChanged);
}

CustomEffectManager::EffectRowFiles CustomEffectManager::lookup(int effectIndex) const
{
    return m_lookup ? m_lookup(effectIndex) : EffectRowFiles();
}

QByteArray CustomEffectManager::readEffectFile(int effectIndex, bool *ok) const
{
    *ok = false;
    const EffectRowFiles files = lookup(effectIndex);
    // ok stays false for an unknown row or a file that will not open; an empty file reads as ok
    // with no bytes.
    if (!files.valid)
        return {};
    QFile file(files.effectFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    *ok = true;
    return file.readAll();
}

void CustomEffectManager::startReadIconFromZdl(int effectIndex)
{
    bool ok = false;
    const QByteArray data = readEffectFile(effectIndex, &ok);
    if (!ok)
        return;
    setIconOffset(0);
    setIconLength(0);
    m_effectRow = effectIndex;
    decode(data);
}

void CustomEffectManager::continueReadIconFromZdl()
{
    bool ok = false;
    const QByteArray data = readEffectFile(m_effectRow, &ok);
    if (!ok)
        return;
    setIconLength(0);
    decode(data);
}

void CustomEffectManager::decode(const QByteArray &data)
{
    EffectIconModel *model = m_current;
    const int columns = model->width();
    // Capped at one byte per column per band, 1024 bytes for the 128 by 64 grid. Output byte o
    // goes to band o / columns at column o % columns, so byte 130 fills band 1, column 2.
    const IconRunLength::Decoded decoded =
        IconRunLength::decode(data, m_iconOffset, columns * model->height() / 8);
    // Not cleared first: a picture that ends early keeps the rest of the previous one.
    for (int o = 0; o < decoded.output.size(); ++o)
        model->setData(model->index(o / columns, o % columns), quint8(decoded.output[o]),
                       EffectIconModel::ColumnPixelsRole);
    if (decoded.lastTokenOffset >= 0)
        setIconOffset(decoded.lastTokenOffset);
    // Both callers zero the length first, so it ends as the bytes consumed by this decode alone.
    setIconLength(m_iconLength + decoded.consumed);
}

void CustomEffectManager::findByPattern23x32(int effectIndex) { findByPattern(Icon_23x32, effectIndex); }
void CustomEffectManager::findByPattern24x32(int effectIndex) { findByPattern(Icon_24x32, effectIndex); }
void CustomEffectManager::findByPattern22x32(int effectIndex) { findByPattern(Icon_22x32, effectIndex); }
void CustomEffectManager::findByPattern47x32(int effectIndex) { findByPattern(Icon_47x32, effectIndex); }

void CustomEffectManager::findByPattern(IconModel which, int effectIndex)
{
    // The grid is switched even when no picture is then found.
    setCurrentModel(which);
    bool ok = false;
    const QByteArray data = readEffectFile(effectIndex, &ok);
    const int start = ok ? IconPatterns::findPicture(data) : -1;
    if (start < 0)
        return;
    EffectIconModel *model = m_current;
    const int columns = model->width();
    // Clamped to the file's end: with the 92-byte 23 by 32 grid and a picture 50 bytes from the
    // end, only 50 bytes are drawn and the rest keep their pixels.
    const int end = qMin(data.size(), start + columns * model->height() / 8);
    for (int i = 0; i < end - start; ++i) {
        const int byte = quint8(data[start + i]);
        const int band = i / columns;
        const int column = i % columns;
        // Bit k of each byte is row 8 * band + k, bit 0 at the band's top, and each bit is set
        // through PixelRole.
        for (int k = 0; k < 8; ++k)
            model->setData(model->index(8 * band + k, column), (byte >> k) & 1,
                           EffectIconModel::PixelRole);
    }
}

void CustomEffectManager::saveIcon(int effectIndex)
{
    const EffectRowFiles files = lookup(effectIndex);
    if (!files.valid || files.iconFile.isEmpty())
        return;
    // The picture path comes from catalogues and side files: it must stay inside
    // the output folder, whatever ".." it holds.
    const QString root = QDir::cleanPath(m_outputFolder);
    const QString target = QDir::cleanPath(root + QLatin1Char('/') + files.iconFile);
    // For example, "../x.png" cleans to a path beside the output folder, fails this test, and
    // nothing is written.
    if (!target.startsWith(root + QLatin1Char('/')))
        return;
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return;

    const EffectIconModel *model = m_current;
    // One bit per pixel, the first pixel of 8 in bit 0, each row on new bytes.
    QImage image(model->width(), model->height(), QImage::Format_MonoLSB);
    // Index 0 is white and 1 black, so the fill clears the image to white and set pixels are drawn
    // black.
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    for (int row = 0; row < model->height(); ++row)
        for (int column = 0; column < model->width(); ++column)
            if (model->pixel(row, column))
                image.setPixel(column, row, 1);
    image.save(target, "PNG");
}

void CustomEffectManager::calcIconSizeHex()
{
    // Compresses the current grid's band bytes and keeps them on that grid, so switching grids
    // changes what saveIconHex writes.
    const QByteArray compressed = IconRunLength::compress(m_current->bands());
    m_current->setCompressedPicture(compressed);
    setIconLengthHex(compressed.size());
}

void CustomEffectManager::saveIconHex()
{
    if (!QDir().mkpath(m_outputFolder))
        return;
    // The file gets the current grid's last compressed picture, which is empty if calcIconSizeHex
    // has not run on that grid.
    QFile file(m_outputFolder + QStringLiteral("/icon.hex"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(m_current->compressedPicture());
}
