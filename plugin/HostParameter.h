#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class VantorAudioProcessor;

// One automatable host parameter: forwards every call to the processor's
// index-based host parameter operations for its host index.
class HostParameter : public juce::AudioProcessorParameterWithID
{
public:
    HostParameter (VantorAudioProcessor& owner, int hostIndex);

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override { return defaultValue; }
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override { return {}; }
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

    int getHostIndex() const { return hostIndex; }

private:
    VantorAudioProcessor& processor;
    const int hostIndex;
    const float defaultValue;
};
