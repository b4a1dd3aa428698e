// The settings record and the library data file of the controller state: the
// state keeps the bytes and their lock, persistence/ reads and writes them.

#include "state/MidiCntrState.h"

#include "persistence/FileMan.h"
#include "persistence/SettingsFile.h"
#include "persistence/SharedLibrary.h"

// Mode 0 loads the record, mode 1 writes it, and other values change nothing. The lock is held
// during the file access, so getters and setters on other threads wait until it ends.
void MidiCntrState::ReadWriteIni (int mode)
{
    const auto file = FileMan::SettingsFile();
    const juce::ScopedLock sl (settingsLock);

    if (mode == 0)
    {
        auto loaded = SettingsFile::read (file);
        settingsBytes = std::move (loaded.record);
        // Only ever set here: a later load that finds the file complete leaves the flag true.
        if (loaded.initialised)
            settingsInitialised = true;
    }
    else if (mode == 1)
    {
        SettingsFile::write (file, settingsBytes);
    }
}

juce::File MidiCntrState::dialogStartFolder (DialogKind kind) const
{
    const juce::ScopedLock sl (settingsLock);
    return DialogFolders (settingsBytes).startFolder (kind);
}

void MidiCntrState::rememberDialogPick (DialogKind kind, const juce::File& picked)
{
    // An empty File, as from a cancelled dialog, keeps the remembered folder and skips the write.
    if (picked == juce::File())
        return;
    {
        // Reading, changing and storing the folders happen under one lock, so a global dump
        // arriving on the MIDI input thread cannot alter the record in between. saveSettings takes
        // the lock again for itself.
        const juce::ScopedLock sl (settingsLock);
        DialogFolders folders (settingsBytes);
        folders.remember (kind, picked);
        folders.storeIn (settingsBytes);
    }
    // Written now: every instance shares the file, and the next session
    // should start where this one left off even if this one never closes cleanly.
    saveSettings();
}

void MidiCntrState::INI_Defaults()
{
    const juce::ScopedLock sl (settingsLock);
    // Changes the record in memory only; the file keeps its old content until ReadWriteIni (1).
    SettingsFile::applyDefaults (settingsBytes);
}

int MidiCntrState::getINI_int8Val (int pos) const
{
    const juce::ScopedLock sl (settingsLock);
    return SettingsFile::getInt8 (settingsBytes, pos);
}

void MidiCntrState::setINI_int8Val (int pos, int value)
{
    // The lock covers this one call. A value read with the getter and written back here can be
    // overtaken by another thread unless the caller holds settingsLock across both.
    const juce::ScopedLock sl (settingsLock);
    SettingsFile::setInt8 (settingsBytes, pos, value);
}

int MidiCntrState::getINI_int32Val (int pos) const
{
    const juce::ScopedLock sl (settingsLock);
    return SettingsFile::getInt32 (settingsBytes, pos);
}

void MidiCntrState::setINI_int32Val (int pos, int value)
{
    // Under the lock, no getter can see a value with only some of its bytes replaced.
    const juce::ScopedLock sl (settingsLock);
    SettingsFile::setInt32 (settingsBytes, pos, value);
}

void MidiCntrState::SaveFileM (const juce::File& file, const juce::MemoryBlock& block)
{
    FileMan::SaveFileM (file, block);
}

juce::MemoryBlock MidiCntrState::OpenFileM (const juce::File& file)
{
    return FileMan::OpenFileM (file);
}

//==============================================================================
juce::MemoryBlock MidiCntrState::CollectAllData() const
{
    // Built from the banks in memory, so it includes changes not yet saved, whereas LoadAllData
    // returns what is on disk and leaves the banks as they are.
    return SharedLibrary::contentOf (banks);
}

void MidiCntrState::SaveAllData()
{
    // Merged with what other processes saved meanwhile.
    library->save();
}

std::vector<int> MidiCntrState::getLibraryConflicts() const
{
    return library->lastConflicts();
}

juce::MemoryBlock MidiCntrState::LoadAllData() const
{
    return FileMan::OpenFileM (FileMan::DataFile());
}

juce::MemoryBlock MidiCntrState::FromStrToMem (const juce::String& text)
{
    juce::MemoryBlock block;
    for (auto c : text)
    {
        // Keeps the low 8 bits of each character: "A" (U+0041) gives 0x41, but U+20AC gives 0xAC,
        // so only characters up to U+00FF survive. No terminating zero is added, and empty text
        // gives an empty block.
        const auto byte = (std::uint8_t) c;
        block.append (&byte, 1);
    }
    return block;
}

juce::MemoryBlock MidiCntrState::FromArrToMem (const ByteArray& bytes)
{
    return juce::MemoryBlock (bytes.data(), bytes.size());
}
