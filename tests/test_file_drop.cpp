// Program and bank files through the dialogs and dropped from the desktop:
// a drop lands where the menu item would put the same file.

#include "model/DSIProgram.h"
#include "support/Bytes.h"
#include "support/LibrarianRig.h"

namespace
{
    // Builds program and bank files from numbered records in the temporary folder, so a test can
    // hand them to a dialog or a drop and then tell from a slot's content which record landed
    // there.
    class LibrarianFiles : public LibrarianRig
    {
    protected:
        // Records that survive packing unchanged, distinct per k.
        static ByteArray record (int k) { return EmulatedProphet6::initialProgram (8, k); }

        // Returns the file so that it can go straight into an answer or a drop. The check is an
        // EXPECT because an ASSERT cannot be used in a function that returns a value.
        juce::File write (const juce::String& name, const ByteArray& bytes)
        {
            const auto file = folder.path().getChildFile (name);
            EXPECT_TRUE (testbytes::writeFile (file, bytes));
            return file;
        }

        // n program dumps, as a bank file holds them.
        juce::File bankFile (const juce::String& name, int n)
        {
            ByteArray bytes;
            for (int k = 0; k < n; ++k)
            {
                // Dump k carries record k, and the dumps follow each other with nothing between
                // them. The third argument stays 0 whichever bank a test loads the file into.
                const auto dump = DSI_Program::Pack_Data (record (k), true, 0, k);
                bytes.insert (bytes.end(), dump.begin(), dump.end());
            }
            return write (name, bytes);
        }

        // One dump in the form without a place of its own (flag false, both numbers 0), so where
        // it lands is up to the menu item or the drop.
        juce::File programFile (const juce::String& name, int k)
        {
            return write (name, DSI_Program::Pack_Data (record (k), false, 0, 0));
        }

        juce::File garbageFile (const juce::String& name) { return write (name, testbytes::random (3000, 9)); }

        ByteArray bankBytes (int b) { return state.banks[(size_t) b]->GetBankData(); }
        // A program takes 1024 bytes of the bank data, so slot 2 is bytes 2048 to 3071. p must lie
        // inside the bank, as nothing here checks it.
        ByteArray slotOf (const ByteArray& bank, int p) { return ByteArray (bank.begin() + p * 1024, bank.begin() + (p + 1) * 1024); }
    };
}

TEST_F (LibrarianFiles, BankFilesOfOneThreeAndAHundredProgramsReplaceThatManySlots)
{
    for (const int n : { 1, 3, 100 })
    {
        // Taken afresh in each round, because the round before has already replaced slots of this
        // bank.
        const auto before = bankBytes (2);
        librarian->BankPopupFILE();
        // The item number carries the bank: 102 loads into bank 2, as 203 further down saves bank
        // 3.
        menus->choose (102);
        ASSERT_EQ (dialogs->requests.back().title, "Load Prophet 6 Program Bank");
        EXPECT_EQ (dialogs->requests.back().patterns, "*.p6_b;*.syx");
        dialogs->answer (bankFile ("bank" + juce::String (n) + ".p6_b", n));

        // An ASSERT, because the answer below needs an open question.
        ASSERT_TRUE (host.isAsking()) << n;
        EXPECT_TRUE (host.confirmations[host.confirmations.size() - 1].contains (juce::String (n) + (n == 1 ? " program " : " programs "))) << n;
        EXPECT_EQ (bankBytes (2), before) << "nothing before OK";
        host.answer (true);

        // With n = 3, slots 0 to 2 must hold records 0 to 2 and slots 3 to 99 what they held
        // before the load.
        for (int p = 0; p < 100; ++p)
            ASSERT_EQ (slot (2, p), p < n ? record (p) : slotOf (before, p)) << n << " " << p;
    }

    // CANCEL, a cancelled dialog and a file of garbage change nothing; the
    // garbage says so.
    const auto before = bankBytes (2);
    // After the round of 100 the bank already holds records 0 to 99, so loading three of them
    // again would not show. Record 50 in slot 0 makes a load that wrongly went through visible.
    state.banks[2]->SetData (0, record (50));
    const auto kept = bankBytes (2);
    librarian->BankPopupFILE();
    menus->choose (102);
    dialogs->answer (bankFile ("again.p6_b", 3));
    host.answer (false);
    librarian->BankPopupFILE();
    menus->choose (102);
    dialogs->answer (juce::File());
    librarian->BankPopupFILE();
    menus->choose (102);
    dialogs->answer (garbageFile ("noise.p6_b"));
    // Garbage is refused before the confirmation, so no question is left open.
    EXPECT_FALSE (host.isAsking());
    EXPECT_EQ (bankBytes (2), kept);
    // One message for three attempts: the declined question and the cancelled dialog stay silent.
    ASSERT_EQ (host.messages.size(), 1);
    EXPECT_TRUE (host.messages[0].contains ("noise.p6_b"));
    // Proves that record 50 did change the bank, without which the comparison with kept would show
    // nothing.
    EXPECT_NE (before, kept);
}

