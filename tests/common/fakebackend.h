#pragma once
// A stand-in for ThreadManager in QML frames: records every call in `log` and answers
// from `answers` (by method name), so frame logic is checked without a pedal or network.
#include <QByteArray>
#include <QStringList>
#include <QVariant>

class QObject;
class QQmlEngine;

namespace FakeBackend {
// Creates the stand-in in ENGINE (owned by the engine's caller).
QObject *create(QQmlEngine *engine);
// The calls made so far, one "name arguments" text each.
QStringList log(QObject *fake);
// Forgets the calls and the answers.
void reset(QObject *fake);
// Makes METHOD answer VALUE (a text or a map).
void answer(QObject *fake, const QString &method, const QVariant &value);
}
