// The settings record and the library data file of the controller state.

#include "state/MidiCntrState.h"

#include "model/BankFolder.h"
#include "persistence/FileMan.h"
#include "persistence/SafeFileWrite.h"
#include "persistence/SharedLibrary.h"

void MidiCntrState::ReadWriteIni (int mode)
{
    const auto file = FileMan::SettingsFile();
    const juce::ScopedLock sl (settingsLock);

    if (mode == 0)
    {
        if (! file.existsAsFile())
        {
            INI_Defaults();
            SaveFileM (file, settingsBytes);
        }

        if (auto stored = OpenFileM (file); stored.getSize() >= (size_t) settingsSize)
        {
            settingsBytes = std::move (stored);
        }
        else
        {
            INI_Defaults();
            settingsInitialised = true;
        }
    }
    else if (mode == 1)
    {
        if (! file.existsAsFile())
            INI_Defaults();

        SaveFileM (file, settingsBytes);
    }
}

void MidiCntrState::INI_Defaults()
{
    const juce::ScopedLock sl (settingsLock);
    settingsBytes.setSize ((size_t) settingsSize, false);
    settingsBytes.fillWith (0);

    setINI_int8Val (0, 255);
    setINI_int8Val (1, 255);
    setINI_int8Val (2, 255);
    setINI_int8Val (3, 100);
    setINI_int32Val (28, 1000);
    setINI_int32Val (60, 1);
}

int MidiCntrState::getINI_int8Val (int pos) const
{
    const juce::ScopedLock sl (settingsLock);
    if (pos < 0 || (size_t) pos >= settingsBytes.getSize())
        return 0;

    return (int) (std::int8_t) settingsBytes[pos];
}

void MidiCntrState::setINI_int8Val (int pos, int value)
{
    const juce::ScopedLock sl (settingsLock);
    if (pos >= 0 && (size_t) pos < settingsBytes.getSize())
        settingsBytes[pos] = (char) (std::uint8_t) value;
}

int MidiCntrState::getINI_int32Val (int pos) const
{
    const juce::ScopedLock sl (settingsLock);
    if (pos < 0 || (size_t) pos + 4 > settingsBytes.getSize())
        return 0;

    const auto* b = static_cast<const std::uint8_t*> (settingsBytes.getData()) + pos;
    return (int) (((std::uint32_t) b[0] << 24) | ((std::uint32_t) b[1] << 16) | ((std::uint32_t) b[2] << 8) | b[3]);
}

void MidiCntrState::setINI_int32Val (int pos, int value)
{
    const juce::ScopedLock sl (settingsLock);
    if (pos < 0 || (size_t) pos + 4 > settingsBytes.getSize())
        return;

    auto* b = static_cast<std::uint8_t*> (settingsBytes.getData()) + pos;
    const auto v = (std::uint32_t) value;
    b[0] = (std::uint8_t) (v >> 24);
    b[1] = (std::uint8_t) (v >> 16);
    b[2] = (std::uint8_t) (v >> 8);
    b[3] = (std::uint8_t) v;
}

void MidiCntrState::SaveFileM (const juce::File& file, const juce::MemoryBlock& block)
{
    writeFileSafely (file, block.getData(), block.getSize());
}

juce::MemoryBlock MidiCntrState::OpenFileM (const juce::File& file)
{
    juce::MemoryBlock block;
    if (file.existsAsFile())
        file.loadFileAsData (block);
    return block;
}

//==============================================================================
juce::MemoryBlock MidiCntrState::CollectAllData() const
{
    auto content = FromStrToMem (DataContainer::headMarker);

    for (const auto& bank : banks)
    {
        const auto bytes = bank->GetBankData();
        content.append (bytes.data(), bytes.size());
    }

    content.append (DataContainer::tailMarker, (size_t) DataContainer::markerSize);
    return content;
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
    return OpenFileM (FileMan::DataFile());
}

juce::MemoryBlock MidiCntrState::FromStrToMem (const juce::String& text)
{
    juce::MemoryBlock block;
    for (auto c : text)
    {
        const auto byte = (std::uint8_t) c;
        block.append (&byte, 1);
    }
    return block;
}

juce::MemoryBlock MidiCntrState::FromArrToMem (const ByteArray& bytes)
{
    return juce::MemoryBlock (bytes.data(), bytes.size());
}
