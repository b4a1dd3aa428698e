// Every librarian action that replaces library slots puts the programs they
// held into the collection, and "History of this slot" brings one back.

#include "model/BankFolder.h"
#include "model/ProgramNames.h"
#include "persistence/CollectionArchive.h"
#include "persistence/CollectionDatabase.h"
#include "persistence/CollectionWriter.h"
#include "persistence/ProgramFingerprint.h"
#include "support/CollectionFiles.h"
#include "support/LibrarianRig.h"
#include "support/Waiting.h"

namespace
{
    // Runs the librarian's slot-replacing actions on the shared rig, then reads the collection
    // file back to see what was archived. A test puts a known program in a slot, runs an action
    // that replaces it and looks up that slot's history. Archiving goes through a background
    // writer, so the helpers and tests wait for it to go idle before opening a reader on the same
    // file. Records are compared in normalised form, because the raw bytes of one program may
    // differ.
    class CollectionArchiveActions : public LibrarianRig
    {
    protected:
        // What the collection holds once the writer has caught up.
        std::vector<SlotHistoryEntry> history (int slotNumber)
        {
            // Entries may still be queued when an action returns; reading before the writer is
            // idle could miss the newest one.
            state.collection().writer().waitUntilIdle();
            CollectionDatabase reader (CollectionDatabase::defaultFile(), CollectionDatabase::Role::reader);
            return reader.historyOfSlot (slotNumber);
        }

        // Gives an empty record for an unknown id, so a failed lookup shows up as a mismatch. It
        // does not wait for the writer; callers pass ids that history() has just returned.
        ByteArray recordOf (std::int64_t id)
        {
            CollectionDatabase reader (CollectionDatabase::defaultFile(), CollectionDatabase::Role::reader);
            const auto p = reader.program (id);
            return p ? p->record : ByteArray();
        }

        // Both sides of a comparison go through this, since normalising levels out the bytes that
        // are not carried with a program.
        static ByteArray carried (ByteArray r) { return ProgramFingerprint::normalised (r); }

        // A slot given a program of its own, so what replaces it is a change.
        ByteArray mark (int bank, int program, int n)
        {
            // The number picks both the content and the name, so n = 3 gives "Mark 3". SetData
            // writes the bank directly and leaves no history entry of its own.
            const auto r = collectionfiles::program (n, "Mark " + juce::String (n));
            state.banks[(size_t) bank]->SetData (program, r);
            return r;
        }
    };
}

TEST_F (CollectionArchiveActions, EveryReplacingActionKeepsTheReplacedProgram)
{
    // One single program serves both the load and the drop case; the bank file holds two programs,
    // fewer than a bank has slots.
    const auto files = folder.path().getChildFile ("files");
    collectionfiles::write (files.getChildFile ("one.p6_p"), collectionfiles::editDump (collectionfiles::program (500)));
    collectionfiles::write (files.getChildFile ("bank.p6_b"),
                            collectionfiles::bankOf ({ collectionfiles::program (600), collectionfiles::program (601) }));

    // The cause is the wording expected at the end of the history entry's origin, and bank and
    // program name the slot to mark and check.
    struct Case
    {
        const char* cause;
        int bank, program;
        std::function<void()> act;
    };
    // The actions run later, in the loop, after their slot has been marked. They share one rig, so
    // each case uses a slot of its own. Where host.answer (true) follows, the action asks for
    // confirmation first.
    const std::vector<Case> cases = {
        { "paste", 2, 7, [&] { librarian->CopyProgramFromBank (2, 1); librarian->PasteProgram (true, 2, 7); } },
        { "load", 2, 8, [&] { librarian->loadProgramFileIntoSlot (files.getChildFile ("one.p6_p"), 2, 8); } },
        { "drop", 2, 9, [&] { librarian->filesDroppedOnBankBrowser ({ files.getChildFile ("one.p6_p").getFullPathName() }, { 2, 2, 9 }); } },
        { "write", 3, 12, [&] { librarian->WriteProgram ("Written", 4, 3, 12); } },
        { "load", 1, 1, [&] { librarian->loadBankFileIntoBank (files.getChildFile ("bank.p6_b"), 1); host.answer (true); } },
        { "receive", 4, 40, [&] {
              // The instrument must hold the program before it is requested, and the reply arrives
              // later, hence the wait. A failed ASSERT in here leaves just the lambda; the loop's
              // own check of the slot still follows.
              synth.setProgram (4, 40, collectionfiles::program (700));
              ASSERT_TRUE (state.Receive_Program (4, 40));
              ASSERT_TRUE (waitFor ([&] { return slot (4, 40) == collectionfiles::program (700); }));
          } },
        { "initialise", 0, 33, [&] { state.currentBank = 0; librarian->BankPopupPRESETS(); menus->choose (99); host.answer (true); } },
        { "factory restore", 6, 50, [&] { state.currentBank = 6; librarian->BankPopupPRESETS(); menus->choose (101); host.answer (true); } },
    };

    int n = 1;
    for (const auto& c : cases)
    {
        // Slots are numbered bank * 100 + program, so bank 3, program 12 is slot 312.
        const int number = c.bank * 100 + c.program;
        const auto held = mark (c.bank, c.program, n++);
        c.act();
        settle();
        // Without this check an action that did nothing could not be told from one whose replaced
        // program was lost.
        ASSERT_NE (carried (slot (c.bank, c.program)), carried (held)) << c.cause << ": the action replaced the slot";

        const auto h = history (number);
        ASSERT_FALSE (h.empty()) << c.cause;
        // The first entry is the newest, so it belongs to the action just run.
        EXPECT_EQ (h[0].origin, "slot " + ProgramNames::slotText (number) + " before " + c.cause) << c.cause;
        EXPECT_EQ (carried (recordOf (h[0].row.id)), carried (held)) << c.cause;
    }

    // A whole-bank action keeps every slot that changed, and no others.
    EXPECT_EQ (history (1 * 100 + 2).size(), 0u) << "the bank file held two programs: slot 102 was not replaced";
    // The file's first program went into slot 100, which the loop did not mark; the program that
    // was there before is its single entry.
    EXPECT_EQ (history (1 * 100 + 0).size(), 1u);
}

