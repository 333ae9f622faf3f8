#pragma once

class QSettings;

// The program's settings store, made once: the user's settings file "Stompvault 2"
// of the program's organisation. Owners read it and hand the values down.
namespace SettingsStore {
QSettings *program();
}
