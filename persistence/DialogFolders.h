#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The kinds of file the dialogs ask for; each starts where the last one of
// its kind was picked.
enum class DialogKind
{
    programFiles,       // single programs: .p6_p and .syx, open and save
    bankFiles,          // banks: .p6_b and .syx, open and save
    collectionImport,   // a file, folder or .zip for the collection
    importReport,       // the import report's text file
};

// Decides the folder a file dialog starts in: the folder last used for its
// kind while it still exists, else the kind's default. The folders live in
// the settings record (its named texts), so a new session starts there too.
class DialogFolders
{
public:
    static constexpr int numKinds = 4;

    // The folders remembered in a settings record.
    explicit DialogFolders (const juce::MemoryBlock& settings);

    juce::File startFolder (DialogKind kind) const;
    // What the user picked: its folder becomes the kind's start (a picked
    // folder's own parent, so the next dialog shows it again). Nothing for
    // an empty answer (a cancelled dialog).
    void remember (DialogKind kind, const juce::File& picked);
    void storeIn (juce::MemoryBlock& settings) const;

    // Program and bank files start in the settings folder, the collection's
    // files in the user's documents (the home folder without one).
    static juce::File defaultFolder (DialogKind kind);
    static juce::String settingName (DialogKind kind);

private:
    std::array<juce::String, numKinds> folders;
};
