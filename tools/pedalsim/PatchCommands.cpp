/*
 * Simulates the first-generation patch exchanges. Each message is checked against the pedal's mode
 * and model, then either changes the active patch store (selected patch, editor mode, edit buffer)
 * or builds replies from it. handle() returns only the first of handleAll()'s replies. handleAll()
 * clears and then sets the flag that tookWithoutReply() reports, so the flag always describes the
 * last message handled.
 */
#include "PatchCommands.h"

#include "SimulatedPedal.h"

namespace {
constexpr int patchData = 0x28;
constexpr int currentPatchRequest = 0x29;
constexpr int patchNumberRequest = 0x33;
constexpr int editorOn = 0x50;
constexpr int editorOff = 0x51;

// Model numbers below 9 are the first generation; every later model ignores all messages of this
// group.
bool firstGeneration(const SimulatedPedal &pedal)
{
    return pedal.model().number < 9;
}
}

std::vector<int> PatchCommands::keys() const
{
    return {patchData, currentPatchRequest, patchNumberRequest, editorOn, editorOff, programChangeKey};
}

// A two-byte message is taken as a program change; any other message is named by its command byte
// at index 4, which needs at least five bytes.
QString PatchCommands::commandName(const MidiMessage &message) const
{
    if (message.size() == 2)
        return QStringLiteral("programChange");
    switch (message[4]) {
    case patchData: return QStringLiteral("patchData");
    case currentPatchRequest: return QStringLiteral("currentPatch");
    case patchNumberRequest: return QStringLiteral("patchNumber");
    case editorOn: return QStringLiteral("editorOn");
    case editorOff: return QStringLiteral("editorOff");
    }
    return QStringLiteral("patchUnknown");
}

// Only the first reply is kept, so the patch number request's three messages shrink to the bank
// select MSB here; handleAll() gives all of them.
std::optional<MidiMessage> PatchCommands::handle(const MidiMessage &message, SimulatedPedal &pedal)
{
    const std::vector<MidiMessage> replies = handleAll(message, pedal);
    return replies.empty() ? std::nullopt : std::optional<MidiMessage>(replies.front());
}

std::vector<MidiMessage> PatchCommands::handleAll(const MidiMessage &message, SimulatedPedal &pedal)
{
    // Cleared first so that a silent refusal below does not keep the previous message's flag.
    m_tookWithoutReply = false;
    if (pedal.mode() != SimulatedPedal::Mode::Normal || !firstGeneration(pedal))
        return {};
    PedalPatchStore &store = pedal.activePatchStore();
    // The second byte is the patch to select; the pedal sends no reply.
    if (message.size() == 2) {
        store.select(message[1]);
        m_tookWithoutReply = true;
        return {};
    }
    // A bare request is the five header bytes and the closing byte, six in all; the editor and
    // request commands ignore any longer message.
    const bool bare = message.size() == 6;
    switch (message[4]) {
    case editorOn:
    case editorOff:
        if (!bare)
            return {};
        // Editor mode gates both requests and patch data below; until editorOn is taken they go
        // unanswered.
        store.editorMode = message[4] == editorOn;
        m_tookWithoutReply = true;
        return {};
    case patchNumberRequest:
        if (!bare || !store.editorMode)
            return {};
        // Bank select MSB and LSB are both zero, then a program change carries the current patch;
        // patch 7 gives C0 07.
        return {{0xB0, 0x00, 0x00}, {0xB0, 0x20, 0x00}, {0xC0, static_cast<unsigned char>(store.currentPatch)}};
    case currentPatchRequest: {
        if (!bare || !store.editorMode)
            return {};
        // The reply repeats the request's header with the pedal's model byte and the patchData
        // command, then the edit buffer packed into 7-bit bytes, a 00 and F7.
        MidiMessage reply = {0xF0, 0x52, 0x00, pedal.modelByte(), patchData};
        MidiEncoding::pack7(reply, reinterpret_cast<const unsigned char *>(store.editBuffer.constData()),
                            std::size_t(store.editBuffer.size()));
        reply.push_back(0x00);
        reply.push_back(0xF7);
        return {reply};
    }
    case patchData: {
        // F0 52 00 id 28 <packed body> 00 F7
        if (!store.editorMode || message.size() < 8 || message[message.size() - 2] != 0x00)
            return {};
        // The packed body lies between the five header bytes and the trailing 00 F7; a 10-byte
        // message unpacks bytes 5 to 7.
        const QByteArray body = MidiEncoding::unpack7(message.data() + 5, message.size() - 7);
        if (body.isEmpty())
            return {};
        store.editBuffer = store.accepted(body);
        m_tookWithoutReply = true;
        return {};
    }
    }
    return {};
}