TEST_F (LibrarianFiles, SingleProgramsGoToTheEditBufferOrTheRow)
{
    librarian->showFileMenu();
    menus->choose (1);
    EXPECT_EQ (dialogs->requests.back().title, "Load Single Prophet 6 Program");
    EXPECT_EQ (dialogs->requests.back().patterns, "*.p6_p;*.syx");
    dialogs->answer (programFile ("one.p6_p", 4));
    EXPECT_EQ (state.editBuffer->Patch_Get(), record (4));
    // The instrument's copy is compared only after settle(), while the model's is checked right
    // after the answer.
    settle();
    EXPECT_EQ (synth.getEditBuffer(), record (4));

    // Bank 3, program 7: the row's load item writes that slot and leaves the edit buffer alone.
    librarian->BankRowPopup (3, 7);
    menus->choose (4);
    dialogs->answer (programFile ("two.syx", 5));
    EXPECT_EQ (slot (3, 7), record (5));
    EXPECT_EQ (state.editBuffer->Patch_Get(), record (4)) << "the panel keeps its program";
    settle();
    EXPECT_EQ (synth.getProgram (3, 7), record (5));
    EXPECT_TRUE (state.isLibrarySavePending());

    librarian->showFileMenu();
    menus->choose (1);
    dialogs->answer (garbageFile ("noise.p6_p"));
    EXPECT_EQ (state.editBuffer->Patch_Get(), record (4));
    // The count covers the whole test, so the two good loads raised no message.
    EXPECT_EQ (host.messages.size(), 1);
}

TEST_F (LibrarianFiles, SavesWriteTheDumpsUnderALegalName)
{
    state.editBuffer->Patch_Set (record (1));
    // The name is set after the record, since Patch_Set replaces the whole program, name included.
    state.editBuffer->PatchSetName ("  a/b:c?  ");
    librarian->showFileMenu();
    menus->choose (2);
    // Refers into the list of requests, so it is read only before the next dialog adds to that
    // list.
    const auto& request = dialogs->requests.back();
    ASSERT_TRUE (request.save);
    EXPECT_EQ (request.title, "Save Prophet 6 Program");
    EXPECT_EQ (request.proposal, FileMan::InitialFolder().getChildFile ("abc.p6_p"));
    // Picked without an extension; the file is then looked for with .p6_p added.
    const auto picked = folder.path().getChildFile ("Mine");
    dialogs->answer (picked);
    EXPECT_EQ (FileMan::OpenFileI (picked.withFileExtension ("p6_p")), state.editBuffer->PatchPack_Data (false, 0, 0));

    state.banks[4]->set_ProgramName (9, "Bright Lead");
    librarian->BankRowPopup (4, 9);
    menus->choose (3);
    EXPECT_EQ (dialogs->requests.back().proposal.getFileName(), "Bright Lead.p6_p");
    dialogs->answer (folder.path().getChildFile ("row.p6_p"));
    const auto rowFile = FileMan::OpenFileI (folder.path().getChildFile ("row.p6_p"));
    // A single dump is 1176 bytes; the bank file below has 117800, which is 1178 for each of its
    // 100 programs.
    EXPECT_EQ (rowFile.size(), 1176u);
    EXPECT_EQ (rowFile, state.banks[4]->Pack_Data (false, 0, 9));

    librarian->BankPopupFILE();
    menus->choose (203);
    EXPECT_EQ (dialogs->requests.back().title, "Save Prophet 6 Program Bank");
    dialogs->answer (folder.path().getChildFile ("b3"));
    const auto bank = FileMan::OpenFileI (folder.path().getChildFile ("b3.p6_b"));
    EXPECT_EQ (bank.size(), 117800u);
    EXPECT_EQ (bank, state.banks[3]->PackBank (3));

    // Cancelled: nothing written.
    const auto files = folder.path().getNumberOfChildFiles (juce::File::findFiles);
    librarian->showFileMenu();
    menus->choose (2);
    // An empty juce::File is how these tests cancel a dialog.
    dialogs->answer (juce::File());
    EXPECT_EQ (folder.path().getNumberOfChildFiles (juce::File::findFiles), files);
}

