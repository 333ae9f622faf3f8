#pragma once

#include "midi/MidiEncoding.h"

#include <QByteArray>
#include <QString>

// The pedal's answer to the current-patch request of a first-generation pedal:
// F0 52 00 <model byte> 28, the patch body packed seven bits to a byte, 00 F7.
// The body is checked before it is used, both when it is kept to be sent back
// to the pedal later and when the probe reads effect slots from it.
namespace PatchReply {

constexpr unsigned char patchDataCommand = 0x28;
constexpr int headerBytes = 5;
constexpr int trailerBytes = 2;
constexpr int slotBytes = 18;

struct Patch
{
    bool valid = false;
    QByteArray body;
    // Why the reply was refused, for the debug log; empty when valid.
    QString problem;
};

// REPLY from the pedal of model byte MODELBYTE; the unpacked body must hold at
// least MINIMUMBODYBYTES bytes.
Patch parse(const MidiMessage &reply, unsigned char modelByte, int minimumBodyBytes);

// The unsigned 32-bit little-endian value at the start of slot SLOT of BODY;
// the caller makes sure the body is long enough.
quint32 slotValue(const QByteArray &body, int slot);

}
