/*
 * Checks how 32-bit update words become window actions: first from literal numbers, then from
 * words a real MidiCntrState posts, and last as a batch thinned out before it is applied. The top
 * byte selects the kind and the lower bits carry the payload. The literal table pins that encoding
 * without the UpdateWords constants, while the later tests tie it to what the state and those
 * helpers produce. The tests share no state, just the action() builder for expected values.
 */
#include "state/MidiCntrState.h"
#include "state/UpdateWords.h"
#include "support/TempSettingsFolder.h"
#include "support/UpdateListener.h"
#include "ui/window/UpdateWordDecoding.h"

#include <gtest/gtest.h>

namespace
{
    using Kind = WindowAction::Kind;

    // The defaults are what the table expects in fields a word does not carry, so a kind-only row
    // stands for index 0, value 0, channel 1 and an empty caption.
    WindowAction action (Kind kind, int index = 0, int value = 0, int channel = 1, juce::String caption = {})
    {
        WindowAction a;
        a.kind = kind;
        a.index = index;
        a.value = value;
        a.channel = channel;
        a.caption = caption;
        return a;
    }
}

TEST (WindowDecoding, WordTable)
{
    struct Case { std::uint32_t word; WindowAction expected; };
    // Pitch values keep the upper seven of 14 bits: 0x3FFF >> 7 is 127 and 0x2000 >> 7 is 64.
    // Progress words split into index and value at 256, and their caption counts from one: 7 * 256
    // + 41 gives index 7, value 41 and "F3:42", since index 4 reads U5 and F1 starts at 5.
    const Case cases[] = {
        { 0x0B000000u + (1u << 7) + 64u, action (Kind::modulationWheel, 0, 64) },
        { 0x0B000000u + (7u << 7) + 64u, action (Kind::none) },            // volume: nothing on screen
        { 0x0E000000u + 0x3FFFu, action (Kind::pitchWheel, 0, 127) },
        { 0x0E000000u + 0x2000u, action (Kind::pitchWheel, 0, 64) },
        { 0x10000000u + 126u * 256u + 255u, action (Kind::parameter, 126, 255) },
        { 0x10000000u + 0x7FFu * 256u, action (Kind::parameter, 0x7FF, 0) },
        { 0x11000000u, action (Kind::wholeProgram) },
        { 0x12000000u, action (Kind::online) },
        { 0x13000000u, action (Kind::offline) },
        { 0x16000000u, action (Kind::transferEnded) },
        { 0x17000000u + 7u * 256u + 41u, action (Kind::transferProgress, 7, 41, 1, "F3:42") },
        { 0x17000000u + 5u * 256u + 0u, action (Kind::transferProgress, 5, 0, 1, "F1:1") },
        { 0x17000000u + 0u * 256u + 0u, action (Kind::transferProgress, 0, 0, 1, "U1:1") },
        { 0x17000000u + 4u * 256u + 99u, action (Kind::transferProgress, 4, 99, 1, "U5:100") },
        { 0x19000000u, action (Kind::bankContents) },
        { 0x1E000000u, action (Kind::channelChanged) },
        { 0x08000000u + 60u, action (Kind::none) },
        { 0x09000000u + 60u * 128u + 1u, action (Kind::none) },
        { 0x0C000000u + 5u, action (Kind::none) },
        { 0x14000000u, action (Kind::none) },
        { 0x1B000000u, action (Kind::none) },
        { 0xFF000000u, action (Kind::none) },
        { 0u, action (Kind::none) },
    };

    for (const auto& c : cases)
        EXPECT_EQ (decodeUpdateWord (c.word), c.expected) << std::hex << c.word;
}

// The words the state posts for each channel keep their kind: channel 16
// does not carry into the code (a bend there once read as another word).
TEST (WindowDecoding, StateWordsOfEveryChannelDecodeToTheirKind)
{
    TempSettingsFolder folder;
    MidiCntrState state;
    // The listener has to exist before anything is posted, because the state drops update words
    // while nobody listens.
    UpdateListener listening { state };

    for (int channel = 1; channel <= 16; ++channel)
    {
        state.Internal_Pitch (channel, 0x3FFF);
        state.Internal_ControlChange (channel, 1, 99);
        state.Internal_NoteOff (channel, 60);

        // Draining inside the loop leaves the queue empty for the next channel; the asserted count
        // of three guards the indexing below.
        const auto words = state.takeUpdates();
        ASSERT_EQ (words.size(), 3u);
        EXPECT_EQ (decodeUpdateWord (words[0]), action (Kind::pitchWheel, 0, 127, channel)) << channel;
        EXPECT_EQ (decodeUpdateWord (words[1]), action (Kind::modulationWheel, 0, 99, channel)) << channel;
        // A note-off decodes to none, as an unknown code would too, so the top byte is checked on
        // its own to show that the channel bits stayed out of it.
        EXPECT_EQ (words[2] >> 24, 0x08u) << channel;
        EXPECT_EQ (decodeUpdateWord (words[2]).kind, Kind::none) << channel;
    }
}

// One drain pass: a whole-program refresh makes the parameter and
// whole-program words before it moot, the last bank-contents word stands for
// the earlier ones; everything else keeps its place.
TEST (WindowDecoding, APassKeepsOnlyTheWordsThatStillChangeTheScreen)
{
    using namespace UpdateWords;
    using Words = std::vector<std::uint32_t>;
    const auto p = [] (int index, int value) { return parameterWord (index, value); };

    struct Case { const char* what; Words in, out; };
    // In the superseding case p (3, 1) and p (4, 2) both precede the last wholeProgram and vanish
    // along with the first one, while p (5, 3) comes after it and stays.
    const Case cases[] = {
        { "nothing", {}, {} },
        { "parameters alone stay, in order", { p (3, 1), p (3, 2), p (9, 7) }, { p (3, 1), p (3, 2), p (9, 7) } },
        { "a whole program supersedes what came before it",
          { p (3, 1), wholeProgram, p (4, 2), wholeProgram, p (5, 3) }, { wholeProgram, p (5, 3) } },
        { "other words keep their place around it",
          { synthOnline, p (3, 1), transferProgress + 0x0203u, wholeProgram, pollSent },
          { synthOnline, transferProgress + 0x0203u, wholeProgram, pollSent } },
        { "one grid repopulation, the last",
          { bankContents, p (1, 1), bankContents, transferFinished }, { p (1, 1), bankContents, transferFinished } },
        { "wheels are not parameters",
          { pitchBend + channelBits (2) + 0x2000u, wholeProgram }, { pitchBend + channelBits (2) + 0x2000u, wholeProgram } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (wordsWorthApplying (c.in), c.out) << c.what;
}
