// Any bytes as a second-generation effect file, its ICON chunk converted too.
#include "library/EffectPicture.h"
#include "library/LibraryTables.h"
#include "library/Zd2Parser.h"

#include <cstdint>

// Feeds the bytes to the second-generation parser under a fixed file name, then converts any ICON
// chunk it found.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    // Static, so the type table is built once for all runs.
    static const QHash<QString, QString> types = LibraryTables::typeNameByDeviceType();
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), int(size));
    const ParsedEffectFile parsed = Zd2Parser::parse(data, QStringLiteral("FUZZ-1.00.ZD2"), types);
    // An accepted file needs a name of 1 to 11 characters and a type.
    if (parsed.ok && (parsed.name.isEmpty() || parsed.name.size() > 11 || parsed.type.isEmpty()))
        __builtin_trap();
    if (parsed.hasIconChunk)
        EffectPicture::iconChunkToUrl(parsed.iconChunk);
    return 0;
}
