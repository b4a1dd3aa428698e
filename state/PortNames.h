#pragma once

#include <juce_core/juce_core.h>

// The MIDI ports are remembered by name as well as by index, in bytes of the
// settings record that are otherwise unused: for each port a block of 60
// bytes, the 1-based index it was stored with and then its device name
// (UTF-8, at most 59 bytes, padded with zeros). When ports are opened a device
// of that name is preferred wherever it is in the list now, and the index is
// the fallback. A name stored with another index than the one the settings
// hold now (the index was changed without it, as by the device scan) does not
// count; older settings files hold no names and open by index as before.
namespace PortNames
{
    enum class Port { input, output, controller };

    constexpr int firstByte = 220;
    constexpr int blockSize = 60;
    constexpr int maxNameBytes = blockSize - 1;

    constexpr int offsetOf (Port port) { return firstByte + blockSize * (int) port; }

    // Both with the settings' lock held by the caller.
    void store (juce::MemoryBlock& settings, Port port, int port1Based, const juce::String& deviceName);
    juce::String storedName (const juce::MemoryBlock& settings, Port port, int port1Based);

    // The 1-based port to open: the named device if the list has it, else
    // the stored index.
    int choose (const juce::StringArray& devices, int storedPort, const juce::String& storedName);
}
