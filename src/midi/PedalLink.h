#pragma once

// Who may talk to the pedals right now: one tick of the device search or one
// pedal operation, never both at once. Each holds the link from before it opens
// ports until after it has closed them, so neither can take the other's replies.
// The link is a counting token, so it may be taken on one thread and given back
// on another (an operation takes it on the user-interface thread; its worker
// thread gives it back when it ends).
namespace PedalLink {

// Takes the link if it is free; never waits (the device search skips a tick).
bool tryTake();
// Waits at most timeoutMs for the link in a local event loop, so the window
// keeps painting (for the user-interface thread).
bool takeWhileEventsFlow(int timeoutMs);
// Whether someone waits in takeWhileEventsFlow: the device search then ends
// its scan after the current exchange and gives the link up.
bool isWanted();
// Gives the link back; only the holder calls this, once per take.
void release();
// Whether someone holds the link now (for logs and tests).
bool isTaken();

}
