#include "device/PedalSelection.h"

PedalSelection::PedalSelection(QObject *parent) : QObject(parent) {}

PedalSelection *PedalSelection::program()
{
    static PedalSelection *const object = new PedalSelection();
    return object;
}

void PedalSelection::setDeviceIndex(int value)
{
    if (m_deviceIndex == value)
        return;
    m_deviceIndex = value;
    emit deviceIndexChanged();
}

void PedalSelection::setNormalMode(bool value)
{
    if (m_normalMode == value)
        return;
    m_normalMode = value;
    emit normalModeChanged();
}

void PedalSelection::setWriteDrums(bool value)
{
    if (m_writeDrums == value)
        return;
    m_writeDrums = value;
    emit writeDrumsChanged();
}
