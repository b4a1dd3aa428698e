// Every librarian action for a chosen menu id, against a real processor and
// the emulated instrument over virtual ports.

#include "model/BankFolder.h"
#include "model/ProgramNames.h"
#include "persistence/SharedLibrary.h"
#include "support/Bytes.h"
#include "support/LibrarianRig.h"
#include "support/Waiting.h"

#include <atomic>

namespace
{
    using Words = std::vector<std::uint32_t>;
    // The top byte of a posted word is its kind. The lower bytes may carry a value, so words that
    // do are compared after masking with 0xFF000000.
    constexpr std::uint32_t finished = 0x16000000, bankChanged = 0x19000000, wholeProgram = 0x11000000;

    // The tests share one pattern: open a menu, choose an id, answer the host's question if there
    // is one, let the messages run, then compare library slots, edit buffer and instrument. Ids
    // and bar kinds are written as plain numbers on purpose of the comparison, so a renumbered
    // menu shows up here.
    class LibrarianActions : public LibrarianRig
    {
    protected:
        // Waits (running the message thread) for the transfer-finished word.
        bool transferEnds (int timeoutMs = 10000)
        {
            // words() hands out what was posted since its last call, so this wait also uses up the
            // words that came before the finished one. A test that needs those has to read them
            // first.
            return waitFor ([this] { return contains (words(), finished); }, timeoutMs);
        }

        // The transfer-finished word on simulated time: the supervisor's
        // timeouts move with `clock`, ticked here as its timer would.
        bool finishesOnSimulatedTime (ManualTransferClock& clock, double maxMs = 60000)
        {
            for (double t = 0; t <= maxMs; t += TransferSupervisor::tickMs)
            {
                // Messages are delivered before the clock moves. In the other order the supervisor
                // could time out on a reply that is already on its way. The limit counts simulated
                // milliseconds, so a long timeout costs little real time.
                settle();
                if (contains (words(), finished))
                    return true;
                clock.advance (TransferSupervisor::tickMs);
                state.Transfer_Tick();
            }
            return false;
        }

        static const LibrarianMenuItem* itemOf (const LibrarianMenu& menu, int id)
        {
            // Looks at the top level alone and skips separators and submenus. The result points
            // into the menu passed in, so it is good only as long as that menu, and it is null
            // when the id is not there.
            for (const auto& i : menu)
                if (! i.separator && ! i.isSubMenu() && i.id == id)
                    return &i;
            return nullptr;
        }

        static bool sevenBitInside (const ByteArray& m)
        {
            // The first and last byte are the SysEx start and end, which have the high bit set by
            // definition; all data between them must stay below 0x80. The message needs at least
            // two bytes, or the range would be reversed.
            return std::all_of (m.begin() + 1, m.end() - 1, [] (std::uint8_t b) { return b < 0x80; });
        }

        // A record that survives packing (the last two bytes are not carried)
        // and has many bytes of 0x80 and above.
        static ByteArray loudRecord (unsigned seed)
        {
            auto r = testbytes::random (1024, seed);
            // With these two at zero, a record that went through the instrument can be compared
            // with its slot over all 1024 bytes.
            r[1022] = r[1023] = 0;
            return r;
        }
    };
}

TEST_F (LibrarianActions, ReceivingOneBankFillsItWithTheInstrumentsPrograms)
{
    librarian->BankPopupMIDI();
    // The id for receiving a bank is the bank number plus one, so 10 means bank 9.
    menus->choose (10);   // "Factory Bank: (900-999)"
    EXPECT_FALSE (host.isAsking()) << "one bank is received at once";
    EXPECT_EQ (host.barKinds, std::vector<int> { 0 });

    // The slots are compared after the finished word, since before it a part of the bank may still
    // be on its way.
    ASSERT_TRUE (transferEnds());
    for (int p = 0; p < 100; ++p)
        ASSERT_EQ (slot (9, p), synth.getProgram (9, p)) << p;
    EXPECT_FALSE (state.transferActive);
    // Received programs change the library, so a save must be waiting once the transfer is over.
    EXPECT_TRUE (state.isLibrarySavePending());
}

TEST_F (LibrarianActions, ReceivingAllUserBanksAsksFirst)
{
    librarian->BankPopupMIDI();
    menus->choose (200);
    host.answer (false);
    settle();
    EXPECT_EQ (synth.getNumReceivedMessages(), 0) << "CANCEL sends nothing";
    EXPECT_TRUE (host.barKinds.empty());

    librarian->BankPopupMIDI();
    menus->choose (200);
    host.answer (true);
    EXPECT_EQ (host.barKinds, std::vector<int> { 7 });
    // Five banks are 500 programs, so the wait gets three times the default limit.
    ASSERT_TRUE (transferEnds (30000));

    for (int b = 0; b < 5; ++b)
        for (int p = 0; p < 100; ++p)
            ASSERT_EQ (slot (b, p), synth.getProgram (b, p)) << b << " " << p;
    // Bank 5 comes right after the last user bank. Its factory contents show that the reception
    // stopped at 499.
    EXPECT_EQ (state.banks[5]->GetBankData(), BankFolder::factoryBank (0));
}

