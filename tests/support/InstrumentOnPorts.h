#pragma once

// A real processor and the emulated instrument joined by virtual ports, both
// ports opened and the state's first update words dropped: the ground of the
// tests that drive the editor against the instrument. Tests derive from it
// (after ::testing::Test) and add what they drive.

#include "plugin/PluginProcessor.h"
#include "state/MidiCntrState.h"
#include "state/VirtualMidiPlatform.h"
#include "support/EmulatedProphet6.h"
#include "support/RecordingMidiPlatform.h"
#include "support/TempSettingsFolder.h"
#include "support/UpdateListener.h"

#include <memory>

struct InstrumentOnPorts
{
    InstrumentOnPorts()
    {
        state.Activate_MIDI_IN (1);
        state.midiOut->Activate_Port (1);
        state.takeUpdates();
    }

    static VirtualMidiPlatform& makePorts (VirtualMidiPlatform& p)
    {
        p.createInput ("Prophet 6 Out");
        p.createOutput ("Prophet 6 In");
        return p;
    }

    // Everything sent has been handled by the instrument and its replies
    // handed to the state.
    void settle()
    {
        platform.findOutput ("Prophet 6 In")->waitUntilIdle (5000);
        synth.waitUntilIdle (5000);
        platform.findInput ("Prophet 6 Out")->waitUntilDelivered (5000);
    }

    TempSettingsFolder folder;
    VirtualMidiPlatform platform;
    VirtualMidiPlatform& ports = makePorts (platform);
    EmulatedProphet6 synth { platform, "Prophet 6 Out", "Prophet 6 In" };
    ScopedMidiPlatform installed { platform };
    // Owned through a pointer so a test can end the processor early.
    std::unique_ptr<VantorAudioProcessor> processor = std::make_unique<VantorAudioProcessor>();
    MidiCntrState& state = processor->getState();
    // As an open window would (the state keeps no update words without one);
    // reset before the processor when a test ends it early.
    std::unique_ptr<UpdateListener> listening = std::make_unique<UpdateListener> (state);
};