// Pastes two programs over a marked slot and expects one history entry for each paste, then sends
// the oldest back.
TEST_F (CollectionArchiveActions, HistoryOfASlotBringsEveryEarlierProgramBack)
{
    const auto first = mark (2, 20, 1);
    librarian->CopyProgramFromBank (0, 0);
    librarian->PasteProgram (true, 2, 20);
    // Read back from the slot between the two pastes, because the second one replaces exactly
    // this.
    const auto second = slot (2, 20);
    librarian->CopyProgramFromBank (0, 1);
    librarian->PasteProgram (true, 2, 20);

    const auto h = history (220);
    ASSERT_EQ (h.size(), 2u);
    EXPECT_EQ (carried (recordOf (h[0].row.id)), carried (second)) << "newest first";
    EXPECT_EQ (carried (recordOf (h[1].row.id)), carried (first));
    // Equal times are allowed, since both pastes can fall within one tick of the clock.
    EXPECT_GE (h[0].time, h[1].time);

    // Brought back into the slot, as the row menu's entry does.
    state.SEND_PROGRAM (true, true, 2, 20, recordOf (h[1].row.id), true, false, false);
    EXPECT_EQ (carried (slot (2, 20)), carried (first));
    EXPECT_EQ (history (220).size(), 3u) << "what it replaced is kept too";
}

// Takes in three different programs by three routes, then searches by source kind. Each kind must
// give one program, with the origin text that tells where it came from.
TEST_F (CollectionArchiveActions, ReceivedLoadedAndWrittenProgramsAreKept)
{
    const auto file = folder.path().getChildFile ("loaded.syx");
    collectionfiles::write (file, collectionfiles::editDump (collectionfiles::program (800)));
    librarian->loadProgramFileIntoEditBuffer (file);
    settle();   // the loaded program reaches the instrument first
    synth.setEditBuffer (collectionfiles::program (801));
    ASSERT_TRUE (state.Receive_Edit_Buffer());
    ASSERT_TRUE (waitFor ([&] { return state.editBuffer->Patch_Get() == collectionfiles::program (801); }));
    librarian->WriteProgram ("Kept", 1, 0, 3);

    state.collection().writer().waitUntilIdle();
    CollectionDatabase reader (CollectionDatabase::defaultFile(), CollectionDatabase::Role::reader);
    struct Case { SourceKind kind; juce::String origin; };
    // The written program went to bank 0, program 3, which the origin shows as "U 003".
    for (const auto& c : { Case { SourceKind::loaded, file.getFullPathName() },
                           Case { SourceKind::received, "received (edit buffer)" },
                           Case { SourceKind::written, "written to slot U 003" } })
    {
        CollectionQuery q;
        q.source = c.kind;
        const auto page = reader.search (q);
        ASSERT_EQ (page.total, 1) << sourceKindText (c.kind);
        const auto p = reader.program (page.rows[0].id);
        ASSERT_TRUE (p.has_value());
        // A program can have several sources, so the expected one is looked for among them and not
        // assumed to come first.
        const bool found = std::any_of (p->sources.begin(), p->sources.end(),
                                        [&] (const ProgramSource& s) { return s.kind == c.kind && s.origin == c.origin; });
        EXPECT_TRUE (found) << c.origin;
    }
}
