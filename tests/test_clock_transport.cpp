// MIDI clock through processBlock, from a play head that moves as a host's
// does: where each message lands in the queued blocks, with the output
// latency and the sample rate they are timed at.

#include "plugin/PluginProcessor.h"
#include "support/ClockEvents.h"
#include "support/RecordingMidiPlatform.h"
#include "support/TempSettingsFolder.h"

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
    using Bytes = std::vector<juce::uint8>;

    const Bytes clockTick { 0xF8 };
    const Bytes continueMsg { 0xFB };
    const Bytes stopMsg { 0xFC };

    Bytes songPosition (int sixteenths) { return { 0xF2, (juce::uint8) (sixteenths & 0x7F), (juce::uint8) ((sixteenths >> 7) & 0x7F) }; }

    // A host transport: the position of the block being processed, moved on
    // by the block's length after it. A looping host ends a block on the
    // loop end (the rig splits it there) and goes on from the loop start.
    class HostTransport : public juce::AudioPlayHead
    {
    public:
        juce::Optional<PositionInfo> getPosition() const override
        {
            if (! present)
                return {};

            PositionInfo p;
            if (hasTempo)
                p.setBpm (bpm);
            p.setPpqPosition (ppq);
            p.setTimeInSamples (samples);
            p.setIsPlaying (playing);
            if (looping)
            {
                p.setIsLooping (true);
                p.setLoopPoints (LoopPoints { loopStart, loopEnd });
            }
            return p;
        }

        void advance (int n, double rate)
        {
            if (playing && hasTempo && bpm > 0.0)
            {
                ppq += n * bpm / 60.0 / rate;
                if (looping && std::abs (ppq - loopEnd) * 60.0 / bpm * rate < 0.5)
                    ppq = loopStart;
            }
            samples += n;
        }

        // Whole samples from the position to the loop end.
        int samplesToLoopEnd (double rate) const { return (int) std::llround ((loopEnd - ppq) * 60.0 / bpm * rate); }

        bool present = true, hasTempo = true, playing = false, looping = false;
        double bpm = 120.0, ppq = 0.0, loopStart = 0.0, loopEnd = 0.0;
        juce::int64 samples = 0;
    };

    // Delays in ms for 44.1 (and unlisted rates), 48, 88.2, 96, 176.4 and
    // 192 kHz: distinct, so a delay taken for the wrong rate shows.
    const std::vector<int> latencies { 3, 5, 7, 11, 13, 17 };

    double latencyAt (double rate)
    {
        const double listed[] = { 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
        for (size_t i = 0; i < std::size (listed); ++i)
            if (rate == listed[i])
                return latencies[i + 1];
        return latencies[0];
    }

    using clockevents::Event;
    using clockevents::expectEvents;
    using clockevents::samplesOf;
    using clockevents::transportOnly;
    using clockevents::describe;

    // Hosts that split their cycles or vary them run blocks of these sizes in turn.
    const std::vector<int> varyingBlocks { 64, 17, 512, 1, 2048, 333 };

    class ClockRig
    {
    public:
        // Blocks take the sizes in turn; the largest is the one prepared for.
        ClockRig (double sampleRate, std::vector<int> blockSizes)
            : rate (sampleRate), sizes (std::move (blockSizes))
        {
            const int largest = *std::max_element (sizes.begin(), sizes.end());
            state.midiOut->Activate_Port (1);
            state.clockOn = true;
            state.SetSyncModes (0, latencies);
            processor.setPlayHead (&transport);
            processor.setRateAndBufferSizeDetails (rate, largest);
            processor.prepareToPlay (rate, largest);
            delayMs = latencyAt (rate);
        }

        ~ClockRig() { processor.releaseResources(); }

        void block() { block (sizes[(size_t) (blocks % (std::int64_t) sizes.size())]); }

        // One block as a host runs it; what it queued is checked for how it
        // was queued and kept with its place in the whole run.
        void block (int n)
        {
            juce::AudioBuffer<float> audio (2, n);
            juce::MidiBuffer midi;

            const double before = juce::Time::getMillisecondCounterHiRes();
            processor.processBlock (audio, midi);
            const double after = juce::Time::getMillisecondCounterHiRes();

            for (const auto& s : platform.takeSent())
            {
                EXPECT_FALSE (s.direct);
                EXPECT_EQ (s.rate, rate) << "the queue spaces the messages at another rate";
                EXPECT_GE (s.startMs, before + delayMs - 0.001);
                EXPECT_LE (s.startMs, after + delayMs + 0.001);
                EXPECT_GE (s.samplePosition, 0);
                EXPECT_LT (s.samplePosition, n);
                events.push_back ({ elapsed + s.samplePosition, s.bytes });
            }

            transport.advance (n, rate);
            elapsed += n;
            ++blocks;
        }

        // Blocks in turn until at least `samples` more have run.
        void run (std::int64_t samples)
        {
            for (const auto end = elapsed + samples; elapsed < end;)
                block();
        }

        // Blocks in turn, each cut short at the loop end as a looping host does.
        void runLooping (std::int64_t samples)
        {
            for (const auto end = elapsed + samples; elapsed < end;)
                block (std::min (sizes[(size_t) (blocks % (std::int64_t) sizes.size())], transport.samplesToLoopEnd (rate)));
        }

        std::vector<Event> takeEvents()
        {
            auto taken = std::move (events);
            events.clear();
            return taken;
        }

        const double rate;
        const std::vector<int> sizes;
        TempSettingsFolder folder;
        RecordingMidiPlatform platform;
        ScopedMidiPlatform installed { platform };
        VantorAudioProcessor processor;
        MidiCntrState& state = processor.getState();
        HostTransport transport;
        double delayMs = 0.0;
        std::int64_t blocks = 0, elapsed = 0; // elapsed: samples of all blocks run

    private:
        std::vector<Event> events;
    };


    // The samples from `from` to before `to` whose song sample is a multiple
    // of spc, the song being at songAtFrom on sample `from`.
    std::vector<std::int64_t> grid (std::int64_t songAtFrom, std::int64_t from, std::int64_t to, std::int64_t spc)
    {
        const auto phase = ((songAtFrom % spc) + spc) % spc;
        std::vector<std::int64_t> out;
        for (auto t = from + (phase == 0 ? 0 : spc - phase); t < to; t += spc)
            out.push_back (t);
        return out;
    }

    // The first tick missing, extra or off its sample is enough to tell.
    void expectTicksAt (const std::vector<std::int64_t>& actual, const std::vector<std::int64_t>& expected)
    {
        const auto differ = std::mismatch (actual.begin(), actual.end(), expected.begin(), expected.end());
        EXPECT_TRUE (differ.first == actual.end() && differ.second == expected.end())
            << actual.size() << " ticks, " << expected.size() << " expected; first difference: tick "
            << (differ.first == actual.end() ? std::string ("none") : std::to_string (*differ.first)) << ", expected "
            << (differ.second == expected.end() ? std::string ("none") : std::to_string (*differ.second));
    }
}

