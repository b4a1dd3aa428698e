/*
 * Drives the plug-in's audio processor as a host would: parameters, the program list, saved state
 * and audio blocks with MIDI. Most tests share a fixture whose processor and state work on the
 * same edit buffer, so a change made through the host side is checked on the state side and the
 * other way round. Changes also leave words in a queue that takeUpdates() empties; tests drain it
 * before the step they measure, or words from the setup would be counted too. The last test
 * replaces the MIDI platform by a recording one, so what leaves for the port can be compared with
 * what the host and the editor receive.
 */
#include "model/BankFolder.h"
#include "plugin/PluginProcessor.h"
#include "support/Bytes.h"
#include "support/RecordingMidiPlatform.h"
#include "support/TempSettingsFolder.h"
#include "support/UpdateListener.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // Members are built in the order they stand and destroyed in reverse: the settings folder is
    // there before the processor and outlives it, and the listener goes before the state it refers
    // to. Moving a line here changes those lifetimes.
    class Processor : public ::testing::Test
    {
    protected:
        TempSettingsFolder folder;
        VantorAudioProcessor processor;
        MidiCntrState& state = processor.getState();
        UpdateListener listening { state };

        ByteArray wholeState()
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            return testbytes::fromBlock (block);
        }
    };

    // Puts a text header in front of a body. The terminating zero is left out, so the body starts
    // right after the last letter: at byte 18 for "Ph_6VantorSettings".
    ByteArray chunk (const char* header, const ByteArray& body)
    {
        return testbytes::concat ({ ByteArray (header, header + std::strlen (header)), body });
    }
}

TEST_F (Processor, AnswersTheHostsFixedQuestions)
{
    EXPECT_EQ (processor.getName(), "Prophet 6 Vantor");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_TRUE (processor.producesMidi());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.hasEditor());
    // Valid parameter indices are therefore 0 to 89; the tests below use 90 as the first one
    // outside.
    EXPECT_EQ (processor.getParameters().size(), 90);
    EXPECT_EQ (processor.getNumPrograms(), 100);

    using Layout = juce::AudioProcessor::BusesLayout;
    const auto layout = [] (juce::AudioChannelSet in, juce::AudioChannelSet out) {
        Layout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    };
    EXPECT_TRUE (processor.checkBusesLayoutSupported (layout (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono())));
    EXPECT_TRUE (processor.checkBusesLayoutSupported (layout (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo())));
    // Mono and stereo are both accepted, but only with the same layout on both sides.
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layout (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo())));
}

TEST_F (Processor, HostParametersReadTheEditBuffer)
{
    // Host indices are not record offsets: host parameter 5 is byte 2 of the edit buffer. The byte
    // runs from 0 to 254 with 127 as the centre, so 127 reads as 0.5 for the host and as "0" in
    // the text, and byte 0 reads as "-127".
    auto* fine = processor.getParameters()[5];
    EXPECT_EQ (fine->getName (100), "FINE");
    EXPECT_FLOAT_EQ (fine->getValue(), 127.0f / 254.0f);
    EXPECT_EQ (processor.getHostParameterText (5), "0");

    fine->setValue (0.0f);
    EXPECT_EQ (state.Program_Param_Get (2), 0);
    EXPECT_EQ (processor.getHostParameterText (5), "-127");

    EXPECT_EQ (processor.getHostParameterName (0), "Program No.");
    EXPECT_EQ (processor.getHostParameterName (87), "SEQUENCER");
    // One past the end and below zero must give empty text or 0, not an access outside the table.
    EXPECT_EQ (processor.getHostParameterName (90), "");
    EXPECT_EQ (processor.getHostParameter (90), 0.0f);
    EXPECT_EQ (processor.getHostParameterText (-1), "");
}

TEST_F (Processor, HostValuesStayWithinZeroToOne)
{
    // A byte above its parameter's maximum (cutoff is 0-164) reads as 1.
    state.Program_Param_Set (19, 255);
    // Host parameter 21 is byte 19. Unlimited, 255 / 164 would give the host about 1.55.
    EXPECT_EQ (processor.getHostParameter (21), 1.0f);

    // Sequencer play reads 0 (and "OFF") until the panel sets it.
    EXPECT_EQ (processor.getHostParameter (87), 0.0f);
    EXPECT_EQ (processor.getHostParameterText (87), "OFF");

    // Byte 19 still holds 255 here, so the sweep includes a parameter that is out of its range.
    for (int h = 0; h < 90; ++h)
    {
        const auto v = processor.getHostParameter (h);
        EXPECT_GE (v, 0.0f) << h;
        EXPECT_LE (v, 1.0f) << h;
    }
}

