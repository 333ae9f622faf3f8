/*
 * Keeps the engine and its main window as a pair: loading makes a new engine, unloading deletes it
 * and clears both pointers. The lookups go through QmlDriver.
 */
#include "mainwindowfixture.h"

#include "qmldriver.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

bool MainWindowFixture::loadMainWindow()
{
    m_engine = new QQmlApplicationEngine();
    m_window = QmlDriver::loadMainWindow(m_engine);
    // When the window does not load, the engine stays allocated until unloadMainWindow().
    return m_window != nullptr;
}

void MainWindowFixture::unloadMainWindow()
{
    delete m_engine;
    m_engine = nullptr;
    m_window = nullptr;
}

QQuickItem *MainWindowFixture::item(const QString &name) const
{
    return QmlDriver::findItem(m_window, name);
}

QObject *MainWindowFixture::shared(const char *name) const
{
    return QmlDriver::singleton(m_engine, QString::fromLatin1(name));
}

bool MainWindowFixture::isOpen(const char *name) const
{
    return shared(name)->property("opened").toBool();
}
