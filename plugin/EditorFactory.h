#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class VantorAudioProcessor;

// Builds the processor's editor window. Defined by the window
// (ui/window/PluginEditor.cpp), so the processor knows its editor only as a
// JUCE editor and plugin/ includes nothing from ui/.
juce::AudioProcessorEditor* createVantorEditor (VantorAudioProcessor& processor);
