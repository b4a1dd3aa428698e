#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class VantorAudioProcessor;

// The editor window. It shows the plug-in's name until the panel, the
// librarian and the keyboard are placed in it.
class VantorAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int defaultWidth = 1190;
    static constexpr int defaultHeight = 700;

    explicit VantorAudioProcessorEditor (VantorAudioProcessor& owner);

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantorAudioProcessorEditor)
};
