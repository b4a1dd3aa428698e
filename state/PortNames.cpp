/*
 * Keeps a port's device name in the settings and uses it to find the port again. store writes the
 * block, storedName returns the name only while the index byte matches, and choose turns name and
 * index into a port number. Settings too short for the block are left unchanged and give no name.
 */
#include "state/PortNames.h"

namespace PortNames
{
    void store (juce::MemoryBlock& settings, Port port, int port1Based, const juce::String& deviceName)
    {
        const auto at = (size_t) offsetOf (port);
        if (settings.getSize() < at + (size_t) blockSize)
            return;

        auto* block = static_cast<std::uint8_t*> (settings.getData()) + at;
        // Clearing the whole block first keeps the tail of a longer old name from joining a
        // shorter new one.
        std::fill (block, block + blockSize, (std::uint8_t) 0);
        block[0] = (std::uint8_t) port1Based;

        // Cut at a character boundary so the stored name stays valid UTF-8.
        auto name = deviceName;
        while (name.getNumBytesAsUTF8() > (size_t) maxNameBytes)
            name = name.dropLastCharacters (1);
        const auto* utf8 = name.toRawUTF8();
        std::copy (utf8, utf8 + name.getNumBytesAsUTF8(), block + 1);
    }

    juce::String storedName (const juce::MemoryBlock& settings, Port port, int port1Based)
    {
        const auto at = (size_t) offsetOf (port);
        if (settings.getSize() < at + (size_t) blockSize)
            return {};

        const auto* block = static_cast<const std::uint8_t*> (settings.getData()) + at;
        if (block[0] != (std::uint8_t) port1Based)
            return {};

        size_t length = 0;
        // A name of the full 59 bytes has no zero after it, so the length limit ends the scan.
        while (length < (size_t) maxNameBytes && block[1 + length] != 0)
            ++length;
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (block + 1), (int) length);
    }

    int choose (const juce::StringArray& devices, int storedPort, const juce::String& name)
    {
        if (name.isNotEmpty())
            if (const int found = devices.indexOf (name); found >= 0)
                return found + 1;
        return storedPort;
    }
}
