#pragma once
// The program's main window in a UI test: its engine, loading and unloading, and the
// lookups every test makes (an item by objectName, a shared window or singleton).
#include <QString>

class QObject;
class QQmlApplicationEngine;
class QQuickItem;
class QQuickWindow;

class MainWindowFixture
{
protected:
    // A new engine with the main window loaded, shown and laid out; false when it does not load.
    bool loadMainWindow();
    // Deletes the engine (closing the window writes its settings).
    void unloadMainWindow();

    QQuickItem *item(const QString &name) const;
    QObject *shared(const char *name) const;
    bool isOpen(const char *name) const;

    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
};
