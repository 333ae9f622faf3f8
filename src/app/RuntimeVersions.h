#pragma once
#include <QString>

// Versions of the libraries the running program uses, as they report themselves (not the
// ones it was built against): for the about frame.
namespace RuntimeVersions {
// Qt's run-time version, for example "5.15.8".
QString qt();
// The TLS library the network layer loaded, for example "OpenSSL 3.0.11 19 Sep 2023";
// empty when none could be loaded. Loads it when nothing has yet.
QString tlsLibrary();
// RtMidi's version, for example "5.0.0".
QString rtMidi();
}
