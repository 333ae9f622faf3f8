#pragma once

#include <QByteArray>
#include <QString>

// Bounded reads of the fields inside effect files: a field past the end of the
// data reads as empty or 0, never outside the buffer.
namespace EffectFileBytes {

// Little-endian unsigned number of byteCount bytes (1 to 4) at offset; 0 when it
// does not fit.
quint32 uintAt(const QByteArray &data, qint64 offset, int byteCount);
inline quint32 u32At(const QByteArray &data, qint64 offset) { return uintAt(data, offset, 4); }
inline quint16 u16At(const QByteArray &data, qint64 offset) { return quint16(uintAt(data, offset, 2)); }

// Writes value as a little-endian number of byteCount bytes (1 to 4) at offset;
// false, and nothing written, when it does not fit.
bool putUint(QByteArray &data, qint64 offset, quint32 value, int byteCount);

// Single-byte (ISO 8859-1) text from offset up to the first zero byte, or up to
// the end of the data when none follows. `terminated` tells which.
QString textAt(const QByteArray &data, qint64 offset, bool *terminated = nullptr);

// A tagged chunk: tag, unsigned 32-bit length n, n bytes. Finds the first
// occurrence of the tag; the body is cut at the end of the data. False when the
// tag or its length field is missing.
bool chunk(const QByteArray &data, const QByteArray &tag, QByteArray *body);

}
