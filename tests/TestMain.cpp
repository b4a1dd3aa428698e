// Test entry: JUCE's message manager for timers and change messages, and a
// private home and settings folder so no test touches the user's own files.

#include "persistence/FileMan.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    const auto home = juce::File::createTempFile ("vantor-test-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    FileMan::setSettingsFolderOverride (home.getChildFile ("VantorSettings"));

    // Without a DISPLAY JUCE tries ":0.0", which may be a private X server a
    // parallel test started (and kills when it ends, breaking our connection):
    // tests without a display of their own stay without one.
    if (const char* display = std::getenv ("DISPLAY"); display == nullptr || *display == '\0')
        setenv ("DISPLAY", ":no-display-for-this-test", 1);

    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    const int result = RUN_ALL_TESTS();

    home.deleteRecursively();
    return result;
}
