#pragma once
#include <QObject>
#include <QString>

// Versions of the libraries the running program uses, as they report themselves (not the
// ones it was built against): for the about frame, which asks when it is first shown.
class RuntimeVersions : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Qt's run-time version, for example "5.15.8".
    Q_INVOKABLE QString qt() const;
    // The TLS library the network layer loaded, for example "OpenSSL 3.0.11 19 Sep 2023";
    // empty when none could be loaded. Loads it when nothing has yet.
    Q_INVOKABLE QString tlsLibrary() const;
    // RtMidi's version, for example "5.0.0".
    Q_INVOKABLE QString rtMidi() const;
};
