#pragma once

#include "model/Bytes.h"

#include <cstddef>

// The instrument's 7-in-8 packing of a 1024-byte program record and the two
// SysEx frames that carry one. Plain C++ so that build-time tools can use it
// without JUCE.
namespace ProgramPacking
{
    constexpr std::size_t recordSize = 1024;
    constexpr std::size_t packedSize = 1171;
    constexpr std::size_t programDumpSize = 1178;    // F0 01 2D 02 bank program <1171> F7
    constexpr std::size_t editBufferDumpSize = 1176; // F0 01 2D 03 <1171> F7

    constexpr std::uint8_t sysexStart = 0xF0;
    constexpr std::uint8_t sysexEnd = 0xF7;
    constexpr std::uint8_t manufacturerDsi = 0x01;
    constexpr std::uint8_t deviceProphet6 = 0x2D;
    constexpr std::uint8_t cmdProgramDump = 0x02;
    constexpr std::uint8_t cmdEditBufferDump = 0x03;

    // The 1171 packed bytes of a record; missing record bytes count as 0.
    ByteArray pack (const ByteArray& record);

    // Decodes only complete groups of 8 from `size` bytes at `packed`; the result
    // is always 1024 bytes, undecoded bytes are 0.
    ByteArray unpack (const std::uint8_t* packed, std::size_t size);

    // The whole message: a program dump when toBank, else an edit buffer dump.
    ByteArray makeDump (const ByteArray& record, bool toBank, int bank, int program);
}
