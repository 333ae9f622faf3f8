#pragma once

#include <QList>
#include <QUrl>

class QQmlEngine;
class QSettings;

// The program's start, in the order main() runs it; the interface benchmark runs the same steps:
// the application object, the stored model, the interface read while the fonts and the controllers
// are made, then the window.
namespace AppStartup {
// Settings that must be made before the application object exists.
void prepareApplication();
// Names of the settings store and the program's folders; needs the application object.
void nameApplication();
// Starts reading the system's font list on another thread where fonts may be used outside the
// interface thread; the first font asked for waits for it. Needs the application object.
void startReadingFonts();
// The interface fonts; needs the application object.
void registerFonts();
// The pedal model chosen last time (as the model selector stores it), or the first model
// where none or no valid one is stored.
int storedPedalModel(const QSettings &store);
// Registers the interface's types, sets up the Qt modules it imports and starts reading its
// FILES (each with the files it needs) on the engine's loader thread, in their order, then
// returns: the reading goes on while the controllers are made, and a file read after the
// window's while the window is made, on a second core where there is one. Loading one of
// them later waits for its reading and then makes it.
void startReadingInterface(QQmlEngine *engine, const QList<QUrl> &files);
// The interface's files in the order the start reads them: the window, then its first frame.
QList<QUrl> interfaceFiles();
// Selects the stored pedal model and starts reading its generation's library on another thread.
void selectStoredModel();
// Makes the controllers the interface reaches (starting the device search; the library of the
// selected model's generation is built) and mounts the data files.
void startBackend();
}
