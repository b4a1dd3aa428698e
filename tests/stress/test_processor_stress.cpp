// The whole plug-in under three threads at once: the instrument turning knobs
// and sending dumps at full speed (MIDI input thread), host automation and
// the clock at 64-sample blocks (audio thread), and the editor's and
// librarian's work (message thread). Run under ThreadSanitizer in CI.

#include "plugin/PluginProcessor.h"
#include "state/TimedMidiQueue.h"
#include "state/VirtualMidiPlatform.h"
#include "support/EmulatedProphet6.h"
#include "support/NrpnStream.h"
#include "support/TempSettingsFolder.h"
#include "support/UpdateListener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    constexpr int knobTurns = 2000;     // parameter 20 (NRPN 46) from the instrument
    constexpr int blocks = 4000;        // host automation of parameter 19 (NRPN 45), one change a block
    constexpr int dumps = 20;

    // The host runs far faster than real time (the 4000 blocks, 5 s of audio,
    // take a few milliseconds), while the output's timed queue holds only
    // maxMessages between two looks of its sender, since the audio thread
    // must not allocate. On a loaded machine the sender may not run at all
    // during such a burst, and what overflows is dropped. A real-time host
    // needs seconds for that many messages; this one lets the queue drain
    // after each burst of blocks. A block sends at most a note, an NRPN of
    // four controllers, a clock and the start's song position and continue.
    constexpr int blocksPerBurst = 500;
    static_assert (blocksPerBurst * 8 < TimedMidiQueue::Limits {}.maxMessages / 2);

    struct PlayingTransport : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo p;
            p.setBpm (140.0);
            p.setIsPlaying (true);
            p.setPpqPosition (ppq.load());
            return p;
        }
        std::atomic<double> ppq { 0.0 };
    };
}

TEST (ThreadStress, ProcessorUnderInstrumentAudioAndMessageThreads)
{
    TempSettingsFolder folder;
    VirtualMidiPlatform platform;
    platform.createInput ("Prophet 6 Out");
    platform.createOutput ("Prophet 6 In");
    EmulatedProphet6 synth { platform, "Prophet 6 Out", "Prophet 6 In" };
    auto& output = *platform.findOutput ("Prophet 6 In");
    // The content is checked, not the timing: a late message must not vanish.
    output.setDropsLateMessages (false);
    MidiPlatform::install (&platform);

    {
        VantorAudioProcessor processor;
        auto& state = processor.getState();
        UpdateListener listening { state };
        state.Activate_MIDI_IN (1);
        state.midiOut->Activate_Port (1);
        state.clockOn = true;

        PlayingTransport transport;
        processor.setPlayHead (&transport);
        processor.setRateAndBufferSizeDetails (48000.0, 64);
        processor.prepareToPlay (48000.0, 64);
        state.takeUpdates();

        std::atomic<bool> go { false };
        std::atomic<int> finished { 0 };

        std::thread instrument ([&] {
            while (! go) std::this_thread::yield();
            for (int i = 0; i < knobTurns; ++i)
            {
                if (i % (knobTurns / dumps) == 0)
                    synth.sendProgramDump (2, i % 100);
                synth.turnKnob (20, i % 200);
            }
            ++finished;
        });

        int lastAutomation = -1;
        std::atomic<int> burstsNotDrained { 0 };
        std::thread audio ([&] {
            while (! go) std::this_thread::yield();
            juce::AudioBuffer<float> buffer (2, 64);
            juce::MidiBuffer midi;
            midi.ensureSize (1024);
            for (int b = 0; b < blocks; ++b)
            {
                lastAutomation = b % 128;
                processor.getParameters()[21]->setValue ((float) lastAutomation / 164.0f);
                midi.clear();
                midi.addEvent (juce::MidiMessage::noteOn (1, b % 128, (juce::uint8) 90), 10);
                processor.processBlock (buffer, midi);
                transport.ppq = transport.ppq + 64.0 * 140.0 / 60.0 / 48000.0;

                if ((b + 1) % blocksPerBurst == 0 && ! output.waitUntilIdle (10000))
                    ++burstsNotDrained;
            }
            ++finished;
        });

        go = true;
        std::vector<std::uint32_t> words;
        for (int i = 0; finished < 2; ++i)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            if (i % 50 == 0)
            {
                state.banks[7]->SetData (i % 100, state.banks[0]->GetData (i % 100));
                state.markLibraryChanged();
            }
            const auto w = state.takeUpdates();
            words.insert (words.end(), w.begin(), w.end());
        }

        instrument.join();
        audio.join();
        EXPECT_EQ (burstsNotDrained.load(), 0);
        EXPECT_TRUE (platform.findInput ("Prophet 6 Out")->waitUntilDelivered (10000));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (300);   // the hand-off and gesture ends
        EXPECT_TRUE (output.waitUntilIdle (10000));
        EXPECT_TRUE (synth.waitUntilIdle (10000));
        // Idle says nothing of what the queue never took.
        EXPECT_EQ (output.getNumDropped(), 0u);
        const auto w = state.takeUpdates();
        words.insert (words.end(), w.begin(), w.end());

        // Every dump posted its words once; every other word is a note or a
        // change of one of the two parameters in play.
        EXPECT_EQ (std::count (words.begin(), words.end(), 0x19000000u), dumps);
        EXPECT_EQ (std::count (words.begin(), words.end(), 0x11000000u), dumps);
        for (auto word : words)
        {
            const auto kind = word & 0xFF000000u;
            if (kind == 0x10000000u)
            {
                const int index = (int) ((word >> 8) & 0xFFFF);
                ASSERT_TRUE (index == 19 || index == 20) << std::hex << word;
            }
            else
            {
                ASSERT_TRUE (kind == 0x09000000u || kind == 0x19000000u || kind == 0x11000000u) << std::hex << word;
            }
        }

        // The last knob turn and the last automation value won.
        EXPECT_EQ (state.Program_Param_Get (20), (knobTurns - 1) % 200);
        EXPECT_EQ (synth.getEditBuffer()[19], lastAutomation);

        // The instrument saw only whole changes of those parameters, and the clock.
        const auto received = synth.getReceivedMessages();
        for (const auto& [number, value] : completedNrpns (received))
            ASSERT_TRUE ((number == 45 && value <= 164) || (number == 46 && value < 200)) << number << " " << value;
        EXPECT_GT (std::count_if (received.begin(), received.end(), [] (const ByteArray& m) { return m == ByteArray { 0xF8 }; }), 0);

        // Every block's note passed through, the last block's last.
        std::vector<int> notes;
        for (const auto& m : received)
            if (m.size() == 3 && m[0] == 0x90)
                notes.push_back (m[1]);
        EXPECT_EQ ((int) notes.size(), blocks);
        EXPECT_TRUE (! notes.empty() && notes.back() == (blocks - 1) % 128);

        processor.releaseResources();
        processor.setPlayHead (nullptr);
    }

    MidiPlatform::install (nullptr);
}
