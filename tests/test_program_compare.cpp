// Compare against the emulated instrument, and the list of differences
// between two programs with the panel's texts.

#include "model/ProgramDifferences.h"
#include "model/ProgramNames.h"
#include "support/LibrarianRig.h"
#include "support/Waiting.h"

namespace
{
    // The same number serves as the parameter's index in the state and as the offset of its byte
    // in a program record.
    constexpr int cutoff = 19;

    class Compare : public LibrarianRig
    {
    protected:
        ProgramCompare& compare = processor->getCompare();
        UndoHistory& history = processor->getUndoHistory();

        // Changes a parameter as a host would. The index is mapped to its host parameter and the
        // value is scaled to the 0 to 1 that host parameters take, so 82 of a maximum of 164 goes
        // out as 0.5.
        void edit (int index, int value)
        {
            const int h = state.params.hostOfParamIndex (index);
            processor->Start_Gesture (h);
            processor->getParameters()[h]->setValueNotifyingHost ((float) value / state.params.maxOf (index));
            processor->Stop_Gesture (h);
        }

        // Comparisons with the instrument's buffer stop after 1022 bytes, so the last two of a
        // 1024-byte record do not count there. A shorter array is taken whole, which keeps an
        // empty one from being read past its end.
        static ByteArray carried (const ByteArray& r) { return ByteArray (r.begin(), r.begin() + std::min<std::size_t> (r.size(), 1022)); }
        // The first settle lets earlier traffic finish before the list is cleared, so it is not
        // counted; the second gives late messages time to arrive.
        std::vector<ByteArray> sentDuring (const std::function<void()>& action)
        {
            settle();
            synth.clearReceived();
            action();
            settle();
            return synth.getReceivedMessages();
        }
    };
}

TEST_F (Compare, TheInstrumentHearsTheStoredThenTheEditedProgram)
{
    librarian->Action_Bank ({ '[', 0, 5 });
    settle();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_FALSE (compare.differsFromSlot());
    EXPECT_FALSE (compare.toggle()) << "nothing to compare";

    // The new value differs from the old whatever the slot holds, and the remainder keeps it below
    // 160: 150 becomes 167 and wraps to 7.
    edit (cutoff, (state.Program_Param_Get (cutoff) + 17) % 160);
    ASSERT_TRUE (compare.differsFromSlot());
    // Taken before the switch, because toggling replaces the contents of the edit buffer.
    const auto edited = state.editBuffer->Patch_Get();
    const auto stored = slot (0, 5);
    const auto steps = history.getStack().size();

    auto sent = sentDuring ([&] { EXPECT_TRUE (compare.toggle()); });
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_TRUE (compare.isComparing());
    EXPECT_TRUE (compare.refusesEdits());
    EXPECT_EQ (state.editBuffer->Patch_Get(), stored);
    EXPECT_EQ (carried (synth.getEditBuffer()), carried (stored));

    // toggle returns whether a comparison is running afterwards, not whether it worked, so false
    // is the right answer here.
    sent = sentDuring ([&] { EXPECT_FALSE (compare.toggle()); });
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (state.editBuffer->Patch_Get(), edited);
    EXPECT_EQ (carried (synth.getEditBuffer()), carried (edited));

    // Switching back and forth is no edit.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (history.getStack().size(), steps);
}

TEST_F (Compare, ASelectionEndsItWithTheEditedProgramBack)
{
    librarian->Action_Bank ({ '[', 0, 5 });
    edit (cutoff, (state.Program_Param_Get (cutoff) + 17) % 160);
    const auto edited = state.editBuffer->Patch_Get();
    ASSERT_TRUE (compare.toggle());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    librarian->Action_Bank ({ '[', 0, 9 });
    EXPECT_FALSE (compare.isComparing());
    ASSERT_TRUE (waitFor ([&] { return history.undoText() == "Undo Select U 009"; }));
    // The step the selection made leads back to the edited program.
    history.undo();
    // Had the selection's step recorded the buffer as it stood, this would give the stored slot 5
    // and the edit would be lost.
    EXPECT_EQ (state.editBuffer->Patch_Get(), edited);
}

TEST_F (Compare, AProgramChangeFromTheInstrumentEndsIt)
{
    librarian->Action_Bank ({ '[', 0, 5 });
    edit (cutoff, (state.Program_Param_Get (cutoff) + 17) % 160);
    ASSERT_TRUE (compare.toggle());
    synth.pressProgramButton (0, 30);
    ASSERT_TRUE (waitFor ([&] { return ! compare.isComparing(); }));
}