// Ten seconds of transport: a stopped block (the host before play), playing
// blocks, then stopped blocks. The clock of a block works from that block's
// own position, so what the transport does shows in the very block, also
// when the host changes its block size from one block to the next: no
// Stop, pointer or Continue while it runs on, and no tick off its sample.
TEST (ClockTransport, EveryClockOnItsSampleOverTenSecondsAtEveryRateTempoAndBlockPattern)
{
    const double rates[] = { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
    const std::vector<int> blockPatterns[] = { { 64 }, { 512 }, { 2048 }, varyingBlocks };
    const struct { double bpm, start; } tempi[] = { { 120.0, 0.0 }, { 133.7, 5.3 }, { 174.0, 1.1 } };

    for (const double rate : rates)
        for (const auto& pattern : blockPatterns)
            for (const auto& tempo : tempi)
            {
                SCOPED_TRACE (juce::String (tempo.bpm) + " bpm from quarter " + juce::String (tempo.start) + ", "
                              + juce::String (rate) + " Hz, blocks of " + juce::String (pattern.size() == 1 ? "" : "varying ")
                              + juce::String (pattern.front()) + (pattern.size() == 1 ? "" : ", ...") + " samples");

                ClockRig rig (rate, pattern);
                rig.transport.bpm = tempo.bpm;
                rig.transport.ppq = tempo.start;

                rig.block(); // stopped
                const auto playFrom = rig.elapsed;
                rig.transport.playing = true;
                rig.run ((std::int64_t) (10.0 * rate));
                const auto playTo = rig.elapsed;
                rig.transport.playing = false;
                const double stoppedAt = rig.transport.ppq;
                for (int b = 0; b < 3; ++b)
                    rig.block();

                const auto events = rig.takeEvents();
                const double samplesPerQuarter = 60.0 / tempo.bpm * rate;
                const auto spc = (std::int64_t) std::round (60.0 * rate / (tempo.bpm * 24.0));
                const auto songStart = (std::int64_t) std::floor (samplesPerQuarter * tempo.start + 0.5);

                // The transport: told where it stands when the host has not
                // played yet, continued on the next sixteenth, stopped at the end.
                const auto transportEvents = transportOnly (events);
                ASSERT_EQ (transportEvents.size(), 5u) << describe (transportEvents);
                EXPECT_EQ (transportEvents[0].sample, 0);
                EXPECT_EQ (transportEvents[0].bytes, stopMsg);
                EXPECT_EQ (transportEvents[1].sample, 0);
                EXPECT_EQ (transportEvents[1].bytes, songPosition ((int) std::ceil (4.0 * tempo.start)));

                const double resumeAt = std::ceil (4.0 * tempo.start) / 4.0;
                EXPECT_EQ (transportEvents[2].bytes, continueMsg);
                EXPECT_NEAR ((double) transportEvents[2].sample,
                             (double) playFrom + (resumeAt - tempo.start) * samplesPerQuarter, 1.0);

                EXPECT_EQ (transportEvents[3].sample, playTo);
                EXPECT_EQ (transportEvents[3].bytes, stopMsg);
                EXPECT_EQ (transportEvents[4].sample, playTo);
                EXPECT_EQ (transportEvents[4].bytes, songPosition ((int) std::ceil (4.0 * stoppedAt)));

                // The ticks: on the song's grid of spc samples, every one of
                // them, none twice, across every block boundary.
                expectTicksAt (samplesOf (events, clockTick), grid (songStart, playFrom, playTo, spc));

                if (HasFailure())
                    return; // one combination's detail is enough
            }
}

// A relocation, playing or stopped, is told in the block whose position
// moved, on its first sample; the ticks move onto the new position's grid
// from that sample on. The blocks vary in size throughout.
TEST (ClockTransport, RelocationIsAnsweredInTheBlockWhosePositionMoved)
{
    // 120 bpm at 48 kHz: 24000 samples a quarter, a tick every 1000.
    ClockRig rig (48000.0, varyingBlocks);

    rig.block(); // stopped at the song start
    const auto playFrom = rig.elapsed;
    rig.transport.playing = true;
    rig.run (50000);

    // A quarter sample past quarter 10.1, so that neither its song sample
    // (242400) nor the Continue's is a tie: sixteenth 40.4 (pointer 41), and
    // the Continue waits for quarter 10.25, 3599.75 samples on.
    const auto jumpedAt = rig.elapsed;
    rig.transport.ppq = 10.1 + 0.25 / 24000.0;
    rig.run (30000);

    const auto stoppedAt = rig.elapsed;
    const double stoppedQuarter = rig.transport.ppq;
    rig.transport.playing = false;
    rig.run (3000);

    // Moved while stopped: quarter 37.6 is sixteenth 150.4, pointer 151.
    const auto movedAt = rig.elapsed;
    rig.transport.ppq = 37.6;
    rig.run (5000);

    const auto events = rig.takeEvents();
    expectEvents (transportOnly (events), {
                                              { 0, stopMsg },
                                              { 0, songPosition (0) },
                                              { playFrom, continueMsg },
                                              { jumpedAt, stopMsg },
                                              { jumpedAt, songPosition (41) },
                                              { jumpedAt + 3600, continueMsg },
                                              { stoppedAt, stopMsg },
                                              { stoppedAt, songPosition ((int) std::ceil (4.0 * stoppedQuarter)) },
                                              { movedAt, stopMsg },
                                              { movedAt, songPosition (151) },
                                          });

    auto expected = grid (0, playFrom, jumpedAt, 1000);
    for (auto t : grid (242400, jumpedAt, stoppedAt, 1000))
        expected.push_back (t);
    expectTicksAt (samplesOf (events, clockTick), expected);
}

// A looping host whose blocks end on the loop end: each pass stops within a
// clock of the loop end, and the jump back is told at once, on the first
// sample of the loop start's block, and continued there.
TEST (ClockTransport, LoopStopsBeforeItsEndAndContinuesOnTheFirstSampleBack)
{
    // 120 bpm at 48 kHz: quarters 4 to 8 are song samples 96000 to 192000,
    // a tick every 1000.
    ClockRig rig (48000.0, varyingBlocks);
    rig.transport.ppq = rig.transport.loopStart = 4.0;
    rig.transport.loopEnd = 8.0;
    rig.transport.looping = true;

    rig.block(); // stopped at the loop start: pointer 16
    const auto playFrom = rig.elapsed;
    rig.transport.playing = true;
    rig.runLooping (2 * 96000 + 10000); // two passes and a little more
    const auto end = rig.elapsed;

    std::vector<Event> expected { { 0, stopMsg }, { 0, songPosition (16) }, { playFrom, continueMsg } };
    std::vector<std::int64_t> ticks;
    for (int pass = 0; pass < 3; ++pass)
    {
        const auto passStart = playFrom + pass * 96000;
        if (pass > 0)
        {
            expected.push_back ({ passStart, songPosition (16) });
            expected.push_back ({ passStart, continueMsg });
        }
        if (passStart + 95000 < end)
            expected.push_back ({ passStart + 95000, stopMsg }); // song sample 191000, a clock before the end

        for (auto t : grid (96000, passStart, std::min (end, passStart + 96000), 1000))
            ticks.push_back (t);
    }

    const auto events = rig.takeEvents();
    expectEvents (transportOnly (events), expected);
    expectTicksAt (samplesOf (events, clockTick), ticks);
}

// A play head without a usable tempo, none at all, a clock switched off or a
// closed port: no clock and no Continue reach the instrument, and nothing
// divides by zero (the sanitizer build would stop at it). Once the tempo is
// usable again the clock runs, which shows the rig would have seen ticks.
TEST (ClockTransport, NoTempoNoPlayHeadNoClockSwitchOrNoPortStartNoClock)
{
    const struct
    {
        const char* what;
        void (*setUp) (ClockRig&);
    } cases[] = {
        { "tempo 0", [] (ClockRig& r) { r.transport.bpm = 0.0; } },
        { "negative tempo", [] (ClockRig& r) { r.transport.bpm = -120.0; } },
        { "tempo not a number", [] (ClockRig& r) { r.transport.bpm = std::numeric_limits<double>::quiet_NaN(); } },
        { "infinite tempo", [] (ClockRig& r) { r.transport.bpm = std::numeric_limits<double>::infinity(); } },
        { "no tempo in the position", [] (ClockRig& r) { r.transport.hasTempo = false; } },
        { "play head without a position", [] (ClockRig& r) { r.transport.present = false; } },
        { "no play head", [] (ClockRig& r) { r.processor.setPlayHead (nullptr); } },
        { "clock switched off", [] (ClockRig& r) { r.state.clockOn = false; } },
        { "output port closed", [] (ClockRig& r) { r.state.midiOut->Deactivate_Port(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ClockRig rig (48000.0, { 256 });
        rig.transport.playing = true;
        c.setUp (rig);

        for (int b = 0; b < 200; ++b)
            rig.block();
        const auto events = rig.takeEvents();
        EXPECT_TRUE (samplesOf (events, clockTick).empty());
        EXPECT_TRUE (samplesOf (events, continueMsg).empty());
    }

    ClockRig rig (48000.0, { 256 });
    rig.transport.playing = true;
    rig.transport.bpm = 0.0;
    for (int b = 0; b < 20; ++b)
        rig.block();
    rig.transport.bpm = 120.0;
    for (int b = 0; b < 20; ++b)
        rig.block();
    // 120 bpm at 48 kHz: a tick every 1000 samples from the first block with
    // the tempo on, found running at the song start (sample 5120).
    const auto events = rig.takeEvents();
    expectEvents (transportOnly (events), { { 5120, songPosition (0) }, { 5120, continueMsg } });
    expectTicksAt (samplesOf (events, clockTick), grid (0, 5120, 10240, 1000));
}
