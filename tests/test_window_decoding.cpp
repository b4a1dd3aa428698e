/*
 * Checks how 32-bit update words posted by the state become actions for the window, without
 * opening one. A word carries its kind in the top byte and its payload below; decodeUpdateWord
 * turns a single word into a WindowAction, and wordsWorthApplying first thins a batch to the words
 * that still matter. The tests pin the decoding with literal words, then with words that
 * MidiCntrState really posts, then check the thinning on small batches and on a flood.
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

    // The defaults stand for words without a payload, so a table row names just the fields its
    // word sets. Channels count from 1.
    WindowAction action (Kind kind, int index = 0, int value = 0, int channel = 1)
    {
        WindowAction a;
        a.kind = kind;
        a.index = index;
        a.value = value;
        a.channel = channel;
        return a;
    }
}

TEST (WindowDecoding, WordTable)
{
    struct Case { std::uint32_t word; WindowAction expected; };
    // A wheel's 14 bits are cut to 7, so 0x3FFF gives 127 and 0x2000 gives 64. Parameters pack
    // index * 256 + value, note-ons key * 128 + velocity. The channel sits from bit 20 counted
    // from zero, so 15 there means channel 16.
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
        { 0x17000000u + 7u * 256u + 41u, action (Kind::transferProgress, 7, 41) },
        { 0x17000000u + 4u * 256u + 99u, action (Kind::transferProgress, 4, 99) },
        { 0x19000000u, action (Kind::bankContents) },
        { 0x1E000000u, action (Kind::channelChanged) },
        // Received notes light their keys; velocity 0 ends the note.
        { 0x08000000u + 60u, action (Kind::noteOff, 60) },
        { 0x08000000u + (15u << 20) + 127u, action (Kind::noteOff, 127, 0, 16) },
        { 0x09000000u + 60u * 128u + 1u, action (Kind::noteOn, 60, 1) },
        { 0x09000000u + 127u * 128u + 127u, action (Kind::noteOn, 127, 127) },
        { 0x09000000u + 60u * 128u, action (Kind::noteOff, 60) },
        { 0x0C000000u + 5u, action (Kind::none) },
        { 0x14000000u, action (Kind::none) },
        { 0x1B000000u, action (Kind::none) },
        { 0xFF000000u, action (Kind::none) },
        { 0u, action (Kind::none) },
    };

    for (const auto& c : cases)
        EXPECT_EQ (decodeUpdateWord (c.word), c.expected) << std::hex << c.word;

    // Banks 0 to 4 read U1 to U5 and F1 starts at bank 5, so 7 becomes F3. Programs are shown one
    // higher: 41 as 42.
    EXPECT_EQ (transferCaption (7, 41), "F3:42");
    EXPECT_EQ (transferCaption (5, 0), "F1:1");
    EXPECT_EQ (transferCaption (0, 0), "U1:1");
    EXPECT_EQ (transferCaption (4, 99), "U5:100");
}

// The words the state posts for each channel keep their kind: channel 16
// does not carry into the code (a bend there once read as another word).
TEST (WindowDecoding, StateWordsOfEveryChannelDecodeToTheirKind)
{
    // The folder is declared before the state so that it is in place when the state is constructed
    // and outlives it.
    TempSettingsFolder folder;
    MidiCntrState state;
    UpdateListener listening { state };

    for (int channel = 1; channel <= 16; ++channel)
    {
        state.Internal_Pitch (channel, 0x3FFF);
        state.Internal_ControlChange (channel, 1, 99);
        state.Internal_NoteOff (channel, 60);

        // Taking the words also empties the queue. Otherwise the count of three would fail from
        // the second channel on.
        const auto words = state.takeUpdates();
        ASSERT_EQ (words.size(), 3u);
        EXPECT_EQ (decodeUpdateWord (words[0]), action (Kind::pitchWheel, 0, 127, channel)) << channel;
        EXPECT_EQ (decodeUpdateWord (words[1]), action (Kind::modulationWheel, 0, 99, channel)) << channel;
        // Channel 16 must be stored as 15: 15 << 20 stays below the top byte, while 16 << 20 is
        // 0x01000000 and would turn note-off 0x08 into note-on 0x09.
        EXPECT_EQ (words[2] >> 24, 0x08u) << channel;
        EXPECT_EQ (decodeUpdateWord (words[2]), action (Kind::noteOff, 60, 0, channel)) << channel;
    }
}

// One drain pass: a word goes when a later one stands for it, so a flood of
// words costs one update per control and kind; ends of transfers all stay.
TEST (WindowDecoding, APassKeepsOnlyTheWordsThatStillChangeTheScreen)
{
    using namespace UpdateWords;
    using Words = std::vector<std::uint32_t>;
    const auto p = [] (int index, int value) { return parameterWord (index, value); };
    // The channel is a parameter here because the wheel case bends on two channels and expects one
    // word to remain.
    const auto bend = [] (int channel, std::uint32_t v) { return pitchBend + channelBits (channel) + v; };
    const auto mod = [] (std::uint32_t v) { return controlChange + (1u << 7) + v; };
    const auto progress = [] (std::uint32_t bank, std::uint32_t program) { return transferProgress + bank * 256u + program; };

    struct Case { const char* what; Words in, out; };
    // A kept word stays at the place of its last occurrence. A whole program removes earlier
    // parameters but not later ones, so p (4, 2) before the last wholeProgram goes and p (5, 3)
    // after it stays. Notes are matched by key alone, so an on for key 60 on channel 9 replaces an
    // off on channel 1.
    const Case cases[] = {
        { "nothing", {}, {} },
        { "the last value of each parameter, in the order of the last ones",
          { p (3, 1), p (9, 7), p (3, 2) }, { p (9, 7), p (3, 2) } },
        { "a whole program supersedes what came before it",
          { p (3, 1), wholeProgram, p (4, 2), wholeProgram, p (5, 3) }, { wholeProgram, p (5, 3) } },
        { "other words keep their place around it",
          { synthOnline, p (3, 1), progress (2, 3), wholeProgram, pollSent },
          { synthOnline, progress (2, 3), wholeProgram, pollSent } },
        { "one grid repopulation, the last",
          { bankContents, p (1, 1), bankContents, transferFinished }, { p (1, 1), bankContents, transferFinished } },
        { "wheels are not parameters; each wheel shows its last position",
          { bend (2, 0x2000u), mod (5), bend (3, 0x10u), wholeProgram, mod (6) }, { bend (3, 0x10u), wholeProgram, mod (6) } },
        { "the last of each status, the last progress, every end",
          { synthOnline, pollSent, synthOnline, progress (0, 1), transferFinished, progress (0, 2), progress (0, 3), transferFinished },
          { pollSent, synthOnline, transferFinished, progress (0, 3), transferFinished } },
        { "one channel refresh; words with nothing on screen go",
          { channelChanged, channelChanged, programChange + 4u }, { channelChanged } },
        { "the last on or off of each key, whatever the channel",
          { noteOn + 60u * 128u + 90u, noteOn + 62u * 128u + 5u, noteOff + 60u, noteOn + channelBits (9) + 60u * 128u + 7u,
            noteOff + 64u, noteOn + 62u * 128u },
          { noteOn + channelBits (9) + 60u * 128u + 7u, noteOff + 64u, noteOn + 62u * 128u } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (wordsWorthApplying (c.in), c.out) << c.what;
}

// A flood of words in one pass leaves as many words as there are controls
// and kinds, and the ones it keeps carry the last values.
TEST (WindowDecoding, AFloodOfWordsShrinksToOneWordPerControlAndKind)
{
    using namespace UpdateWords;
    std::vector<std::uint32_t> flood;
    // Each round adds five words, a million in total. The velocity, 1 + i % 126, runs from 1 to
    // 126, so no note-on here can count as a note-off.
    for (std::uint32_t i = 0; i < 200000; ++i)
    {
        flood.push_back (parameterWord ((int) (i % 127), (int) (i % 256)));
        flood.push_back (pitchBend + channelBits ((int) (i % 16) + 1) + (i * 37u % 16384u));
        flood.push_back (transferProgress + (i % 10u) * 256u + i % 100u);
        flood.push_back (i % 2 == 0 ? synthOnline : pollSent);
        flood.push_back ((i % 3 == 0 ? noteOff + i % 128u : noteOn + (i % 128u) * 128u + 1u + i % 126u));
    }

    const auto kept = wordsWorthApplying (flood);
    // 127 parameters, one pitch wheel for the sixteen channels together, one progress, two
    // statuses and 128 keys: 259 words.
    EXPECT_EQ (kept.size(), 127u + 1u + 1u + 2u + 128u);
    for (const auto word : kept)
        if (decodeUpdateWord (word).kind == WindowAction::Kind::parameter)
        {
            const auto a = decodeUpdateWord (word);
            // Walks back from the last round to the one that last wrote this parameter. For index
            // 101 that is 199999 itself, with value 199999 % 256 = 63; for index 102 it is 199873,
            // with value 193.
            int last = 200000 - 1;
            while (last % 127 != a.index)
                --last;
            EXPECT_EQ (a.value, last % 256) << a.index;
        }
        else if (const auto a = decodeUpdateWord (word); a.kind == WindowAction::Kind::noteOn || a.kind == WindowAction::Kind::noteOff)
        {
            // The last word of that key: on, with its velocity, or off.
            std::uint32_t last = 200000 - 1;
            while (last % 128u != (std::uint32_t) a.index)
                --last;
            // Rounds divisible by three sent note-off. Key 63 was last sent in round 199999, which
            // leaves 1, so it stays on with velocity 1 + 199999 % 126 = 38.
            EXPECT_EQ (a.kind == WindowAction::Kind::noteOff, last % 3u == 0) << a.index;
            if (a.kind == WindowAction::Kind::noteOn)
                EXPECT_EQ ((std::uint32_t) a.value, 1u + last % 126u) << a.index;
        }
}
