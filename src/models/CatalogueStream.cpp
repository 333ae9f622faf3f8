/*
 * Converts a JSON catalogue into a flat little-endian byte form and reads that form back. pack
 * parses the JSON array and writes the mark, a kind byte and a row count, then each row's fields
 * in a fixed order through Writer. Reader walks the same bytes with a cursor. Every read goes
 * through take, which turns a short read into a fault that stays set, so every later read gives an
 * empty value. The order of fields in packEffectFile, packEffect and packFile is itself the
 * format: a reader must take the same fields in the same order.
 */
#include "models/CatalogueStream.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>
#include <QDataStream>
#include <cmath>

namespace {

// Every packed form starts with these bytes; isPacked and the Reader's constructor compare against
// them.
const QByteArray mark = QByteArrayLiteral("SVCATALOGUE1");

// Numbers are kept as unsigned 32-bit values (8-bit fields keep the low byte);
// anything that is not an integral number reads as 0.
quint32 unsignedOf(const QJsonValue &value)
{
    // For example, 300 gives 300, and an 8-bit field then keeps 44. A value of -1 passes the range
    // check and wraps to 0xffffffff. A value of 2.5 or a string gives 0.
    const double number = value.toDouble(0.0);
    if (!value.isDouble() || number != std::floor(number) || number < -4294967296.0 || number > 4294967295.0)
        return 0;
    return quint32(qint64(number));
}

bool present(const QJsonValue &value)
{
    // A missing key and a JSON null both count as absent, and that decides the flags and special
    // bits written below.
    return !value.isUndefined() && !value.isNull();
}

class Writer
{
public:
    // The version and byte order are fixed so that each quint32 becomes 4 little-endian bytes and
    // each bool or quint8 becomes 1 byte, which is the layout Reader::number and Reader::byte
    // expect.
    explicit Writer(QByteArray *bytes) : m_out(bytes, QIODevice::WriteOnly)
    {
        m_out.setVersion(QDataStream::Qt_5_15);
        m_out.setByteOrder(QDataStream::LittleEndian);
    }
    // Writes the bytes with no length in front; it is used for the mark and for the UTF-8 body of
    // a text.
    void raw(const QByteArray &bytes) { m_out.writeRawData(bytes.constData(), bytes.size()); }
    // UTF-8 with its length in bytes; a null text has the length 0xffffffff.
    void text(const QString &value)
    {
        // A null text and an empty text stay different: an empty one writes length 0, while a null
        // one writes the marker length, which Reader::text turns back into a null QString.
        if (value.isNull()) {
            number(0xffffffffu);
            return;
        }
        const QByteArray utf8 = value.toUtf8();
        number(quint32(utf8.size()));
        raw(utf8);
    }
    void number(quint32 value) { m_out << value; }
    void signedNumber(qint32 value) { m_out << value; }
    void byte(quint8 value) { m_out << value; }
    void flag(bool value) { m_out << value; }
    void texts(const QJsonArray &values)
    {
        // The element count comes first, and Reader::count checks it against the bytes that are
        // left.
        number(quint32(values.size()));
        for (const QJsonValue &value : values)
            text(value.toString());
    }

private:
    QDataStream m_out;
};

// Special values: a bit for each one present, then the present ones.
enum SpecialBit : quint8 { TypeIndex = 1, TypeNumber = 2, DescriptionEng = 4, DescriptionRus = 8, DescriptionChs = 16 };

void packEffectFile(Writer &out, const QJsonObject &object)
{
    out.text(object.value(QLatin1String("inDeviceFileName")).toString());
    out.number(unsignedOf(object.value(QLatin1String("effectIndex"))));
    const QJsonValue hex = object.value(QLatin1String("effectIndexHex"));
    // The flag records whether the hex text was given, and the text is written either way, so the
    // reader always reads both.
    out.flag(present(hex));
    out.text(hex.toString());
    out.text(object.value(QLatin1String("fileName")).toString());
    out.text(object.value(QLatin1String("iconFile")).toString());
    out.text(object.value(QLatin1String("version")).toString());
    out.flag(object.value(QLatin1String("shrinked")).toBool());
    out.number(unsignedOf(object.value(QLatin1String("byteSize"))));
    out.number(unsignedOf(object.value(QLatin1String("pageSize"))));
    out.text(object.value(QLatin1String("zicFile")).toString());
    out.number(unsignedOf(object.value(QLatin1String("zicByteSize"))));
    out.number(unsignedOf(object.value(QLatin1String("zicPageSize"))));
    out.flag(object.value(QLatin1String("needZir")).toBool());
    out.text(object.value(QLatin1String("zirFile")).toString());
    out.number(unsignedOf(object.value(QLatin1String("zirByteSize"))));
    out.number(unsignedOf(object.value(QLatin1String("zirPageSize"))));
    out.texts(object.value(QLatin1String("dependencies")).toArray());

    const QJsonObject supported = object.value(QLatin1String("supportedDevices")).toObject();
    // Each supported device is written as its name and one byte, and the value keeps only its low
    // byte.
    out.number(quint32(supported.size()));
    for (auto it = supported.constBegin(); it != supported.constEnd(); ++it) {
        out.text(it.key());
        out.byte(quint8(unsignedOf(it.value())));
    }

    const QJsonObject special = object.value(QLatin1String("special")).toObject();
    const QJsonValue typeIndex = special.value(QLatin1String("typeIndex"));
    const QJsonValue typeNumber = special.value(QLatin1String("typeNumber"));
    const QJsonValue eng = special.value(QLatin1String("descriptionEng"));
    const QJsonValue rus = special.value(QLatin1String("descriptionRus"));
    const QJsonValue chs = special.value(QLatin1String("descriptionChs"));
    // For example, when typeIndex and descriptionRus are present the byte is 1 | 8 = 9, and only
    // those two values follow it, in the order of the bits.
    out.byte(quint8((present(typeIndex) ? TypeIndex : 0) | (present(typeNumber) ? TypeNumber : 0)
                    | (present(eng) ? DescriptionEng : 0) | (present(rus) ? DescriptionRus : 0)
                    | (present(chs) ? DescriptionChs : 0)));
    // The type index is the one signed value here, so it goes through toInt instead of unsignedOf.
    if (present(typeIndex))
        out.signedNumber(typeIndex.toInt());
    if (present(typeNumber))
        out.byte(quint8(unsignedOf(typeNumber)));
    // The descriptions are written in the order of their bits: English, Russian, then Chinese.
    for (const QJsonValue &text : {eng, rus, chs}) {
        if (present(text))
            out.text(text.toString());
    }
}

void packEffect(Writer &out, const QJsonObject &object)
{
    out.text(object.value(QLatin1String("name")).toString());
    out.text(object.value(QLatin1String("type")).toString());
    out.byte(quint8(unsignedOf(object.value(QLatin1String("typeNumber")))));
    out.text(object.value(QLatin1String("iconFile")).toString());
    out.text(object.value(QLatin1String("descriptionEng")).toString());
    out.text(object.value(QLatin1String("descriptionRus")).toString());
    out.text(object.value(QLatin1String("descriptionChs")).toString());
    out.texts(object.value(QLatin1String("devicesContain")).toArray());
    const QJsonArray files = object.value(QLatin1String("effectFiles")).toArray();
    // The number of files comes before the files, so a reader knows how many packEffectFile blocks
    // follow.
    out.number(quint32(files.size()));
    for (const QJsonValue &file : files)
        packEffectFile(out, file.toObject());
}

void packFile(Writer &out, const QJsonObject &object)
{
    // A file-table row is four fields: two texts and two numbers.
    out.text(object.value(QLatin1String("fileName")).toString());
    out.text(object.value(QLatin1String("inDeviceFileName")).toString());
    out.number(unsignedOf(object.value(QLatin1String("byteSize"))));
    out.number(unsignedOf(object.value(QLatin1String("pageSize"))));
}

}

