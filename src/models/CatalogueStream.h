#pragma once

#include <QByteArray>
#include <QString>

// The packed form of an effect catalogue: the values of the JSON catalogue, checked and
// converted once, in a fixed order, so that reading it at start needs no parsing. The
// build packs the built-in catalogues; a JSON catalogue (a test's, an older build's) is
// packed when it is read, so both take the same road into the library.
// Only Qt Core here: the build's packing tool compiles this file on its own.
namespace CatalogueStream {

enum class Kind : quint8 { Effects = 1, FileTable = 2 };

// True when the bytes start with the packed form's mark (of any kind).
bool isPacked(const QByteArray &bytes);
// The packed form of a JSON catalogue; a text that is not a JSON array packs as an empty table.
QByteArray pack(const QByteArray &json, Kind kind);

// Reads the values of a packed catalogue in the order they were written, straight from the
// bytes (a stream device would cost more than the values). Any fault (short, garbled,
// another kind) turns ok() false and every later read into an empty value.
class Reader
{
public:
    Reader(const QByteArray &bytes, Kind kind);

    bool ok() const;
    QString text();
    // A text as its UTF-8 bytes, without a copy: valid while the reader lives.
    QByteArray utf8Text();
    quint32 number();
    qint32 signedNumber();
    quint8 byte();
    bool flag();
    // A count of what follows, at most what the rest of the bytes can hold
    // (each element takes at least `smallestElement` bytes); 0 after a fault.
    quint32 count(int smallestElement);
    // True when everything was read without a fault and nothing is left over.
    bool finish();

private:
    // The next `size` bytes, or nullptr (and a fault) when fewer are left.
    const char *take(qint64 size);

    QByteArray m_bytes; // kept, so the cursor stays valid
    const char *m_at;
    const char *m_end;
    bool m_ok = true;
};

}
