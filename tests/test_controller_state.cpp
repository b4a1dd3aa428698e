/*
 * Checks how the controller state turns MIDI events, parameter edits and selections into 32-bit
 * update words, and how a host is recognised from its path. Posted words wait in order until
 * takeUpdates hands them over and leaves the queue empty, while registered listeners are called
 * once for each word. A batch holds back the words of its own thread until the outermost batch
 * ends. The remaining tests cover parameter values by index, bank and program numbers, and sample
 * rates.
 */
#include "state/MidiCntrState.h"
#include "state/PluginHostType.h"
#include "support/TempSettingsFolder.h"
#include "support/UpdateListener.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    struct CountingListener : MidiCntrStateListener
    {
        void handle_Update (MidiCntrState*) override { ++calls; }
        // A plain int is enough here, because the one test that posts from a second thread joins
        // it before reading the count.
        int calls = 0;
    };

    class ControllerState : public ::testing::Test
    {
    protected:
        // Declared before state, so it exists when state is constructed and is destroyed after it;
        // listening, built from state, goes first.
        TempSettingsFolder folder;
        MidiCntrState state;
        UpdateListener listening { state };
    };
}

TEST_F (ControllerState, UpdateWordsOfEachKind)
{
    state.Internal_NoteOn (1, 60, 100);
    state.Internal_NoteOff (2, 60);
    state.Internal_ControlChange (3, 1, 64);
    state.Internal_ProgramChange (16, 127);
    state.Internal_Pitch (1, 8192);
    state.Internal_CHANNEL_Change();
    state.Internal_UpdInt (UpdateWords::parameterWord (20, 255));

    // The channel is stored from zero, starting at bit 20, so channel 3 gives 0x200000. Note on
    // and control change put the first number times 128 plus the second below it: controller 1 at
    // 64 gives 192. A parameter word has the index above the value byte, so 20 and 255 end in
    // 14FF.
    const std::vector<std::uint32_t> expected {
        0x09000000u + 0x000000u + 60u * 128u + 100u,
        0x08000000u + 0x100000u + 60u,
        0x0B000000u + 0x200000u + 128u + 64u,
        0x0C000000u + 0xF00000u + 127u,   // channel 16 stays in its field
        0x0E002000u,
        0x1E000000u,
        0x100014FFu,
    };
    EXPECT_EQ (state.takeUpdates(), expected);
    EXPECT_TRUE (state.takeUpdates().empty()) << "taken once";
}

TEST_F (ControllerState, NumbersOutsideMidiRangePostNothing)
{
    // Numbers on both sides of 0 to 127 are tried, and each one must be dropped whole instead of
    // being clamped or masked into a word.
    state.Internal_NoteOn (1, 128, 1);
    state.Internal_NoteOn (1, -1, 1);
    state.Internal_NoteOff (1, 200);
    state.Internal_ControlChange (1, 128, 0);
    state.Internal_ProgramChange (1, -5);
    EXPECT_TRUE (state.takeUpdates().empty());
}

TEST_F (ControllerState, ListenersAreUniqueAndCalledPerWord)
{
    CountingListener a, b;
    state.addListener (&a);
    // The second add of the same listener must change nothing, or the two words below would give
    // four calls instead of two.
    state.addListener (&a);
    state.addListener (&b);

    state.Internal_UpdInt (UpdateWords::wholeProgram);
    state.Internal_UpdInt (UpdateWords::bankContents);
    EXPECT_EQ (a.calls, 2);
    EXPECT_EQ (b.calls, 2);

    state.removeListener (&a);
    state.Internal_UpdInt (UpdateWords::wholeProgram);
    EXPECT_EQ (a.calls, 2);
    EXPECT_EQ (b.calls, 3);
    // The listeners are locals while state belongs to the fixture and outlives them, so they are
    // removed before the test body ends.
    state.removeListener (&b);
}

