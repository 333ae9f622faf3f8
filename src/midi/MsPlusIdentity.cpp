/*
 * Maps the identity bytes that a "+" model sends back to its device number by a linear search of a
 * fixed table of four rows. begin and end expose the same rows for callers that walk them.
 */
#include "midi/MsPlusIdentity.h"

namespace MsPlusIdentity {

namespace {
const Entry entries[] = {
    {DeviceManager::MS_50G_Plus, 0x6E, 0x20},
    {DeviceManager::MS_60B_Plus, 0x6E, 0x22},
    {DeviceManager::MS_70CDR_Plus, 0x6E, 0x21},
    {DeviceManager::MS_200D_Plus, 0x6E, 0x23},
};
}

const Entry *begin() { return std::begin(entries); }
const Entry *end() { return std::end(entries); }

DeviceManager::DeviceNumber deviceNumber(quint8 id, quint8 subId)
{
    for (const Entry &entry : entries)
        if (entry.id == id && entry.subId == subId)
            return entry.number;
    // No row matched both bytes; a matching id with an unknown subId also ends here.
    return DeviceManager::UnknownDevice;
}

}