TEST_F (Processor, SetParameterStoresAndPostsOnlyChanges)
{
    state.takeUpdates();
    // 0.5 of the range 0-254 is 127, the value the byte already has.
    processor.setHostParameter (5, 0.5f);
    EXPECT_EQ (state.Program_Param_Get (2), 127) << "already 127: nothing to do";
    EXPECT_TRUE (state.takeUpdates().empty());

    processor.setHostParameter (21, 100.0f / 164.0f);
    EXPECT_EQ (state.Program_Param_Get (19), 100);
    // The posted word carries the record offset and the stored byte (19 and 100), not the host's
    // index 21 and its fraction.
    EXPECT_EQ (state.takeUpdates(), std::vector<std::uint32_t> { UpdateWords::parameterWord (19, 100) });

    processor.setHostParameter (21, 100.0f / 164.0f);
    EXPECT_TRUE (state.takeUpdates().empty());

    // A tempo below its minimum is passed on as it is.
    processor.setHostParameter (81, 0.1f);
    EXPECT_EQ (state.Program_Param_Get (87), 25);
}

TEST_F (Processor, ProgramNumberNeedsAutomationSwitch)
{
    EXPECT_EQ (processor.getHostParameterText (0), "Disabled");
    // The program number spans 0-999, so 512 / 999 stands for number 512. With the switch off the
    // value is dropped, and bank and program both stay 0.
    processor.setHostParameter (0, 512.0f / 999.0f);
    EXPECT_EQ (state.currentBank * 100 + state.currentProgram, 0);

    state.progChangeAutomation = true;
    processor.setHostParameter (0, 512.0f / 999.0f);
    // Number 512 splits into bank 512 / 100 = 5 and program 512 % 100 = 12.
    EXPECT_EQ (state.currentBank, 5);
    EXPECT_EQ (state.currentProgram, 12);
    EXPECT_EQ (processor.getHostParameterText (0), "F:512");

    // The number is padded to three digits, and the "U" labels have a space after the colon while
    // the "F" label has none. The comparison is exact, so a change of spacing fails here.
    const std::pair<int, const char*> labels[] = { { 7, "U: 007" }, { 42, "U: 042" }, { 123, "U: 123" }, { 512, "F:512" }, { 0, "U: 000" } };
    for (const auto& [n, text] : labels)
        EXPECT_EQ (VantorAudioProcessor::get_BankProgram_name (n), text);
}

TEST_F (Processor, HostProgramList)
{
    EXPECT_EQ (processor.getProgramName (0), state.editBuffer->get_ProgramName (0));

    state.takeUpdates();
    processor.setCurrentProgram (7);
    EXPECT_EQ (processor.getCurrentProgram(), 7);
    // Selecting a slot copies its record into the edit buffer, and a single whole-program word
    // announces it instead of one word per parameter.
    EXPECT_EQ (state.editBuffer->Patch_Get(), state.editBuffer->GetData (7));
    EXPECT_EQ (state.takeUpdates(), std::vector<std::uint32_t> { UpdateWords::wholeProgram });

    // Renaming slot 9 also selects it, which is why the edit buffer shows the new name too. The
    // record keeps the name padded with spaces to 16 characters; the host gets it without the
    // padding.
    processor.changeProgramName (9, "Renamed");
    EXPECT_EQ (processor.getProgramName (9), "Renamed");
    EXPECT_EQ (processor.getCurrentProgram(), 9);
    EXPECT_EQ (state.editBuffer->PatchGetName(), "Renamed         ");

    // With the host-update panel open the editor is told instead.
    state.hostUpdateShown = true;
    const auto shown = state.editBuffer->Patch_Get();
    // The slot number still moves to 3, but the edit buffer keeps its program and the editor gets
    // code 180. A rename is refused as long as this mode is on.
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 3);
    EXPECT_EQ (state.editBuffer->Patch_Get(), shown);
    EXPECT_EQ (state.editorCodes, std::vector<std::uint8_t> { 180 });
    processor.changeProgramName (3, "Ignored");
    EXPECT_NE (processor.getProgramName (3), "Ignored");

    // Indices outside the list change nothing.
    state.hostUpdateShown = false;
    // The list has 100 slots, so 100 is the first index past the end.
    processor.setCurrentProgram (100);
    processor.setCurrentProgram (-1);
    EXPECT_EQ (processor.getCurrentProgram(), 3);
    EXPECT_EQ (state.editBuffer->Patch_Get(), shown);
}

