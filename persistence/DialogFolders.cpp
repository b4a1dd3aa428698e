/*
 * Keeps one folder per dialog kind as text and turns it into a start folder when a dialog asks.
 * The constructor reads the texts from a settings block, remember changes them in memory, and
 * storeIn puts them into a block, so a picked folder outlives the object when storeIn has run
 * after it.
 */
#include "persistence/DialogFolders.h"

#include "persistence/FileMan.h"
#include "persistence/SettingsFile.h"

namespace
{
    constexpr DialogKind allKinds[] = { DialogKind::programFiles, DialogKind::bankFiles,
                                        DialogKind::collectionImport, DialogKind::importReport };
    // A kind's number is its index in folders: a fifth kind would have index 4, outside an array
    // of 4. This stops the build when the list and numKinds differ, though not when the enum alone
    // grows.
    static_assert (std::size (allKinds) == DialogFolders::numKinds);
}

DialogFolders::DialogFolders (const juce::MemoryBlock& settings)
{
    for (auto kind : allKinds)
        folders[(size_t) kind] = SettingsFile::getText (settings, settingName (kind));
}

juce::File DialogFolders::startFolder (DialogKind kind) const
{
    // Only a full path counts: a relative one would resolve against whatever
    // the current folder happens to be.
    if (const auto& path = folders[(size_t) kind]; juce::File::isAbsolutePath (path))
        if (const juce::File folder (path); folder.isDirectory())
            return folder;
    return defaultFolder (kind);
}

void DialogFolders::remember (DialogKind kind, const juce::File& picked)
{
    if (picked == juce::File())
        return;
    folders[(size_t) kind] = picked.getParentDirectory().getFullPathName();
}

void DialogFolders::storeIn (juce::MemoryBlock& settings) const
{
    for (auto kind : allKinds)
        SettingsFile::setText (settings, settingName (kind), folders[(size_t) kind]);
}

juce::File DialogFolders::defaultFolder (DialogKind kind)
{
    switch (kind)
    {
        case DialogKind::programFiles:
        case DialogKind::bankFiles:
            return FileMan::InitialFolder();
        case DialogKind::collectionImport:
        case DialogKind::importReport:
            break;
    }
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    return documents.isDirectory() ? documents : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

// These names are the keys in the settings: with a changed one, the folder stored under the old
// name is no longer found.
juce::String DialogFolders::settingName (DialogKind kind)
{
    switch (kind)
    {
        case DialogKind::programFiles:     return "folder.programs";
        case DialogKind::bankFiles:        return "folder.banks";
        case DialogKind::collectionImport: return "folder.import";
        case DialogKind::importReport:     return "folder.report";
    }
    return {};
}
