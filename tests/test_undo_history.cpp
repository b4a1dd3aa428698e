// The undo history of one instance against the emulated instrument: what each
// kind of step puts back, what reaches the instrument, what makes no step.

#include "model/DSIProgram.h"
#include "persistence/FileMan.h"
#include "support/Bytes.h"
#include "support/LibrarianRig.h"
#include "support/Waiting.h"
#include "state/UpdateWords.h"
#include "ui/panel/EditorPanel.h"
#include "ui/panel/StsResor.h"

#include <functional>

namespace
{
    constexpr int cutoff = 19;   // LPF CUTOFF, a host parameter with an NRPN

    // Fixture for the tests that need a processor, library and emulated instrument. Its helpers
    // wait for steps, collect the traffic of one action, read slots back from the saved file and
    // make host-style gestures.
    class Undo : public LibrarianRig
    {
    protected:
        UndoHistory& history = processor->getUndoHistory();

        // The processor's gestures end 200 ms after the last change.
        bool stepsBecome (std::size_t n)
        {
            // The count is read again after the wait, so a history that has already moved past n
            // fails as well.
            return waitFor ([&] { return history.getStack().size() == n; }) && history.getStack().size() == n;
        }

        // Everything the instrument received while `action` ran, once settled.
        std::vector<ByteArray> sentDuring (const std::function<void()>& action)
        {
            // Settling first lets the traffic of earlier actions arrive before the list is
            // cleared; otherwise it would be counted for this action. The second settle gives the
            // action's own messages time to arrive.
            settle();
            synth.clearReceived();
            action();
            settle();
            return synth.getReceivedMessages();
        }

        // 0xF0 opens a SysEx message and byte 3 tells the two dumps apart: 0x03 for the edit
        // buffer, 0x02 for a stored program. The size test comes first so that byte 3 exists when
        // it is read.
        static bool isEditBufferDump (const ByteArray& m) { return m.size() > 4 && m[0] == 0xF0 && m[3] == 0x03; }
        static bool isProgramDump (const ByteArray& m) { return m.size() > 4 && m[0] == 0xF0 && m[3] == 0x02; }
        static int sysexCount (const std::vector<ByteArray>& messages)
        {
            // Parameter changes go out as NRPN controller messages, which do not begin with 0xF0
            // and so are not counted.
            return (int) std::count_if (messages.begin(), messages.end(), [] (const auto& m) { return m[0] == 0xF0; });
        }

        // Returns one slot as the library file holds it, with the slot given as bank * 100 +
        // program. The save comes first, so the file shows the library as it is now and not as it
        // was last written.
        ByteArray fileSlot (int slot)
        {
            state.saveLibraryNow();
            const auto saved = FileMan::OpenFileI (folder.dataFile());
            // 13 bytes, 1000 slots of 1024 and 13 more bytes make 1024026. Any other size gives an
            // empty array, which makes the caller's comparison fail instead of reading beyond the
            // end.
            if (saved.size() != 1024026u)
                return {};
            // Slot 140, for example, starts at 13 + 140 * 1024 = 143373.
            const auto start = saved.begin() + 13 + slot * 1024;
            return ByteArray (start, start + 1024);
        }

        // Test content taken from the emulated instrument's initial bank 8, a different program
        // number for each k.
        static ByteArray record (int k) { return EmulatedProphet6::initialProgram (8, k); }

        juce::File writeFile (const juce::String& name, const ByteArray& bytes)
        {
            const auto file = folder.path().getChildFile (name);
            EXPECT_TRUE (testbytes::writeFile (file, bytes));
            return file;
        }

        // One drag: changes inside one gesture, as the panel's control makes them.
        void drag (int index, std::initializer_list<int> values)
        {
            // The index counts program parameters, while gestures and getParameters() use the
            // host's numbering. hostOfParamIndex is negative for a value the host does not see, so
            // drag only suits parameters such as the cutoff.
            const int h = state.params.hostOfParamIndex (index);
            processor->Start_Gesture (h);
            // JUCE expects a value from 0 to 1, hence the division by the parameter's maximum.
            for (auto v : values)
                processor->getParameters()[h]->setValueNotifyingHost ((float) v / state.params.maxOf (index));
            processor->Stop_Gesture (h);
        }
    };
}

