// Any bytes as a first-generation effect file, and any text as its file name.
#include "library/EffectFileNaming.h"
#include "library/LibraryTables.h"
#include "library/ZdlParser.h"

#include <cstdint>

// Feeds the same bytes to the first-generation parser as both contents and name, then to the
// in-device naming.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    static const QHash<int, QString> types = LibraryTables::typeNameByZdlTypeNumber();
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), int(size));
    // The first 40 bytes, read as Latin-1, become the file name, so one input drives both the name
    // and the contents.
    const QString fileName = QString::fromLatin1(data.left(40));
    const ParsedEffectFile parsed = ZdlParser::parse(data, fileName, types);
    // An accepted file needs a non-empty log and a name of at most 11 characters.
    if (parsed.ok && (parsed.log.isEmpty() || parsed.name.size() > 11))
        __builtin_trap();
    // The first 64 bytes are read as UTF-8, so invalid sequences also reach the naming code; the
    // result is discarded.
    EffectFileNaming::inDeviceFileName(QString::fromUtf8(data.left(64)));
    return 0;
}
