#pragma once

#include "model/Bytes.h"
#include "model/DSIProgram.h"

#include <juce_core/juce_core.h>

#include <memory>

// Locations of the system's files and the contents of program and bank files.
// The native dialogs are added by the window; everything here works on bytes
// and files so that it runs headless.
class FileMan
{
public:
    FileMan();
    virtual ~FileMan() = default;

    // "VantorSettings" beside the user's application-data folder (on Linux
    // beside ~/.config, that is ~/VantorSettings).
    static juce::File SettingsFolder();
    static juce::File SettingsFile();   // p6plugst.dat
    static juce::File DataFile();       // Ph6_data.dat
    static juce::File InitialFolder();  // where save dialogs start

    // Tests and tools point the settings folder elsewhere; an empty File
    // restores the default.
    static void setSettingsFolderOverride (const juce::File& folder);

    // A file's whole content (empty when it is missing or unreadable), and a
    // block written through a temporary file (false when that failed).
    static juce::MemoryBlock OpenFileM (const juce::File& file);
    static bool SaveFileM (const juce::File& file, const juce::MemoryBlock& block);

    static ByteArray OpenFileI (const juce::File& file);
    static bool SaveFileI (const juce::File& file, const ByteArray& bytes);
    static bool SaveFileS (const juce::File& file, const juce::String& text);

    // The first F0...F7 message of the bytes; empty when there is none.
    static ByteArray GET_SYSEX_FROM_FILE (const ByteArray& bytes);

    // Dialog kinds: patterns and title.
    void Set_FileDial (int kind);
    juce::String joinedPatterns() const { return patterns.joinIntoString (";"); }
    // The file a save dialog returned, with the first pattern's extension added
    // when its own extension is 2 characters or shorter.
    juce::File withSaveExtension (const juce::File& picked) const;

    // Reads a single-program file: true when its first SysEx message is a
    // program or edit buffer dump (or exactly 1024 bytes); the record is then
    // in loadedProgram->data.
    bool Load_Program_Single_From (const juce::File& file);
    // Reads a bank file: true when it holds at least one 1178-byte dump; the
    // collected dumps are in fileBytes (and loadedProgram's data and count).
    bool Load_Program_Bank_From (const juce::File& file);

    ByteArray collectedBytes;
    ByteArray fileBytes;
    juce::File chosenFile;
    juce::String dialogTitle;
    juce::StringArray patterns;
    std::unique_ptr<DSI_Program> loadedProgram;
};
