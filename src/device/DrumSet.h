#pragma once

#include <QList>

class BaseFile;

// One drum set of the catalogue: its stated page count and its sample files in
// catalogue order. The files belong to DrumManager.
struct DrumSet {
    quint32 drumSetPageSize = 0;
    quint32 fileCount = 0;
    QList<BaseFile *> sampleFiles;
};
