/*
 * Builds and joins byte arrays for tests and writes them to disk. The helpers keep no state
 * between calls, and the ones that return arrays return new ones.
 */
#pragma once

#include "model/Bytes.h"

#include <juce_core/juce_core.h>

#include <random>
#include <string>

namespace testbytes
{
    inline ByteArray filled (std::size_t size, std::uint8_t value) { return ByteArray (size, value); }

    // The generator is created afresh from the seed on each call, so with one standard library the
    // same size and seed give the same bytes.
    inline ByteArray random (std::size_t size, unsigned seed)
    {
        std::mt19937 rng (seed);
        std::uniform_int_distribution<int> dist (0, 255);
        ByteArray bytes (size);
        for (auto& b : bytes)
            b = (std::uint8_t) dist (rng);
        return bytes;
    }

    inline ByteArray fromBlock (const juce::MemoryBlock& block)
    {
        const auto* p = static_cast<const std::uint8_t*> (block.getData());
        return ByteArray (p, p + block.getSize());
    }

    inline ByteArray concat (std::initializer_list<ByteArray> parts)
    {
        ByteArray all;
        for (const auto& part : parts)
            all.insert (all.end(), part.begin(), part.end());
        return all;
    }

    // The parent folder is made first, so a path in a new folder works. The result is false when
    // the write fails.
    inline bool writeFile (const juce::File& file, const ByteArray& bytes)
    {
        file.getParentDirectory().createDirectory();
        // replaceWithData deletes the file for empty data; an empty file is wanted.
        if (bytes.empty())
            return file.deleteFile() && file.create().wasOk();
        return file.replaceWithData (bytes.data(), bytes.size());
    }
}
