#include "plugin/HostParameter.h"

#include "plugin/PluginProcessor.h"

HostParameter::HostParameter (VantorAudioProcessor& owner, int index)
    : juce::AudioProcessorParameterWithID (juce::ParameterID ("hostparam_" + juce::String (index), 1),
                                           owner.getHostParameterName (index)),
      processor (owner),
      hostIndex (index)
{
}

float HostParameter::getValue() const
{
    return processor.getHostParameter (hostIndex);
}

void HostParameter::setValue (float newValue)
{
    processor.setHostParameter (hostIndex, newValue);
}

juce::String HostParameter::getName (int maximumStringLength) const
{
    return processor.getHostParameterName (hostIndex).substring (0, maximumStringLength);
}

juce::String HostParameter::getText (float normalisedValue, int maximumStringLength) const
{
    return processor.getHostParameterTextFor (hostIndex, normalisedValue).substring (0, maximumStringLength);
}

float HostParameter::getValueForText (const juce::String& text) const
{
    return juce::jlimit (0.0f, 1.0f, text.getFloatValue());
}