TEST_F (Undo, AGestureIsOneStepAndItsUndoSendsTheParameter)
{
    const int before = state.Program_Param_Get (cutoff);
    std::vector<int> values;
    // The modulo keeps each value within 0 to 159. The last is before + 120, wrapped, so it always
    // differs from the start: 100 ends at 60.
    for (int k = 1; k <= 40; ++k)
        values.push_back ((before + k * 3) % 160);
    const int h = state.params.hostOfParamIndex (cutoff);
    processor->Start_Gesture (h);
    for (auto v : values)
        processor->getParameters()[h]->setValueNotifyingHost ((float) v / state.params.maxOf (cutoff));
    processor->Stop_Gesture (h);
    const int after = values.back();

    // No wait is needed here: Stop_Gesture closes the step itself, unlike the timed gestures of
    // the next test.
    ASSERT_EQ (history.getStack().size(), 1u);
    EXPECT_EQ (history.undoText(), "Undo LPF CUTOFF");

    // sentDuring is used for its settling alone; the returned messages are dropped and the NRPN is
    // read from the emulated instrument.
    sentDuring ([&] { EXPECT_TRUE (history.undo().done); });
    EXPECT_EQ (state.Program_Param_Get (cutoff), before);
    EXPECT_EQ (synth.getLastNrpn().number, state.params.nrpnOf (cutoff));
    EXPECT_EQ (synth.getLastNrpn().value, before);
    EXPECT_EQ (history.redoText(), "Redo LPF CUTOFF");

    EXPECT_TRUE (history.redo().done);
    settle();
    EXPECT_EQ (state.Program_Param_Get (cutoff), after);
    EXPECT_EQ (synth.getLastNrpn().value, after);
    // Undo and redo themselves made no step.
    EXPECT_EQ (history.getStack().size(), 1u);
}

TEST_F (Undo, ChangesThroughTheProcessorsOwnGestureEndAfterItsTimer)
{
    // A typed value and a value-menu choice reach the processor as single changes.
    const int before = state.Program_Param_Get (cutoff);
    processor->ParValueChanged (cutoff, (before + 10) % 160);
    // Waiting for the first step keeps the changes apart. A second change within the 200 ms would
    // prolong the same gesture and leave a single step.
    ASSERT_TRUE (stepsBecome (1));
    processor->ParValueChanged (cutoff, (before + 20) % 160);
    ASSERT_TRUE (stepsBecome (2));

    // Steps come back newest first: from before + 20 to before + 10, then to before.
    history.undo();
    EXPECT_EQ (state.Program_Param_Get (cutoff), (before + 10) % 160);
    history.undo();
    EXPECT_EQ (state.Program_Param_Get (cutoff), before);
}

TEST_F (Undo, AKnobTurnedOnTheInstrumentIsAStep)
{
    const int before = state.Program_Param_Get (cutoff);
    for (int k = 1; k <= 5; ++k)
        ASSERT_TRUE (synth.turnKnob (cutoff, (before + k * 7) % 160));
    // Knob messages arrive asynchronously, so the test waits for the fifth value, before + 35, and
    // only then for the gesture to end as one step.
    ASSERT_TRUE (waitFor ([&] { return state.Program_Param_Get (cutoff) == (before + 35) % 160; }));
    ASSERT_TRUE (stepsBecome (1));

    history.undo();
    settle();
    EXPECT_EQ (state.Program_Param_Get (cutoff), before);
    // Restoring the processor's value is not enough: the instrument's own edit buffer must follow,
    // or the two would disagree.
    EXPECT_EQ (synth.getEditBuffer()[(size_t) cutoff], before);
}

