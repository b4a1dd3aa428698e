#include "plugin/PluginProcessor.h"

// The host's plug-in client owns what this returns.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VantorAudioProcessor();
}
