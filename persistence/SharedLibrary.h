#pragma once

#include "model/DSIProgBank.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The ten banks of the library, one set per data file for the whole process:
// every plug-in instance of the process holds the same banks, and a change
// made through one is told to the others. Across processes the file is the
// meeting point: each save first looks whether the file changed since this
// process last read or wrote it and, if so, merges slot by slot. Slots this
// process changed since then win; every other slot takes the file's content.
// A slot changed on both sides goes to this (the later) save and is named in
// lastConflicts(). The host's program list is not here: it belongs to each
// instance's project.
class SharedLibrary
{
public:
    static constexpr int numBanks = 10;
    static constexpr int programsPerBank = 100;

    // The process's library of this file, loaded by the first one asking.
    static std::shared_ptr<SharedLibrary> forFile (const juce::File& dataFile);

    // A library of its own, not shared (another process, for tests). Loads the
    // banks: factory data, then every bank the file covers completely.
    explicit SharedLibrary (const juce::File& dataFile);

    std::vector<std::shared_ptr<Bank_Program>> banks;

    // Told (on the thread of the change) when banks changed: through another
    // instance (`by` is not theirs), or by a merge (everyone).
    int addListener (const void* owner, std::function<void()> banksChanged);
    void removeListener (int id);
    void changed (const void* by);

    struct SaveResult
    {
        bool written = false;
        std::vector<int> takenFromFile;   // slots (bank * 100 + program) another process had changed
        std::vector<int> conflicts;       // changed here and there; this save won
    };
    // Merges with the file when it changed meanwhile, then writes it. Run on
    // the message thread (banks may change under it from a MIDI input; such a
    // change is in the next save).
    SaveResult save();

    // Takes in what another process changed in the file since this process
    // last read or wrote it (a cheap look at the file's time and size first).
    // Slots changed here meanwhile are kept: with such changes the file is
    // merged and written as by save(). The slots taken from the file; the
    // listeners hear of them.
    std::vector<int> takeChangesFromFile();

    std::vector<int> lastConflicts() const;
    const juce::File& getFile() const { return file; }

    // The file's content for these banks.
    static juce::MemoryBlock contentOf (const std::vector<std::shared_ptr<Bank_Program>>& banks);

private:
    ByteArray imageOfBanks() const;   // 10 x 102,400 bytes

    const juce::File file;

    // What the file held when this process last read or wrote it, and the
    // banks as they were then.
    juce::MemoryBlock lastSeenFile;
    ByteArray base;
    struct Stamp
    {
        juce::int64 modified = 0, size = -1;
        bool operator== (const Stamp&) const = default;
    };
    Stamp lastSeenStamp;
    Stamp stampOfFile() const;

    mutable std::mutex lock;   // save, listeners, conflicts
    struct Listener { int id; const void* owner; std::function<void()> call; };
    std::vector<Listener> listeners;
    int nextListenerId = 1;
    std::vector<int> conflicts;
};
