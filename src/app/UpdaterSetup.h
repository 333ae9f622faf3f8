#pragma once

#include "update/Updater.h"

class AppGlobalVariables;
class ThreadManager;

// The program's side of the update checker: what each updater is given and where
// its findings go.
namespace UpdaterSetup {
// The build constants, the configured server and credentials (settings keys
// "update/userName" and "update/password", else the build settings), the interface
// language, the skipped build and the installer digest the last check found.
Updater::Config programConfig(const AppGlobalVariables *globals);
// Gives MANAGER the program's configuration and installer address, and puts what
// each check finds into GLOBALS before the check's result reaches anyone else.
void connect(ThreadManager *manager, AppGlobalVariables *globals);
}
