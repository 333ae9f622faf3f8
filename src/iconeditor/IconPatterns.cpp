/*
 * Turns a fixed list of hexadecimal strings into byte patterns once, on first use, and finds a
 * picture in file data by trying those patterns in table order. leadingBytes() builds the table
 * and keeps it for the life of the program. findPicture() takes that table by default and reports
 * only where the winning pattern starts, not which entry won.
 */
#include "iconeditor/IconPatterns.h"

namespace IconPatterns {

const QVector<QByteArray> &leadingBytes()
{
    // Written as hexadecimal text; some pictures share their leading bytes, so a
    // few entries repeat on purpose to keep the order of the search.
    static const QVector<QByteArray> table = [] {
        // Each string holds an even number of hex digits, so fromHex turns 8 digits into 4 bytes
        // and 20 into 10. That gives 54 short entries followed by 19 long ones, 73 in all.
        const char *const hex[] = {
            "FE030313", "FEE33119", "FE0381F1", "FE0FFF0F", "FE550155", "FE032929",
            "FEFF037B", "FE03C1E1", "FE0301C1", "FF03FD85", "FC060282", "FF03F989",
            "FE03C1F1", "FF0381C1", "FE03E1A1", "FE030101", "FC060262", "FE030131",
            "FE0381F9", "FE0301E1", "FEAB5503", "FE07F151", "FE0703FB", "FE0181C1",
            "FE010101", "F611A1A1", "FE0381C1", "FC0682C2", "FFFF0686", "FE030161",
            "FE03397D", "FE0BC9E9", "FE0371F9", "FF02F212", "0000C020", "FEFF07FB",
            "FFFF0303", "FEFF0303", "FEFF037B", "FE0BF9FF", "FE07FF05", "FEFF07F3",
            "FEFF171B", "FE0FF703", "FEFB094F", "FEFF87AB", "FEFF0713", "FB0DF901",
            "FE13F501", "FE03FF01", "FEFB090F", "FF472791", "7E03A3EC", "FE032929",
            "000000F80404020202BF", "000000F804F40A7A42BF", "0000E0180804040404BF",
            "0000E0100804040404BF", "0000E018E814141414BF", "0000E0180402010101BF",
            "0000F8FC5EAF57AF57BF", "0000F8040201010101BF", "0000FCAA55AB55AB55BF",
            "0000FC020101010101BF", "000078AC56AB55AB55BF", "0000788C0603010101BF",
            "0000F8AC56AB55AB55BF", "000000F804F40A0A0ABF", "000000F804F40A0A0ABF",
            "0000F80CE2E1ED0D790F", "0000E0180402018141BF", "707020F8245422C5B1C9",
            "0000F80C0221F91501FF",
        };
        QVector<QByteArray> bytes;
        for (const char *entry : hex)
            bytes.append(QByteArray::fromHex(entry));
        return bytes;
    }();
    // The reference points at a function-local static, so it stays valid for the rest of the
    // program. C++ builds that static only once, even when it is first reached from several
    // threads.
    return table;
}

// Table order decides, not position in the data: if the third entry occurs at offset 900 and the
// tenth at offset 100, the result is 900. Each entry may scan the whole data, and an empty table
// gives -1.
int findPicture(const QByteArray &data, const QVector<QByteArray> &table)
{
    for (const QByteArray &pattern : table) {
        const int at = data.indexOf(pattern);
        if (at >= 0)
            return at;
    }
    return -1;
}

}
