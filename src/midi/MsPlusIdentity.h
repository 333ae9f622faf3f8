#pragma once

#include "device/DeviceManager.h"

// The MultiStomp "+" models have model numbers but no catalogue record, so the
// catalogue cannot recognise their identity replies; they are recognised here.
// Like the other second-generation models they answer with model byte 0x6E and
// tell themselves apart by the sub-identifier.
namespace MsPlusIdentity {

struct Entry
{
    DeviceManager::DeviceNumber number;
    quint8 id;
    quint8 subId;
};

const Entry *begin();
const Entry *end();

// The "+" model answering with id and subId, or UnknownDevice.
DeviceManager::DeviceNumber deviceNumber(quint8 id, quint8 subId);

}
