#pragma once

// The program's start, in the order main() runs it; the interface benchmark runs the same steps.
namespace AppStartup {
// Settings that must be made before the application object exists.
void prepareApplication();
// Names of the settings store and the interface fonts; needs the application object.
void configureApplication();
// Publishes the controllers to QML (starting the device search) and mounts the data files.
void startBackend();
}
