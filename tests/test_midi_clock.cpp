#include "plugin/QZ_MidiClock.h"

#include "support/ClockEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace
{
    using Position = juce::AudioPlayHead::PositionInfo;
    using Bytes = std::vector<std::uint8_t>;

    const Bytes clockTick { 0xF8 };
    const Bytes continueMsg { 0xFB };
    const Bytes stopMsg { 0xFC };

    Bytes songPosition (int lsb, int msb) { return { 0xF2, (std::uint8_t) lsb, (std::uint8_t) msb }; }

    using clockevents::Event;
    using clockevents::expectEvents;
    using clockevents::samplesOf;
    using clockevents::transportOnly;

    Position positionAt (double bpm, double ppq, bool playing)
    {
        Position p;
        p.setBpm (bpm);
        p.setPpqPosition (ppq);
        p.setIsPlaying (playing);
        return p;
    }

    // One block into a buffer with room reserved, as the processor does.
    std::vector<Event> runBlock (QZ_MidiClock& clock, const Position& position, int n, double rate,
                                 std::int64_t base = 0)
    {
        juce::MidiBuffer buffer;
        buffer.ensureSize (2048);
        clock.generateMidiclock (position, buffer, n, rate);

        std::vector<Event> events;
        for (const auto m : buffer)
        {
            EXPECT_GE (m.samplePosition, 0);
            EXPECT_LT (m.samplePosition, n);
            events.push_back ({ base + m.samplePosition, Bytes (m.data, m.data + m.numBytes) });
        }
        return events;
    }


    // A transport counted in whole song samples, so block starts are exact
    // positions; a host that loops splits its block at the loop end.
    struct SampleTransport
    {
        double bpm = 120.0;
        double rate = 44100.0;
        std::int64_t songSample = 0;
        bool playing = false;
        std::int64_t loopStart = 0, loopEnd = 0; // song samples; equal: no loop

        double quartersAt (std::int64_t s) const { return (double) s * bpm / 60.0 / rate; }

        std::vector<Event> block (QZ_MidiClock& clock, int n)
        {
            auto position = positionAt (bpm, quartersAt (songSample), playing);
            if (loopEnd != loopStart)
            {
                position.setIsLooping (true);
                position.setLoopPoints (juce::AudioPlayHead::LoopPoints { quartersAt (loopStart), quartersAt (loopEnd) });
            }

            auto events = runBlock (clock, position, n, rate, songSample);

            if (playing)
            {
                songSample += n;
                if (loopEnd != loopStart && songSample >= loopEnd)
                    songSample = loopStart + (songSample - loopEnd);
            }
            return events;
        }

        std::vector<Event> blocks (QZ_MidiClock& clock, int n, int count)
        {
            std::vector<Event> all;
            for (int i = 0; i < count; ++i)
                for (auto& e : block (clock, n))
                    all.push_back (e);
            return all;
        }
    };
}

TEST (MidiClock, At120BpmAnd44100ClocksFallOnMultiplesOf919SongSamples)
{
    QZ_MidiClock clock;
    SampleTransport host; // 120 bpm, 44100 Hz: 22050 samples per quarter, 919 per clock

    host.block (clock, 512); // stopped at 0
    host.playing = true;
    const auto events = host.blocks (clock, 512, 10);

    const auto clocks = samplesOf (events, clockTick);
    ASSERT_GE (clocks.size(), 5u);
    EXPECT_EQ (std::vector<std::int64_t> (clocks.begin(), clocks.begin() + 5),
               (std::vector<std::int64_t> { 0, 919, 1838, 2757, 3676 }));
    expectEvents (transportOnly (events), { { 0, continueMsg } });
    // The synth must be running before the first tick counts.
    expectEvents ({ events[0], events[1] }, { { 0, continueMsg }, { 0, clockTick } });

    // From a song position that is not on the grid the ticks stay on it.
    QZ_MidiClock later;
    SampleTransport moved;
    moved.songSample = 100000; // 100000 = 108 * 919 + 748
    moved.block (later, 512);
    moved.playing = true;
    const auto laterClocks = samplesOf (moved.blocks (later, 512, 8), clockTick);
    ASSERT_GE (laterClocks.size(), 2u);
    EXPECT_EQ (laterClocks[0], 109 * 919);
    EXPECT_EQ (laterClocks[1], 110 * 919);
}