TEST_F (LibrarianActions, TransmittingABankSendsTheChosenSourceAndEndsByItself)
{
    state.setVerifyBankWrites (false);   // the plain 200 ms transmission
    state.currentBank = 2;
    // A record full of high bytes makes the seven-bit check below meaningful, because it has to be
    // packed to pass.
    state.banks[2]->SetData (5, loudRecord (5));

    librarian->BankPopupMIDI();
    // Moving the current bank while the menu is open must not change the source, which stays bank
    // 2. The slots compared at the end prove it.
    state.currentBank = 0;   // the menu keeps the bank it was opened with
    menus->choose (104);     // to "User Bank: (300-399)"
    ASSERT_TRUE (host.isAsking());
    EXPECT_TRUE (host.confirmations[0].contains ("300-399"));
    host.answer (true);
    EXPECT_EQ (host.barKinds, std::vector<int> { 100 });
    // Drops the words posted so far, so that the count below covers the ticks alone.
    words();

    // The timer's ticks, driven here.
    for (int tick = 0; tick < 100; ++tick)
        state.Transmit_Tick();
    // Each of the 100 ticks sends one program and posts one 0x17 progress word. The last tick adds
    // the bank change and then the finished word, in that order.
    const auto posted = words();
    EXPECT_EQ (std::count_if (posted.begin(), posted.end(), [] (auto w) { return (w & 0xFF000000) == 0x17000000; }), 100);
    // Keeps the index size() - 2 below from wrapping around on a short list.
    ASSERT_GE (posted.size(), 2u);
    EXPECT_EQ (posted[posted.size() - 2], bankChanged);
    EXPECT_EQ (posted.back(), finished);
    EXPECT_FALSE (state.transferActive);

    state.Transmit_Tick();   // a tick after the end sends nothing
    settle();

    const auto received = synth.getReceivedMessages();
    // Exactly 100 messages also shows that the extra tick added none.
    ASSERT_EQ (received.size(), 100u);
    for (int p = 0; p < 100; ++p)
    {
        const auto& m = received[(size_t) p];
        ASSERT_EQ (m.size(), 1178u) << p;
        // Bytes 4 and 5 address the target, bank 3 and the running program number, although the
        // records come from bank 2.
        EXPECT_EQ (m[4], 3);
        EXPECT_EQ (m[5], p);
        EXPECT_TRUE (sevenBitInside (m)) << p;
        EXPECT_EQ (synth.getProgram (3, p), slot (2, p)) << p;
    }
}

TEST_F (LibrarianActions, TransmitAllBanksWalksTheUserBanks)
{
    state.setVerifyBankWrites (false);   // the plain 200 ms transmission
    // Each bank gets a different record in its last slot, so a bank sent to the wrong place or cut
    // short by one program would be noticed.
    for (int b = 0; b < 5; ++b)
        state.banks[(size_t) b]->SetData (99, loudRecord (10 + (unsigned) b));

    librarian->BankPopupMIDI();
    menus->choose (300);
    host.answer (true);
    EXPECT_EQ (host.barKinds, std::vector<int> { 107 });

    // One program per tick: 5 banks of 100 need 500 ticks, and the run must be over after them.
    for (int tick = 0; tick < 500; ++tick)
        state.Transmit_Tick();
    EXPECT_TRUE (contains (words(), finished));
    EXPECT_FALSE (state.transferActive);
    settle();

    const auto received = synth.getReceivedMessages();
    ASSERT_EQ (received.size(), 500u);
    EXPECT_TRUE (std::all_of (received.begin(), received.end(), sevenBitInside));
    for (int b = 0; b < 5; ++b)
        for (int p = 0; p < 100; ++p)
            ASSERT_EQ (synth.getProgram (b, p), slot (b, p)) << b << " " << p;
    // Slot 500 would be the next one if the walk ran on by a single step.
    EXPECT_EQ (synth.getProgram (5, 0), EmulatedProphet6::initialProgram (5, 0)) << "factory banks stay";
}

TEST_F (LibrarianActions, WithTheOutputClosedNoTransferStartsAndAMessageSaysWhy)
{
    state.midiOut->Deactivate_Port();

    // These ids cover receiving one bank, receiving all, sending one bank, sending all and asking
    // for missing programs. The port is checked before anything else, so even those that normally
    // ask for a confirmation give the message straight away.
    for (const int id : { 1, 200, 104, 300, 201 })
    {
        const int before = host.messages.size();
        librarian->BankPopupMIDI();
        menus->choose (id);
        EXPECT_FALSE (host.isAsking()) << id;
        EXPECT_EQ (host.messages.size(), before + 1) << id;
        EXPECT_TRUE (host.barKinds.empty()) << id;
        EXPECT_FALSE (state.transferActive) << id;
    }
    EXPECT_EQ (host.messages[0], "The instrument is off-line: no transfer can start. Choose its ports in the MIDI setup.");
    // The state refuses as well when it is called directly, so the rule does not depend on the
    // menu code.
    EXPECT_FALSE (state.Transmit_Bank_PRG (0, 1));
    EXPECT_FALSE (state.Transmit_All_Banks());
}

