/*
 * Keeps one set of banks per file path and reconciles it with the file by comparing three states
 * of each 1024-byte slot: the bank now, base, and the file's present content. The constructor
 * loads the banks and takes the first base; save merges, writes and renews base;
 * takeChangesFromFile only reads, unless there are changes here as well, and then hands over to
 * save. Both call changed only after releasing the mutex, because changed locks it again and it is
 * not recursive.
 */
#include "persistence/SharedLibrary.h"

#include "model/BankFolder.h"
#include "persistence/SafeFileWrite.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

namespace
{
    constexpr std::size_t recordSize = 1024;
    constexpr std::size_t bankBytes = recordSize * SharedLibrary::programsPerBank;
    constexpr std::size_t smallestLibraryFile = 1000;   // files up to this size are no library

    const char* const bankNames[SharedLibrary::numBanks] = {
        "User Bank 0", "User Bank 1", "User Bank 2", "User Bank 3", "User Bank 4",
        "Factory Bank 5", "Factory Bank 6", "Factory Bank 7", "Factory Bank 8", "Factory Bank 9"
    };

    juce::MemoryBlock readFile (const juce::File& file)
    {
        juce::MemoryBlock block;
        if (file.existsAsFile())
            file.loadFileAsData (block);
        return block;
    }

    bool sameContent (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
    {
        return a.getSize() == b.getSize() && (a.getSize() == 0 || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
    }

    // Program p of bank j in a library file, or nullptr where the file does
    // not cover its bank completely (such banks were not loaded from it either).
    const std::uint8_t* recordInFile (const juce::MemoryBlock& content, int j, int p)
    {
        const auto offset = (std::size_t) DataContainer::bankOffset (j);
        if (content.getSize() <= smallestLibraryFile || content.getSize() < offset + bankBytes)
            return nullptr;
        return static_cast<const std::uint8_t*> (content.getData()) + offset + (std::size_t) p * recordSize;
    }

    // Process-wide: the libraries by file.
    std::mutex registryLock;
    // The entries are weak, so the registry finds a library while someone holds it but does not
    // keep it alive. After the last owner lets go, forFile loads the file anew.
    std::map<juce::String, std::weak_ptr<SharedLibrary>>& registry()
    {
        static std::map<juce::String, std::weak_ptr<SharedLibrary>> libraries;
        return libraries;
    }

    // Saves of the same file by several processes take turns.
    juce::String interProcessLockName (const juce::File& file)
    {
        // The name comes from the full path alone, so processes using the same path arrive at the
        // same lock. It has to stay equal in all of them, or their saves no longer wait for each
        // other.
        return "Ph6Vantor-" + juce::String::toHexString (file.getFullPathName().hashCode64());
    }
}

std::shared_ptr<SharedLibrary> SharedLibrary::forFile (const juce::File& dataFile)
{
    // Held through the construction below, so two instances asking at the same time cannot each
    // load a library for one file.
    const std::lock_guard<std::mutex> l (registryLock);
    auto& entry = registry()[dataFile.getFullPathName()];
    if (auto existing = entry.lock())
        return existing;

    auto created = std::make_shared<SharedLibrary> (dataFile);
    entry = created;
    return created;
}

SharedLibrary::SharedLibrary (const juce::File& dataFile)
    : file (dataFile)
{
    for (const auto* name : bankNames)
        banks.push_back (std::make_shared<Bank_Program> (name));

    // Factory data first; a library file then replaces every bank it covers
    // completely, so a truncated file keeps the factory data in the rest.
    for (int j = 0; j < 5; ++j)
    {
        // One factory set fills two banks: set 2 goes to banks 2 and 7.
        banks[(size_t) j]->PreloadFactoryData (j);
        banks[(size_t) j + 5]->PreloadFactoryData (j);
    }

    // The stamp is taken before the content. If the file is replaced in between, the stamp is the
    // older one, and the next look notices the difference and reads again.
    lastSeenStamp = stampOfFile();
    lastSeenFile = readFile (file);
    if (lastSeenFile.getSize() > smallestLibraryFile)
        for (int j = 0; j < numBanks; ++j)
            banks[(size_t) j]->LoadBankFromAllData (j, lastSeenFile);

    // Taken from the banks and not from the file, so slots the file does not cover have their
    // factory data to be compared with.
    base = imageOfBanks();
}

ByteArray SharedLibrary::imageOfBanks() const
{
    ByteArray image;
    image.reserve (bankBytes * (size_t) numBanks);
    for (const auto& bank : banks)
    {
        const auto data = bank->GetBankData();
        image.insert (image.end(), data.begin(), data.end());
    }
    return image;
}

juce::MemoryBlock SharedLibrary::contentOf (const std::vector<std::shared_ptr<Bank_Program>>& banks)
{
    // save cuts the new base out of this block right behind the head marker, so the order of the
    // parts must stay in step with it.
    juce::MemoryBlock content (DataContainer::headMarker, (size_t) DataContainer::markerSize);
    for (const auto& bank : banks)
    {
        const auto bytes = bank->GetBankData();
        content.append (bytes.data(), bytes.size());
    }
    content.append (DataContainer::tailMarker, (size_t) DataContainer::markerSize);
    return content;
}

//==============================================================================
int SharedLibrary::addListener (const void* owner, std::function<void()> banksChanged)
{
    const std::lock_guard<std::mutex> l (lock);
    listeners.push_back ({ nextListenerId, owner, std::move (banksChanged) });
    return nextListenerId++;
}

void SharedLibrary::removeListener (int id)
{
    const std::lock_guard<std::mutex> l (lock);
    listeners.erase (std::remove_if (listeners.begin(), listeners.end(), [id] (const Listener& x) { return x.id == id; }),
                     listeners.end());
}

void SharedLibrary::changed (const void* by)
{
    const std::lock_guard<std::mutex> l (lock);
    // The callbacks run with the mutex held. A listener must therefore not call save, changed,
    // lastConflicts or the listener methods from its callback: it would wait for itself.
    for (const auto& x : listeners)
        if (by == nullptr || x.owner != by)
            x.call();
}

std::vector<int> SharedLibrary::lastConflicts() const
{
    const std::lock_guard<std::mutex> l (lock);
    return conflicts;
}

//==============================================================================
SharedLibrary::SaveResult SharedLibrary::save()
{
    SaveResult result;
    {
        const std::lock_guard<std::mutex> l (lock);

        juce::InterProcessLock otherProcesses (interProcessLockName (file));
        const bool turnTaken = otherProcesses.enter (5000);   // without it: save anyway, as before

        const auto onDisk = readFile (file);
        // Compares the bytes, not the stamps, so a file that was rewritten with the same content
        // causes no merge.
        const bool changedElsewhere = ! sameContent (onDisk, lastSeenFile);
        lastSeenStamp = stampOfFile();
        if (changedElsewhere)
        {
            const auto mine = imageOfBanks();
            for (int j = 0; j < numBanks; ++j)
                for (int p = 0; p < programsPerBank; ++p)
                {
                    const auto* theirs = recordInFile (onDisk, j, p);
                    // Slots lie in one row, bank after bank: program 5 of bank 2 is slot 205 and
                    // starts at byte 209,920.
                    const auto at = ((size_t) j * programsPerBank + (size_t) p) * recordSize;
                    const auto* was = base.data() + at;
                    const auto* now = mine.data() + at;
                    if (theirs == nullptr || std::memcmp (theirs, was, recordSize) == 0)
                        continue;   // not changed there

                    // With A in base, A here and B in the file, the bank takes B. With C here and
                    // B in the file, C stays and the slot is a conflict. The same C on both sides
                    // is neither.
                    if (std::memcmp (now, was, recordSize) == 0)
                    {
                        banks[(size_t) j]->SetData (p, ByteArray (theirs, theirs + recordSize));
                        result.takenFromFile.push_back (j * 100 + p);
                    }
                    else if (std::memcmp (now, theirs, recordSize) != 0)
                    {
                        result.conflicts.push_back (j * 100 + p);
                    }
                }
        }

        // Built after the merge, so the slots taken from another process are carried into the file
        // that replaces theirs.
        const auto content = contentOf (banks);
        result.written = writeFileSafely (file, content.getData(), content.getSize());
        // Only a successful write moves lastSeenFile and base; after a failed one the next save
        // still compares with the older state.
        if (result.written)
        {
            lastSeenStamp = stampOfFile();
            lastSeenFile = content;
            // Cut from the bytes written, not read from the banks again: a program changed since
            // then still differs from base and counts as a change of this process next time.
            base.assign (static_cast<const std::uint8_t*> (content.getData()) + DataContainer::markerSize,
                         static_cast<const std::uint8_t*> (content.getData()) + DataContainer::markerSize + bankBytes * (size_t) numBanks);
        }

        if (turnTaken)
            otherProcesses.exit();

        // A save that found the file unchanged leaves the earlier list, so lastConflicts tells of
        // the last merge.
        if (changedElsewhere)
            conflicts = result.conflicts;
    }

    if (! result.takenFromFile.empty())
        changed (nullptr);

    return result;
}

//==============================================================================
SharedLibrary::Stamp SharedLibrary::stampOfFile() const
{
    // The file system's own time (JUCE's is whole seconds here, too coarse for
    // two saves in a row); a save renames a new file over the old one, which
    // gives it a time of its own.
    std::error_code error;
    const std::filesystem::path path (file.getFullPathName().toStdString());
    // The error code overloads report a missing file without throwing. It then gets the default
    // stamp, whose size of -1 no existing file has.
    const auto modified = std::filesystem::last_write_time (path, error);
    if (error)
        return {};
    const auto size = std::filesystem::file_size (path, error);
    if (error)
        return {};
    return { (juce::int64) modified.time_since_epoch().count(), (juce::int64) size };
}

std::vector<int> SharedLibrary::takeChangesFromFile()
{
    std::vector<int> taken;
    bool changesHere = false;
    {
        const std::lock_guard<std::mutex> l (lock);
        if (stampOfFile() == lastSeenStamp)
            return {};

        // Any slot that differs from base means unsaved changes here; taking slots in without a
        // save is done only when there are none.
        changesHere = imageOfBanks() != base;
        if (! changesHere)
        {
            juce::InterProcessLock otherProcesses (interProcessLockName (file));
            const bool turnTaken = otherProcesses.enter (5000);
            lastSeenStamp = stampOfFile();
            const auto onDisk = readFile (file);
            if (turnTaken)
                otherProcesses.exit();

            // When only the time moved and the bytes are the same, the new stamp is enough and the
            // banks are left alone.
            if (! sameContent (onDisk, lastSeenFile))
            {
                for (int j = 0; j < numBanks; ++j)
                    for (int p = 0; p < programsPerBank; ++p)
                    {
                        const auto* theirs = recordInFile (onDisk, j, p);
                        const auto at = ((size_t) j * programsPerBank + (size_t) p) * recordSize;
                        if (theirs == nullptr || std::memcmp (theirs, base.data() + at, recordSize) == 0)
                            continue;
                        banks[(size_t) j]->SetData (p, ByteArray (theirs, theirs + recordSize));
                        // Only the slots taken move the base: a change made here
                        // meanwhile (a MIDI input) stays a change of this process.
                        std::memcpy (base.data() + at, theirs, recordSize);
                        taken.push_back (j * 100 + p);
                    }
                lastSeenFile = onDisk;
            }
        }
    }

    // Changes on both sides: the merge of a save, which also writes the result.
    if (changesHere)
        return save().takenFromFile;

    if (! taken.empty())
        changed (nullptr);
    return taken;
}