TEST (MidiClock, TicksKeepTheGridBeforeTheSongStart)
{
    // A clock that first sees the transport already running in a pre-roll.
    QZ_MidiClock clock;
    SampleTransport host;
    host.songSample = -100000;
    host.playing = true;
    const auto clocks = samplesOf (host.blocks (clock, 512, 200), clockTick);

    ASSERT_FALSE (clocks.empty());
    EXPECT_EQ (clocks.front(), -108 * 919);
    for (size_t i = 1; i < clocks.size(); ++i)
        EXPECT_EQ (clocks[i] - clocks[i - 1], 919) << clocks[i];
}

TEST (MidiClock, StartingWaitsForTheNextSixteenthBeforeContinue)
{
    struct Case
    {
        double startQuarter;
        int stoppedPointer;    // sent while stopped there
        std::int64_t continueAt; // samples after the start at 120 bpm / 44100 Hz
    };
    const Case cases[] = {
        { 1.1, 5, 3308 },   // quarter 1.25 is 3307.5 samples on
        { 2.0, 8, 0 },      // already on a sixteenth
        { -0.31, 0, 6836 }, // before the song start it waits for quarter 0 (6835.5 on)
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.startQuarter);
        QZ_MidiClock clock;
        const auto stopped = runBlock (clock, positionAt (120.0, c.startQuarter, false), 512, 44100.0);
        expectEvents (stopped, { { 0, stopMsg }, { 0, songPosition (c.stoppedPointer, 0) } });

        // The host moves its play head on by whole blocks.
        std::vector<Event> played;
        for (int b = 0; b < 20; ++b)
            for (auto& e : runBlock (clock, positionAt (120.0, c.startQuarter + b * 512 * 2.0 / 44100.0, true),
                                     512, 44100.0, b * 512))
                played.push_back (e);

        expectEvents (transportOnly (played), { { c.continueAt, continueMsg } });
    }
}

TEST (MidiClock, StoppedTransportSendsStopAndPointerOnlyWhenStoppingOrMoved)
{
    QZ_MidiClock clock;
    SampleTransport host;
    host.block (clock, 512);
    host.playing = true;
    host.blocks (clock, 512, 100); // 51200 samples: quarter 2.32...
    host.playing = false;

    // ceil (4 * 51200 / 22050) = ceil (9.29) = 10
    expectEvents (host.block (clock, 512), { { 51200, stopMsg }, { 51200, songPosition (10, 0) } });
    expectEvents (host.blocks (clock, 512, 5), {});

    // Relocated while stopped: quarter 37.6 is sixteenth 150.4, sent as 151 = 0x17 + 0x01 << 7.
    expectEvents (runBlock (clock, positionAt (120.0, 37.6, false), 512, 44100.0),
                  { { 0, stopMsg }, { 0, songPosition (0x17, 0x01) } });
    expectEvents (runBlock (clock, positionAt (120.0, 37.6, false), 512, 44100.0), {});

    // Moving by less than a millisecond of music is no relocation.
    expectEvents (runBlock (clock, positionAt (120.0, 37.6 + 0.0015, false), 512, 44100.0), {});
}

TEST (MidiClock, JumpWhilePlayingStopsRepositionsAndContinuesOnTheSixteenth)
{
    QZ_MidiClock clock;
    SampleTransport host;
    host.block (clock, 512);
    host.playing = true;
    host.blocks (clock, 512, 10);

    // Quarter 10.1 is sixteenth 40.4: pointer 41, Continue at quarter 10.25, 3307.5 samples on.
    std::vector<Event> events;
    for (int b = 0; b < 8; ++b)
        for (auto& e : runBlock (clock, positionAt (120.0, 10.1 + b * 512 * 2.0 / 44100.0, true), 512, 44100.0, b * 512))
            events.push_back (e);

    expectEvents (transportOnly (events), { { 0, stopMsg }, { 0, songPosition (41, 0) }, { 3308, continueMsg } });
}

TEST (MidiClock, LoopStopsBeforeTheEndAndRepositionsAfterTheJumpBack)
{
    QZ_MidiClock clock;
    SampleTransport host;
    host.songSample = host.loopStart = 4 * 22050; // quarters 4.0 to 8.0
    host.loopEnd = 8 * 22050;

    host.block (clock, 441); // stopped at the loop start: pointer 16
    host.playing = true;

    // Two passes through the loop (200 blocks each) and a little more.
    const auto events = host.blocks (clock, 441, 420);

    // The first sample within one clock (919 samples) of the loop end is 175481.
    const std::int64_t stopAt = 8 * 22050 - 919;
    expectEvents (transportOnly (events), {
                                              { 88200, continueMsg },
                                              { stopAt, stopMsg },
                                              { 88200, songPosition (16, 0) },
                                              { 88200, continueMsg },
                                              { stopAt, stopMsg },
                                              { 88200, songPosition (16, 0) },
                                              { 88200, continueMsg },
                                          });

    // The clock ticks stay on the song's grid through the jumps.
    for (auto s : samplesOf (events, clockTick))
        EXPECT_EQ (s % 919, 0) << s;
}