// Every action that needs the instrument says in one line that it is
// off-line; on-line the same actions say nothing.
TEST_F (LibrarianActions, OffLineEveryActionThatNeedsTheInstrumentSaysSo)
{
    namespace Ids = LibrarianMenus::Ids;
    // The table holds just the tail of each message; offlineMessage builds the full line around
    // it. The assertion inside the WRITE entry ends that lambda, not the whole test.
    const struct { const char* name; std::function<void()> act; const char* says; } actions[] = {
        { "SEND Current Preset", [&] { librarian->PopupSEND(); menus->choose (Ids::sendCurrent); }, "the program on the panel was not sent" },
        { "RECV", [&] { librarian->ReceiveBuffer(); }, "nothing can be received" },
        { "WRITE", [&] { ASSERT_TRUE (librarian->WriteProgram ("Off Line", 3, 1, 12)); }, "U 112 is written in the library only, not on the instrument" },
        { "Receive Program Bank", [&] { librarian->BankPopupMIDI(); menus->choose (Ids::receiveBankFirst + 1); }, "no transfer can start" },
    };

    // The on-line pass has to come first, because the port is closed for the second pass and not
    // opened again.
    for (const bool online : { true, false })
    {
        if (! online)
            state.midiOut->Deactivate_Port();
        for (const auto& a : actions)
        {
            if (online && juce::String (a.name) == "Receive Program Bank")
                continue;   // starts a real transfer
            // Cleared for each action, so that the count of one below belongs to this action
            // alone.
            host.messages.clear();
            a.act();
            settle();
            if (online)
            {
                EXPECT_TRUE (host.messages.isEmpty()) << a.name << ": " << host.messages.joinIntoString ("|");
                continue;
            }
            ASSERT_EQ (host.messages.size(), 1) << a.name;
            EXPECT_EQ (host.messages[0], Librarian::offlineMessage (a.says)) << a.name;
            EXPECT_FALSE (host.messages[0].containsChar ('\n')) << a.name;
        }
    }
    EXPECT_EQ (state.banks[1]->get_ProgramName (12), "Off Line") << "written in the library off-line";
    EXPECT_TRUE (host.barKinds.empty());
}

TEST_F (LibrarianActions, CancelDropsTheReplyOnItsWayAndKeepsTheEditBuffer)
{
    // A copy of the whole bank from before the transfer. Program p is the 1024 bytes from p *
    // 1024, and the copy tells later which slots were left alone.
    const auto bankBefore = state.banks[1]->GetBankData();
    auto slotBefore = [&] (int p) { return ByteArray (bankBefore.begin() + p * 1024, bankBefore.begin() + (p + 1) * 1024); };
    state.Program_Param_Set (19, 77);   // an unsaved edit on the panel
    const auto edited = state.editBuffer->Patch_Get();

    // The delay keeps a reply under way at the moment of the cancel, and waiting for program 5
    // makes sure the bank is partly received by then.
    synth.setReplyDelayMs (20);
    librarian->BankPopupMIDI();
    menus->choose (2);
    ASSERT_TRUE (waitFor ([this] { return slot (1, 5) == synth.getProgram (1, 5); }));
    librarian->CancelTransfer();
    EXPECT_FALSE (host.barShown);

    auto receivedSlots = [this] {
        int n = 0;
        // Counts the slots from the start of the bank that already match the instrument, stopping
        // at the first that differs. This works because the programs arrive in order.
        while (n < 100 && slot (1, n) == synth.getProgram (1, n))
            ++n;
        return n;
    };
    const int atCancel = receivedSlots();
    settle();

    // One request was on its way; its reply came and was dropped.
    EXPECT_EQ (synth.getNumReceivedMessages(), atCancel + 1) << "no request after the cancel";
    EXPECT_EQ (synth.getNumReplies(), atCancel + 1);
    EXPECT_EQ (receivedSlots(), atCancel);
    for (int p = atCancel; p < 100; ++p)
        ASSERT_EQ (slot (1, p), slotBefore (p)) << p;
    EXPECT_EQ (state.editBuffer->Patch_Get(), edited);

    // A program asked for by itself goes to the panel again.
    state.Dump_Request (5, 1, atCancel);
    settle();
    EXPECT_EQ (state.editBuffer->Patch_Get(), synth.getProgram (1, atCancel));
    EXPECT_EQ (slot (1, atCancel), synth.getProgram (1, atCancel));
}