// Outer blanks and characters such as / : ? < * > are dropped, while a dot inside the name stays.
// If nothing remains, as with "<*>", the name becomes "Program".
TEST (LibrarianFileNames, ProgramNamesBecomeSafeFileNames)
{
    struct Case { const char* name; const char* file; };
    for (const auto c : { Case { "Warm Pad        ", "Warm Pad" }, Case { "  a/b:c?  ", "abc" },
                          Case { "", "Program" }, Case { "                ", "Program" }, Case { "<*>", "Program" },
                          Case { "Pad.x", "Pad.x" } })
        EXPECT_EQ (Librarian::fileNameForProgram (c.name), juce::String (c.file)) << c.name;
}

TEST_F (LibrarianFiles, DropsLandWhereTheMenusWouldPutThem)
{
    // One matching file among several is enough, and the case of the extension does not matter.
    EXPECT_FALSE (Librarian::isInterestedInFiles ({ "/tmp/a.txt" }));
    EXPECT_TRUE (Librarian::isInterestedInFiles ({ "/tmp/a.txt", "/tmp/b.SYX" }));

    // A program onto a row, in a bank view or a category view.
    librarian->filesDroppedOnBankBrowser ({ programFile ("p.p6_p", 1).getFullPathName() }, { 2, 2, 40 });
    EXPECT_EQ (slot (2, 40), record (1));
    // The -1 stands for a category view, where no single bank is shown; the row still names its
    // own bank 4 and program 41.
    librarian->filesDroppedOnBankBrowser ({ programFile ("p.syx", 2).getFullPathName() }, { -1, 4, 41 });
    EXPECT_EQ (slot (4, 41), record (2));
    EXPECT_FALSE (host.isAsking()) << "one program replaces one slot at once";

    // A bank onto the bank shown, after OK; a .syx of several programs is a bank.
    const auto bank0 = bankBytes (0);
    // Dropped over row 5, yet the bank fills from slot 0.
    librarian->filesDroppedOnBankBrowser ({ bankFile ("b.p6_b", 100).getFullPathName() }, { 1, 1, 5 });
    host.answer (true);
    for (int p = 0; p < 100; ++p)
        ASSERT_EQ (slot (1, p), record (p)) << p;
    // The number of programs decides here, not the extension: three dumps replace slots 0 to 2 of
    // bank 0, although the pointer is over row 50.
    librarian->filesDroppedOnBankBrowser ({ bankFile ("three.syx", 3).getFullPathName() }, { 0, 0, 50 });
    host.answer (true);
    EXPECT_EQ (slot (0, 2), record (2));
    EXPECT_EQ (slot (0, 50), slotOf (bank0, 50)) << "not the row under the pointer";

    // Onto the panel: the edit buffer, also from a bank file's first program.
    librarian->filesDroppedOnPanel ({ programFile ("e.p6_p", 7).getFullPathName() });
    EXPECT_EQ (state.editBuffer->Patch_Get(), record (7));
    librarian->filesDroppedOnPanel ({ bankFile ("e.p6_b", 3).getFullPathName() });
    EXPECT_EQ (state.editBuffer->Patch_Get(), record (0));
    EXPECT_TRUE (host.messages.isEmpty());
}

