#pragma once

#include "persistence/FileMan.h"

#include <juce_core/juce_core.h>

// Points the settings folder at a fresh temporary folder for one test and
// removes it afterwards.
class TempSettingsFolder
{
public:
    TempSettingsFolder()
        : folder (juce::File::createTempFile ("vantor-settings"))
    {
        folder.createDirectory();
        FileMan::setSettingsFolderOverride (folder);
    }

    ~TempSettingsFolder()
    {
        FileMan::setSettingsFolderOverride (previous);
        folder.deleteRecursively();
    }

    juce::File settingsFile() const { return folder.getChildFile ("p6plugst.dat"); }
    juce::File dataFile() const { return folder.getChildFile ("Ph6_data.dat"); }
    const juce::File& path() const { return folder; }

private:
    juce::File previous { FileMan::SettingsFolder() };
    juce::File folder;
};
