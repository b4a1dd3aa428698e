// One library per machine: the instances of a process share the banks, and
// processes meet in the data file, whose saves merge instead of overwrite.

#include "persistence/SafeFileWrite.h"
#include "persistence/SharedLibrary.h"
#include "plugin/PluginProcessor.h"
#include "state/MidiCntrState.h"
#include "support/Bytes.h"
#include "support/TempSettingsFolder.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    // Stands in for an open editor, so the state keeps its update words.
    struct Listening : MidiCntrStateListener
    {
        explicit Listening (MidiCntrState& s) : state (s) { state.addListener (this); }
        ~Listening() override { state.removeListener (this); }
        // Empty because the tests collect the update words with takeUpdates instead of reacting to
        // the callback.
        void handle_Update (MidiCntrState*) override {}
        MidiCntrState& state;
    };

    // 13 bytes precede the first record, and a bank is 100 programs of 1024 bytes. Bank 1, program
    // 5 starts at 13 + 102400 + 5120 = 107533.
    std::size_t programOffset (int bank, int program) { return 13 + (std::size_t) bank * 102400 + (std::size_t) program * 1024; }

    // A slot number is bank * 100 + program, so 303 is program 3 of bank 3. A file too short for
    // the record gives an empty array, which fails the comparison instead of reading past the end.
    ByteArray recordInFile (const juce::File& file, int slot)
    {
        const auto bytes = FileMan::OpenFileI (file);
        const auto at = programOffset (slot / 100, slot % 100);
        if (bytes.size() < at + 1024)
            return {};
        return ByteArray (bytes.begin() + (std::ptrdiff_t) at, bytes.begin() + (std::ptrdiff_t) at + 1024);
    }

    bool contains (const std::vector<std::uint32_t>& words, std::uint32_t word)
    {
        return std::find (words.begin(), words.end(), word) != words.end();
    }
}

TEST (SharedLibrary, InstancesOfOneProcessShareTheBanksButNotTheHostPrograms)
{
    TempSettingsFolder folder;
    VantorAudioProcessor first, second;
    auto& a = first.getState();
    auto& b = second.getState();
    Listening editorOfB { b };
    // Drops the words left from start-up, so the check below sees only what the change in the
    // first instance causes.
    b.takeUpdates();

    const auto record = testbytes::random (1024, 11);
    a.banks[1]->SetData (5, record);
    a.markLibraryChanged();

    // No save or reload happens in between: both instances read the same bank.
    EXPECT_EQ (b.banks[1]->GetData (5), record);
    EXPECT_TRUE (contains (b.takeUpdates(), UpdateWords::bankContents)) << "the other instance is told";

    // The edit buffer and the host's program list belong to each project.
    a.editBuffer->Patch_Set (testbytes::random (1024, 12));
    EXPECT_NE (b.editBuffer->Patch_Get(), a.editBuffer->Patch_Get());
}

TEST (SharedLibrary, TwoProcessesChangingDifferentSlotsBothKeepTheirChanges)
{
    TempSettingsFolder folder;
    MidiCntrState state;
    Listening editor { state };
    // Puts the data file in place before the second library opens it, so both sides start from the
    // same contents.
    state.SaveAllData();
    SharedLibrary otherProcess (folder.dataFile());   // started while this one runs

    const auto ours = testbytes::random (1024, 21), theirs = testbytes::random (1024, 22);
    state.banks[1]->SetData (1, ours);
    otherProcess.banks[2]->SetData (2, theirs);
    // Saved first, so the state's own save below meets a file that has changed since it last wrote
    // it.
    ASSERT_TRUE (otherProcess.save().written);

    state.takeUpdates();
    state.SaveAllData();
    EXPECT_EQ (recordInFile (folder.dataFile(), 101), ours);
    EXPECT_EQ (recordInFile (folder.dataFile(), 202), theirs);
    EXPECT_EQ (state.banks[2]->GetData (2), theirs) << "the other process's change is shown";
    EXPECT_TRUE (contains (state.takeUpdates(), UpdateWords::bankContents));
    EXPECT_TRUE (state.getLibraryConflicts().empty());

    // And the other way round: its next save keeps ours.
    const auto result = otherProcess.save();
    // Only 101 is listed: slot 202 was this library's own change and already in the file.
    EXPECT_EQ (result.takenFromFile, std::vector<int> { 101 });
    EXPECT_EQ (otherProcess.banks[1]->GetData (1), ours);
    EXPECT_EQ (recordInFile (folder.dataFile(), 101), ours);
    EXPECT_EQ (recordInFile (folder.dataFile(), 202), theirs);
}

