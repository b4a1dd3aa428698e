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

    // An input thread's words: parameters, wheels on every channel, programs,
    // polls and answers, bank progress.
    std::thread poster ([&] {
        for (std::uint32_t i = 0; ! stop; ++i)
        {
            const int channel = (int) (i % 16) + 1;
            state.Internal_UpdInt (UpdateWords::parameterWord ((int) (i % 127), (int) (i % 256)));
            state.Internal_Pitch (channel, (int) (i * 37 % 16384));
            state.Internal_ControlChange (channel, 1, (int) (i % 128));
            state.Internal_UpdInt (UpdateWords::transferProgress + (i % 10) * 256u + i % 100);
            if (i % 8 == 0)
            {
                state.Internal_UpdInt (UpdateWords::wholeProgram);
                state.Internal_UpdInt (UpdateWords::bankContents);
                state.Internal_UpdInt (UpdateWords::transferFinished);
                state.Internal_UpdInt (UpdateWords::synthOnline);
                state.Internal_UpdInt (UpdateWords::pollSent);
            }
            posted += 5;
            // Heavy but not endless: a thread that never lets go of the
            // state's lock would only measure the lock.
            if (i % 64 == 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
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

    constexpr int openings = 25;
    for (int i = 0; i < openings; ++i)
    {
        auto editor = std::make_unique<VantorAudioProcessorEditor> (processor);
        // Some openings drain words, some close with an update pending.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (i % 3 == 0 ? 0 : 15);
        if (i % 5 == 0)
            editor->getMainComp().Action_Button (99);
        editor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    stop = true;
    poster.join();
    instrument.join();

    EXPECT_GT (posted.load(), 0);
    EXPECT_TRUE (state.windowBuilt);
    EXPECT_FALSE (state.scanShown);
    EXPECT_FALSE (state.hostUpdateShown);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
}
