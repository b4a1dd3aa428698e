/*
 * Decides what a file is by its content, and refuses it when something in it does not add up.
 * loadFile() reads the whole file into memory and tests for a collection database, a library and a
 * settings file in that order; what remains goes through scanSysex(), which splits the stream into
 * messages and unpacks this instrument's dumps, and sysexKind() names the result. The first
 * problem ends the work, so a caller gets either a complete LoadedFile or one Problem.
 * libraryRecord() then cuts single programs out of a library's bytes.
 */
#include "tools/vantorlib/FileKinds.h"

#include "model/BankFolder.h"
#include "model/ProgramPacking.h"
#include "persistence/FileMan.h"

#include <cstring>
#include <set>

namespace vantorlib
{
namespace
{
    using namespace ProgramPacking;

    // `at` is the position of the start byte and `length` counts from there. The length is tested
    // first so that the two ID bytes are never read beyond the message.
    bool isOurs (const ByteArray& bytes, std::size_t at, std::size_t length)
    {
        return length >= 3 && bytes[at + 1] == manufacturerDsi && bytes[at + 2] == deviceProphet6;
    }

    std::string dumpName (std::uint8_t command)
    {
        return command == cmdEditBufferDump ? "edit-buffer dump" : "program dump";
    }

    // Compares the marker without its terminating zero, and only when it fits completely at `at`;
    // a shorter file simply does not match.
    bool startsWith (const ByteArray& bytes, const char* marker, std::size_t at = 0)
    {
        const auto n = std::strlen (marker);
        return bytes.size() >= at + n && std::memcmp (bytes.data() + at, marker, n) == 0;
    }