TEST_F (Undo, AProgramValueWithoutAHostParameterIsOneStepPerPanelGesture)
{
    StsResor resources;
    EditorPanel panel (*processor, resources);
    panel.setSize (2426, 500);
    // The panel's timer is run by hand, so the test does not depend on when the message loop would
    // call it.
    panel.timerCallback();
    panel.PROGRAM_EDIT();

    // Every control of a program value the host does not see and that can change.
    std::vector<StsCont*> controls;
    // Collecting the controls from the panel, not from a fixed list, brings a control added later
    // into the test by itself.
    for (int s = 0; s < EditorPanel::numSections; ++s)
        for (const auto& c : panel.getSection (s)->getControls())
        {
            const int p = c->getParameter();
            if (p >= 0 && p < ObjProgramClass::numEditParams && state.params.hostOfParamIndex (p) < 0 && ! c->getRange().empty())
                controls.push_back (c.get());
        }
    // With no controls the loop below would pass without checking anything.
    ASSERT_FALSE (controls.empty());

    for (auto* c : controls)
    {
        const int p = c->getParameter();
        SCOPED_TRACE (p);
        const auto range = c->getRange();
        const int before = state.Program_Param_Get (p);
        // middle is the end of the range the control is not at, and last is the midpoint, or the
        // maximum where the midpoint equals middle. In a range of 0 to 10 starting at 0 the values
        // are 10, then 5, so both wheel steps change the value.
        const int middle = before == range.minimum ? range.maximum : range.minimum;
        const int last = (range.minimum + range.maximum) / 2 == middle ? range.maximum : (range.minimum + range.maximum) / 2;
        // The history is not emptied between controls, so each pass counts from its own start. The
        // redo at the end of a pass leaves its step done, ready for the next one to be added.
        const auto steps = history.getStack().size();

        // Two wheel steps, then the gesture's end: one step from the first value to the last.
        c->Action_Change (middle, false);
        c->Action_Change (last, false);
        EXPECT_EQ (state.Program_Param_Get (p), last);
        // Ends the control's gesture at once, where a user would have to wait for the timer.
        c->timerCallback();
        ASSERT_EQ (history.getStack().size(), steps + 1);
        const auto* step = history.getStack().nextUndo();
        // The step must hold one entry, from the first value to the last; the value passed on the
        // way leaves no trace.
        ASSERT_EQ (step->parameters.size(), 1u);
        EXPECT_EQ (step->parameters[0].index, p);
        EXPECT_EQ (step->parameters[0].before, before);
        EXPECT_EQ (step->parameters[0].after, last);

        EXPECT_TRUE (history.undo().done);
        EXPECT_EQ (state.Program_Param_Get (p), before);
        EXPECT_TRUE (history.redo().done);
        EXPECT_EQ (state.Program_Param_Get (p), last);
    }
}

