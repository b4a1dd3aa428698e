#pragma once

// What a benchmark that runs the controller state stands on: a settings
// folder of its own, fresh (so no stored port index or name, no switch a user
// or an earlier benchmark left, chooses anything), and the instrument's two
// ports as virtual devices installed as the process's MIDI devices (so no
// real device of the machine is listed or opened). The state's ports are
// then opened by name, never by a fixed index.

#include "state/MIDI_OUT_Control.h"
#include "state/MidiCntrState.h"
#include "state/VirtualMidiPlatform.h"
#include "support/RecordingMidiPlatform.h"
#include "support/TempSettingsFolder.h"

#include <string>

namespace bench
{
    // Named from the instrument's side: it sends on its "Out", which is the
    // system's input.
    inline const juce::String instrumentOut { "Prophet 6 Out" };
    inline const juce::String instrumentIn { "Prophet 6 In" };

    struct InstrumentPorts
    {
        // receiver: what hears the system's output (an EmulatedProphet6 made
        // afterwards takes the output over instead).
        explicit InstrumentPorts (VirtualOutputDevice::Receiver receiver = {})
        {
            platform.createInput (instrumentOut);
            platform.createOutput (instrumentIn, std::move (receiver));
        }

        // Every state using these ports must be gone before this is destroyed.
        TempSettingsFolder settings;
        VirtualMidiPlatform platform;
        ScopedMidiPlatform installed { platform };
    };

    // Opens the state's instrument input and output on the devices of these
    // names, wherever they are in the lists. Empty when both are open, else
    // why not; the benchmark cannot measure then.
    inline std::string openByName (MidiCntrState& state,
                                   const juce::String& input = instrumentOut,
                                   const juce::String& output = instrumentIn)
    {
        auto& devices = MidiPlatform::current();
        if (input.isNotEmpty())
        {
            const int index = devices.getInputNames().indexOf (input);
            if (index < 0)
                return "no MIDI input named \"" + input.toStdString() + "\"";
            state.Activate_MIDI_IN (index + 1);
            if (! state.isInputOpen())
                return "the MIDI input \"" + input.toStdString() + "\" did not open";
        }
        if (output.isNotEmpty())
        {
            const int index = devices.getOutputNames().indexOf (output);
            if (index < 0)
                return "no MIDI output named \"" + output.toStdString() + "\"";
            state.midiOut->Activate_Port (index + 1);
            if (! state.midiOut->isOpen())
                return "the MIDI output \"" + output.toStdString() + "\" did not open";
        }
        return {};
    }
}
