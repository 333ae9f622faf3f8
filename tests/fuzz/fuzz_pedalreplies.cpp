// Any bytes as a reply of the pedal's file system, raw and framed as a ZOOM
// file-system message: every parser either refuses them or returns a value
// that keeps the limits of its reply's shape.
#include "midi/PedalReplies.h"

#include <cstdint>

namespace {

// The same model byte goes to every parser and is placed fourth in the framed message, so framed
// inputs always name the model the parsers are asked about.
constexpr unsigned char model = 0x6E;

// Runs every parser on one reply and traps when an accepted result breaks its limits; for data and
// usage, a refused reply must also leave the value empty or zero.
void parseAll(const MidiMessage &reply)
{
    const auto status = PedalReplies::status(reply, model);
    // An accepted status reply has exactly statusBytes bytes.
    if (status.isOk() && reply.size() != PedalReplies::statusBytes)
        __builtin_trap();

    const auto acknowledgement = PedalReplies::acknowledgement(reply, model);
    if (acknowledgement.isOk() && reply.size() != PedalReplies::acknowledgementBytes)
        __builtin_trap();

    const auto lookup = PedalReplies::lookup(reply, model);
    // lookup can succeed with no entry; only a present entry is checked for its exact length, a
    // name of 1 to 12 characters and a byte size within maxFileBytes.
    if (lookup.isOk() && lookup.value) {
        const PedalReplies::Entry &entry = *lookup.value;
        if (reply.size() != PedalReplies::entryBytes || entry.name.isEmpty() || entry.name.size() > 12
            || entry.byteSize > PedalReplies::maxFileBytes)
            __builtin_trap();
    }
    // entry() must accept exactly the replies for which lookup accepts and finds an entry.
    if (PedalReplies::entry(reply, model).isOk() != (lookup.isOk() && bool(lookup.value)))
        __builtin_trap();

    const auto data = PedalReplies::data(reply, model);
    if (data.isOk()) {
        const int size = data.value.bytes.size();
        // The length comes from two 7-bit bytes, low one first: reply[9] = 0x03 and reply[10] =
        // 0x01 give 3 + 128 = 131. A length of zero must mean end of file.
        if (size > PedalReplies::chunkBytes || data.value.endOfFile != (size == 0)
            || int(reply[9]) + (int(reply[10]) << 7) != size)
            __builtin_trap();
    } else if (!data.value.bytes.isEmpty()) {
        __builtin_trap();
    }

    const auto usage = PedalReplies::usage(reply, model);
    // An accepted usage has a nonzero total and no more free bytes than the total.
    if (usage.isOk() && (usage.value.freeBytes > usage.value.totalBytes || usage.value.totalBytes == 0))
        __builtin_trap();
    if (!usage.isOk() && (usage.value.totalBytes != 0 || usage.value.freeBytes != 0))
        __builtin_trap();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    // The raw pass reaches the header checks; the framed pass wraps the bytes in the same five
    // opening bytes and final F7 that the pedalreplies seeds use, so mutations land in the body.
    const MidiMessage raw(bytes, bytes + size);
    parseAll(raw);
    MidiMessage framed = {0xF0, 0x52, 0x00, model, 0x60};
    framed.insert(framed.end(), bytes, bytes + size);
    framed.push_back(0xF7);
    parseAll(framed);
    return 0;
}