TEST_F (LibrarianActions, CopyAndPasteFromTheRowAndEditMenus)
{
    const auto panel = state.editBuffer->Patch_Get();

    // Nothing copied yet: paste does nothing.
    librarian->showEditMenu();
    // In the EDIT menu and in the row menu, id 1 copies and id 2 pastes.
    menus->choose (2);
    settle();
    EXPECT_EQ (state.editBuffer->Patch_Get(), panel);
    EXPECT_EQ (synth.getNumReceivedMessages(), 0);

    // The row menu copies its row. The right-click showed that row on the
    // panel first, as a left click would.
    state.banks[2]->set_ProgramName (5, "Row Five");
    librarian->Action_Bank ({ 'Z', 2, 5 });
    EXPECT_EQ (state.currentBank * 100 + state.currentProgram, 205);
    EXPECT_EQ (state.editBuffer->Patch_Get(), slot (2, 5)) << "the right-click loads the row";
    menus->choose (1);
    EXPECT_EQ (librarian->copyBufferRecord(), slot (2, 5));
    // Names have a fixed length of 16, so the eight letters are followed by eight spaces.
    EXPECT_EQ (librarian->copyBufferName(), juce::String ("Row Five        "));

    // Pasted on another row, answered after the current slot moved on: the
    // panel keeps the program of the slot it shows.
    librarian->Action_Bank ({ 'Z', 3, 7 });
    const auto row37 = slot (3, 7);
    EXPECT_EQ (state.editBuffer->Patch_Get(), row37);
    // The current slot moves away while the row menu is still open. The paste must go to row 307,
    // for which the menu was opened, and leave the panel alone because that row is no longer the
    // current one.
    state.currentBank = 0;
    state.currentProgram = 0;
    EXPECT_TRUE (menus->shown.back()[1].text.startsWith ("Paste Row Five"));
    menus->choose (2);
    EXPECT_EQ (slot (3, 7), slot (2, 5));
    settle();
    EXPECT_EQ (synth.getProgram (3, 7), slot (2, 5)) << "the instrument's slot is written";
    EXPECT_EQ (state.editBuffer->Patch_Get(), row37) << "not the current slot any more: the panel keeps its program";
    EXPECT_NE (synth.getEditBuffer(), slot (2, 5));

    // Pasted on the current row: the panel (and the instrument's edit buffer)
    // show what the slot now holds.
    librarian->Action_Bank ({ 'Z', 4, 1 });
    menus->choose (2);
    EXPECT_EQ (slot (4, 1), slot (2, 5));
    EXPECT_EQ (state.editBuffer->Patch_Get(), slot (4, 1)) << "the current slot and the panel stay together";
    settle();
    EXPECT_EQ (synth.getEditBuffer(), slot (2, 5));
    const auto panelNow = state.editBuffer->Patch_Get();

    // The EDIT menu copies the edit buffer, and pastes into it.
    librarian->showEditMenu();
    menus->choose (1);
    EXPECT_EQ (librarian->copyBufferRecord(), panelNow);
    // Another program is put on the panel first, since pasting the same one back would change
    // nothing that could be seen. The words are then dropped so that the whole-program word can
    // come from the paste alone.
    state.editBuffer->Patch_Set (slot (6, 6));
    words();
    librarian->showEditMenu();
    menus->choose (2);
    EXPECT_EQ (state.editBuffer->Patch_Get(), panelNow);
    EXPECT_TRUE (contains (words(), wholeProgram));
    settle();
    EXPECT_EQ (synth.getEditBuffer(), panelNow);
}

TEST_F (LibrarianActions, WriteStoresTheEditBufferRenamedInTheSlotAndOnTheInstrument)
{
    state.Program_Param_Set (19, 55);
    const auto before = state.editBuffer->Patch_Get();

    // The arguments after the name are category, bank and program. The write changes the name and
    // category in the record and leaves the other parameters as they are on the panel.
    ASSERT_TRUE (librarian->WriteProgram ("New Lead", 5, 3, 12));
    EXPECT_EQ (state.banks[3]->get_ProgramName (12), "New Lead");
    EXPECT_EQ (state.banks[3]->CategoryNo (12), 5);
    EXPECT_EQ (state.editBuffer->Patch_Get(), slot (3, 12)) << "the panel takes the name and category too";
    EXPECT_EQ (slot (3, 12)[19], 55);
    // Every byte outside the name and the category must equal the panel's from before the write.
    for (std::size_t i = 0; i < 1024; ++i)
        if (i != ProgramNames::categoryOffset && (i < ProgramNames::nameOffset || i >= ProgramNames::nameOffset + ProgramNames::nameLength))
            ASSERT_EQ (slot (3, 12)[i], before[i]) << i;
    EXPECT_EQ (state.currentBank * 100 + state.currentProgram, 312);
    // The written slot becomes the current one, so the bank change is posted first and the whole
    // program after it, with nothing else around them.
    EXPECT_EQ (words(), (Words { bankChanged, wholeProgram }));

    settle();
    const auto received = synth.getReceivedMessages();
    ASSERT_EQ (received.size(), 1u);
    // Byte 3 is the message's command, here program data addressed to a slot. One such message is
    // all a write sends.
    EXPECT_EQ (received[0][3], 0x02);
    EXPECT_EQ (synth.getProgram (3, 12), slot (3, 12));

    // Factory slots are not written.
    const auto factory = slot (7, 0);
    // Bank 7 is a factory bank. The refusal is a false return, and neither that slot nor the one
    // written before may change.
    EXPECT_FALSE (librarian->WriteProgram ("Nope", 1, 7, 0));
    EXPECT_EQ (slot (7, 0), factory);
    EXPECT_EQ (state.banks[3]->get_ProgramName (12), "New Lead");
}

