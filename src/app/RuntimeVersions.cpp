/*
 * Asks each library for its version at call time: Qt through qVersion, the network layer's loaded
 * TLS backend through QSslSocket, and RtMidi through getVersion.
 */
#include "app/RuntimeVersions.h"

#include <QSslSocket>
#include <QtGlobal>

#include <rtmidi/RtMidi.h>

QString RuntimeVersions::qt() const { return QString::fromLatin1(qVersion()); }

QString RuntimeVersions::tlsLibrary() const
{
    // Empty when no TLS backend is available.
    return QSslSocket::supportsSsl() ? QSslSocket::sslLibraryVersionString() : QString();
}

QString RuntimeVersions::rtMidi() const { return QString::fromStdString(RtMidi::getVersion()); }