TEST_F (Processor, WholeStateChunkRoundTrips)
{
    const auto saved = wholeState();
    // The size is 24 bytes of header (14 name, 10 version), 100 programs of 1024 bytes, which end
    // at 102424, and an edit part of 25 + 1024 bytes: 103473 in all.
    ASSERT_EQ (saved.size(), 103473u);
    EXPECT_EQ (juce::String ((const char*) saved.data(), 14), "Ph_6VantorBank");
    EXPECT_EQ (juce::String ((const char*) saved.data() + 14, 10), "Version100");
    // Slot n starts at 24 + n * 1024, so slot 5 lies from 5144 up to 6168.
    EXPECT_EQ (ByteArray (saved.begin() + 24 + 5 * 1024, saved.begin() + 24 + 6 * 1024), state.editBuffer->GetData (5));

    // The program list alone (as an older release saves it), with another
    // version text: the programs load, the panel keeps its program.
    ByteArray other (saved.begin(), saved.begin() + 102424);
    const auto programs = testbytes::random (100 * 1024, 12);
    std::copy (programs.begin(), programs.end(), other.begin() + 24);
    // Only the ten version bytes are overwritten. The name before them stays, so the load shows
    // that the version text is not compared.
    std::fill_n (other.begin() + 14, 10, 'z');
    const auto shown = state.editBuffer->Patch_Get();
    state.takeUpdates();
    processor.setStateInformation (other.data(), (int) other.size());
    EXPECT_EQ (state.editBuffer->GetData (99), ByteArray (programs.end() - 1024, programs.end()));
    // Without an edit part nothing may touch the panel, so no update word is posted either.
    EXPECT_EQ (state.editBuffer->Patch_Get(), shown);
    EXPECT_TRUE (state.takeUpdates().empty());

    const auto resaved = wholeState();
    EXPECT_TRUE (std::equal (resaved.begin() + 24, resaved.begin() + 102424, programs.begin()));
}

TEST_F (Processor, WholeStateBringsBackWhatThePanelShowed)
{
    // A library program on the panel, edited, while host slot 7 is selected:
    // neither may be lost by saving, nor may slot 7 take the edited program.
    processor.setCurrentProgram (7);
    // Taken before the panel gets another program, as the reference for slot 7 in the rest of the
    // test.
    const auto slotSeven = state.editBuffer->GetData (7);
    const auto library = testbytes::random (1024, 41);
    state.editBuffer->Patch_Set (library);
    state.Program_Param_Set (19, 99);
    const auto edited = state.editBuffer->Patch_Get();

    const auto saved = wholeState();
    ASSERT_EQ (saved.size(), 103473u);
    // The edit part begins where the program list ends: 24 header bytes, one byte with the
    // selected slot, then the 1024 bytes of the edit buffer.
    EXPECT_EQ (juce::String ((const char*) saved.data() + 102424, 24), "Ph_6VantorEditVersion100");
    EXPECT_EQ (saved[102424 + 24], 7);
    EXPECT_EQ (ByteArray (saved.begin() + 102424 + 25, saved.end()), edited);
    EXPECT_EQ (state.editBuffer->GetData (7), slotSeven) << "saving wrote the edit buffer into the host slot";

    // Reopened in a fresh instance: the list, the slot and the panel return.
    VantorAudioProcessor reopened;
    auto& again = reopened.getState();
    UpdateListener listeningAgain { again };
    again.takeUpdates();
    reopened.setStateInformation (saved.data(), (int) saved.size());
    EXPECT_EQ (reopened.getCurrentProgram(), 7);
    EXPECT_EQ (again.editBuffer->Patch_Get(), edited);
    EXPECT_EQ (again.editBuffer->GetData (7), slotSeven);
    EXPECT_EQ (again.Program_Param_Get (19), 99);
    // The restored panel is announced by exactly one whole-program word; loading the list and the
    // slot adds none.
    EXPECT_EQ (again.takeUpdates(), std::vector<std::uint32_t> { UpdateWords::wholeProgram });

    // Saving the restored instance must give the same bytes again, so nothing is lost or moved by
    // repeated saving and loading.
    juce::MemoryBlock block;
    reopened.getStateInformation (block);
    EXPECT_EQ (testbytes::fromBlock (block), saved);

    // A broken edit part leaves the panel alone; the programs still load.
    struct Case { const char* name; std::function<void (ByteArray&)> spoil; };
    // Each case damages only bytes from 102424 on, so the program list stays intact. Slots run
    // from 0 to 99: 100 is the first bad one, and 255 would turn into -1 if the byte were read as
    // signed. The last two cases leave the edit part too short, by one byte or right after the
    // header's name.
    const Case cases[] = {
        { "slot 100", [] (ByteArray& b) { b[102424 + 24] = 100; } },
        { "slot 255", [] (ByteArray& b) { b[102424 + 24] = 255; } },
        { "other header", [] (ByteArray& b) { b[102424] = 'X'; } },
        { "cut by one byte", [] (ByteArray& b) { b.pop_back(); } },
        { "header only", [] (ByteArray& b) { b.resize (102424 + 14); } },
    };

    for (const auto& c : cases)
    {
        // A new processor for each case, so no program, slot or panel content is carried over from
        // the case before.
        VantorAudioProcessor fresh;
        auto& s = fresh.getState();
        UpdateListener listeningFresh { s };
        const auto freshShown = s.editBuffer->Patch_Get();
        auto spoilt = saved;
        c.spoil (spoilt);
        s.takeUpdates();
        fresh.setStateInformation (spoilt.data(), (int) spoilt.size());
        EXPECT_EQ (s.editBuffer->GetData (7), slotSeven) << c.name;
        EXPECT_EQ (s.editBuffer->Patch_Get(), freshShown) << c.name;
        // The slot must stay at 0 even where the damaged part still holds a 7: the edit part is
        // taken whole or not at all.
        EXPECT_EQ (fresh.getCurrentProgram(), 0) << c.name;
        EXPECT_TRUE (s.takeUpdates().empty()) << c.name;
    }
}

