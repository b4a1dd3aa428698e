// Editors opened and closed on the message thread while other threads post
// update words of every kind and the instrument answers: no word may reach a
// main component that is being deleted. Run under AddressSanitizer and
// ThreadSanitizer in CI.

#include "plugin/PluginProcessor.h"
#include "state/UpdateWords.h"
#include "state/VirtualMidiPlatform.h"
#include "support/EmulatedProphet6.h"
#include "support/RecordingMidiPlatform.h"
#include "support/TempSettingsFolder.h"
#include "ui/window/MainComp.h"
#include "ui/window/PluginEditor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

TEST (EditorStress, OpenAndCloseWhileOtherThreadsPostWords)
{
    TempSettingsFolder folder;
    VirtualMidiPlatform platform;
    platform.createInput ("Prophet 6 Out");
    platform.createOutput ("Prophet 6 In");
    EmulatedProphet6 synth { platform, "Prophet 6 Out", "Prophet 6 In" };
    ScopedMidiPlatform installed { platform };

    VantorAudioProcessor processor;
    auto& state = processor.getState();
    state.Activate_MIDI_IN (1);
    state.midiOut->Activate_Port (1);
    state.settingsInitialised = false;

    std::atomic<bool> stop { false };
    std::atomic<std::int64_t> posted { 0 };
    // The poster runs a fixed number of rounds per opening and waits for the
    // next one: the test proves that words posted at any moment of an
    // editor's life are safe, not how fast words can be posted, so its time
    // stays bounded on any number of cores and under any sanitizer.
    constexpr int openings = 25;
    constexpr int roundsPerOpening = 2000;
    std::atomic<int> openingsStarted { 0 };
    std::atomic<int> rounds { 0 };

    // An input thread's words: parameters, wheels on every channel, programs,
    // polls and answers, bank progress.
    std::thread poster ([&] {
        for (std::uint32_t i = 0; i < (std::uint32_t) (openings * roundsPerOpening); ++i)
        {
            while ((std::int64_t) i >= (std::int64_t) openingsStarted.load() * roundsPerOpening)
                std::this_thread::sleep_for (std::chrono::microseconds (100));

            const int channel = (int) (i % 16) + 1;
            state.Internal_UpdInt (UpdateWords::parameterWord ((int) (i % 127), (int) (i % 256)));
            state.Internal_Pitch (channel, (int) (i * 37 % 16384));
            state.Internal_ControlChange (channel, 1, (int) (i % 128));
            state.Internal_UpdInt (UpdateWords::transferProgress + (i % 10) * 256u + i % 100);
            posted += 4;
            if (i % 8 == 0)
            {
                state.Internal_UpdInt (UpdateWords::wholeProgram);
                state.Internal_UpdInt (UpdateWords::bankContents);
                state.Internal_UpdInt (UpdateWords::transferFinished);
                state.Internal_UpdInt (UpdateWords::synthOnline);
                state.Internal_UpdInt (UpdateWords::pollSent);
                posted += 5;
            }
            ++rounds;
        }
    });

    // The instrument's own traffic arrives on the input thread as well.
    std::thread instrument ([&] {
        for (int i = 0; ! stop; ++i)
        {
            synth.turnKnob (20, i % 256);
            if (i % 50 == 0)
                synth.sendPitchBend (i * 97 % 16384);
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    for (int i = 0; i < openings; ++i)
    {
        ++openingsStarted;
        auto editor = std::make_unique<VantorAudioProcessorEditor> (processor);
        // Some openings drain words, some close with an update pending.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (i % 3 == 0 ? 0 : 15);
        if (i % 5 == 0)
            editor->getMainComp().Action_Button (99);
        editor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    // The poster finishes its last rounds with no editor open.
    poster.join();
    stop = true;
    instrument.join();

    EXPECT_EQ (rounds.load(), openings * roundsPerOpening);
    EXPECT_GT (posted.load(), (std::int64_t) openings * roundsPerOpening * 4);
    EXPECT_TRUE (state.windowBuilt);
    EXPECT_FALSE (state.scanShown);
    EXPECT_FALSE (state.hostUpdateShown);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
}
