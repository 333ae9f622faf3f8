#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// One MIDI message as the port layer carries it.
using MidiMessage = std::vector<unsigned char>;

// The byte encodings used inside the pedal's SysEx messages, where every data
// byte must stay below 0x80, and the two text forms of a message for logs.
namespace MidiEncoding {

// Five bytes, least significant seven bits first (bits 0-6, 7-13, 14-20, 21-27, 28-31).
void encode32(MidiMessage &out, uint32_t value);
// Inverse of encode32; a field that is not exactly five bytes long decodes to 0.
uint32_t decode32(const unsigned char *data, std::size_t length);
uint32_t decode32(const MidiMessage &message, std::size_t offset);
// Two bytes, least significant seven bits first; a value above 0x3FFF appends nothing.
void encode14(MidiMessage &out, uint32_t value);

// 8-bit data in groups of seven bytes, each preceded by a header byte holding
// the top bits (first byte's top bit in header bit 6).
void pack7(MidiMessage &out, const unsigned char *data, std::size_t length);
MidiMessage pack7(const QByteArray &data);
// Reverses pack7; a packed length with remainder 1 modulo 8 is malformed and yields nothing.
QByteArray unpack7(const unsigned char *data, std::size_t length);
std::size_t packedLength(std::size_t length);

// CRC-32/JAMCRC: the bitwise complement of the common CRC-32.
uint32_t checksum32(const QByteArray &data);
uint32_t checksum32(const unsigned char *data, std::size_t length);

// Latin-1 bytes of a file name; characters outside Latin-1 become '?'.
void appendName(MidiMessage &out, const QString &name);
// A name received from the pedal: the bytes from offset up to the first 0x00.
QString readName(const MidiMessage &message, std::size_t offset);

// "f0 7e 00 06 01 f7 " (a space after every byte).
QString hexText(const MidiMessage &message);
// "f0 52 00 6e 60 29 f7" (spaces between bytes only).
QString hexSpaced(const MidiMessage &message);

}