TEST_F (ControllerState, ABatchHoldsItsThreadsWordsUntilItEndsAndKeepsTheirOrder)
{
    CountingListener listener;
    state.addListener (&listener);
    MidiCntrState other;
    UpdateListener listeningToOther { other };

    {
        const MidiCntrState::UpdateBatch batch (state);
        state.Internal_NoteOn (1, 60, 100);
        {
            // When this inner batch ends it must not release anything; the words leave only with
            // the outer one.
            const MidiCntrState::UpdateBatch inner (state);   // adds to the outer one
            state.Internal_UpdInt (UpdateWords::wholeProgram);
        }
        EXPECT_TRUE (state.takeUpdates().empty()) << "held until the batch ends";
        EXPECT_EQ (listener.calls, 0);

        // Another thread's words and another state's words are not held.
        std::thread ([&] { state.Internal_UpdInt (UpdateWords::pollSent); }).join();
        other.Internal_CHANNEL_Change();
        EXPECT_EQ (other.takeUpdates(), std::vector<std::uint32_t> { UpdateWords::channelChanged });
        // The other thread's word overtakes the two that were posted earlier but are still held,
        // so order is kept within a thread, not between threads.
        EXPECT_EQ (state.takeUpdates(), std::vector<std::uint32_t> { UpdateWords::pollSent });

        // More words than the batch has room for leave in order too.
        for (int note = 0; note < 128; ++note)
            state.Internal_NoteOff (2, note);
        state.Internal_Pitch (3, 8192);
    }

    // 131 words in posting order: one note on, one program word, 128 note offs and one pitch bend.
    std::vector<std::uint32_t> expected { UpdateWords::noteOn + 0x000000u + 60u * 128u + 100u, UpdateWords::wholeProgram };
    for (std::uint32_t note = 0; note < 128; ++note)
        expected.push_back (UpdateWords::noteOff + 0x100000u + note);
    expected.push_back (UpdateWords::pitchBend + 0x200000u + 8192u);

    const auto words = state.takeUpdates();
    EXPECT_EQ (words, expected);
    // The extra call is for the other thread's pollSent, which was delivered while the batch was
    // still open.
    EXPECT_EQ (listener.calls, 1 + (int) expected.size()) << "the listeners hear of every word";
    state.removeListener (&listener);
}

TEST_F (ControllerState, WordsNobodyTakesKeepOnlyTheNewest)
{
    // Posts 1000 words more than the queue keeps. Adding the counter from bit 16 up tells apart
    // words whose index and value repeat.
    const int posted = MidiCntrState::maxPendingUpdates + 1000;
    for (int i = 0; i < posted; ++i)
        state.Internal_UpdInt (UpdateWords::parameterWord (i % 100, i % 256) + ((std::uint32_t) i << 16));

    const auto words = state.takeUpdates();
    ASSERT_EQ ((int) words.size(), MidiCntrState::maxPendingUpdates);
    for (std::size_t k = 0; k < words.size(); ++k)
    {
        // The oldest words are the ones dropped, so the first survivor is number 1000, with index
        // 0 and value 1000 % 256 = 232.
        const int i = posted - MidiCntrState::maxPendingUpdates + (int) k;
        ASSERT_EQ (words[k], UpdateWords::parameterWord (i % 100, i % 256) + ((std::uint32_t) i << 16)) << k;
    }

    state.Internal_UpdInt (UpdateWords::wholeProgram);
    EXPECT_EQ (state.takeUpdates(), std::vector<std::uint32_t> { UpdateWords::wholeProgram }) << "empty after taking";
}

TEST_F (ControllerState, ParameterValuesByIndex)
{
    EXPECT_EQ (state.Program_Param_Get (0), 24) << "the edit buffer starts as the basic program";

    state.Program_Param_Set (19, 150);
    EXPECT_EQ (state.Program_Param_Get (19), 150);
    EXPECT_EQ (state.editBuffer->Patch_Get()[19], 150);

    // Index 126 is kept as one byte, so 300 comes back as 44, while 127 below holds 523 in full.
    state.Program_Param_Set (126, 300);
    EXPECT_EQ (state.Program_Param_Get (126), 300 & 0xFF);

    state.Program_Param_Set (127, 523);
    EXPECT_EQ (state.params.getHostValue (127), 523.0f);
    EXPECT_EQ (state.Program_Param_Get (127), 523);

    state.Program_Param_Set (128, 1);
    EXPECT_EQ (state.params.getHostValue (128), -1.0f) << "sequencer play is set only by the panel";

    for (int index : { 129, 134, 135, -1, 100000 })
    {
        state.Program_Param_Set (index, 5);
        EXPECT_EQ (state.Program_Param_Get (index), 0) << index;
    }
    // The indexes without a value, even 100000, must not have made the patch grow.
    EXPECT_EQ (state.editBuffer->Patch_Get().size(), 1024u);
}

