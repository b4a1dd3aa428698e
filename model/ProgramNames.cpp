#include "model/ProgramNames.h"

#include "model/DSIProgram.h"

namespace ProgramNames
{
namespace
{
    std::uint8_t byteAt (const ByteArray& bytes, std::size_t index)
    {
        return index < bytes.size() ? bytes[index] : 0;
    }
}

void writeName (ByteArray& bytes, std::size_t base, const juce::String& name)
{
    const auto padded = name.substring (0, nameLength).paddedRight (' ', nameLength);

    if (bytes.size() < base + nameOffset + nameLength)
        bytes.resize (base + nameOffset + nameLength, 0);

    for (int j = 0; j < nameLength; ++j)
        bytes[base + nameOffset + (std::size_t) j] = (std::uint8_t) DSI_Program::fromASC (juce::String::charToString (padded[j]));
}

juce::String readName (const ByteArray& bytes, std::size_t base)
{
    juce::String result;

    for (int j = 0; j < nameLength; ++j)
        if (const auto c = byteAt (bytes, base + nameOffset + (std::size_t) j); c != 0)
            result += juce::String::charToString ((juce::juce_wchar) c);

    return result;
}

juce::String arpMark (const ByteArray& bytes, std::size_t base)
{
    return byteAt (bytes, base + 283) != 0 ? "(A)" : "";
}

juce::String seqMark (const ByteArray& bytes, std::size_t base, bool editBufferRule)
{
    const auto seqOn = byteAt (bytes, base + 417);
    // A value of 2 in byte 417 counts as on for the edit buffer but as off for a bank slot.
    const bool on = editBufferRule ? seqOn != 0 : seqOn == 1;

    if (! on)
        return {};

    switch (byteAt (bytes, base + 414))
    {
        case 0:  return "S-16";
        case 1:  return "S-32";
        default: return {};
    }
}
}

juce::String ProgramNames::slotText (int slot)
{
    return juce::String (slot >= 500 ? "F " : "U ") + juce::String (slot).paddedLeft ('0', 3);
}
