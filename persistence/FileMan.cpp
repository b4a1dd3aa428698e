/*
 * Locates the settings files, reads and writes whole files, and pulls SysEx dumps out of program
 * and bank files. The writes go through writeFileSafely; the reads give an empty result for a
 * missing file. Set_FileDial sets the patterns that withSaveExtension reads, so it has to run
 * first. The two loaders report success by their return value and leave the bytes and the program
 * in public members that the next load reuses.
 */
#include "persistence/FileMan.h"

#include "model/ProgramPacking.h"
#include "persistence/SafeFileWrite.h"

#include <algorithm>

namespace
{
    // Held in a function so that it exists at the first use, even from another file's static
    // initialiser. No lock guards it: set the override before other threads ask for a folder.
    juce::File& settingsFolderOverride()
    {
        static juce::File folder;
        return folder;
    }

    constexpr int minimumSingleFileSize = 10;
    constexpr int minimumBankFileSize = 10;
}

FileMan::FileMan()
    : loadedProgram (std::make_unique<DSI_Program>())
{
}

juce::File FileMan::SettingsFolder()
{
    if (settingsFolderOverride() != juce::File())
        return settingsFolderOverride();

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getParentDirectory()
        .getChildFile ("VantorSettings");
}

juce::File FileMan::SettingsFile()  { return SettingsFolder().getChildFile ("p6plugst.dat"); }
juce::File FileMan::DataFile()      { return SettingsFolder().getChildFile ("Ph6_data.dat"); }
juce::File FileMan::InitialFolder() { return SettingsFolder(); }

void FileMan::setSettingsFolderOverride (const juce::File& folder)
{
    settingsFolderOverride() = folder;
}

juce::MemoryBlock FileMan::OpenFileM (const juce::File& file)
{
    juce::MemoryBlock block;
    if (file.existsAsFile())
        file.loadFileAsData (block);
    return block;
}

bool FileMan::SaveFileM (const juce::File& file, const juce::MemoryBlock& block)
{
    return writeFileSafely (file, block.getData(), block.getSize());
}

ByteArray FileMan::OpenFileI (const juce::File& file)
{
    juce::MemoryBlock block;
    if (! file.existsAsFile() || ! file.loadFileAsData (block))
        return {};

    const auto* bytes = static_cast<const std::uint8_t*> (block.getData());
    return ByteArray (bytes, bytes + block.getSize());
}

bool FileMan::SaveFileI (const juce::File& file, const ByteArray& bytes)
{
    return writeFileSafely (file, bytes.data(), bytes.size());
}

bool FileMan::SaveFileS (const juce::File& file, const juce::String& text)
{
    // The size leaves out the closing 0 byte, so the file ends with the text's last character.
    return writeFileSafely (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

ByteArray FileMan::GET_SYSEX_FROM_FILE (const ByteArray& bytes)
{
    auto start = std::find (bytes.begin(), bytes.end(), ProgramPacking::sysexStart);
    if (start == bytes.end())
        return {};

    // A new F0 before the F7 means the message before it was cut short: the
    // message is the one that the F7 actually ends.
    for (auto it = start + 1; it != bytes.end(); ++it)
    {
        if (*it == ProgramPacking::sysexEnd)
            return ByteArray (start, it + 1);
        // For example, F0 01 F0 02 F7 gives F0 02 F7: the second F0 moves the start to index 2.
        if (*it == ProgramPacking::sysexStart)
            start = it;
    }

    return {};
}

void FileMan::Set_FileDial (int kind)
{
    struct Kind
    {
        int number;
        const char* patternList;
        const char* title;
    };

    // The first pattern of a list is the one withSaveExtension adds, so the order matters: kind
    // 101 adds .p6_p, not .syx.
    static constexpr Kind kinds[] = {
        { 1,   "*.p6_p;*.syx", "Load Single Prophet 6 Program" },
        { 2,   "*.p6_m;*.syx", "Load Prophet 6 Main Settings" },
        { 3,   "*.p6_b;*.syx", "Load Prophet 6 Program Bank" },
        { 4,   "*.p6_l;*.p6_b", "Load Prophet 6 Program Library" },
        { 5,   "*.p6sq",       "Load Sequence Templates" },
        { 6,   "*.ph_6",       "Load Prophet 6 Data" },
        { 7,   "*.syx",        "Load Sysex File" },
        { 101, "*.p6_p;*.syx", "Save Prophet 6 Program" },
        { 102, "*.p6_m;*.syx", "Save Prophet 6 Main Settings" },
        { 103, "*.p6_b;*.syx", "Save Prophet 6 Program Bank" },
        { 104, "*.p6_l",       "Save Prophet 6 Program Library" },
        { 105, "*.p6sq",       "Save Sequence Templates" },
        { 106, "*.ph_6",       "Save Prophet 6 Data" },
    };

    patterns.clear();

    for (const auto& k : kinds)
    {
        if (k.number == kind)
        {
            patterns.addTokens (k.patternList, ";", {});
            dialogTitle = k.title;
            return;
        }
    }
}

juce::File FileMan::withSaveExtension (const juce::File& picked) const
{
    // The length counts the dot: lead has 0 and lead.v has 2, so both get an extension, while
    // lead.syx has 4 and stays as picked.
    if (picked.getFileExtension().length() > 2 || patterns.isEmpty())
        return picked;

    // Added after the old extension, not in its place: with *.p6_p as the first pattern, lead.v
    // becomes lead.v.p6_p.
    return juce::File (picked.getFullPathName() + patterns[0].fromFirstOccurrenceOf ("*", false, false));
}

bool FileMan::Load_Program_Single_From (const juce::File& file)
{
    collectedBytes.clear();
    chosenFile = file;
    fileBytes = OpenFileI (file);

    // An unreadable file arrives as an empty array and ends here too. loadedProgram still holds
    // the former program then, so callers must go by the return value.
    if (fileBytes.size() < (size_t) minimumSingleFileSize)
        return false;

    const auto message = GET_SYSEX_FROM_FILE (fileBytes);
    if (message.empty())
        return false;

    collectedBytes = message;
    loadedProgram = std::make_unique<DSI_Program>();
    return loadedProgram->DataFilter (message);
}

bool FileMan::Load_Program_Bank_From (const juce::File& file)
{
    chosenFile = file;
    loadedProgram = std::make_unique<DSI_Program>();
    fileBytes = OpenFileI (file);

    if (fileBytes.size() < (size_t) minimumBankFileSize)
        return false;

    if (loadedProgram->SortSysexData (fileBytes) == 0)
        return false;

    // Until here fileBytes held the raw file; from now on it holds what SortSysexData left in
    // loadedProgram's data.
    fileBytes = loadedProgram->data;
    return true;
}
