#pragma once

#include "midi/MidiEncoding.h"

// The input queue a wait for a reply looks at: taken from without blocking, or
// waited on until a message is queued.
class ReplyQueue
{
public:
    virtual ~ReplyQueue() = default;
    // Moves the oldest queued message into message; false (and message empty) when none is queued.
    virtual bool takeMessage(MidiMessage &message) = 0;
    // As takeMessage, but waits up to timeoutMs for a message to be queued and
    // returns the moment one is.
    virtual bool waitForMessage(MidiMessage &message, int timeoutMs) = 0;
};