TEST_F (Compare, AKnobTurnedOnTheInstrumentKeepsTheComparedProgramWithIt)
{
    constexpr int resonance = 20;
    librarian->Action_Bank ({ '[', 0, 5 });
    // The selection's step must be in the history before the edit; arriving later, it would upset
    // the count taken in steps.
    ASSERT_TRUE (waitFor ([&] { return history.undoText() == "Undo Select U 005"; }));
    edit (cutoff, (state.Program_Param_Get (cutoff) + 17) % 160);
    settle();
    const auto edited = state.editBuffer->Patch_Get();
    // Starts from the stored program, not the edited one, since the stored one is playing when the
    // knob moves.
    auto expected = slot (0, 5);
    ASSERT_TRUE (compare.toggle());
    settle();
    const auto steps = history.getStack().size();

    // One turn of the knob, several values: what the instrument plays is kept.
    const auto sent = sentDuring ([&]
    {
        // Steps of 9 make four different values. From 100 they are 109, 118, 127 and 8, the last
        // being 136 wrapped at 128, which is the same as adding 36 at once.
        for (int k = 1; k <= 4; ++k)
            ASSERT_TRUE (synth.turnKnob (resonance, (expected[resonance] + k * 9) % 128));
        expected[resonance] = (std::uint8_t) ((expected[resonance] + 36) % 128);
        ASSERT_TRUE (waitFor ([&] { return state.Program_Param_Get (resonance) == expected[resonance]; }));
        // The turn ends 200 ms after its last value, into the step its first value made.
        ASSERT_TRUE (waitFor ([&]
        {
            // The stack size and the length of bufferAfter are tested before the byte is read, so
            // an early poll cannot index into a step that is not complete.
            const auto* step = history.getStack().nextUndo();
            return history.getStack().size() == steps + 1 && step->bufferAfter.size() > (std::size_t) resonance
                   && step->bufferAfter[resonance] == expected[resonance];
        }));
    });
    EXPECT_FALSE (compare.isComparing());
    EXPECT_FALSE (compare.refusesEdits());
    EXPECT_EQ (state.editBuffer->Patch_Get(), expected);
    EXPECT_EQ (carried (synth.getEditBuffer()), carried (expected));
    // A first byte of 0xF0 opens a System Exclusive message; one here would mean a program was
    // sent over what the player is turning.
    EXPECT_TRUE (std::none_of (sent.begin(), sent.end(), [] (const auto& m) { return m[0] == 0xF0; })) << "nothing sent back";
    EXPECT_EQ (history.getStack().size(), steps + 1);
    EXPECT_EQ (history.undoText(), "Undo Edit While Comparing");
    EXPECT_EQ (history.getStack().nextUndo()->bufferBefore, edited);

    // The undo brings back the edited program, on the instrument too; the redo what was played.
    EXPECT_TRUE (history.undo().done);
    settle();
    EXPECT_EQ (state.editBuffer->Patch_Get(), edited);
    EXPECT_EQ (carried (synth.getEditBuffer()), carried (edited));
    EXPECT_TRUE (history.redo().done);
    settle();
    EXPECT_EQ (state.editBuffer->Patch_Get(), expected);
    EXPECT_EQ (carried (synth.getEditBuffer()), carried (expected));
}

TEST (ProgramDifferences, NoneOneAndEveryParameter)
{
    const ObjProgramClass params;
    ByteArray a (1024, 0);
    ProgramNames::writeName (a, 0, "Alpha");
    auto b = a;
    EXPECT_TRUE (programDifferences (params, a, b).empty());
    EXPECT_FALSE (programsDiffer (a, b));

    b[cutoff] = 77;
    auto one = programDifferences (params, a, b);
    ASSERT_EQ (one.size(), 1u);
    EXPECT_EQ (one[0].index, cutoff);
    EXPECT_EQ (one[0].section, "LOW PASS FILTER");
    EXPECT_EQ (one[0].caption, "CUTOFF");
    // The panel's texts for each side.
    EXPECT_EQ (one[0].textA, ObjProgramClass::ParamCaption (params.kindOf (cutoff), 0));
    EXPECT_EQ (one[0].textB, ObjProgramClass::ParamCaption (params.kindOf (cutoff), 77));
    EXPECT_TRUE (programsDiffer (a, b));

    int parameters = 0;
    // Indices without a caption are skipped, as they yield no entry. The cutoff byte drops from 77
    // to 1 but still differs from the 0 in a.
    for (int i = 0; i < 106; ++i)
        if (params.captionOf (i).isNotEmpty())
        {
            b[(size_t) i] = (std::uint8_t) (a[(size_t) i] + 1);
            ++parameters;
        }
    b[106] = 5;
    ProgramNames::writeName (b, 0, "Beta");
    const auto every = programDifferences (params, a, b);
    // The two extra entries are the category, byte 106, and the name, which counts once however
    // many letters differ. They follow the parameters in that order.
    ASSERT_EQ ((int) every.size(), parameters + 2);
    EXPECT_EQ (every[every.size() - 2].caption, "CATEGORY");
    EXPECT_EQ (every[every.size() - 2].textB, ObjProgramClass::Category (5));
    EXPECT_EQ (every.back().caption, "NAME");
    EXPECT_EQ (every.back().textA, "Alpha");
    EXPECT_EQ (every.back().textB, "Beta");
}
