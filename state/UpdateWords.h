#pragma once

#include <cstdint>

// Kinds of the 32-bit update words posted for the editor (top byte = kind,
// bits 20-23 = MIDI channel, low bits = data).
namespace UpdateWords
{
    constexpr std::uint32_t noteOff = 0x08000000;
    constexpr std::uint32_t noteOn = 0x09000000;
    constexpr std::uint32_t controlChange = 0x0B000000;
    constexpr std::uint32_t programChange = 0x0C000000;
    constexpr std::uint32_t pitchBend = 0x0E000000;
    constexpr std::uint32_t parameter = 0x10000000;        // + index * 256 + value
    constexpr std::uint32_t wholeProgram = 0x11000000;
    constexpr std::uint32_t synthOnline = 0x12000000;
    constexpr std::uint32_t pollSent = 0x13000000;
    constexpr std::uint32_t transferFinished = 0x16000000;
    constexpr std::uint32_t transferProgress = 0x17000000;  // + bank * 256 + program
    constexpr std::uint32_t bankContents = 0x19000000;
    constexpr std::uint32_t channelChanged = 0x1E000000;

    // MIDI channel 1-16 as 0-15: channel 16 must not carry into the kind byte.
    constexpr std::uint32_t channelBits (int channel) { return ((std::uint32_t) (channel - 1) & 0xFu) << 20; }
    constexpr int channelOf (std::uint32_t word) { return (int) ((word >> 20) & 0xFu) + 1; }
    constexpr std::uint32_t parameterWord (int index, int value)
    {
        return parameter + (std::uint32_t) index * 256u + (std::uint32_t) value;
    }
}
