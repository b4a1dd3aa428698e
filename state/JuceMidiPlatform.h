#pragma once

#include "state/MidiPlatform.h"

// The platform's real MIDI devices through JUCE (CoreMIDI, ALSA, WinMM).
class JuceMidiPlatform : public MidiPlatform
{
public:
    juce::StringArray getInputNames() override;
    juce::StringArray getOutputNames() override;
    std::unique_ptr<MidiInputPort> openInput (int index, MidiPortCallback& callback, int portId) override;
    std::unique_ptr<MidiOutputPort> openOutput (int index) override;
};