TEST_F (LibrarianActions, FactoryRestoreAndInitialiseAskFirst)
{
    state.currentBank = 7;
    const auto bank7 = state.banks[7]->GetBankData();

    librarian->BankPopupPRESETS();
    menus->choose (102);
    // The restore runs from the answer, not from the menu choice, so a refused question leaves the
    // bank as it was.
    host.answer (false);
    EXPECT_EQ (state.banks[7]->GetBankData(), bank7) << "CANCEL changes nothing";

    librarian->BankPopupPRESETS();
    menus->choose (102);
    // Both ends are named: id 102 takes factory set 2 as the source, and the target is the current
    // bank 7. The last confirmation is read because the refused one is still in the list.
    EXPECT_TRUE (host.confirmations[host.confirmations.size() - 1].contains ("200-299"));
    EXPECT_TRUE (host.confirmations[host.confirmations.size() - 1].contains ("700-799"));
    host.answer (true);
    EXPECT_EQ (state.banks[7]->GetBankData(), BankFolder::factoryBank (2));
    // One refresh for two questions: the refused one did not redraw the grid.
    EXPECT_EQ (host.bankGridPopulations, 1);
    EXPECT_TRUE (state.isLibrarySavePending());

    state.currentBank = 1;
    librarian->BankPopupPRESETS();
    // The initialise action, id 99, must clear bank 1, where the menu was opened, and not bank 4,
    // which is current when the answer comes.
    state.currentBank = 4;
    menus->choose (99);
    host.answer (true);
    for (int p = 0; p < 100; ++p)
        ASSERT_EQ (slot (1, p), BankFolder::basicProgram()) << p;
    EXPECT_NE (slot (4, 0), BankFolder::basicProgram()) << "the bank the menu was opened for";

    // A category view shows no PRESETS menu.
    host.bankGrid.categoryView = true;
    const auto menusShown = menus->shown.size();
    // Command 201 opens the PRESETS menu in bank view. In category view the grid shows no single
    // bank to work on, so the number of menus shown must not grow.
    librarian->ComAction_BANK (201);
    EXPECT_EQ (menus->shown.size(), menusShown);
}

TEST_F (LibrarianActions, CategoriesFromTheLcdTheGridAndTheDialogs)
{
    const auto name = state.editBuffer->PatchGetName();

    // The LCD: the edit buffer's category, the name untouched.
    librarian->CategoryPopup (87, 0, 0);
    // Menu ids are the category number plus one, here and in the choices below: 6 sets category 5,
    // and 26 sets 25.
    menus->choose (6);
    EXPECT_EQ (state.editBuffer->PatchGetCat(), 5);
    EXPECT_EQ (state.editBuffer->PatchGetName(), name);
    EXPECT_EQ (host.lcdRefreshes, 1);

    // The grid, on another slot than the panel's: the right-click shows that
    // slot on the panel first, so slot and panel take the category together.
    state.currentBank = 0;
    state.currentProgram = 0;
    const int slot00Category = state.banks[0]->CategoryNo (0);
    librarian->Action_Bank ({ 'X', 2, 9 });
    EXPECT_EQ (state.currentBank * 100 + state.currentProgram, 209);
    EXPECT_EQ (state.editBuffer->Patch_Get(), slot (2, 9)) << "the right-click loads the row";
    menus->choose (13);
    EXPECT_EQ (state.banks[2]->CategoryNo (9), 12);
    EXPECT_EQ (state.editBuffer->PatchGetCat(), 12);
    EXPECT_EQ (state.banks[0]->CategoryNo (0), slot00Category) << "the slot the panel left keeps its category";

    // Again on the panel's slot: not loaded again, the panel takes it too.
    state.Program_Param_Set (19, 77);
    librarian->Action_Bank ({ 'X', 2, 9 });
    EXPECT_EQ (state.editBuffer->Patch_Get()[19], 77) << "the current row keeps the panel's edits";
    menus->choose (4);
    EXPECT_EQ (state.banks[2]->CategoryNo (9), 3);
    EXPECT_EQ (state.editBuffer->PatchGetCat(), 3);
    EXPECT_TRUE (state.isLibrarySavePending());

    // Bank window category view, the write dialog's LCD and grid.
    host.bankGrid.categoryView = true;
    librarian->ComAction_BANK (200);
    menus->choose (8);
    EXPECT_EQ (host.bankGridCategory, 7);
    librarian->CategoryPopup (89, 0, 0);
    menus->choose (2);
    EXPECT_EQ (host.writeDialogCategory, 1);
    host.writeGrid.categoryView = true;
    librarian->ComAction_WRITE (200);
    menus->choose (26);
    EXPECT_EQ (host.writeGridCategory, 25);
    host.writeGrid.categoryView = false;
    librarian->ComAction_WRITE (200);
    EXPECT_EQ (host.writeGridPopulations, 1);
}

