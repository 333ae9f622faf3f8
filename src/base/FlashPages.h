#pragma once

#include <QtGlobal>

// The pedal's flash is erased and its file system is laid out in pages of 4096 bytes;
// a file's page carries a 6-byte header and 4090 bytes of the file.
namespace FlashPages {

constexpr int pageBytes = 4096;
constexpr int pageHeaderBytes = 6;
constexpr int pageDataBytes = pageBytes - pageHeaderBytes;

// Pages of PERPAGE bytes that BYTES bytes occupy, rounded up.
constexpr quint64 countOf(quint64 bytes, quint64 perPage)
{
    return bytes / perPage + (bytes % perPage != 0 ? 1 : 0);
}

// Whole flash pages that BYTES bytes occupy.
constexpr quint64 flashPagesOf(quint64 bytes) { return countOf(bytes, pageBytes); }

// File-system pages that a file of BYTES bytes occupies.
constexpr quint64 filePagesOf(quint64 bytes) { return countOf(bytes, pageDataBytes); }

}
