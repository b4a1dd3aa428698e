// Where the file dialogs start: the folder last used for each kind of file,
// kept in the settings so a new session starts there, and the kind's default
// when that folder is gone.

#include "persistence/DialogFolders.h"
#include "persistence/SettingsFile.h"
#include "state/MidiCntrState.h"
#include "support/TempSettingsFolder.h"

#include <gtest/gtest.h>

namespace
{
    // Each call builds its own record from an empty block, so nothing remembered in one case can
    // reach the next.
    juce::MemoryBlock freshRecord()
    {
        juce::MemoryBlock record;
        SettingsFile::applyDefaults (record);
        return record;
    }

    juce::File makeFolder (const juce::File& parent, const juce::String& name)
    {
        const auto f = parent.getChildFile (name);
        // EXPECT is used because ASSERT needs a function that returns void. createDirectory also
        // makes missing parents, which is how the "picks" folder comes to exist.
        EXPECT_TRUE (f.createDirectory().wasOk());
        return f;
    }
}

TEST (DialogFolders, EachKindStartsWhereItsLastPickWasWhileThatFolderExists)
{
    TempSettingsFolder settings;
    const juce::File root = settings.path().getChildFile ("picks");
    const auto programs = makeFolder (root, "programs");
    const auto banks = makeFolder (root, "banks");
    const auto imports = makeFolder (root, "imports");
    const auto gone = makeFolder (root, "gone");
    const auto dropped = makeFolder (imports, "dropped folder");

    // The picks run on a fresh DialogFolders, then the start folder of kind is compared with
    // expected. Kind may differ from the kinds picked, which shows whether they affect each other.
    struct Case
    {
        const char* what;
        std::function<void (DialogFolders&)> picks;
        DialogKind kind;
        juce::File expected;
    };
    const auto byDefault = [] (DialogKind k) { return DialogFolders::defaultFolder (k); };
    // The picked files are never created: remember takes the parent from the path alone, so only
    // the folder has to exist. A picked folder is treated the same way, and "dropped folder"
    // inside imports leads to imports.
    const Case cases[] = {
        { "nothing picked yet", [] (DialogFolders&) {}, DialogKind::programFiles, byDefault (DialogKind::programFiles) },
        { "a picked file's folder", [&] (DialogFolders& f) { f.remember (DialogKind::programFiles, programs.getChildFile ("a.syx")); },
          DialogKind::programFiles, programs },
        { "the kinds apart", [&] (DialogFolders& f) { f.remember (DialogKind::programFiles, programs.getChildFile ("a.syx"));
                                                      f.remember (DialogKind::bankFiles, banks.getChildFile ("b.p6_b")); },
          DialogKind::bankFiles, banks },
        { "one kind leaves the others", [&] (DialogFolders& f) { f.remember (DialogKind::bankFiles, banks.getChildFile ("b.p6_b")); },
          DialogKind::importReport, byDefault (DialogKind::importReport) },
        { "the latest pick", [&] (DialogFolders& f) { f.remember (DialogKind::programFiles, programs.getChildFile ("a.syx"));
                                                      f.remember (DialogKind::programFiles, banks.getChildFile ("c.p6_p")); },
          DialogKind::programFiles, banks },
        { "a cancelled dialog keeps the folder", [&] (DialogFolders& f) { f.remember (DialogKind::programFiles, programs.getChildFile ("a.syx"));
                                                                          // A cancelled dialog is passed on as an empty File,
                                                                          // which must not replace the folder remembered
                                                                          // before.
                                                                          f.remember (DialogKind::programFiles, juce::File()); },
          DialogKind::programFiles, programs },
        { "a picked folder's parent", [&] (DialogFolders& f) { f.remember (DialogKind::collectionImport, dropped); },
          DialogKind::collectionImport, imports },
        { "a folder deleted since", [&] (DialogFolders& f) { f.remember (DialogKind::bankFiles, gone.getChildFile ("x.p6_b"));
                                                              // Deleted inside the lambda, after the pick, so the
                                                              // folder exists when it is remembered and is missing
                                                              // by the time the start folder is asked for.
                                                              gone.deleteRecursively(); },
          DialogKind::bankFiles, byDefault (DialogKind::bankFiles) },
    };

    for (const auto& c : cases)
    {
        auto record = freshRecord();
        {
            // This object ends with the block. The check below builds another one from the record,
            // so the folders have to survive storing and reading back.
            DialogFolders folders (record);
            c.picks (folders);
            folders.storeIn (record);
        }
        EXPECT_EQ (DialogFolders (record).startFolder (c.kind).getFullPathName(), c.expected.getFullPathName()) << c.what;
    }

    EXPECT_EQ (byDefault (DialogKind::programFiles), FileMan::InitialFolder());
    EXPECT_EQ (byDefault (DialogKind::bankFiles), FileMan::InitialFolder());
    // Only the existence of this default is checked, not which folder it is.
    EXPECT_TRUE (byDefault (DialogKind::collectionImport).isDirectory());
}

