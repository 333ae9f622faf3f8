#pragma once

#include "operations/FsImageBuilder.h"
#include "operations/WriteContext.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class Device;
class DeviceManager;
class DrumManager;
class EffectModel;

// An update-mode write worked out before the pedal is contacted: the selection
// of files checked, the file-system image built from it, and where it goes.
// The image the user is asked about is the one written (ThreadManager keeps it
// for the write while the selection stays the same).
struct UpdateModeWritePlan
{
    // MS pedals get a trial erase and write of this range before their file system.
    static constexpr quint32 trialAddress = 0x3B0000;
    static constexpr int trialSize = 0x7000;

    // Why nothing may be written; empty when the plan can be carried out.
    QString error;
    // What the image is built from.
    FsImageSelection selection;
    QByteArray image;
    // Where the pedal's file-system area begins in its flash.
    quint32 fsOffset = 0;
    bool msDevice = false;
    // Checked effects the pedal model cannot take: never written.
    QStringList leftOut;

    // The checked selection for the pedal model of DEVICE, without the image.
    // Asks nothing of the pedal; DRUMS may be null (no drum files).
    static UpdateModeWritePlan select(const EffectModel &model, const Device *device, const DeviceManager &devices,
                                      const DrumManager *drums, const WriteContext &context);
    // Builds and checks the image of the selection (no-op after an error).
    void buildImage(const FsImageBuilder::FileReader &reader = FsImageBuilder::readSourceFile);
    // Takes the image of EARLIER when it was built from the same selection; true when it did.
    bool reuseImage(const UpdateModeWritePlan &earlier);

    // The flash ranges (bytes) the write erases and writes: an MS pedal's trial range first, then the image.
    QVector<quint32> flashRanges() const;
};
