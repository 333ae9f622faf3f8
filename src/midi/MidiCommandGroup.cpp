/*
 * Gives every command group its Midi, its exchange core and aliases of the core's two messages,
 * all bound once at construction.
 */
#include "midi/MidiCommandGroup.h"

#include "midi/Midi.h"

const QString &MidiCommandGroup::ok = Midi::ok;

const MidiContext &MidiCommandGroup::context() const
{
    return m_midi.context();
}

MidiCommandGroup::MidiCommandGroup(Midi &midi, MidiExchange &core)
    : m_midi(midi), m_core(core), m_outMessage(core.outMessage()), m_inMessage(core.inMessage())
{
}
