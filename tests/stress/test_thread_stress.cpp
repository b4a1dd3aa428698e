// The MIDI input thread, an audio thread and the message thread working on
// one controller state at once. Run under ThreadSanitizer in CI.

#include "state/HandlerComp.h"
#include "state/MidiCntrState.h"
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
    constexpr int knobTurns = 3000;       // from the instrument, parameter 20 (NRPN 46)
    constexpr int audioChanges = 3000;    // host automation, parameter 19 (NRPN 45)
    constexpr int panelChanges = 3000;    // the editor, parameter 23 (NRPN 49)
    constexpr int dumps = 40;             // program dumps from the instrument
}

TEST (ThreadStress, InputAudioAndMessageThreadsAtOnce)
{
    TempSettingsFolder folder;
    VirtualMidiPlatform platform;
    platform.createInput ("Prophet 6 Out");
    platform.createOutput ("Prophet 6 In");
    EmulatedProphet6 synth { platform, "Prophet 6 Out", "Prophet 6 In" };
    // The content is checked, not the timing: a late message must not vanish.
    platform.findOutput ("Prophet 6 In")->setDropsLateMessages (false);
    MidiPlatform::install (&platform);

    {
        MidiCntrState state;
        UpdateListener listening { state };
        state.Activate_MIDI_IN (1);
        state.midiOut->Activate_Port (1);
        state.takeUpdates();

        std::atomic<bool> go { false };
        std::atomic<int> finished { 0 };

        // The instrument: knobs at full speed, and program dumps between them.
        std::thread instrument ([&] {
            while (! go) std::this_thread::yield();
            for (int i = 0; i < knobTurns; ++i)
            {
                synth.turnKnob (20, i % 256);
                if (i % (knobTurns / dumps) == 0)
                    synth.sendProgramDump (1, (i / (knobTurns / dumps)) % 100);
            }
            ++finished;
        });

        // The audio thread: host automation and the host's MIDI queue.
        int lastAudioValue = -1;
        std::thread audio ([&] {
            while (! go) std::this_thread::yield();
            for (int i = 0; i < audioChanges; ++i)
            {
                lastAudioValue = i % 128;
                state.Send_PARAM (19, lastAudioValue, 0.0, 44100.0);
                state.SendH_Message (juce::MidiMessage::noteOn (1, i % 128, (juce::uint8) 1));
                const juce::ScopedLock sl (state.lock);
                state.hostOutBuffer.clear();
            }
            ++finished;
        });

        // The message thread: the editor's changes, librarian actions, and
        // draining the update words and the hand-off queue.
        go = true;
        std::vector<std::uint32_t> words;
        std::vector<std::pair<int, int>> handedOver;
        int lastPanelValue = -1;
        for (int i = 0; finished < 2 || i < panelChanges; ++i)
        {
            if (i < panelChanges)
            {
                lastPanelValue = (i * 7) % 165;
                state.Send_PARAM (23, lastPanelValue, 0.0, 44100.0);
            }
            if (i % 100 == 0)
                state.banks[8]->SetData (i % 100, state.banks[0]->GetData (i % 100));

            const auto w = state.takeUpdates();
            words.insert (words.end(), w.begin(), w.end());
            const auto c = state.getHandler().takeChanges();
            handedOver.insert (handedOver.end(), c.begin(), c.end());
        }

        instrument.join();
        audio.join();
        platform.findInput ("Prophet 6 Out")->waitUntilDelivered (10000);
        platform.findOutput ("Prophet 6 In")->waitUntilIdle (10000);
        synth.waitUntilIdle (10000);

        const auto w = state.takeUpdates();
        words.insert (words.end(), w.begin(), w.end());
        const auto c = state.getHandler().takeChanges();
        handedOver.insert (handedOver.end(), c.begin(), c.end());

        // Every knob turn reached the hand-off exactly once, in order.
        ASSERT_EQ (handedOver.size(), (size_t) knobTurns);
        for (int i = 0; i < knobTurns; ++i)
            ASSERT_EQ (handedOver[(size_t) i], (std::pair<int, int> { 20, i % 256 })) << i;

        // Every dump posted its two words, once each.
        EXPECT_EQ (std::count (words.begin(), words.end(), 0x19000000u), dumps);
        EXPECT_EQ (std::count (words.begin(), words.end(), 0x11000000u), dumps);
        EXPECT_EQ (words.size(), (size_t) (2 * dumps));

        // The instrument only ever saw whole changes of the two parameters
        // sent to it, and ends with the last value of each.
        const auto nrpns = completedNrpns (synth.getReceivedMessages());
        for (const auto& [number, value] : nrpns)
        {
            ASSERT_TRUE (number == 45 || number == 49) << "NRPN " << number;
            ASSERT_LE (value, number == 45 ? 127 : 164);
        }
        EXPECT_EQ (synth.getEditBuffer()[19], lastAudioValue);
        EXPECT_EQ (synth.getEditBuffer()[23], lastPanelValue);
    }

    MidiPlatform::install (nullptr);
}
