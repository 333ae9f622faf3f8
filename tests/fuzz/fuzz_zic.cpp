// Any bytes as a ZIC icon file, and as the BMP of an ICON chunk.
#include "library/EffectPicture.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), int(size));
    QString url;
    const QString result = EffectPicture::decodeZic(data, &url);
    if ((result == QLatin1String("ok")) == url.isEmpty())
        __builtin_trap();
    EffectPicture::iconChunkToUrl(data);
    return 0;
}
