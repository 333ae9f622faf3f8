#pragma once

class QSettings;

// The program's start, in the order main() runs it; the interface benchmark runs the same steps.
namespace AppStartup {
// Settings that must be made before the application object exists.
void prepareApplication();
// Names of the settings store and the interface fonts; needs the application object.
void configureApplication();
// The pedal model chosen last time (as the model selector stores it), or the first model
// where none or no valid one is stored.
int storedPedalModel(const QSettings &store);
// Selects the stored pedal model, publishes the controllers to QML (starting the device search) and mounts the data files.
void startBackend();
}
