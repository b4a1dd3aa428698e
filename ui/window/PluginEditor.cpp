#include "ui/window/PluginEditor.h"

#include "plugin/PluginProcessor.h"

VantorAudioProcessorEditor::VantorAudioProcessorEditor (VantorAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner)
{
    setSize (defaultWidth, defaultHeight);
}

void VantorAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff15222a));
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Liberation Sans", 28.0f, juce::Font::bold));
    g.drawText ("Prophet 6 Vantor", getLocalBounds().removeFromTop (80), juce::Justification::centred);
}