TEST (DialogFolders, TheirTextsFollowTheFixedRecordAndLeaveItAlone)
{
    auto record = freshRecord();
    // Fills bytes 396 to 399 with a recognisable value, so a text written too early would show up
    // in the comparison below.
    SettingsFile::setInt32 (record, 396, 0x01020304);   // the last fixed slot
    const juce::MemoryBlock fixed (record);
    const auto umlaut = juce::String::fromUTF8 ("/tmp/B\xc3\xa4nke");

    SettingsFile::setText (record, "folder.banks", umlaut);
    SettingsFile::setText (record, "folder.programs", "/tmp/p");
    // Setting a key again must leave one entry, and reading has to split at the first '=' so that
    // "/tmp/b=2" comes back whole.
    SettingsFile::setText (record, "folder.banks", "/tmp/b=2");   // replaced, and an '=' in a value is kept
    SettingsFile::setText (record, "folder.report", "/tmp/two\nlines");   // not stored
    EXPECT_EQ (SettingsFile::getText (record, "folder.banks"), "/tmp/b=2");
    EXPECT_EQ (SettingsFile::getText (record, "folder.programs"), "/tmp/p");
    EXPECT_EQ (SettingsFile::getText (record, "folder.report"), "");
    EXPECT_EQ (SettingsFile::getText (record, "folder"), "") << "no prefix match";
    // Only the first 400 bytes are compared, because the texts are stored behind them and make the
    // record longer.
    EXPECT_EQ (juce::MemoryBlock (record.getData(), 400), fixed);

    // An empty value removes the entry. The other key is then set again with a non-ASCII path,
    // which must come back unchanged.
    SettingsFile::setText (record, "folder.programs", {});
    SettingsFile::setText (record, "folder.banks", umlaut);
    EXPECT_EQ (SettingsFile::getText (record, "folder.programs"), "");
    EXPECT_EQ (SettingsFile::getText (record, "folder.banks"), umlaut);
    SettingsFile::setText (record, "folder.banks", {});
    EXPECT_EQ (record.getSize(), 400u) << "nothing left after the fixed bytes";
}

TEST (DialogFolders, ANewSessionStartsWhereTheLastOneLeftOff)
{
    TempSettingsFolder settings;
    const auto banks = makeFolder (settings.path(), "my banks");
    const auto reports = makeFolder (settings.path(), "reports");
    {
        MidiCntrState state;
        // Sets a value in the fixed part of the settings, read back below as synthChannel, to show
        // that storing folders does not disturb it.
        state.setINI_int8Val (6, 5);
        state.rememberDialogPick (DialogKind::bankFiles, banks.getChildFile ("one.p6_b"));
        // Reads the file while the state is still alive, so the pick must have been written by the
        // call itself and not when the state is destroyed.
        EXPECT_EQ (SettingsFile::getText (SettingsFile::read (settings.settingsFile()).record, "folder.banks"),
                   banks.getFullPathName())
            << "written at once";
        state.rememberDialogPick (DialogKind::importReport, reports.getChildFile ("r.txt"));
    }
    {
        // A second state stands for the next session and knows the folders only from the settings
        // file. No program file was picked, so that kind starts at its default.
        MidiCntrState state;
        EXPECT_EQ (state.dialogStartFolder (DialogKind::bankFiles), banks);
        EXPECT_EQ (state.dialogStartFolder (DialogKind::importReport), reports);
        EXPECT_EQ (state.dialogStartFolder (DialogKind::programFiles), FileMan::InitialFolder());
        EXPECT_EQ (state.synthChannel, 5) << "the fixed settings as before";
        // Removed between two sessions, so the third state finds a stored path whose folder no
        // longer exists. Only that kind falls back, and the report folder is still used.
        banks.deleteRecursively();
    }
    MidiCntrState state;
    EXPECT_EQ (state.dialogStartFolder (DialogKind::bankFiles), FileMan::InitialFolder()) << "the folder went away";
    EXPECT_EQ (state.dialogStartFolder (DialogKind::importReport), reports);
}