TEST_F (Processor, CurrentProgramChunk)
{
    processor.setCurrentProgram (4);
    state.Program_Param_Set (19, 99);

    juce::MemoryBlock block;
    processor.getCurrentProgramStateInformation (block);
    const auto saved = testbytes::fromBlock (block);
    // 18 bytes of name, 10 of version and one record of 1024 make 1052, so the record starts at
    // byte 28.
    ASSERT_EQ (saved.size(), 1052u);
    EXPECT_EQ (juce::String ((const char*) saved.data(), 18), "Ph_6VantorSettings");
    EXPECT_EQ (ByteArray (saved.begin() + 28, saved.end()), state.editBuffer->Patch_Get());
    // Here saving does write the edit buffer into the selected slot, unlike the whole-state chunk,
    // which leaves the slots as they are.
    EXPECT_EQ (state.editBuffer->GetData (4)[19], 99) << "the edit buffer is stored into its host slot first";

    auto incoming = chunk ("Ph_6VantorSettings", testbytes::concat ({ ByteArray (10, '0'), testbytes::random (1024, 30) }));
    state.takeUpdates();
    processor.setCurrentProgramStateInformation (incoming.data(), (int) incoming.size());
    // Loading fills both the edit buffer and the selected slot 4, so the two agree afterwards.
    EXPECT_EQ (state.editBuffer->Patch_Get(), ByteArray (incoming.begin() + 28, incoming.end()));
    EXPECT_EQ (state.editBuffer->GetData (4), state.editBuffer->Patch_Get());
    EXPECT_EQ (state.takeUpdates(), std::vector<std::uint32_t> { UpdateWords::wholeProgram });
}

TEST_F (Processor, OutputsStaySilent)
{
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    // The input is filled with a level other than zero; with a silent buffer the check for silence
    // would pass even if the block were left untouched.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i)
            buffer.setSample (c, i, 0.5f);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
    // The rate and block size given to the processor must also reach the state: 48 kHz is index 1.
    EXPECT_EQ (state.sampleRateIndex, 1);
    EXPECT_EQ (state.blockSize, 256);
    processor.releaseResources();
}

