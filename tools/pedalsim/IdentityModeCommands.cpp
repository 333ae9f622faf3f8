/*
 * Answers the universal identity request and the pedal's mode commands. It builds the identity
 * reply from the model and the active faults, reports the mode, and switches PC mode. It also
 * leaves firmware-update mode, with each command accepted only in the mode where it applies.
 */
#include "IdentityModeCommands.h"

#include "SimulatedPedal.h"
#include "midi/SimulatorIdentity.h"

namespace {
constexpr int modeQuery = 0x01;
constexpr int leaveUpdateMode = 0x04;
constexpr int pcModeOn = 0x52;
constexpr int pcModeOff = 0x53;
}

std::vector<int> IdentityModeCommands::keys() const
{
    return {universalKey, modeQuery, leaveUpdateMode, pcModeOn, pcModeOff};
}

QString IdentityModeCommands::commandName(const MidiMessage &message) const
{
    // Universal non-realtime messages are all named identity, whatever request they carry.
    if (message.size() > 1 && message[1] == 0x7E)
        return QStringLiteral("identity");
    // Messages too short to hold a command byte are named unknown.
    switch (message.size() > 4 ? message[4] : 0) {
    case modeQuery:
        return QStringLiteral("modeQuery");
    case leaveUpdateMode:
        return QStringLiteral("leaveUpdateMode");
    case pcModeOn:
        return QStringLiteral("pcModeOn");
    case pcModeOff:
        return QStringLiteral("pcModeOff");
    }
    return QStringLiteral("unknown");
}

MidiMessage IdentityModeCommands::identityReply(const SimulatedPedal &pedal)
{
    const SimulatedPedal::Faults &faults = pedal.activeFaults();
    const PedalModel &model = pedal.model();
    MidiMessage reply = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x52, pedal.modelByte(), 0x00,
                         faults.subIdByte.value_or(model.subId), 0x00};
    switch (faults.identity) {
    case SimulatedPedal::IdentityFault::WrongManufacturer:
        reply[5] = 0x41;
        break;
    case SimulatedPedal::IdentityFault::Truncated:
        // A truncated reply keeps its first eight bytes and drops the sub-ID and the byte after
        // it, then closes at nine bytes with no version or tag.
        reply.resize(8);
        reply.push_back(0xF7);
        return reply;
    case SimulatedPedal::IdentityFault::None:
        break;
    }
    MidiEncoding::appendName(reply, model.version);
    // The simulator tag is appended unless the pedal is set to pose as a real one.
    if (!faults.posesAsRealPedal)
        SimulatorIdentity::appendTag(reply);
    reply.push_back(0xF7);
    return reply;
}

std::optional<MidiMessage> IdentityModeCommands::handle(const MidiMessage &message, SimulatedPedal &pedal)
{
    if (message[1] == 0x7E) {
        // Only the identity request of the universal non-realtime messages is understood.
        if (message == MidiMessage{0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7})
            return identityReply(pedal);
        return std::nullopt;
    }
    // Pedal commands must be exactly six bytes with 0xF7 last; anything else is ignored.
    if (message.size() != 6 || message[5] != 0xF7)
        return std::nullopt;
    const bool updateMode = pedal.mode() == SimulatedPedal::Mode::FirmwareUpdate;
    switch (message[4]) {
    case modeQuery: {
        // A fault can force the reported mode code; otherwise the code depends only on whether the
        // pedal is in update mode.
        const unsigned char code = pedal.activeFaults().modeCode.value_or(updateMode ? 0x00 : 0x0B);
        return pedal.zoomReply({0x00, code});
    }
    case pcModeOn:
    case pcModeOff:
        // PC mode requests get no answer in firmware-update mode.
        if (updateMode)
            return std::nullopt;
        pedal.setPcMode(message[4] == pcModeOn);
        return pedal.zoomReply({0x00, 0x00});
    case leaveUpdateMode:
        // Leaving update mode is ignored unless the pedal is in it.
        if (!updateMode)
            return std::nullopt;
        // The pedal restarts into normal mode once it has acknowledged.
        pedal.changeMode(SimulatedPedal::Mode::Normal);
        return pedal.zoomReply({0x00, 0x00});
    }
    return std::nullopt;
}
