/*
 * Answers the flash erase and block-write requests against a PedalFlash, and only while the pedal
 * is in firmware-update mode. The flash's fault settings decide whether a request gets an answer
 * at all, and which status the answer carries.
 */
#include "FlashCommands.h"

#include "PedalFlash.h"
#include "SimulatedPedal.h"

namespace {
constexpr int eraseCommand = 0x0A;
constexpr int writeBlockCommand = 0x02;
constexpr std::size_t eraseLength = 16;
constexpr int blockSize = 2048;
constexpr std::size_t packedBlockLength = 2341;
// Write-block layout: address at offset 5, the two bytes 0x00 0x10 at offsets 10 and 11, the
// packed block from offset 12, the checksum at 12 + 2341 = 2353, then one closing byte, for 2359
// bytes in all.
constexpr std::size_t writeBlockLength = 5 + 5 + 2 + packedBlockLength + 5 + 1; // 2359
}

std::vector<int> FlashCommands::keys() const
{
    return {eraseCommand, writeBlockCommand};
}

QString FlashCommands::commandName(const MidiMessage &message) const
{
    // Any key other than the erase command is named as a write, because only these two keys reach
    // this group.
    return message[4] == eraseCommand ? QStringLiteral("flashErase") : QStringLiteral("flashWrite");
}

std::optional<MidiMessage> FlashCommands::handle(const MidiMessage &message, SimulatedPedal &pedal)
{
    // Outside firmware-update mode both commands go unanswered rather than getting an error
    // status.
    if (pedal.mode() != SimulatedPedal::Mode::FirmwareUpdate)
        return std::nullopt;
    return message[4] == eraseCommand ? erase(message, pedal) : writeBlock(message, pedal);
}

std::optional<MidiMessage> FlashCommands::erase(const MidiMessage &message, SimulatedPedal &pedal)
{
    if (message.size() != eraseLength)
        return std::nullopt;
    // The erase is counted before the silent fault is checked, so a silent erase still counts but
    // leaves the flash untouched.
    m_flash.countErase();
    const PedalFlash::Faults faults = m_flash.faults();
    if (faults.silentErase)
        return std::nullopt;
    const uint32_t address = MidiEncoding::decode32(message, 5);
    const uint32_t count = MidiEncoding::decode32(message, 10);
    const bool erased = m_flash.erase(address, count);
    // Status 0x00 needs a successful erase and no wrong-acknowledgement fault; anything else
    // reports 0x01.
    const unsigned char status = erased && !faults.wrongAcknowledgement ? 0x00 : 0x01;
    return pedal.zoomReply({0x00, status});
}

std::optional<MidiMessage> FlashCommands::writeBlock(const MidiMessage &message, SimulatedPedal &pedal)
{
    // A message of the wrong length or with other bytes at offsets 10 and 11 is ignored without
    // counting it as a block.
    if (message.size() != writeBlockLength || message[10] != 0x00 || message[11] != 0x10)
        return std::nullopt;
    m_flash.countBlock();
    const PedalFlash::Faults faults = m_flash.faults();
    const bool unanswered = m_flash.dropThisBlock();
    // A dropped block with silentBlockProgrammed unset is neither programmed nor answered; with it
    // set, the block is still programmed below but gets no reply.
    if (unanswered && !faults.silentBlockProgrammed)
        return std::nullopt;
    const uint32_t address = MidiEncoding::decode32(message, 5);
    const QByteArray block = MidiEncoding::unpack7(message.data() + 12, packedBlockLength);
    const uint32_t checksum = MidiEncoding::decode32(message, 12 + packedBlockLength);
    // A block must unpack to exactly 2048 bytes and match the sent checksum; otherwise program is
    // never called and the reply carries status 0x01.
    const bool sound = block.size() == blockSize && MidiEncoding::checksum32(block) == checksum;
    const bool written = sound && m_flash.program(address, block);
    if (unanswered)
        return std::nullopt;
    const unsigned char status = written && !faults.wrongAcknowledgement ? 0x00 : 0x01;
    return pedal.zoomReply({0x00, status});
}
