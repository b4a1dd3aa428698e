#include "plugin/HostParameter.h"

#include "plugin/PluginProcessor.h"

HostParameter::HostParameter (VantorAudioProcessor& owner, int index)
    // Two digits, so hosts that order parameters by their identifier (LV2
    // hosts through lilv) list them in host-index order.
    : juce::AudioProcessorParameterWithID (juce::ParameterID ("hostparam_" + juce::String (index).paddedLeft ('0', 2), 1),
                                           owner.getHostParameterName (index)),
      processor (owner),
      hostIndex (index),
      // The value at creation is the basic program's: an LV2 host starts
      // from the default it finds in the plug-in's description.
      defaultValue (owner.getHostParameter (index))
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