// Another process (another host, vantor-lib) saves: an open editor shows its
// slots within about a second, without a save of its own; with unsaved
// changes of its own, both sides' changes end up in the file.
TEST (SharedLibrary, AnotherProcesssSaveIsTakenInWhileTheEditorIsOpen)
{
    TempSettingsFolder folder;
    MidiCntrState state;
    Listening editor { state };
    state.SaveAllData();
    SharedLibrary otherProcess (folder.dataFile());

    const auto theirs = testbytes::random (1024, 31);
    otherProcess.banks[2]->SetData (2, theirs);
    ASSERT_TRUE (otherProcess.save().written);
    const auto fileAfterTheirSave = FileMan::OpenFileI (folder.dataFile());

    state.takeUpdates();
    EXPECT_TRUE (waitFor ([&] { return state.banks[2]->GetData (2) == theirs; }, 10000)) << "the watch took the slot in";
    EXPECT_TRUE (contains (state.takeUpdates(), UpdateWords::bankContents));
    EXPECT_EQ (FileMan::OpenFileI (folder.dataFile()), fileAfterTheirSave) << "nothing to merge: nothing written";

    // Changes on both sides: merged and written, each side's slot kept.
    const auto ours = testbytes::random (1024, 32), theirsAgain = testbytes::random (1024, 33);
    state.banks[1]->SetData (1, ours);
    otherProcess.banks[3]->SetData (3, theirsAgain);
    ASSERT_TRUE (otherProcess.save().written);
    EXPECT_EQ (SharedLibrary::forFile (folder.dataFile())->takeChangesFromFile(), std::vector<int> { 303 });
    EXPECT_EQ (state.banks[3]->GetData (3), theirsAgain);
    EXPECT_EQ (state.banks[1]->GetData (1), ours);
    EXPECT_EQ (recordInFile (folder.dataFile(), 101), ours);
    EXPECT_EQ (recordInFile (folder.dataFile(), 303), theirsAgain);
    EXPECT_TRUE (SharedLibrary::forFile (folder.dataFile())->takeChangesFromFile().empty()) << "nothing new since";
}

TEST (SharedLibrary, TheSameSlotChangedTwiceGoesToTheLaterSaveWhichNamesIt)
{
    TempSettingsFolder folder;
    MidiCntrState state;
    state.SaveAllData();
    SharedLibrary otherProcess (folder.dataFile());

    const auto earlier = testbytes::random (1024, 31), later = testbytes::random (1024, 32);
    otherProcess.banks[3]->SetData (3, earlier);
    state.banks[3]->SetData (3, later);
    state.banks[0]->SetData (0, later);   // changed here only: no conflict
    // The order decides the outcome: this save comes first, so the state's save is the later one
    // and its record wins slot 303.
    ASSERT_TRUE (otherProcess.save().written);
    state.SaveAllData();

    EXPECT_EQ (recordInFile (folder.dataFile(), 303), later);
    EXPECT_EQ (state.banks[3]->GetData (3), later);
    EXPECT_EQ (state.getLibraryConflicts(), std::vector<int> { 303 });

    // The same content on both sides is no conflict.
    otherProcess.banks[4]->SetData (4, earlier);
    state.banks[4]->SetData (4, earlier);
    ASSERT_TRUE (otherProcess.save().written);
    state.SaveAllData();
    // Being empty also shows that 303 from the previous save is not carried over; the list
    // describes the latest save.
    EXPECT_TRUE (state.getLibraryConflicts().empty());
}

TEST (SharedLibrary, ASaveInterruptedBeforeTheRenameLeavesThePreviousFile)
{
    TempSettingsFolder folder;
    MidiCntrState state;
    state.banks[1]->SetData (7, testbytes::random (1024, 41));
    state.SaveAllData();
    const auto previous = FileMan::OpenFileI (folder.dataFile());
    ASSERT_EQ (previous.size(), 1024026u);

    state.banks[1]->SetData (7, testbytes::random (1024, 42));
    // Returning false from the hook stops the write before the rename, so the new record exists in
    // memory but not in the data file.
    setSafeWriteInterruptionForTesting ([] { return false; });
    state.SaveAllData();
    // The hook is set through a free function and not tied to this state, so it is removed at
    // once; left in place it would interrupt the save below too.
    setSafeWriteInterruptionForTesting ({});
    EXPECT_EQ (FileMan::OpenFileI (folder.dataFile()), previous);

    // The next save is whole, and treats the left-over as nothing.
    state.SaveAllData();
    // The change survived the failed save in memory, so this save can still write it.
    EXPECT_EQ (recordInFile (folder.dataFile(), 107), state.banks[1]->GetData (7));
    EXPECT_TRUE (state.getLibraryConflicts().empty());
}
