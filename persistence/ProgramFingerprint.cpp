/*
 * Turns a program record into text keys for comparison, and reads its listed name and category.
 * Both keys go through normalised first, so short records and ones with different uncarried bytes
 * are hashed over the same layout. The name and category readers take the raw record and check its
 * length themselves.
 */
#include "persistence/ProgramFingerprint.h"

#include <array>
#include <cstdio>

namespace ProgramFingerprint
{
    namespace
    {
        // 128 bits from two unrelated 64-bit hashes: FNV-1a, and a
        // multiply-rotate mix over the same bytes. Over millions of programs
        // a collision is far less likely than a damaged disk.
        struct Hasher
        {
            std::uint64_t a = 0xcbf29ce484222325ull;
            std::uint64_t b = 0x9e3779b97f4a7c15ull;

            void add (const std::uint8_t* bytes, std::size_t size)
            {
                for (std::size_t i = 0; i < size; ++i)
                {
                    a = (a ^ bytes[i]) * 0x100000001b3ull;
                    // The position goes in above the byte value, so equal bytes at different
                    // places differ: byte 5 at index 2 enters as 0x205. The position repeats every
                    // 256 bytes.
                    b = (b ^ (bytes[i] + 0x100ull * (i & 0xff))) * 0xff51afd7ed558ccdull;
                    b = (b << 31) | (b >> 33);
                }
            }

            std::string hex() const
            {
                auto fa = a ^ (a >> 29), fb = b ^ (b >> 32);
                fb *= 0xc4ceb9fe1a85ec53ull;
                fb ^= fb >> 33;
                char text[33];
                // Zero padding keeps both halves at 16 digits, so the text is always 32 characters
                // and fills the buffer with its terminator.
                std::snprintf (text, sizeof (text), "%016llx%016llx", (unsigned long long) fa, (unsigned long long) fb);
                return text;
            }
        };
    }

    ByteArray normalised (const ByteArray& record)
    {
        ByteArray result (recordSize, 0);
        std::copy_n (record.begin(), std::min<std::size_t> (record.size(), carriedSize), result.begin());
        return result;
    }

    std::string exact (const ByteArray& record)
    {
        const auto r = normalised (record);
        Hasher h;
        h.add (r.data(), r.size());
        return h.hex();
    }

    std::string sound (const ByteArray& record)
    {
        const auto r = normalised (record);
        Hasher h;
        h.add (r.data(), categoryByte);
        // Leaves out bytes 106 to 126 and hashes the 895 bytes from 127 to 1021.
        h.add (r.data() + nameEnd, (std::size_t) (carriedSize - nameEnd));
        return h.hex();
    }

    juce::String name (const ByteArray& record)
    {
        juce::String text;
        for (int i = nameStart; i < nameStart + shownNameLength && i < (int) record.size(); ++i)
            if (record[(size_t) i] != 0)
                text += juce::String::charToString ((juce::juce_wchar) record[(size_t) i]);
        return text.trimEnd();
    }

    int category (const ByteArray& record)
    {
        return record.size() > (size_t) categoryByte ? record[(size_t) categoryByte] : 0;
    }
}
