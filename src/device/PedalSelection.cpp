/*
 * Holds three values, and each setter hands the new value and its change signal to
 * Property::assign.
 */
#include "device/PedalSelection.h"

#include "base/PropertySetter.h"

PedalSelection::PedalSelection(QObject *parent) : QObject(parent) {}

PedalSelection *PedalSelection::program()
{
    // Made on first call, without a parent, and never deleted.
    static PedalSelection *const object = new PedalSelection();
    return object;
}

void PedalSelection::setDeviceIndex(int value)
{
    Property::assign(this, m_deviceIndex, value, &PedalSelection::deviceIndexChanged);
}

void PedalSelection::setNormalMode(bool value)
{
    Property::assign(this, m_normalMode, value, &PedalSelection::normalModeChanged);
}

void PedalSelection::setWriteDrums(bool value)
{
    Property::assign(this, m_writeDrums, value, &PedalSelection::writeDrumsChanged);
}
