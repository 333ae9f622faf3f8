#include "library/EffectFileBytes.h"

namespace EffectFileBytes {

quint32 u32At(const QByteArray &data, qint64 offset)
{
    if (offset < 0 || offset + 4 > data.size())
        return 0;
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(data[int(offset) + i]);
    return value;
}

QString textAt(const QByteArray &data, qint64 offset, bool *terminated)
{
    if (terminated)
        *terminated = false;
    if (offset < 0 || offset >= data.size())
        return {};
    const int start = int(offset);
    int end = data.indexOf('\0', start);
    if (end >= 0) {
        if (terminated)
            *terminated = true;
    } else {
        end = data.size();
    }
    return QString::fromLatin1(data.constData() + start, end - start);
}

bool chunk(const QByteArray &data, const QByteArray &tag, QByteArray *body)
{
    const int at = data.indexOf(tag);
    if (at < 0)
        return false;
    const qint64 lengthAt = qint64(at) + tag.size();
    if (lengthAt + 4 > data.size())
        return false;
    const qint64 length = u32At(data, lengthAt);
    const qint64 start = lengthAt + 4;
    *body = data.mid(int(start), int(qMin<qint64>(length, data.size() - start)));
    return true;
}

}
