#pragma once

#include "PedalFileSystem.h"
#include "SimulatedPedal.h"

#include <QString>

#include <optional>

// The simulated pedal's memory between runs, kept in a folder: for now the mode
// it runs in ("pedal.json"), so that leaving firmware-update mode survives a
// restart, and its file system ("filesystem.json").
class PedalStateFolder
{
public:
    explicit PedalStateFolder(const QString &path);

    bool isValid() const { return !m_path.isEmpty(); }
    std::optional<SimulatedPedal::Mode> loadMode() const;
    bool saveMode(SimulatedPedal::Mode mode) const;
    // The pedal's file system ("filesystem.json"), names and contents.
    std::optional<PedalFileSystem> loadFileSystem() const;
    bool saveFileSystem(const PedalFileSystem &fileSystem) const;
    // The pedal's whole flash memory ("flash.bin").
    std::optional<QByteArray> loadFlash() const;
    bool saveFlash(const QByteArray &contents) const;

private:
    QString filePath() const;
    QString m_path;
};