TEST_F (LibrarianActions, SelectingProgramsFromTheLcdAndTheGrid)
{
    state.currentBank = 2;
    librarian->PopupProgramSelect();
    state.currentBank = 4;
    // Ids from 1000 on are programs of the listed bank, so 1042 is program 42. The menu was opened
    // on bank 2, which gives 242 although bank 4 is current by now.
    menus->choose (1042);
    settle();
    EXPECT_EQ (state.currentBank * 100 + state.currentProgram, 242) << "a program of the bank listed";
    EXPECT_EQ (state.editBuffer->Patch_Get(), slot (2, 42));
    EXPECT_EQ (synth.getCurrentBank(), 2);

    librarian->PopupProgramSelect();
    // Ids from 100000 on choose a bank and keep the program number: 100003 goes from 242 to 342.
    menus->choose (100003);
    settle();
    EXPECT_EQ (state.currentBank * 100 + state.currentProgram, 342);
    EXPECT_EQ (synth.getCurrentBank(), 3);

    // The grid: a plain selection sends a program change, or with "Use
    // Loaded Data" the stored record.
    librarian->Action_Bank ({ '[', 1, 8 });
    settle();
    EXPECT_EQ (state.editBuffer->Patch_Get(), slot (1, 8));
    EXPECT_EQ (synth.getCurrentBank(), 1);

    // This record exists in the library and not on the instrument. A program change could not
    // bring it into the instrument's edit buffer, so the comparison below proves that the record
    // itself was sent.
    state.banks[4]->SetData (4, loudRecord (44));
    librarian->ComAction_BANK (206);
    EXPECT_TRUE (state.useLoadedData);
    synth.clearReceived();
    librarian->Action_Bank ({ '[', 4, 4 });
    settle();
    EXPECT_EQ (state.editBuffer->Patch_Get(), slot (4, 4));
    EXPECT_EQ (synth.getEditBuffer(), slot (4, 4));

    // A press on an empty grid does nothing.
    words();
    synth.clearReceived();
    // Program -1 stands for no row. Slot 404 stays current, no word is posted and no message is
    // sent.
    librarian->Action_Bank ({ '[', 4, -1 });
    settle();
    EXPECT_EQ (state.currentBank * 100 + state.currentProgram, 404);
    EXPECT_TRUE (words().empty());
    EXPECT_EQ (synth.getNumReceivedMessages(), 0);

    // A bank tab in bank view.
    host.bankGrid = { true, false, 3 };
    librarian->ComAction_BANK (200);
    settle();
    EXPECT_EQ (state.currentBank * 100 + state.currentProgram, 304);
    EXPECT_EQ (state.editBuffer->Patch_Get(), slot (3, 4));
}

TEST_F (LibrarianActions, SendReceiveAndTheHostSlot)
{
    state.editBuffer->Patch_Set (loudRecord (3));
    librarian->PopupSEND();
    menus->choose (1);
    settle();
    EXPECT_EQ (synth.getEditBuffer(), state.editBuffer->Patch_Get());

    const auto fromSynth = EmulatedProphet6::initialProgram (8, 8);
    // The instrument gets an edit buffer that differs from the panel's, so a match afterwards can
    // come just from the reception.
    synth.setEditBuffer (fromSynth);
    librarian->ReceiveBuffer();
    settle();
    EXPECT_EQ (state.editBuffer->Patch_Get(), fromSynth);

    // A negative slot closes the dialog without storing. Slot 6 below stores the panel and also
    // takes the update flag back; both count as a closed dialog, hence the 2.
    librarian->showUPHOST_Act (-1);
    EXPECT_NE (state.editBuffer->GetData (6), fromSynth);
    state.hostUpdateShown = true;
    librarian->showUPHOST_Act (6);
    EXPECT_EQ (state.editBuffer->GetData (6), fromSynth);
    EXPECT_FALSE (state.hostUpdateShown);
    EXPECT_EQ (host.hostDialogsClosed, 2);

    state.hostProgram = 2;
    librarian->PopupSEND();
    // This choice works on the slot in hostProgram. Afterwards panel and slot 2 hold the same
    // program.
    menus->choose (2);
    EXPECT_EQ (state.editBuffer->Patch_Get(), state.editBuffer->GetData (2));
}

TEST_F (LibrarianActions, AMenuAnsweredAfterTheWindowClosedDoesNothing)
{
    librarian->BankPopupPRESETS();
    // The callback is copied out before the librarian is destroyed, the way an open menu can
    // outlive its window. Called later, it must notice that the librarian is gone and not clear
    // bank 0, which is what id 99 would do.
    auto late = menus->pending;
    librarian.reset();
    const auto bank0 = slot (0, 0);
    late (99);
    EXPECT_EQ (slot (0, 0), bank0);
}

TEST_F (LibrarianActions, TheLibrarySurvivesTheWindowAndTheProcessor)
{
    // Three kinds of change are made before the save: a paste into slot 003, a write to 101 and a
    // factory restore of bank 4. Each must be found in the file.
    librarian->Action_Bank ({ 'Z', 2, 5 });
    menus->choose (1);
    librarian->Action_Bank ({ 'Z', 0, 3 });
    menus->choose (2);
    ASSERT_TRUE (librarian->WriteProgram ("Kept Name", 9, 1, 1));
    state.currentBank = 4;
    librarian->BankPopupPRESETS();
    menus->choose (103);
    host.answer (true);

    const auto expected0 = state.banks[0]->GetBankData(), expected1 = state.banks[1]->GetBankData(),
               expected4 = state.banks[4]->GetBankData();
    ASSERT_EQ (state.banks[4]->GetBankData(), BankFolder::factoryBank (3));

    // The autosave's work, done now.
    ASSERT_TRUE (state.isLibrarySavePending());
    state.saveLibraryNow();
    const auto saved = FileMan::OpenFileI (folder.dataFile());
    // The size is 13 bytes in front, ten banks of 100 * 1024 = 102400 bytes, and 13 bytes behind:
    // 1024026. Bank b starts at 13 + b * 102400, so bank 4 starts at 409613.
    ASSERT_EQ (saved.size(), 1024026u);
    auto bankInFile = [&saved] (int b) { return ByteArray (saved.begin() + 13 + b * 102400, saved.begin() + 13 + (b + 1) * 102400); };
    EXPECT_EQ (bankInFile (0), expected0);
    EXPECT_EQ (bankInFile (1), expected1);
    EXPECT_EQ (bankInFile (4), expected4);

    // A change after the autosave is written when the processor goes.
    librarian->Action_Bank ({ 'X', 0, 3 });
    // Picks the category after the present one, wrapping at 26. Category 4 gives id 6, which sets
    // 5; category 25 gives id 1, which sets 0. The slot therefore really changes.
    menus->choose ((state.banks[0]->CategoryNo (3) + 1) % 26 + 1);
    const auto expectedLate = state.banks[0]->GetBankData();
    ASSERT_NE (expectedLate, expected0);

    // The librarian and the listener go before the processor whose state they use. The new
    // processor is made after that, because the old one writes the late change while it is being
    // destroyed.
    librarian.reset();
    listening.reset();
    processor.reset();

    VantorAudioProcessor fresh;
    auto& again = fresh.getState();
    EXPECT_EQ (again.banks[0]->GetBankData(), expectedLate);
    EXPECT_EQ (again.banks[1]->GetBankData(), expected1);
    EXPECT_EQ (again.banks[4]->GetBankData(), expected4);
    EXPECT_EQ (again.banks[1]->get_ProgramName (1), "Kept Name");
}

