#pragma once

#include <QByteArray>
#include <QStringList>

// Size limits of an effect file, shared by both formats.
namespace EffectFileLimits {
constexpr int minBytes = 1024;
constexpr int maxBytes = 1048576;

// True when the size is within the limits; otherwise the reason goes to `log`.
bool checkSize(const QByteArray &data, QStringList &log);
}