TEST (ProcessorHostMidi, PassThroughAndMonitoringHoldBackOnlyTheNrpnControllersAndTheEditorHearsEveryEvent)
{
    TempSettingsFolder folder;
    RecordingMidiPlatform platform;
    // Installed before the processor is built and removed after it is gone, so the processor
    // spends its whole life on the recording platform.
    ScopedMidiPlatform installed { platform };
    VantorAudioProcessor processor;
    auto& state = processor.getState();
    UpdateListener listening { state };
    state.midiOut->Activate_Port (1);
    state.SetSyncModes (0, { 0, 9 });   // 9 ms at 48 kHz
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);

    using Event = std::pair<ByteArray, int>;
    // The low half of the status byte is the channel counted from 0: 0x92 is 2, and 0x8F is 15.
    const ByteArray noteOn { 0x92, 60, 100 }, silentNoteOn { 0x92, 61, 0 }, noteOff { 0x8F, 62, 5 },
                    nrpnSelect { 0xB2, 99, 3 }, volume { 0xB2, 7, 90 }, dataEntry { 0xB2, 6, 1 }, bend { 0xE2, 0, 64 };
    const struct
    {
        const char* what;
        std::vector<Event> events;
        std::vector<Event> passed;
    } cases[] = {
        { "all pass: the host's block itself",
          { { noteOn, 0 }, { silentNoteOn, 3 }, { noteOff, 3 }, { bend, 255 } },
          { { noteOn, 0 }, { silentNoteOn, 3 }, { noteOff, 3 }, { bend, 255 } } },
        { "held back in the middle",
          { { noteOn, 0 }, { nrpnSelect, 10 }, { volume, 10 }, { dataEntry, 20 }, { noteOff, 30 } },
          { { noteOn, 0 }, { volume, 10 }, { noteOff, 30 } } },
        { "held back first", { { dataEntry, 0 }, { noteOn, 1 } }, { { noteOn, 1 } } },
        { "only held back", { { nrpnSelect, 0 }, { dataEntry, 0 } }, {} },
    };

    // One list per case, matched by index, so both tables must be extended together. A word adds
    // channel << 20 and first data byte * 128 + second to its kind: channel 2, note 60, velocity
    // 100 gives 0x200000 + 7780. Note-offs carry the note alone, and a note-on with velocity 0
    // counts as one. A bend has its low byte first, so 0, 64 is 8192. Controllers held back from
    // the port still appear here.
    const std::vector<std::uint32_t> wordsFor[] = {
        { UpdateWords::noteOn + 0x200000u + 60u * 128u + 100u, UpdateWords::noteOff + 0x200000u + 61u,
          UpdateWords::noteOff + 0xF00000u + 62u, UpdateWords::pitchBend + 0x200000u + 8192u },
        { UpdateWords::noteOn + 0x200000u + 60u * 128u + 100u, UpdateWords::controlChange + 0x200000u + 99u * 128u + 3u,
          UpdateWords::controlChange + 0x200000u + 7u * 128u + 90u, UpdateWords::controlChange + 0x200000u + 6u * 128u + 1u,
          UpdateWords::noteOff + 0xF00000u + 62u },
        { UpdateWords::controlChange + 0x200000u + 6u * 128u + 1u, UpdateWords::noteOn + 0x200000u + 60u * 128u + 100u },
        { UpdateWords::controlChange + 0x200000u + 99u * 128u + 3u, UpdateWords::controlChange + 0x200000u + 6u * 128u + 1u },
    };

    juce::AudioBuffer<float> audio (2, 256);
    for (const bool monitoring : { false, true })
    for (std::size_t c = 0; c < std::size (cases); ++c)
    {
        const auto& test = cases[c];
        state.hostMonitoring = monitoring;
        // Drops what the setup or the previous case left behind, so each comparison sees one block
        // only.
        platform.takeSent();
        state.takeUpdates();

        juce::MidiBuffer midi;
        for (const auto& [bytes, position] : test.events)
            midi.addEvent (bytes.data(), (int) bytes.size(), position);
        // The clock is read on both sides of the call. The block is sent 9 ms after a moment in
        // between, so its start must lie from before + 9 to after + 9.
        const double before = juce::Time::getMillisecondCounterHiRes();
        processor.processBlock (audio, midi);
        const double after = juce::Time::getMillisecondCounterHiRes();

        std::vector<Event> passed;
        for (const auto& sent : platform.takeSent())
        {
            // Events go out as a timed block, each with its sample position and the rate needed to
            // turn that into time, not as direct sends.
            EXPECT_FALSE (sent.direct) << test.what;
            EXPECT_EQ (sent.rate, 48000.0) << test.what;
            EXPECT_GE (sent.startMs, before + 9.0) << test.what;
            EXPECT_LE (sent.startMs, after + 9.0) << test.what;
            passed.emplace_back (sent.bytes, sent.samplePosition);
        }
        EXPECT_EQ (passed, test.passed) << test.what;
        EXPECT_EQ (state.takeUpdates(), wordsFor[c]) << test.what;

        // Monitoring gives the host the same events back, in order, inside the block.
        std::vector<ByteArray> returned, expected;
        // processBlock has replaced the host's events in this same buffer. Without monitoring it
        // must come back empty, or the host would get its own input returned. Positions need only
        // lie inside the block; the order is compared below.
        for (const auto metadata : midi)
        {
            EXPECT_TRUE (metadata.samplePosition >= 0 && metadata.samplePosition < 256) << test.what;
            returned.emplace_back (metadata.data, metadata.data + metadata.numBytes);
        }
        if (monitoring)
            for (const auto& [bytes, position] : test.passed)
                expected.push_back (bytes);
        EXPECT_EQ (returned, expected) << test.what << (monitoring ? " with" : " without") << " monitoring";
    }
}