    Kind sysexKind (const SysexContent& content)
    {
        const auto& dumps = content.dumps;
        if (dumps.empty())
            return Kind::noDumps;

        std::set<int> banks;
        int editBuffers = 0;
        for (const auto& d : dumps)
        {
            // An edit-buffer dump has no bank, so its -1 is kept out of the set and cannot pass
            // for one.
            if (d.editBuffer)
                ++editBuffers;
            else
                banks.insert (d.bank);
        }

        // Has to come before the bank test, which a single program dump would pass as well.
        if (dumps.size() == 1)
            return editBuffers == 1 ? Kind::editBufferDump : Kind::programDump;
        // 100 dumps of bank 2 make a bank. Add one edit-buffer dump or one dump of bank 3 and the
        // file is a multi-dump. Repeated program numbers are not looked for here.
        if (editBuffers == 0 && banks.size() == 1 && dumps.size() <= 100)
            return Kind::bank;
        return Kind::multiDump;
    }
}

std::variant<SysexContent, Problem> scanSysex (const ByteArray& bytes)
{
    SysexContent content;
    const auto n = bytes.size();
    std::size_t i = 0;

    while (i < n)
    {
        if (bytes[i] != sysexStart)
        {
            ++i;   // bytes between messages (text, other MIDI) are no concern of ours
            continue;
        }

        const auto start = i;
        auto end = start + 1;
        // Data bytes are below 0x80, so this stops at the first status byte or at the end of the
        // file. `end - start` then counts the start byte and the data, without the closing byte.
        while (end < n && bytes[end] < 0x80)
            ++end;

        const bool ours = end - start >= 3 && isOurs (bytes, start, end - start);
        // The fourth byte holds the command, so it is read only when the message is at least four
        // bytes long.
        const bool dump = ours && end - start >= 4
                          && (bytes[start + 3] == cmdProgramDump || bytes[start + 3] == cmdEditBufferDump);

        // An unfinished dump fails the whole scan, because a program would be lost or damaged.
        // Other unfinished messages are only counted, since nothing is taken from them.
        if (end == n || bytes[end] != sysexEnd)
        {
            if (dump)
            {
                if (end == n)
                    return Problem { dumpName (bytes[start + 3]) + " cut short: the file ends after "
                                         + std::to_string (end - start) + " of its bytes", start };
                // The position given is that of the intruding status byte, where the damage shows,
                // and not the start of the dump.
                return Problem { dumpName (bytes[start + 3]) + " cut short: status byte "
                                     + juce::String::toHexString ((int) bytes[end]).toUpperCase().toStdString()
                                     + " inside it", end };
            }
            if (end == n)
            {
                // A foreign message cut off at the end of the file: counted, not read.
                ours ? ++content.otherOwnMessages : ++content.foreignMessages;
                break;
            }
            ours ? ++content.otherOwnMessages : ++content.foreignMessages;
            // The status byte itself is not skipped, because it may start the next message: in F0
            // 43 01 F0 ... the second F0 is read as a new start.
            i = end;
            continue;
        }

        // The closing byte is added, since the expected sizes count a complete message.
        const auto length = end - start + 1;
        if (! ours)
        {
            ++content.foreignMessages;
        }
        else if (! dump)
        {
            ++content.otherOwnMessages;
        }
        else
        {
            const bool editBuffer = bytes[start + 3] == cmdEditBufferDump;
            const auto expected = editBuffer ? editBufferDumpSize : programDumpSize;
            // Everything below reads at fixed places in the message, so the exact length has to be
            // settled first.
            if (length != expected)
                return Problem { dumpName (bytes[start + 3]) + " of " + std::to_string (length) + " bytes, not "
                                     + std::to_string (expected), start };

            Dump d;
            d.offset = start;
            d.editBuffer = editBuffer;
            if (! editBuffer)
            {
                // The numbers are kept as sent, even out of range: bank 12 stays 12 for display,
                // and slot() turns it into -1.
                d.bank = bytes[start + 4];
                d.program = bytes[start + 5];
            }
            // The packed data follows the header: four bytes for an edit buffer (start, two IDs,
            // command) and six for a program dump, which adds bank and program.
            d.record = unpack (bytes.data() + start + (editBuffer ? 4 : 6), packedSize);
            content.dumps.push_back (std::move (d));
        }
        i = end + 1;
    }

    return content;
}

// These names go into the --json output, so a changed name changes what its readers see. The
// switch has no default, which lets a compiler warn when a new Kind is not handled.
std::string kindId (Kind kind)
{
    switch (kind)
    {
        case Kind::programDump:    return "program-dump";
        case Kind::editBufferDump: return "edit-buffer-dump";
        case Kind::bank:           return "bank";
        case Kind::multiDump:      return "multi-dump";
        case Kind::noDumps:        return "no-dumps";
        case Kind::library:        return "library";
        case Kind::settings:       return "settings";
    }
    return {};
}

std::string kindDescription (Kind kind)
{
    switch (kind)
    {
        case Kind::programDump:    return "single program dump";
        case Kind::editBufferDump: return "edit-buffer dump";
        case Kind::bank:           return "bank of program dumps";
        case Kind::multiDump:      return "multi-dump SysEx file";
        case Kind::noDumps:        return "SysEx file without Prophet 6 programs";
        case Kind::library:        return "library data file";
        case Kind::settings:       return "settings file";
    }
    return {};
}

// The order of the tests matters: database and library are known by their first bytes, settings by
// name or size, and only what none of them claims is scanned as SysEx.
std::variant<LoadedFile, Problem> loadFile (const juce::File& file)
{
    if (file.isDirectory())
        return Problem { "is a directory", std::nullopt };
    if (! file.existsAsFile())
        return Problem { "no such file", std::nullopt };

    LoadedFile loaded;
    loaded.file = file;

    juce::MemoryBlock block;
    if (! file.loadFileAsData (block))
        return Problem { "cannot be read", std::nullopt };
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    loaded.bytes.assign (data, data + block.getSize());

    const auto& bytes = loaded.bytes;
    // Must come before the tests below, one of which reads the first byte.
    if (bytes.empty())
        return Problem { "is empty (0 bytes)", std::nullopt };

    // Sixteen bytes are compared although the text has fifteen characters: the terminating zero
    // belongs to the header of an SQLite file.
    if (bytes.size() >= 16 && std::memcmp (bytes.data(), "SQLite format 3", 16) == 0)
        return Problem { "is a collection database (vantor-lib info and vantor-lib collection read it)", std::nullopt };

    if (startsWith (bytes, DataContainer::headMarker))
    {
        // Once the head marker matches, the file is judged as a library only; with a wrong size it
        // is reported as damaged and not tried as anything else.
        if (bytes.size() != librarySize)
            return Problem { "library data file of " + std::to_string (bytes.size()) + " bytes, not "
                                 + std::to_string (librarySize) + " (cut short or damaged)", std::nullopt };
        if (! startsWith (bytes, DataContainer::tailMarker, librarySize - DataContainer::markerSize))
            return Problem { "library data file without its end marker", librarySize - DataContainer::markerSize };
        loaded.kind = Kind::library;
        return loaded;
    }

    const bool settingsName = file.getFileName() == FileMan::SettingsFile().getFileName();
    // A settings file carries no marker. One with the right name may be longer than 400 bytes;
    // under another name it must have exactly 400 and not begin like a SysEx message. Either way
    // settingsJson() can rely on its fixed positions.
    if ((settingsName && bytes.size() >= settingsSize) || (bytes.size() == settingsSize && bytes[0] != sysexStart))
    {
        loaded.kind = Kind::settings;
        return loaded;
    }

    auto scanned = scanSysex (bytes);
    if (auto* problem = std::get_if<Problem> (&scanned))
        return *problem;

    loaded.sysex = std::move (std::get<SysexContent> (scanned));
    const auto& s = loaded.sysex;
    // One message of any kind is enough to call it a SysEx file; a file with only foreign messages
    // loads as Kind::noDumps.
    if (s.dumps.empty() && s.otherOwnMessages == 0 && s.foreignMessages == 0)
        return Problem { "holds no SysEx message and is no library or settings file", std::nullopt };

    loaded.kind = sysexKind (s);
    return loaded;
}

// Returns an empty record when the slot is outside 0-999 or the bytes end too early, so a caller
// with unchecked input must test for that.
ByteArray libraryRecord (const ByteArray& libraryBytes, int slot)
{
    // Slot 213 is record 13 of bank 2, so it starts 13 * 1024 = 13,312 bytes after the start of
    // that bank.
    const auto at = (std::size_t) DataContainer::bankOffset (slot / 100) + (std::size_t) (slot % 100) * 1024;
    if (slot < 0 || slot >= 1000 || libraryBytes.size() < at + 1024)
        return {};
    return ByteArray (libraryBytes.begin() + (std::ptrdiff_t) at, libraryBytes.begin() + (std::ptrdiff_t) at + 1024);
}
}
