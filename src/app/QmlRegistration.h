#pragma once

class QQmlApplicationEngine;

// Everything the QML side can reach, registered in start-up order in one place.
namespace QmlRegistration {
// Shared windows (composite singletons) and the registered QML types.
void registerTypes();
// The controllers, each requested just before it is published; starts the device search.
void publishControllers();
}
