#pragma once

class QQmlApplicationEngine;

// Everything the QML side can reach, registered in start-up order in one place.
namespace QmlRegistration {
// Shared windows (composite singletons), the registered QML types and the controllers' types:
// all the interface's QML needs to be read, without making any controller.
void registerTypes();
// Makes the controllers the interface reaches; starts the device search.
void publishControllers();
}
