/*
 * Converts a program record between its 8-bit form and the 7-bit form that SysEx data needs, and
 * frames the packed form as a dump message. Seven record bytes become eight: one byte collecting
 * their top bits, then the seven low parts. unpack reverses this and expects a pointer to the
 * first packed byte, past any message header.
 */
#include "model/ProgramPacking.h"

#include <algorithm>

namespace ProgramPacking
{
namespace
{
    constexpr std::size_t workSize = 1400;
    constexpr std::size_t fullGroups = 146;     // record bytes 0-1021
    constexpr std::size_t lastGroupOffset = 1168;
}

ByteArray pack (const ByteArray& record)
{
    ByteArray r (recordSize, 0);
    std::copy_n (record.begin(), std::min (record.size(), recordSize), r.begin());

    ByteArray work (workSize, 0);

    for (std::size_t g = 0; g < fullGroups; ++g)
    {
        std::uint8_t highBits = 0;

        for (std::size_t i = 0; i < 7; ++i)
        {
            const auto byte = r[7 * g + i];
            work[8 * g + 1 + i] = byte & 0x7F;
            // Bit i keeps the top bit of byte i: if only the third byte is 0x80 or more, highBits
            // becomes 0x04.
            highBits |= (std::uint8_t) ((byte >> 7) << i);
        }

        work[8 * g] = highBits;
    }

    // The last group carries only bytes 1022 and 1023.
    work[lastGroupOffset + 1] = r[1022] & 0x7F;
    work[lastGroupOffset + 2] = r[1023] & 0x7F;
    work[lastGroupOffset] = (std::uint8_t) ((r[1022] >> 7) | ((r[1023] >> 7) << 1));

    // 146 groups of 8 fill 1168 bytes and the last group adds 3, which makes 1171.
    work.resize (packedSize);
    return work;
}

ByteArray unpack (const std::uint8_t* packed, std::size_t size)
{
    // Room for 200 groups of 7; longer input is not decoded beyond that.
    ByteArray work (workSize, 0);

    // Only complete groups of 8 are decoded; the 1171 bytes of a program thus
    // give record bytes 0-1021 and leave 1022-1023 at 0.
    for (std::size_t k = 0; 8 * k + 1 + 6 < size && 7 * k + 7 <= workSize; ++k)
    {
        const auto highBits = packed[8 * k];

        for (std::size_t i = 0; i < 7; ++i)
        {
            auto byte = packed[8 * k + 1 + i];
            if ((highBits >> i) & 1)
                byte |= 0x80;
            work[7 * k + i] = byte;
        }
    }

    work.resize (recordSize);
    return work;
}

ByteArray makeDump (const ByteArray& record, bool toBank, int bank, int program)
{
    ByteArray message { sysexStart, manufacturerDsi, deviceProphet6 };

    if (toBank)
    {
        message.push_back (cmdProgramDump);
        message.push_back ((std::uint8_t) bank);
        message.push_back ((std::uint8_t) program);
    }
    else
    {
        message.push_back (cmdEditBufferDump);
    }

    const auto packedData = pack (record);
    message.insert (message.end(), packedData.begin(), packedData.end());
    message.push_back (sysexEnd);
    return message;
}
}