TEST (MidiClock, SongPositionIsFourteenBitsClampedToTheSongStart)
{
    struct Case
    {
        double quarters;
        int lsb, msb;
    };
    const Case cases[] = {
        { 4095.75, 0x7F, 0x7F }, // 16383 sixteenths, the largest value
        { 5000.0, 0x7F, 0x7F },  // beyond it: held at the largest
        { 1.0e12, 0x7F, 0x7F },
        { 32.0, 0x00, 0x01 },    // 128
        { 2.3, 0x0A, 0x00 },     // ceil (9.2)
        { 0.0, 0x00, 0x00 },
        { -3.3, 0x00, 0x00 },    // before the song start
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.quarters);
        QZ_MidiClock clock;
        expectEvents (runBlock (clock, positionAt (120.0, c.quarters, false), 64, 44100.0),
                      { { 0, stopMsg }, { 0, songPosition (c.lsb, c.msb) } });
    }
}

TEST (MidiClock, UnusableTimingSendsNothingAndKeepsTheState)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        const char* what;
        Position position;
        int n;
        double rate;
    };

    const auto without = [] (bool bpm, bool ppq) {
        Position p;
        p.setIsPlaying (true);
        if (bpm)
            p.setBpm (120.0);
        if (ppq)
            p.setPpqPosition (3.0);
        return p;
    };

    const Case cases[] = {
        { "tempo 0", positionAt (0.0, 3.0, true), 512, 44100.0 },
        { "tempo 0 stopped", positionAt (0.0, 3.0, false), 512, 44100.0 },
        { "negative tempo", positionAt (-120.0, 3.0, true), 512, 44100.0 },
        { "tempo NaN", positionAt (nan, 3.0, true), 512, 44100.0 },
        { "tempo infinite", positionAt (inf, 3.0, true), 512, 44100.0 },
        { "absurd tempo", positionAt (1.0e9, 3.0, true), 512, 44100.0 },
        { "no tempo", without (false, true), 512, 44100.0 },
        { "no position", without (true, false), 512, 44100.0 },
        { "default position", Position {}, 512, 44100.0 },
        { "position NaN", positionAt (120.0, nan, true), 512, 44100.0 },
        { "position infinite", positionAt (120.0, -inf, false), 512, 44100.0 },
        { "rate 0", positionAt (120.0, 3.0, true), 512, 0.0 },
        { "negative rate", positionAt (120.0, 3.0, true), 512, -44100.0 },
        { "rate NaN", positionAt (120.0, 3.0, true), 512, nan },
        { "no samples", positionAt (120.0, 3.0, true), 0, 44100.0 },
        { "negative samples", positionAt (120.0, 3.0, true), -64, 44100.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Both from a fresh clock and from one that is running.
        for (bool running : { false, true })
        {
            QZ_MidiClock clock;
            if (running)
            {
                runBlock (clock, positionAt (120.0, 2.0, false), 512, 44100.0);
                runBlock (clock, positionAt (120.0, 2.0, true), 512, 44100.0);
            }
            const auto wasPlaying = clock.wasPlaying;
            const auto lastPos = clock.lastPos;
            const auto resumeAt = clock.resumeAt;
            const auto pending = clock.pending;

            expectEvents (runBlock (clock, c.position, c.n, c.rate), {});

            EXPECT_EQ (clock.wasPlaying, wasPlaying);
            EXPECT_EQ (clock.lastPos, lastPos);
            EXPECT_EQ (clock.resumeAt, resumeAt);
            EXPECT_EQ (clock.pending, pending);
        }
    }
}

TEST (MidiClock, DisabledClockStillSendsTheTransportMessages)
{
    QZ_MidiClock clock;
    clock.enabled = false;
    SampleTransport host;
    host.songSample = 22050 + 4410; // quarter 1.2
    const auto stopped = host.block (clock, 512);
    host.playing = true;
    const auto played = host.blocks (clock, 512, 20);
    host.playing = false;
    const auto stoppedAgain = host.block (clock, 512);

    expectEvents (stopped, { { 26460, stopMsg }, { 26460, songPosition (5, 0) } });
    // Quarter 1.25 is song sample 27562.5; the stop at quarter 1.66 is sixteenth 7.
    expectEvents (played, { { 27563, continueMsg } });
    expectEvents (stoppedAgain, { { 26460 + 20 * 512, stopMsg }, { 26460 + 20 * 512, songPosition (7, 0) } });
}