TEST_F (Undo, UndoOfAWriteWithRenameBringsBackTheProgramOnThePanel)
{
    // Selects program 5 of bank 0, the number the undo has to return to after the write has moved
    // on to 12.
    librarian->Action_Bank ({ '[', 0, 5 });
    settle();
    const int edited = (state.Program_Param_Get (cutoff) + 11) % 160;
    drag (cutoff, { edited });
    const auto name = state.editBuffer->PatchGetName();
    const int category = state.editBuffer->PatchGetCat();
    // Stays within 0 to 25 and always differs from the old category: 24 becomes 1.
    const int newCategory = (category + 3) % 26;
    const auto target = slot (0, 12);
    // Lets posted notices run, so that a late step from the selection or the drag is not counted
    // as part of the write.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    const auto steps = history.getStack().size();

    ASSERT_TRUE (librarian->WriteProgram ("Renamed", newCategory, 0, 12));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    ASSERT_EQ (history.getStack().size(), steps + 1) << "the write, rename and category included, is one step";
    EXPECT_EQ (history.undoText(), "Undo Write U 012");
    const auto written = state.editBuffer->Patch_Get();
    // Takes the update words raised so far, so that the wholeProgram word found below comes from
    // the undo.
    state.takeUpdates();

    // The undo reaches back into three places: the library slot, the name and category in the edit
    // buffer, and the current program number. None of it may send a dump, so the instrument keeps
    // the written program.
    const auto sent = sentDuring ([&] { EXPECT_TRUE (history.undo().done); });
    EXPECT_EQ (slot (0, 12), target);
    EXPECT_EQ (state.editBuffer->PatchGetName(), name);
    EXPECT_EQ (state.editBuffer->PatchGetCat(), category);
    EXPECT_EQ (state.currentBank * 100 + state.currentProgram, 5);
    // The sound on the panel is the edited one still, and the panel is told.
    EXPECT_EQ (state.Program_Param_Get (cutoff), edited);
    EXPECT_TRUE (contains (words(), UpdateWords::wholeProgram));
    EXPECT_EQ (sysexCount (sent), 0);
    EXPECT_EQ (history.redoText(), "Redo Write U 012");

    history.redo();
    EXPECT_EQ (state.editBuffer->Patch_Get(), written);
    // The name can come back padded with trailing blanks, so they are trimmed before the
    // comparison.
    EXPECT_EQ (state.editBuffer->PatchGetName().trimEnd(), "Renamed");
    EXPECT_EQ (state.currentBank * 100 + state.currentProgram, 12);
    // Gives anything the undo or redo posted the chance to run, as a step of its own would only
    // show up then.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (history.getStack().size(), steps + 1);
}

TEST_F (Undo, HostAutomationAndHostProgramChangesMakeNoStep)
{
    const int h = state.params.hostOfParamIndex (cutoff);
    auto* parameter = processor->getParameters()[h];
    // setValue is the call a host uses for automation; unlike setValueNotifyingHost it reports
    // nothing back. The 10000 calls run through the values 0 to 159 many times.
    for (int block = 0; block < 10000; ++block)
        parameter->setValue ((float) (block % 160) / state.params.maxOf (cutoff));

    processor->setCurrentProgram (3);
    processor->setCurrentProgram (4);
    // Time for any gesture end and for the whole-program notices.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (400);
    EXPECT_EQ (history.getStack().size(), 0u);
    EXPECT_FALSE (history.canUndo());
    // With nothing to undo the text is the bare word, without a step name.
    EXPECT_EQ (history.undoText(), "Undo");
}

TEST_F (Undo, ASelectedProgramIsOneStepAndItsUndoSendsOneDump)
{
    drag (cutoff, { 3 });   // an edit, so the edit buffer differs from every slot
    const auto edited = state.editBuffer->Patch_Get();
    const int number = state.currentBank * 100 + state.currentProgram;

    librarian->Action_Bank ({ '[', 1, 7 });
    // The drag made the first step and the selection makes the second, which is why the wait is
    // for two.
    ASSERT_TRUE (stepsBecome (2));
    EXPECT_EQ (history.undoText(), "Undo Select U 107");
    const auto selected = state.editBuffer->Patch_Get();

    const auto sent = sentDuring ([&] { history.undo(); });
    // Exactly one message: the whole program goes out as a single edit buffer dump, not as a
    // stream of parameter changes.
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_TRUE (isEditBufferDump (sent[0]));
    EXPECT_EQ (state.editBuffer->Patch_Get(), edited);
    EXPECT_EQ (state.currentBank * 100 + state.currentProgram, number);
    const auto inInstrument = synth.getEditBuffer();
    ASSERT_GE (inInstrument.size(), 1022u);
    // Only the first 1022 bytes are compared; the size check above keeps the range within the
    // instrument's buffer.
    EXPECT_EQ (ByteArray (inInstrument.begin(), inInstrument.begin() + 1022), ByteArray (edited.begin(), edited.begin() + 1022));

    const auto again = sentDuring ([&] { history.redo(); });
    ASSERT_EQ (again.size(), 1u);
    EXPECT_EQ (state.editBuffer->Patch_Get(), selected);
    // The dump the undo posted made no step of its own.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (history.getStack().size(), 2u);
}

