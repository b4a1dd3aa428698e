#pragma once

#include <juce_core/juce_core.h>

// Recognises the host by the path of the application that loaded the plug-in;
// some hosts need their own output latency handling.
class Plugin_HostType
{
public:
    static juce::String getHostPath();
    static int getHostType();

    // The host type number for a full application path.
    static int hostTypeFromPath (const juce::String& path);
};
