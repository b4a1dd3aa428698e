#pragma once

#include "model/Bytes.h"

#include <juce_core/juce_core.h>

#include <cstddef>

// Name and mark rules shared by program records wherever they are held.
namespace ProgramNames
{
    constexpr std::size_t nameOffset = 107;
    constexpr int nameLength = 16;       // of the 20 name bytes only 16 are used
    constexpr std::size_t categoryOffset = 106;

    // Writes the first 16 characters, padded with spaces, from `base` + 107 on;
    // the record grows with zeros if it is too short.
    void writeName (ByteArray& bytes, std::size_t base, const juce::String& name);

    // The 16 name bytes as characters (a zero byte contributes nothing).
    juce::String readName (const ByteArray& bytes, std::size_t base);

    // "(A)" when byte 283 is not 0.
    juce::String arpMark (const ByteArray& bytes, std::size_t base);

    // "S-16" / "S-32" from bytes 417 and 414; a bank slot needs byte 417 == 1,
    // the edit buffer any non-zero byte 417.
    juce::String seqMark (const ByteArray& bytes, std::size_t base, bool editBufferRule);

    // A library slot (bank * 100 + program) as the screen writes it: "U 012", "F 512".
    juce::String slotText (int slot);
}