// Ten seconds of transport as a host runs it: the play head moves on by
// n * bpm / 60 / rate quarters per block. Every tick must fall on its song
// sample, one clock interval after the last, across every block boundary.
TEST (MidiClock, TicksStayOnTheSongGridOverTenSecondsOfTransport)
{
    const double tempi[] = { 90.0, 120.0, 133.7, 174.0 };
    const double rates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };
    const int fixedBlocks[] = { 64, 128, 500, 2048 };
    const int mixedBlocks[] = { 64, 2048, 37, 500, 128, 1, 999 }; // hosts may vary the block
    const double startQuarters[] = { 0.0, 5.0, -1.3 }; // the last one with a pre-roll

    for (double bpm : tempi)
        for (double rate : rates)
            for (int blockMode = 0; blockMode <= 4; ++blockMode)
                for (double start : startQuarters)
                {
                    SCOPED_TRACE (juce::String (bpm) + " bpm, " + juce::String (rate) + " Hz, block mode "
                                  + juce::String (blockMode) + ", start " + juce::String (start));

                    const auto spc = (std::int64_t) std::round (60.0 * rate / (bpm * 24.0));
                    // The song sample of the start, as the clock reckons it.
                    const auto songStart = (std::int64_t) std::floor (60.0 / bpm * start * rate + 0.5);
                    const auto total = (std::int64_t) (10.0 * rate);

                    QZ_MidiClock clock;
                    juce::MidiBuffer buffer;
                    buffer.ensureSize (2048);

                    Position position = positionAt (bpm, start, false);
                    position.setTimeInSamples (0);
                    clock.generateMidiclock (position, buffer, 512, rate);
                    buffer.clear();
                    position.setIsPlaying (true);

                    std::vector<std::int64_t> clocks, continues;
                    int others = 0;
                    double ppq = start;
                    std::int64_t time = 0;

                    for (int b = 0; time < total; ++b)
                    {
                        const int n = blockMode < 4 ? fixedBlocks[blockMode] : mixedBlocks[b % std::size (mixedBlocks)];
                        position.setPpqPosition (ppq);
                        position.setTimeInSamples (time);
                        clock.generateMidiclock (position, buffer, n, rate);

                        for (const auto m : buffer)
                        {
                            if (m.numBytes == 1 && m.data[0] == 0xF8)
                                clocks.push_back (time + m.samplePosition);
                            else if (m.numBytes == 1 && m.data[0] == 0xFB)
                                continues.push_back (time + m.samplePosition);
                            else
                                ++others;
                        }
                        buffer.clear();

                        ppq += n * bpm / 60.0 / rate;
                        time += n;
                    }

                    // Continue on the first sixteenth, and never before the song start.
                    const double resumeQuarter = std::max (0.0, std::ceil (4.0 * start) / 4.0);
                    ASSERT_EQ (continues.size(), 1u);
                    EXPECT_NEAR ((double) continues[0], (resumeQuarter - start) * 60.0 / bpm * rate, 1.0);
                    EXPECT_EQ (others, 0);

                    ASSERT_FALSE (clocks.empty());
                    EXPECT_LT (clocks.front(), spc);
                    EXPECT_EQ ((songStart + clocks.front()) % spc, 0) << clocks.front();

                    int offGrid = 0;
                    std::int64_t firstOff = -1;
                    for (size_t i = 1; i < clocks.size(); ++i)
                        if (clocks[i] - clocks[i - 1] != spc && offGrid++ == 0)
                            firstOff = clocks[i];
                    EXPECT_EQ (offGrid, 0) << "first tick off the grid at sample " << firstOff;

                    EXPECT_NEAR ((double) clocks.size(), (double) time / (double) spc, 1.0);
                }
}

TEST (MidiClock, TransportAlreadyRunningAtTheFirstBlockStillContinues)
{
    // Loaded into a host that is already playing: no stopped block came first.
    QZ_MidiClock clock;
    std::vector<Event> events;
    for (int b = 0; b < 8; ++b)
        for (auto& e : runBlock (clock, positionAt (120.0, 10.1 + b * 512 * 2.0 / 44100.0, true), 512, 44100.0, b * 512))
            events.push_back (e);

    expectEvents (transportOnly (events), { { 0, songPosition (41, 0) }, { 3308, continueMsg } });
}
