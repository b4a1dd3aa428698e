#pragma once

// Programs and files for the collection's tests, the import tool and the
// benchmarks: distinct records by number, and the files the instrument's
// tools write (program, edit-buffer and bank dumps).

#include "model/BankFolder.h"
#include "model/ProgramPacking.h"

#include <juce_core/juce_core.h>

namespace collectionfiles
{
    // A record of its own for every n: the basic program with a few
    // parameter bytes and the name taken from n.
    inline ByteArray program (int n, const juce::String& name = {})
    {
        auto r = BankFolder::basicProgram();
        r[0] = (std::uint8_t) (n & 0x7f);
        r[1] = (std::uint8_t) ((n >> 7) & 0x7f);
        r[2] = (std::uint8_t) ((n >> 14) & 0x7f);
        r[106] = (std::uint8_t) (n % 26);
        const auto text = (name.isNotEmpty() ? name : "Prog " + juce::String (n)).paddedRight (' ', 20).substring (0, 20);
        for (int i = 0; i < 20; ++i)
            r[(size_t) (107 + i)] = (std::uint8_t) text[i];
        return r;
    }

    inline ByteArray renamed (ByteArray r, const juce::String& name)
    {
        const auto text = name.paddedRight (' ', 16).substring (0, 16);
        for (int i = 0; i < 16; ++i)
            r[(size_t) (107 + i)] = (std::uint8_t) text[i];
        return r;
    }

    inline ByteArray programDump (const ByteArray& r, int bank = 0, int slot = 0) { return ProgramPacking::makeDump (r, true, bank, slot); }
    inline ByteArray editDump (const ByteArray& r) { return ProgramPacking::makeDump (r, false, 0, 0); }

    inline ByteArray bankOf (const std::vector<ByteArray>& records, int bank = 0)
    {
        ByteArray out;
        for (size_t k = 0; k < records.size(); ++k)
        {
            const auto d = programDump (records[k], bank, (int) k);
            out.insert (out.end(), d.begin(), d.end());
        }
        return out;
    }

    inline void write (const juce::File& file, const ByteArray& bytes)
    {
        file.getParentDirectory().createDirectory();
        if (bytes.empty())
            file.deleteFile(), file.create();   // replaceWithData would remove it
        else
            file.replaceWithData (bytes.data(), bytes.size());
    }

    // `files` bank files of `perFile` distinct programs each, numbered from `first`.
    inline void writeFolder (const juce::File& folder, int files, int perFile, int first)
    {
        for (int f = 0; f < files; ++f)
        {
            std::vector<ByteArray> records;
            for (int k = 0; k < perFile; ++k)
                records.push_back (program (first + f * perFile + k));
            write (folder.getChildFile ("set " + juce::String (f).paddedLeft ('0', 4) + ".syx"), bankOf (records));
        }
    }
}
