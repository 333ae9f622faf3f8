#include "RuntimeVersions.h"

#include <QSslSocket>
#include <QtGlobal>

#include <rtmidi/RtMidi.h>

namespace RuntimeVersions {

QString qt() { return QString::fromLatin1(qVersion()); }

QString tlsLibrary() { return QSslSocket::supportsSsl() ? QSslSocket::sslLibraryVersionString() : QString(); }

QString rtMidi() { return QString::fromStdString(RtMidi::getVersion()); }

}
