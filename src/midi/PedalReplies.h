#pragma once

#include "midi/MidiEncoding.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The shapes of the pedal's replies to the file-system commands (0x60), in one
// place: each parser takes a reply and the model byte it must carry and returns
// the value it holds, or a description of what is wrong with it. A reply is
// used only when its length and header match the request it answers exactly.
// Pure functions without state; the descriptions are for the debug log.
//
// Replies (id = the model byte; every byte between F0 and F7 below 0x80):
//   status     F0 52 00 id 60 03 c c c c c F7               12 bytes, success when c are all 00
//   ack        F0 52 00 id 60 04 x x x x x F7               12 bytes (open, write chunk)
//   entry      F0 52 00 id 60 04 ... name[15..26] ... size[30..34] F7   36 bytes
//   usage      F0 52 00 id 60 04 x x x x x total[11..15] free[16..20] F7 22 bytes
//   data       F0 52 00 id 60 04 22 01 00 len len <packed chunk> checksum[5] F7
//              (length low 7 bits first; a chunk of 0 bytes is the end of the file)
namespace PedalReplies {

constexpr std::size_t statusBytes = 12;
constexpr std::size_t acknowledgementBytes = 12;
constexpr std::size_t entryBytes = 36;
constexpr std::size_t usageBytes = 22;
constexpr std::size_t dataHeaderBytes = 11;
constexpr std::size_t dataTrailerBytes = 6;
constexpr int chunkBytes = 512;
// No pedal's file system holds a file this large; a bigger size is a garbled reply.
constexpr quint32 maxFileBytes = 16u * 1024u * 1024u;

template <typename T>
struct Parsed
{
    T value{};
    QString error; // empty when the reply has the expected shape
    bool isOk() const { return error.isEmpty(); }
};

struct Entry
{
    QString name;
    quint32 byteSize = 0;
};

struct DataChunk
{
    QByteArray bytes;
    bool endOfFile = false;     // the chunk of 0 bytes that ends a file
    bool checksumMatches = false;
};

struct Usage
{
    quint32 totalBytes = 0;
    quint32 freeBytes = 0;
};

// Status reply; the value says whether the pedal reports success.
Parsed<bool> status(const MidiMessage &reply, unsigned char modelId);
// Acknowledgement of opening a file or of a written chunk; a status reply is a
// refusal (value false), anything else of the wrong shape an error.
Parsed<bool> acknowledgement(const MidiMessage &reply, unsigned char modelId);
// Entry reply of a look-up or a listing.
Parsed<Entry> entry(const MidiMessage &reply, unsigned char modelId);
// A look-up's or listing's reply: an entry, or nothing (a status reply) when no
// (further) file exists.
Parsed<std::optional<Entry>> lookup(const MidiMessage &reply, unsigned char modelId);
// One data reply of a read; its length field must equal the unpacked chunk's size.
Parsed<DataChunk> data(const MidiMessage &reply, unsigned char modelId);
Parsed<Usage> usage(const MidiMessage &reply, unsigned char modelId);

}