TEST_F (ControllerState, BankProgramSelectionBookkeeping)
{
    // A first argument of 0 or more is a combined number: 523 splits into bank 5 and program 23.
    // With -1 there, the bank and program arguments are used instead.
    state.set_BankProgram (523, -1, -1);
    EXPECT_EQ (state.currentBank, 5);
    EXPECT_EQ (state.currentProgram, 23);

    state.set_BankProgram (-1, 2, 7);
    EXPECT_EQ (state.currentBank, 2);
    EXPECT_EQ (state.currentProgram, 7);

    // 1000 would be bank 10, so the call is ignored and the earlier selection stays.
    state.set_BankProgram (1000, -1, -1);
    EXPECT_EQ (state.currentBank, 2);
    EXPECT_EQ (state.currentProgram, 7);
}

TEST_F (ControllerState, HostDisplayLoadsTheHostSlot)
{
    state.hostProgram = 42;
    // Empties the queue first, so the last check sees only the word posted by the display call.
    state.takeUpdates();
    state.SEND_HOST_DISPLAY();
    EXPECT_EQ (state.editBuffer->Patch_Get(), state.editBuffer->GetData (42));
    EXPECT_EQ (state.takeUpdates(), std::vector<std::uint32_t> { UpdateWords::wholeProgram });
}

TEST_F (ControllerState, SampleRateIndex)
{
    // A rate without an index of its own, such as 32000 or 0, falls back to index 0, yet
    // sampleRate still keeps the number given.
    const std::pair<double, int> cases[] = {
        { 44100.0, 0 }, { 32000.0, 0 }, { 48000.0, 1 }, { 88200.0, 2 },
        { 96000.0, 3 }, { 176400.0, 4 }, { 192000.0, 5 }, { 0.0, 0 },
    };
    for (const auto& [rate, index] : cases)
    {
        state.SetSampleRate (rate);
        EXPECT_EQ (state.sampleRateIndex, index) << rate;
        EXPECT_EQ (state.sampleRate, rate);
    }
}

TEST (HostType, FirstMatchingRuleDecides)
{
    // Order matters: the fourth path fits two rules and gets 3 from the one tried first. Letter
    // case matters for some rules, so the second path gives 0, while a lower-case name in the
    // seventh is still recognised. 0 means that no rule matched.
    const std::pair<const char*, int> cases[] = {
        { "/Applications/Logic Pro X.app/Contents/MacOS/Logic Pro X", 6 },
        { "/Applications/logic pro x", 0 },
        { "/Applications/Ableton Live 8.2/Live 8.app", 3 },
        { "/Applications/Ableton Live 8.2/Cubase 5", 3 },
        { "/Apps/Live", 4 },
        { "/Apps/Cubase 5.exe", 15 },
        { "/Apps/cubase 7", 19 },
        { "/Apps/Cubase 8", 17 },
        { "/Apps/Pro Tools", 9 },
        { "/Apps/WaveLab 7/WaveLab", 22 },
        { "/Apps/Digital Performer", 28 },
        { "/Apps/digital performer", 0 },
        { "/usr/bin/REAPER", 11 },
        { "/opt/Studio One 5/app", 29 },
        { "/usr/bin/ardour7", 0 },
        { "", 0 },
    };
    for (const auto& [path, type] : cases)
        EXPECT_EQ (Plugin_HostType::hostTypeFromPath (path), type) << path;

    EXPECT_EQ (MidiCntrState::getHostType(), MidiCntrState::getHostType());
}
