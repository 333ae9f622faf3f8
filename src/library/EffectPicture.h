#pragma once

#include <QByteArray>
#include <QString>

// Pictures of second-generation effects read from folders, turned into
// "data:image/png;base64," URLs the user interface shows directly.
namespace EffectPicture {

// Decodes a ZIC icon file (header, then a one-bit band bitmap). Returns "ok" and
// sets *url, or returns the error text ("ZIC file size mismatch", "Decodet icon is empty").
QString decodeZic(const QByteArray &data, QString *url);

// Converts the BMP bytes of an effect file's "ICON" chunk; white becomes
// transparent, everything else black. Empty when the bytes are no usable image.
QString iconChunkToUrl(const QByteArray &bmp);

// Pictures are shown 96 pixels high.
constexpr int shownHeight = 96;

}