namespace
{
    // The instrument and the state on one simulated clock, back on real time
    // before the clock goes.
    struct SimulatedTime
    {
        SimulatedTime (MidiCntrState& s, EmulatedProphet6& e) : state (s), synth (e)
        {
            state.setTransferClock (&clock);
            synth.setClock (&clock);
        }
        ~SimulatedTime()
        {
            // The order matters. A running transfer is ended while its clock still exists, and
            // both users are then taken off the clock before this object, which owns it, is gone.
            state.CancelTransfer();
            synth.setDropPredicate ({});
            synth.setClock (nullptr);
            state.setTransferClock (nullptr);
        }
        ManualTransferClock clock;
        MidiCntrState& state;
        EmulatedProphet6& synth;
    };

    // Byte 3 tells the requests apart: 0x05 asks for a program and carries bank and program in
    // bytes 4 and 5, while 0x06 asks for the edit buffer and has no address, which makes it two
    // bytes shorter.
    bool isProgramRequest (const ByteArray& m) { return m.size() == 7 && m[3] == 0x05; }
    bool isEditBufferRequest (const ByteArray& m) { return m.size() == 5 && m[3] == 0x06; }
}

TEST_F (LibrarianActions, MissingProgramsAreToldAndAskedForAgain)
{
    SimulatedTime time (state, synth);
    // Requests for 905 and 950 stay unanswered however often they are repeated, so the run has to
    // give up on these two and go on with the rest.
    synth.setDropPredicate ([] (const ByteArray& r) {
        return isProgramRequest (r) && (r[4] * 100 + r[5] == 905 || r[4] * 100 + r[5] == 950);
    });

    librarian->BankPopupMIDI();
    ASSERT_NE (itemOf (menus->shown.back(), 201), nullptr);
    EXPECT_FALSE (itemOf (menus->shown.back(), 201)->enabled);
    menus->choose (10);
    ASSERT_TRUE (finishesOnSimulatedTime (time.clock));

    // Called by hand here. It turns the report of the finished run into the notice for the user.
    librarian->transferEnded();
    EXPECT_EQ (host.messages,
               juce::StringArray ("98 of 100 programs received; 2 missing: 905, 950. \"Request Missing Programs\" asks for them again."));

    synth.setDropPredicate ({});
    // Empties the instrument's list so that the requests gathered below belong to the second run.
    synth.clearReceived();
    librarian->BankPopupMIDI();
    EXPECT_TRUE (itemOf (menus->shown.back(), 201)->enabled);
    menus->choose (201);
    EXPECT_EQ (host.barKinds, (std::vector<int> { 0, 0 })) << "the bar of a bank reception";
    ASSERT_TRUE (finishesOnSimulatedTime (time.clock));

    std::vector<int> asked;
    for (const auto& m : synth.getReceivedMessages())
        if (isProgramRequest (m))
            asked.push_back (m[4] * 100 + m[5]);
    // The equality checks the number too: with the replies coming through, each missing program is
    // asked for once.
    EXPECT_EQ (asked, (std::vector<int> { 905, 950 })) << "just the missing ones";
    for (int p = 0; p < 100; ++p)
        ASSERT_EQ (slot (9, p), synth.getProgram (9, p)) << p;

    librarian->transferEnded();
    EXPECT_EQ (host.messages.size(), 1) << "a complete reception says nothing";
    librarian->BankPopupMIDI();
    EXPECT_FALSE (itemOf (menus->shown.back(), 201)->enabled);

    // Nothing missing: nothing starts, no bar.
    librarian->RequestMissingPrograms();
    EXPECT_EQ (host.barKinds.size(), 2u);
}

