#pragma once
// A test-only remote control of the running program, present only in debug builds:
// when STOMPVAULT_AUTOMATION_SOCKET names a local socket path, the program listens
// there for one JSON request per line (find an item by objectName, read or set a
// property, call a method, click an item, press a key, read the rows of an item
// model) and answers one JSON line each.
// Release builds compile this to nothing, so an installed program has no such door.

class QQmlApplicationEngine;

namespace AutomationHook {
// Starts listening when the environment asks for it; does nothing otherwise.
void startIfRequested(QQmlApplicationEngine *engine);
}