TEST_F (LibrarianFiles, ADropThatCannotLandChangesNothingAndSaysSo)
{
    // Copies of the whole library and the edit buffer, to compare with once all five drops have
    // been refused.
    const auto banks = state.CollectAllData();
    const auto panel = state.editBuffer->Patch_Get();

    librarian->filesDroppedOnBankBrowser ({ garbageFile ("g.syx").getFullPathName() }, { 1, 1, 1 });
    librarian->filesDroppedOnBankBrowser ({ garbageFile ("g.p6_b").getFullPathName() }, { 1, 1, 1 });
    librarian->filesDroppedOnPanel ({ garbageFile ("g.p6_p").getFullPathName() });
    // The file is good, but a category view offers no bank to replace.
    librarian->filesDroppedOnBankBrowser ({ bankFile ("b.p6_b", 5).getFullPathName() }, { -1, 1, 1 });
    // Also a good file, but there is no row under the pointer to take the program.
    librarian->filesDroppedOnBankBrowser ({ programFile ("p.p6_p", 1).getFullPathName() }, { 2, -1, -1 });

    EXPECT_EQ (host.messages.size(), 5);
    EXPECT_TRUE (host.messages[0].contains ("g.syx"));
    EXPECT_FALSE (host.isAsking());
    EXPECT_EQ (state.CollectAllData(), banks);
    EXPECT_EQ (state.editBuffer->Patch_Get(), panel);
    EXPECT_FALSE (state.isLibrarySavePending());
}

TEST_F (LibrarianFiles, EachDialogStartsWhereTheLastOfItsKindWasPicked)
{
    const auto mine = folder.path().getChildFile ("mine");
    const auto reports = folder.path().getChildFile ("reports");
    // Both folders must exist first, since programFile() below writes straight into mine.
    ASSERT_TRUE (mine.createDirectory().wasOk() && reports.createDirectory().wasOk());

    librarian->showFileMenu();
    menus->choose (1);
    EXPECT_EQ (dialogs->requests.back().proposal, FileMan::InitialFolder());
    dialogs->answer (programFile ("mine/two.syx", 5));
    EXPECT_EQ (state.editBuffer->Patch_Get(), record (5));

    // The program dialogs, open and save, start there now; a cancel keeps it.
    librarian->BankRowPopup (3, 7);
    menus->choose (4);
    EXPECT_EQ (dialogs->requests.back().proposal, mine);
    dialogs->answer ({});
    state.editBuffer->PatchSetName ("Kept");
    librarian->showFileMenu();
    menus->choose (2);
    // A save dialog proposes a file, the remembered folder plus the program's name, where a load
    // dialog proposes the folder itself.
    EXPECT_EQ (dialogs->requests.back().proposal, mine.getChildFile ("Kept.p6_p"));
    dialogs->answer ({});

    // Banks are a kind of their own.
    librarian->BankPopupFILE();
    menus->choose (203);
    EXPECT_EQ (dialogs->requests.back().proposal.getParentDirectory(), FileMan::InitialFolder());
    dialogs->answer ({});

    // So are the collection's import and its report.
    librarian->ImportIntoCollection();
    EXPECT_EQ (dialogs->requests.back().proposal, DialogFolders::defaultFolder (DialogKind::collectionImport));
    dialogs->answer ({});
    librarian->saveImportReport();
    EXPECT_EQ (dialogs->requests.back().proposal.getParentDirectory(), DialogFolders::defaultFolder (DialogKind::importReport));
    dialogs->answer (reports.getChildFile ("first.txt"));
    EXPECT_TRUE (reports.getChildFile ("first.txt").existsAsFile());
    librarian->saveImportReport();
    // Only the folder is remembered: the proposal goes back to the standard name instead of
    // first.txt.
    EXPECT_EQ (dialogs->requests.back().proposal, reports.getChildFile ("Import report.txt"));
    dialogs->answer ({});

    // A start folder deleted since falls back to the default.
    mine.deleteRecursively();
    // The folder was remembered from the first load, and the cancelled dialogs since have not
    // replaced it.
    librarian->showFileMenu();
    menus->choose (1);
    EXPECT_EQ (dialogs->requests.back().proposal, FileMan::InitialFolder());
    dialogs->answer ({});
}
