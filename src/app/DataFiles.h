#pragma once

#include "library/DataFiles.h"

namespace DataFiles {
// Mounts and records a failure in the global state, naming the last failing file.
void mountAndReport(const QString &directory);
}
