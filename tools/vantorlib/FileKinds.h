#pragma once

#include "model/Bytes.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

// What a file is and what it holds, read strictly: the plug-in forgives a
// lot on load (it takes any 1178-byte message), the command line refuses
// what it cannot account for, so that nothing foreign or cut short ever
// reaches a library.
namespace vantorlib
{
    // Something wrong with an input, with the byte it concerns (or none).
    struct Problem
    {
        std::string what;
        std::optional<std::size_t> offset;
    };

    // One program dump or edit-buffer dump of this instrument in a SysEx stream.
    struct Dump
    {
        std::size_t offset = 0;
        bool editBuffer = false;
        int bank = -1, program = -1;   // the dump's own numbers (-1 for an edit buffer)
        ByteArray record;              // 1024 bytes, unpacked

        // bank * 100 + program when both are in range, else -1.
        int slot() const { return bank >= 0 && bank <= 9 && program >= 0 && program <= 99 ? bank * 100 + program : -1; }
    };

    struct SysexContent
    {
        std::vector<Dump> dumps;
        int otherOwnMessages = 0;    // this instrument's messages that are no program (global data, requests)
        int foreignMessages = 0;     // other makers, or DSI's other models
    };

    // Every F0...F7 message in file order. A dump of this instrument cut short
    // (no F7, a status byte inside, a wrong length) is a problem.
    std::variant<SysexContent, Problem> scanSysex (const ByteArray& bytes);

    enum class Kind
    {
        programDump,      // exactly one program dump
        editBufferDump,   // exactly one edit-buffer dump
        bank,             // 2-100 program dumps of one bank
        multiDump,        // anything else with dumps in it
        noDumps,          // SysEx, but none of it this instrument's programs
        library,          // the library data file
        settings          // the settings file
    };

    std::string kindId (Kind);          // "program-dump", "bank", ... for --json
    std::string kindDescription (Kind); // "single program dump", ...

    struct LoadedFile
    {
        juce::File file;
        Kind kind = Kind::noDumps;
        ByteArray bytes;
        SysexContent sysex;   // for the SysEx kinds
    };

    std::variant<LoadedFile, Problem> loadFile (const juce::File& file);

    // Bank j, program p of a library file's bytes (checked by loadFile).
    ByteArray libraryRecord (const ByteArray& libraryBytes, int slot);

    constexpr std::size_t librarySize = 13 + 10 * 102400 + 13;   // 1,024,026
    constexpr std::size_t settingsSize = 400;
}
