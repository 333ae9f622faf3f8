// Any bytes as a compressed picture from any offset; and any picture must come
// back unchanged from its compressed form.
#include "iconeditor/IconRunLength.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), int(size));
    const int offset = size > 0 ? bytes[0] % 16 : 0;
    const IconRunLength::Decoded decoded = IconRunLength::decode(data, offset, 1024);
    if (decoded.output.size() > 1024 || decoded.consumed > data.size())
        __builtin_trap();

    const QByteArray packed = IconRunLength::compress(data);
    if (IconRunLength::decode(packed, 0, data.size()).output != data)
        __builtin_trap();
    return 0;
}
