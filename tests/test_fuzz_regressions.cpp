// Inputs the fuzz targets (fuzz/) found faults with, replayed through the same
// entry points as plain calls. Each case keeps the input as it reached the
// system, so the fault shows without the fuzzing harness.

#include "plugin/PluginProcessor.h"
#include "support/RecordingMidiPlatform.h"
#include "support/TempSettingsFolder.h"
#include "support/UpdateListener.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    using Message = std::vector<juce::uint8>;

    juce::MidiMessage raw (const Message& bytes) { return juce::MidiMessage (bytes.data(), (int) bytes.size()); }

    std::vector<Message> takeHostOutput (MidiCntrState& state)
    {
        std::vector<Message> taken;
        const juce::ScopedLock sl (state.lock);
        for (const auto metadata : state.hostOutBuffer)
            taken.emplace_back (metadata.data, metadata.data + metadata.numBytes);
        state.hostOutBuffer.clear();
        return taken;
    }

    std::vector<Message> notesWithBadNumbers (int status)
    {
        // Every note number a data byte cannot hold, so that whatever lies
        // beyond the 128 note flags would be hit.
        std::vector<Message> notes;
        for (int n = 128; n < 256; ++n)
            notes.push_back ({ (juce::uint8) status, (juce::uint8) n, 0x40 });
        return notes;
    }
}

// fuzz_midi_input, crash-6a75966e25da539cbbdc85a06353500f122c2b42: with
// "THRU: MIDI In Port -> Host" on, a Note On whose note byte is 0xFF set a
// note flag 127 places past the end of the 128 flags.
TEST (FuzzRegressions, MidiInputNoteNumberAbove127ForwardedToHost)
{
    TempSettingsFolder folder;
    RecordingMidiPlatform recorder;
    ScopedMidiPlatform installed (recorder);

    const std::vector<Message> found = {
        { 0x90, 0x3C, 0x64 }, { 0x90, 0xFF, 0x40 }, { 0x80, 0x3C, 0x00 }, { 0xC0, 0x05 }, { 0xF1, 0x00 },
    };

    for (const auto& messages : { found, notesWithBadNumbers (0x90), notesWithBadNumbers (0x80) })
    {
        MidiCntrState state;
        UpdateListener listening { state };
        state.thruInToHost = true;

        for (const auto& m : messages)
            state.handleIncomingMidiMessage (MidiCntrState::synthPortId, raw (m));

        // Each is passed on to the host unchanged, and nothing else moved.
        EXPECT_EQ (takeHostOutput (state), messages);
        EXPECT_FALSE (state.noteState[0x3C]);
        EXPECT_TRUE (state.takeUpdates().empty());

        state.handleIncomingMidiMessage (MidiCntrState::synthPortId, raw ({ 0x90, 0x40, 0x7F }));
        EXPECT_TRUE (state.noteState[0x40]);
        EXPECT_EQ (takeHostOutput (state), (std::vector<Message> { { 0x90, 0x40, 0x7F } }));
    }
}

// fuzz_host, crash-2715a490612974b685e66b83e39a1eabce9f1dc7: a host block
// holding a Note On with note byte 0xFF, passed through to the instrument and
// monitored, set a note flag past the end of the flags.
TEST (FuzzRegressions, HostMidiNoteNumberAbove127PassedThrough)
{
    TempSettingsFolder folder;
    RecordingMidiPlatform recorder;
    ScopedMidiPlatform installed (recorder);

    // The block of the input: the events at their sample positions.
    const std::vector<std::pair<int, Message>> found = {
        { 0, { 0x90, 0x3C, 0x64 } },   { 10, { 0x90, 0xFF, 0x40 } }, { 20, { 0xF0, 0x01, 0x2D, 0x06, 0xF7 } },
        { 30, { 0xF8 } },              { 100, { 0x80, 0x3C, 0x00 } }, { 200, { 0xB0, 0x20, 0x03 } },
        { 201, { 0xC0, 0x07 } },       { 300, { 0xE0, 0x00, 0x40 } }, { 400, { 0xB0, 0x7B, 0x00 } },
    };
    std::vector<std::pair<int, Message>> badNotes;
    for (const auto& m : notesWithBadNumbers (0x90))
        badNotes.emplace_back ((int) badNotes.size(), m);
    for (const auto& m : notesWithBadNumbers (0x80))
        badNotes.emplace_back ((int) badNotes.size(), m);

    for (const auto& events : { found, badNotes })
    {
        VantorAudioProcessor processor;
        auto& state = processor.getState();
        state.midiOut->Activate_Port (1);
        state.clockOn = true;
        state.thruHostToOut = true;
        state.hostMonitoring = true;
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        recorder.takeSent();

        juce::MidiBuffer midi;
        std::vector<Message> sent;
        for (const auto& [position, bytes] : events)
        {
            midi.addEvent (bytes.data(), (int) bytes.size(), position);
            sent.push_back (bytes);
        }

        juce::AudioBuffer<float> audio (2, 512);
        processor.processBlock (audio, midi);

        // The host gets its monitored copies back, in order, inside the block.
        std::vector<Message> returned;
        for (const auto metadata : midi)
        {
            EXPECT_TRUE (metadata.samplePosition >= 0 && metadata.samplePosition < 512);
            returned.emplace_back (metadata.data, metadata.data + metadata.numBytes);
        }
        EXPECT_EQ (returned, sent);

        // The instrument gets them in the queued pass-through block.
        std::vector<Message> passed;
        for (const auto& s : recorder.takeSent())
            if (! s.direct && s.rate == 48000.0)
                passed.push_back (s.bytes);
        EXPECT_EQ (passed, sent);
        EXPECT_FALSE (state.noteState[0x3C]);
    }
}

// fuzz_host, crash-11cf705ae6829ef6fa7f0a45084af0389d54b007: the host asked
// for the text of a parameter at a normalised value far below 0; the value,
// held at the lowest int, overflowed when shown as an offset from 127.
TEST (FuzzRegressions, ParameterTextForAValueFarOutsideZeroToOne)
{
    TempSettingsFolder folder;
    RecordingMidiPlatform recorder;
    ScopedMidiPlatform installed (recorder);
    VantorAudioProcessor processor;

    // Host index 5 is FINE, shown as an offset from 127.
    EXPECT_EQ (processor.getHostParameterTextFor (5, -3.4e38f), "-2147483775");
    EXPECT_EQ (processor.getHostParameterTextFor (5, 3.4e38f), "2147483520");
    EXPECT_EQ (processor.getHostParameterTextFor (5, std::numeric_limits<float>::quiet_NaN()), "-127");
    EXPECT_EQ (processor.getHostParameterTextFor (5, 0.5f), "0");

    // So does every parameter shown that way (offsets, and oscillator shapes
    // between their named values) at any value that lands on the lowest int.
    const auto& params = processor.getState().params;
    int offsetParameters = 0;
    for (int h = 0; h < processor.getNumHostParameters(); ++h)
    {
        const int kind = params.kindOf (params.paramOfHostIndex (h));
        if (kind != 21 && kind != 55)
            continue;

        ++offsetParameters;
        EXPECT_EQ (processor.getHostParameterTextFor (h, -3.4e38f), "-2147483775") << h;
        EXPECT_EQ (processor.getHostParameterTextFor (h, -1.0e10f), "-2147483775") << h;
    }
    EXPECT_GE (offsetParameters, 3);
}
