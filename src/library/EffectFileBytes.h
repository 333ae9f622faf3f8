#pragma once

#include <QByteArray>
#include <QString>

// Bounded reads of the fields inside effect files: a field past the end of the
// data reads as empty or 0, never outside the buffer.
namespace EffectFileBytes {

// Little-endian unsigned 32-bit number at offset; 0 when it does not fit.
quint32 u32At(const QByteArray &data, qint64 offset);

// Single-byte (ISO 8859-1) text from offset up to the first zero byte, or up to
// the end of the data when none follows. `terminated` tells which.
QString textAt(const QByteArray &data, qint64 offset, bool *terminated = nullptr);

// A tagged chunk: tag, unsigned 32-bit length n, n bytes. Finds the first
// occurrence of the tag; the body is cut at the end of the data. False when the
// tag or its length field is missing.
bool chunk(const QByteArray &data, const QByteArray &tag, QByteArray *body);

}