namespace CatalogueStream {

bool isPacked(const QByteArray &bytes)
{
    return bytes.startsWith(mark);
}

QByteArray pack(const QByteArray &json, Kind kind)
{
    // A text that is not a JSON array gives an empty array, so the output is only the header with
    // a count of 0.
    const QJsonArray rows = QJsonDocument::fromJson(json).array();
    QByteArray bytes;
    Writer out(&bytes);
    out.raw(mark);
    out.byte(quint8(kind));
    out.number(quint32(rows.size()));
    for (const QJsonValue &row : rows) {
        // Any kind other than Effects packs its rows as file-table rows.
        if (kind == Kind::Effects)
            packEffect(out, row.toObject());
        else
            packFile(out, row.toObject());
    }
    return bytes;
}

Reader::Reader(const QByteArray &bytes, Kind kind)
    : m_bytes(bytes), m_at(m_bytes.constData()), m_end(m_bytes.constData() + m_bytes.size())
{
    const char *start = take(mark.size());
    // ok() is true only when the mark and the kind byte both match. When the bytes are shorter
    // than the mark, take fails and the comparison is skipped.
    m_ok = start && QByteArray::fromRawData(start, mark.size()) == mark && byte() == quint8(kind);
}

bool Reader::ok() const
{
    return m_ok;
}

const char *Reader::take(qint64 size)
{
    // Once a fault is set it stays set. The size is checked against the bytes that are left, so a
    // garbled length cannot read past the end.
    if (!m_ok || size < 0 || size > m_end - m_at) {
        m_ok = false;
        return nullptr;
    }
    const char *at = m_at;
    m_at += size;
    return at;
}

QString Reader::text()
{
    const quint32 bytes = number();
    // After a fault, number gives 0 and m_ok is false, so the result is a null text rather than a
    // read of 0 bytes.
    if (!m_ok || bytes == 0xffffffffu) // the mark of a null text
        return QString();
    const char *data = take(bytes);
    return data ? QString::fromUtf8(data, int(bytes)) : QString();
}

QByteArray Reader::utf8Text()
{
    const quint32 bytes = number();
    if (!m_ok || bytes == 0xffffffffu)
        return QByteArray();
    const char *data = take(bytes);
    return data ? QByteArray::fromRawData(data, int(bytes)) : QByteArray();
}

quint32 Reader::number()
{
    const char *data = take(4);
    // The bytes are read little-endian, matching the byte order the Writer sets.
    return data ? qFromLittleEndian<quint32>(data) : 0;
}

qint32 Reader::signedNumber()
{
    // The same 4 bytes are read as two's complement, so 0xffffffff gives -1.
    return qint32(number());
}

quint8 Reader::byte()
{
    const char *data = take(1);
    return data ? quint8(*data) : 0;
}

bool Reader::flag()
{
    return byte() != 0;
}

bool Reader::finish()
{
    // Bytes left over after the last read also count as a fault.
    m_ok = m_ok && m_at == m_end;
    return m_ok;
}

quint32 Reader::count(int smallestElement)
{
    const quint32 value = number();
    // For example, a count of 1000 with smallestElement 4 needs at least 4000 bytes left. With
    // only 100 left, the reader faults and returns 0, so a garbled count cannot drive a huge loop.
    // qint64 keeps the product from overflowing, and qMax treats a size below 1 as 1.
    if (m_ok && qint64(value) * qMax(1, smallestElement) > m_end - m_at)
        m_ok = false;
    return m_ok ? value : 0;
}

}