TEST_F (Undo, AProgramFileLoadedIntoTheEditBufferIsNamedForIt)
{
    const auto file = writeFile ("one.syx", DSI_Program::Pack_Data (record (4), false, 0, 0));
    const auto before = state.editBuffer->Patch_Get();
    librarian->loadProgramFileIntoEditBuffer (file);
    ASSERT_TRUE (stepsBecome (1));
    EXPECT_EQ (history.undoText(), "Undo Load Program File");
    history.undo();
    EXPECT_EQ (state.editBuffer->Patch_Get(), before);
}

// Each library action: do, undo, redo, with the slots, the saved file and
// what the undo sends to the instrument (nothing: the library alone changes).
TEST_F (Undo, LibraryStepsRestoreTheirSlotsAndTheFile)
{
    // One library action and what to expect of it. The name doubles as the text that must follow
    // "Undo" in the menu.
    struct Case
    {
        const char* name;
        std::function<void()> action;
        // Slots to compare, as bank * 100 + program. Actions on a whole bank list a few samples,
        // such as 200, 250 and 299.
        std::vector<int> slots;
        // True where the action also wrote the slot to the instrument. After the undo the
        // instrument then still has the newer program, which the result must report.
        bool wroteInstrument;
    };
    // The cases run in this order on one library and one history. Their slots do not overlap, so
    // no case changes what another one compares.
    const std::vector<Case> cases = {
        { "Paste into U 012", [&] { librarian->CopyProgramFromBank (7, 3); librarian->PasteProgram (true, 0, 12); }, { 12 }, true },
        { "Load Program File into U 140", [&] { librarian->loadProgramFileIntoSlot (writeFile ("p.syx", DSI_Program::Pack_Data (record (9), false, 0, 0)), 1, 40); }, { 140 }, true },
        { "Load Bank File into U 2", [&]
          {
              ByteArray bytes;
              for (int k = 0; k < 100; ++k)
              {
                  // A bank file is 100 program dumps end to end. They are packed with 0 and k, yet
                  // must land in the bank passed to loadBankFileIntoBank, here 2.
                  const auto dump = DSI_Program::Pack_Data (record (k), true, 0, k);
                  bytes.insert (bytes.end(), dump.begin(), dump.end());
              }
              librarian->loadBankFileIntoBank (writeFile ("b.syx", bytes), 2);
              // The load waits for a confirmation, so without this answer the bank would stay as
              // it was and no step would be made.
              host.answer (true);
          }, { 200, 250, 299 }, false },
        { "Initialize U 3", [&] { librarian->BankPresetsChosen (LibrarianMenus::Ids::initializeBank, 3); host.answer (true); }, { 300, 399 }, false },
        { "Load Factory Set into U 4", [&] { librarian->BankPresetsChosen (LibrarianMenus::Ids::factoryFirst + 2, 4); host.answer (true); }, { 400, 477 }, false },
        { "Set Category of U 055", [&] { librarian->CategoryChosen (88, 0, 55, LibrarianMenus::Ids::categoryFirst + (state.banks[0]->CategoryNo (55) + 3) % 26); }, { 55 }, false },
        { "Write U 066", [&] { EXPECT_TRUE (librarian->WriteProgram ("Written", 4, 0, 66)); }, { 66 }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<ByteArray> before;
        for (auto s : c.slots)
            before.push_back (slot (s / 100, s % 100));

        const auto steps = history.getStack().size();
        c.action();
        // Checked without waiting: a library action has made its step by the time it returns.
        ASSERT_EQ (history.getStack().size(), steps + 1);
        EXPECT_EQ (history.undoText(), juce::String ("Undo ") + c.name);

        std::vector<ByteArray> after;
        for (auto s : c.slots)
            after.push_back (slot (s / 100, s % 100));
        // An action that changed none of the listed slots would make the undo checks below
        // meaningless.
        EXPECT_NE (after, before);

        // Declared outside because sentDuring takes an action without a return value.
        UndoHistory::Result result;
        const auto sent = sentDuring ([&] { result = history.undo(); });
        EXPECT_TRUE (result.done);
        EXPECT_EQ (sysexCount (sent), 0);
        EXPECT_TRUE (result.notRestored.empty());
        // instrumentNewer must be filled exactly for the actions that wrote to the instrument, and
        // the "still holds" message goes with it.
        EXPECT_EQ (! result.instrumentNewer.empty(), c.wroteInstrument);
        EXPECT_EQ (result.message.contains ("still holds"), c.wroteInstrument);
        for (std::size_t i = 0; i < c.slots.size(); ++i)
        {
            EXPECT_EQ (slot (c.slots[i] / 100, c.slots[i] % 100), before[i]);
            // Memory and file are checked apart, since a slot could be restored in the library and
            // never marked for saving.
            EXPECT_EQ (fileSlot (c.slots[i]), before[i]);
        }

        // Redo also leaves the step done, so the next case adds to the history instead of
        // replacing a step that could be redone.
        history.redo();
        for (std::size_t i = 0; i < c.slots.size(); ++i)
        {
            EXPECT_EQ (slot (c.slots[i] / 100, c.slots[i] % 100), after[i]);
            EXPECT_EQ (fileSlot (c.slots[i]), after[i]);
        }
        // Runs whatever this case posted before the next one takes its step count.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
}

TEST_F (Undo, TheRestoredProgramGoesToTheInstrumentWhenAsked)
{
    librarian->CopyProgramFromBank (7, 3);
    librarian->PasteProgram (true, 0, 12);
    settle();
    const auto pasted = synth.getProgram (0, 12);
    const auto result = history.undo();
    // The list of slots the instrument has newer is what sendSlotsToInstrument takes below, so it
    // has to be exactly slot 12.
    ASSERT_EQ (result.instrumentNewer, std::vector<int> { 12 });
    settle();
    // The undo alone must leave the instrument as it is; sending the restored program is a
    // separate call.
    EXPECT_EQ (synth.getProgram (0, 12), pasted);

    const auto sent = sentDuring ([&] { history.sendSlotsToInstrument (result.instrumentNewer); });
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_TRUE (isProgramDump (sent[0]));
    const auto inInstrument = synth.getProgram (0, 12), restored = slot (0, 12);
    ASSERT_GE (inInstrument.size(), 1022u);
    EXPECT_EQ (ByteArray (inInstrument.begin(), inInstrument.begin() + 1022), ByteArray (restored.begin(), restored.begin() + 1022));
}

TEST_F (Undo, ASlotAnotherInstanceChangedIsNotOverwritten)
{
    VantorAudioProcessor other;
    // If each instance had its own banks, the change made through the other one would never reach
    // this history and the test would prove nothing.
    ASSERT_EQ (other.getState().banks[0].get(), state.banks[0].get()) << "the library is shared";

    librarian->CopyProgramFromBank (7, 3);
    librarian->PasteProgram (true, 0, 12);
    librarian->PasteProgram (true, 0, 13);
    ASSERT_EQ (history.getStack().size(), 2u);

    // Both pasted slots as one step: load a bank into U 0 would be bigger;
    // here another instance changes U 013 after its paste.
    other.getState().banks[0]->SetData (13, record (77));
    // The slot is set directly in the shared bank, past this instance's history, so its newest
    // step still describes the paste.
    other.getState().markLibraryChanged();

    // The newest step is the paste into slot 13. The undo counts as done although its only slot is
    // left alone, and it names that slot in notRestored. The step is used up all the same, so the
    // next undo reaches the paste into slot 12.
    const auto result = history.undo();
    EXPECT_TRUE (result.done);
    EXPECT_EQ (result.notRestored, std::vector<int> { 13 });
    EXPECT_TRUE (result.message.contains ("U 013")) << result.message;
    EXPECT_EQ (slot (0, 13), record (77));

    // The older step, on a slot nobody else touched, is restored.
    const auto older = history.undo();
    EXPECT_TRUE (older.notRestored.empty());
}

TEST_F (Undo, ABankReceptionIsOneStep)
{
    // Fills bank 1 of the instrument with other programs, so that receiving it changes the
    // library's bank.
    for (int p = 0; p < 100; ++p)
        synth.setProgram (1, p, record (p));
    const auto before = state.banks[1]->GetBankData();
    librarian->showProgressBar (0, 1, 0);
    // A bank is 100 programs, hence the much longer limit than the default wait.
    ASSERT_TRUE (waitFor ([&] { return ! state.transferActive; }, 20000));
    // Called by hand once the transfer is no longer active; the step is expected right after it,
    // one for the whole bank and not one per program.
    librarian->transferEnded();
    ASSERT_EQ (history.getStack().size(), 1u);
    EXPECT_EQ (history.undoText(), "Undo Receive Bank into U 1");
    const auto received = state.banks[1]->GetBankData();
    // If the received bank equalled the old one, the undo and redo checks would pass without doing
    // anything.
    ASSERT_NE (received, before);
    history.undo();
    EXPECT_EQ (state.banks[1]->GetBankData(), before);
    history.redo();
    EXPECT_EQ (state.banks[1]->GetBankData(), received);
}

TEST_F (Undo, TheHistoryOutlivesTheEditorWindow)
{
    const int before = state.Program_Param_Get (cutoff);
    drag (cutoff, { (before + 9) % 160 });
    {
        // The editor is created and destroyed within this block. The history belongs to the
        // processor, so the step made before must survive it.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
        ASSERT_NE (editor, nullptr);
    }
    ASSERT_TRUE (history.canUndo());
    history.undo();
    EXPECT_EQ (state.Program_Param_Get (cutoff), before);
}

// Works on UndoStack directly, with no processor or instrument, to test its two limits: the number
// of steps and their size in bytes.
TEST(UndoStackBounds, TheOldestStepsGoFirst)
{
    auto parameterStep = [] (int k) { UndoStep s; s.name = juce::String (k); s.parameters.push_back ({ 1, k, k + 1 }); return s; };

    UndoStack byCount (5, UndoStack::defaultMaxBytes);
    for (int k = 0; k < 7; ++k)
        byCount.push (parameterStep (k));
    // Seven steps, 0 to 6, under a limit of five leave 2 to 6.
    ASSERT_EQ (byCount.size(), 5u);
    EXPECT_EQ (byCount.nextUndo()->name, "6");
    // Four undos pass 6, 5, 4 and 3, so the oldest step kept is next.
    for (int k = 0; k < 4; ++k)
        byCount.undo();
    EXPECT_EQ (byCount.nextUndo()->name, "2");   // 0 and 1 were dropped

    // Bank-sized steps (100 slots, a little over 200 kB each) under a 1 MB bound: four stay.
    UndoStack byBytes (1000, 1024u * 1024u);
    // The slot data alone is 100 * 2 * 1024 = 204800 bytes a step, and five of those, 1024000,
    // would still fit into 1048576. Four stay because the stack counts more than the data: above
    // 4915 extra bytes a step, the fifth no longer fits. A change to how size is counted can
    // therefore change the expected number.
    for (int k = 0; k < 10; ++k)
    {
        UndoStep s;
        s.kind = UndoStep::Kind::library;
        s.name = juce::String (k);
        for (int p = 0; p < 100; ++p)
            s.slots.push_back ({ p, ByteArray (1024), ByteArray (1024) });
        byBytes.push (std::move (s));
    }
    EXPECT_LE (byBytes.totalBytes(), 1024u * 1024u);
    EXPECT_EQ (byBytes.size(), 4u);
    EXPECT_EQ (byBytes.nextUndo()->name, "9");

    // Doing a step after undoing drops what could be redone.
    byBytes.undo();
    // At this point step 9 is undone and could be redone; the push must discard it, leaving 50 as
    // the newest step.
    byBytes.push (parameterStep (50));
    EXPECT_EQ (byBytes.nextRedo(), nullptr);
    EXPECT_EQ (byBytes.nextUndo()->name, "50");
}