TEST_F (LibrarianActions, TheEditBufferIsAskedForAgainAndALostOneIsTold)
{
    SimulatedTime time (state, synth);
    const auto fromSynth = EmulatedProphet6::initialProgram (8, 8);
    synth.setEditBuffer (fromSynth);
    std::atomic<int> requests { 0 };
    // Loses just the first edit buffer request. The count goes up only for such requests, because
    // the test for the kind comes first in the condition. It is atomic so that it may be raised on
    // another thread than the one reading it.
    synth.setDropPredicate ([&requests] (const ByteArray& r) { return isEditBufferRequest (r) && ++requests == 1; });

    librarian->ReceiveBuffer();
    ASSERT_TRUE (finishesOnSimulatedTime (time.clock));
    EXPECT_EQ (requests.load(), 2) << "the lost reply was asked for again";
    EXPECT_EQ (state.editBuffer->Patch_Get(), fromSynth);
    librarian->transferEnded();
    EXPECT_TRUE (host.messages.isEmpty());

    // Now all the edit buffer requests are lost. The run must still reach its finished word, and
    // the loss is told instead of leaving the user waiting.
    synth.setDropPredicate ([] (const ByteArray& r) { return isEditBufferRequest (r); });
    librarian->ReceiveBuffer();
    ASSERT_TRUE (finishesOnSimulatedTime (time.clock)) << "it ends by itself";
    librarian->transferEnded();
    EXPECT_EQ (host.messages, juce::StringArray ("The edit buffer did not arrive."));
    EXPECT_TRUE (host.barKinds.empty());
}

TEST_F (LibrarianActions, ALibrarySlotChangedElsewhereTooIsToldOnce)
{
    // Saves first, so that this library and the second one opened on the same file start from the
    // same contents.
    state.SaveAllData();
    SharedLibrary otherProcess (folder.dataFile());
    otherProcess.banks[3]->SetData (3, testbytes::random (1024, 61));
    state.banks[3]->SetData (3, testbytes::random (1024, 62));
    // The other side saves first. The save after it finds slot 3 * 100 + 3 = 303 changed both in
    // the file and here, which makes it a conflict.
    ASSERT_TRUE (otherProcess.save().written);
    state.SaveAllData();
    ASSERT_EQ (state.getLibraryConflicts(), std::vector<int> { 303 });

    librarian->transferEnded();
    // The second call has nothing new to tell: a conflict is reported once and then forgotten.
    librarian->transferEnded();
    EXPECT_EQ (host.messages,
               juce::StringArray ("1 library slot was changed by another instance too; the versions here were kept: 303."));
}

TEST (LibrarianNotice, SaysWhatARunLeftUndoneInOneLine)
{
    using Outcome = TransferReport::Outcome;
    auto report = [] (int kind, Outcome outcome, int programs, int done, std::vector<int> missing, bool transmission = false,
                      bool verified = false, bool couldNotVerify = false)
    {
        TransferReport r;
        r.kind = kind;
        r.outcome = outcome;
        r.programs = programs;
        r.done = done;
        r.missing = std::move (missing);
        r.transmission = transmission;
        r.verified = verified;
        r.couldNotVerify = couldNotVerify;
        return r;
    };
    // Programs 10 to 499 are missing, 490 in all. The notice names the first five and counts the
    // others: 490 - 5 = 485.
    std::vector<int> silent;
    for (int s = 10; s < 500; ++s)
        silent.push_back (s);

    struct Case { const char* name; TransferReport report; std::vector<int> conflicts; juce::String text; };
    // The wording depends on the direction and on whether the writes were verified: missing
    // programs are "missing" in a reception, "not sent" in a plain transmission and "failed" in a
    // verified one. A complete or cancelled run gives no text, unless there are conflicts or the
    // read-back could not be done.
    const Case cases[] = {
        { "nothing ran", {}, {}, "" },
        { "complete", report (0, Outcome::complete, 100, 100, {}), {}, "" },
        { "complete and verified", report (100, Outcome::complete, 100, 100, {}, true, true), {}, "" },
        { "cancelled by the user", report (0, Outcome::cancelled, 100, 40, { 40, 41 }), {}, "" },
        { "single program lost", report (1, Outcome::incomplete, 1, 0, { 237 }), {},
          "0 of 1 programs received; 1 missing: 237. \"Request Missing Programs\" asks for them again." },
        { "a silent instrument: the count and the first few", report (7, Outcome::notAnswering, 500, 10, silent), {},
          "The instrument stopped answering. 10 of 500 programs received; 490 missing: 010, 011, 012, 013, 014 and 485 more."
          " \"Request Missing Programs\" asks for them again." },
        { "a failed write", report (100, Outcome::incomplete, 100, 99, { 307 }, true, true), {},
          "99 of 100 programs written and verified; 1 failed: 307." },
        { "written blind", report (107, Outcome::complete, 500, 500, {}, true, false, true), {},
          "500 of 500 programs sent. Could not verify: the instrument did not answer read-back requests." },
        { "ports gone mid-transmission", report (100, Outcome::instrumentGone, 100, 98, { 98, 99 }, true), {},
          "The instrument's MIDI ports are gone. 98 of 100 programs sent; 2 not sent: 098, 099." },
        { "edit buffer lost", report (6, Outcome::incomplete, 1, 0, {}), {}, "The edit buffer did not arrive." },
        { "conflicts after a complete run", report (0, Outcome::complete, 100, 100, {}), { 3, 412 },
          "2 library slots were changed by another instance too; the versions here were kept: 003, 412." },
    };
    for (const auto& c : cases)
    {
        const auto text = Librarian::transferNotice (c.report, c.conflicts);
        EXPECT_EQ (text, c.text) << c.name;
        EXPECT_FALSE (text.containsChar ('\n')) << c.name;
    }
}
