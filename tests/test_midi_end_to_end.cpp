// The controller state against the emulated instrument over virtual ports.

#include "model/BankFolder.h"
#include "model/DSIProgram.h"
#include "state/HandlerComp.h"
#include "plugin/PluginProcessor.h"
#include "state/MIDI_scan.h"
#include "state/MidiCntrState.h"
#include "state/VirtualMidiPlatform.h"
#include "support/EmulatedProphet6.h"
#include "support/RecordingMidiPlatform.h"
#include "support/TempSettingsFolder.h"
#include "support/Waiting.h"
#include "support/UpdateListener.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    using Words = std::vector<std::uint32_t>;

    // Linear search through a drained batch of update words; the callers use it where other words
    // may surround the one they look for.
    bool contains (const Words& words, std::uint32_t word) { return std::find (words.begin(), words.end(), word) != words.end(); }

    // Ports: two decoys on each side, the instrument on input 2 and output 3.
    class EndToEnd : public ::testing::Test
    {
    protected:
        // Port numbers count from 1 in the order makePorts created them, so 2 is "Prophet 6 Out"
        // and 3 is "Prophet 6 In". The final takeUpdates throws away whatever opening the ports
        // posted, so each test starts with an empty list.
        EndToEnd()
        {
            state.Activate_MIDI_IN (2);
            state.midiOut->Activate_Port (3);
            state.takeUpdates();
        }

        static VirtualMidiPlatform& makePorts (VirtualMidiPlatform& p)
        {
            p.createInput ("Decoy In");
            p.createInput ("Prophet 6 Out");
            p.createInput ("Keyboard");
            p.createOutput ("Decoy Out A");
            p.createOutput ("Decoy Out B");
            p.createOutput ("Prophet 6 In");
            return p;
        }

        // Waits until the instrument has handled everything and its replies
        // have been handed to the state.
        void settle()
        {
            // The waits follow the data: from the controller's output into the instrument, through
            // the instrument, then back through its reply port. In another order a stage could
            // look idle just before the previous one hands it a message.
            platform.findOutput ("Prophet 6 In")->waitUntilIdle (5000);
            synth.waitUntilIdle (5000);
            platform.findInput ("Prophet 6 Out")->waitUntilDelivered (5000);
        }

        Words allUpdates() { return state.takeUpdates(); }

        TempSettingsFolder folder;
        VirtualMidiPlatform platform;
        // Initialised for its side effect. Members are built in declaration order, so the ports
        // exist before synth looks them up by name on the next line.
        VirtualMidiPlatform& ports = makePorts (platform);
        EmulatedProphet6 synth { platform, "Prophet 6 Out", "Prophet 6 In" };
        // Has to stand before state, so that the virtual platform is installed while MidiCntrState
        // is built and stays installed until after it is destroyed.
        ScopedMidiPlatform installed { platform };
        MidiCntrState state;
        UpdateListener listening { state };
    };
}

TEST_F (EndToEnd, ParameterChangesReachTheInstrumentsEditBuffer)
{
    // The first change goes out as a full NRPN of four controllers. CC 99 and 98 give the number,
    // 0 * 128 + 45, and CC 6 and 38 give the value, 0 * 128 + 100.
    state.Send_PARAM (19, 100, 0, 44100);
    ASSERT_TRUE (synth.waitForMessages (4, 2000));
    settle();
    EXPECT_EQ (synth.getEditBuffer()[19], 100);

    const auto received = synth.getReceivedMessages();
    ASSERT_EQ (received.size(), 4u);
    EXPECT_EQ (received[0], (ByteArray { 0xB0, 99, 0 }));
    EXPECT_EQ (received[1], (ByteArray { 0xB0, 98, 45 }));
    EXPECT_EQ (received[2], (ByteArray { 0xB0, 6, 0 }));
    EXPECT_EQ (received[3], (ByteArray { 0xB0, 38, 100 }));

    // The abbreviation is understood; the same value again sends nothing.
    state.Send_PARAM (19, 101, 0, 44100);
    // The expected total of 7 is 4 + 1 + 0 + 2. Going from 100 to 101 needs just CC 38, the repeat
    // needs nothing, and 140 = 1 * 128 + 12 changes the high part too, so CC 6 and CC 38 are sent.
    state.Send_PARAM (19, 101, 0, 44100);
    state.Send_PARAM (19, 140, 0, 44100);
    ASSERT_TRUE (synth.waitForMessages (7, 2000));
    settle();
    EXPECT_EQ (synth.getNumReceivedMessages(), 7);
    EXPECT_EQ (synth.getEditBuffer()[19], 140);

    // After a global parameter the next change is sent in full.
    state.SEND_NRPN_MAIN (1024 + 3, 1);
    // From 140 to 141 just the low part differs, but the instrument now has global number 1027
    // selected. A lone CC 38 would land in the global block, so all four messages are needed: 7 +
    // 4 + 4 = 15.
    state.Send_PARAM (19, 141, 0, 44100);
    ASSERT_TRUE (synth.waitForMessages (15, 2000));
    settle();
    EXPECT_EQ (synth.getGlobalBlock()[3], 1);
    EXPECT_EQ (synth.getEditBuffer()[19], 141);
}

TEST_F (EndToEnd, AKnobTurnedOnTheInstrumentReachesTheHostPath)
{
    // 200 does not fit in seven bits and travels as 1 * 128 + 72. The hand-off must return it
    // joined again, paired with the parameter index and not with the NRPN number.
    synth.turnKnob (20, 200);
    settle();
    const auto changes = state.getHandler().takeChanges();
    EXPECT_EQ (changes, (std::vector<std::pair<int, int>> { { 20, 200 } }));

    // A name character has no host parameter and is not applied.
    synth.turnKnob (107, 65);
    // The pair still appears in the hand-off, so this stage does not filter. Leaving out
    // parameters without a host counterpart is up to whoever takes the changes.
    settle();
    EXPECT_EQ (state.getHandler().takeChanges(), (std::vector<std::pair<int, int>> { { 107, 65 } }));
}

TEST (EndToEndProcessor, AKnobReachesTheEditBufferTheEditorAndTheHost)
{
    TempSettingsFolder folder;
    VirtualMidiPlatform platform;
    platform.createInput ("Prophet 6 Out");
    platform.createOutput ("Prophet 6 In");
    EmulatedProphet6 synth { platform, "Prophet 6 Out", "Prophet 6 In" };
    ScopedMidiPlatform installed { platform };

    VantorAudioProcessor processor;
    auto& state = processor.getState();
    UpdateListener listening { state };
    // This processor test has a single port on each side and no decoys, so both numbers are 1.
    state.Activate_MIDI_IN (1);
    state.midiOut->Activate_Port (1);
    state.takeUpdates();

    struct HostListener : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { changes.emplace_back (index, value); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { begun.push_back (index); }
        std::vector<std::pair<int, float>> changes;
        std::vector<int> begun;
    } host;
    // host is declared after processor and is therefore destroyed first. It must be removed again
    // at the end of the test, or the processor would keep a pointer to a dead listener.
    processor.addListener (&host);

    synth.turnKnob (19, 99);   // LPF cutoff, host index 21
    // Program_Param_Get reads the edit buffer, and the change gets there some time after the knob
    // is turned, so the test polls. The checks below rely on this wait having succeeded.
    ASSERT_TRUE (waitFor ([&] { return state.Program_Param_Get (19) == 99; }));
    EXPECT_TRUE (contains (state.takeUpdates(), UpdateWords::parameterWord (19, 99)));
    ASSERT_FALSE (host.changes.empty());
    EXPECT_EQ (host.changes.back().first, 21);
    // The host sees a value from 0 to 1, here the raw value divided by the parameter's maximum of
    // 164: 99 / 164 is about 0.604. Looking at the last notification allows for more than one.
    EXPECT_FLOAT_EQ (host.changes.back().second, 99.0f / 164.0f);
    EXPECT_EQ (host.begun, std::vector<int> { 21 });

    processor.removeListener (&host);
}

TEST_F (EndToEnd, AProgramChosenOnTheInstrumentLoadsTheLibrarysCopy)
{
    // The instrument sends just the selection, not the program data. The edit buffer is therefore
    // compared with the controller's own bank 3, program 42.
    synth.pressProgramButton (3, 42);
    settle();
    EXPECT_EQ (state.currentBank, 3);
    EXPECT_EQ (state.currentProgram, 42);
    EXPECT_EQ (state.editBuffer->Patch_Get(), state.banks[3]->GetData (42));
    EXPECT_TRUE (contains (allUpdates(), 0x11000000));
}

TEST_F (EndToEnd, NotesModulationAndBendPostTheirWords)
{
    synth.sendNoteOn (60, 100);
    synth.sendNoteOff (60);
    synth.sendModWheel (64);
    synth.sendPitchBend (8192);
    settle();
    // The top byte of a word is its kind and the low bits its data. Note 60 with velocity 100
    // gives (60 << 7) + 100 = 0x1E64, a note-off holds the bare note number, and the centred bend
    // 8192 is 0x2000.
    EXPECT_EQ (allUpdates(), (Words { 0x09000000 + (60 << 7) + 100, 0x08000000 + 60, 0x0B000000 + (1 << 7) + 64, 0x0E002000 }));
}

TEST_F (EndToEnd, ForwardingAndControllerPassThrough)
{
    state.thruInToHost = true;
    synth.sendNoteOn (61, 90);
    settle();
    // With forwarding on, the note goes to the host buffer instead of the update list, which is
    // why no word may appear.
    EXPECT_EQ (state.hostOutBuffer.getNumEvents(), 1);
    EXPECT_TRUE (allUpdates().empty());

    state.Activate_MIDI_KBD (3);
    ASSERT_TRUE (state.isControllerOpen());
    auto& keyboard = *platform.findInput ("Keyboard");
    keyboard.deliver (juce::MidiMessage::controllerEvent (1, 7, 99));
    keyboard.deliver (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    keyboard.deliver (juce::MidiMessage::pitchWheel (1, 1000));
    // settle does not watch the keyboard port, so its deliveries have to be waited for here,
    // before the instrument's messages are counted.
    keyboard.waitUntilDelivered (2000);
    ASSERT_TRUE (synth.waitForMessages (2, 2000));
    settle();
    const auto received = synth.getReceivedMessages();
    // Three messages were played and two came through: the note is held back. The bend of 1000
    // travels as 7 * 128 + 104, of which the test looks at the status byte.
    ASSERT_EQ (received.size(), 2u);
    EXPECT_EQ (received[0], (ByteArray { 0xB0, 7, 99 }));
    EXPECT_EQ (received[1][0], 0xE0);
}

TEST_F (EndToEnd, SingleProgramAndEditBufferReception)
{
    // Kind 5 asks for one stored program by bank and number; kind 6, further down, asks for the
    // edit buffer.
    state.Dump_Request (5, 2, 37);
    settle();
    EXPECT_EQ (state.banks[2]->GetData (37), synth.getProgram (2, 37));
    EXPECT_EQ (state.editBuffer->Patch_Get(), synth.getProgram (2, 37));
    // Folds both numbers into one comparison: bank 2, program 37 gives 2 * 100 + 37 = 237.
    EXPECT_EQ (state.currentBank * 100 + state.currentProgram, 237);

    // Uses a program from another slot, because the controller's edit buffer still holds 2/37 from
    // the first half and should not be able to match by accident.
    auto edited = synth.getProgram (7, 7);
    synth.setEditBuffer (edited);
    state.Dump_Request (6, 0, 0);
    settle();
    EXPECT_EQ (state.editBuffer->Patch_Get(), edited);
}

TEST_F (EndToEnd, WholeBankReception)
{
    state.Receive_Bank_PRG (1);
    // settle is not enough here. Each arriving program triggers the request for the next, so the
    // ports can be idle in the middle of the transfer. The word 0x16000000 marks its end.
    ASSERT_TRUE (waitFor ([this] { return contains (state.takeUpdates(), 0x16000000); }, 10000));
    for (int p = 0; p < 100; ++p)
        ASSERT_EQ (state.banks[1]->GetData (p), synth.getProgram (1, p)) << p;
}

TEST_F (EndToEnd, AllUserBanksArriveByteForByteThroughPiecesAndRealTimeBytes)
{
    // A program dump has 1178 bytes and so arrives in 12 pieces, eleven of 100 bytes and one of
    // 78. The real-time bytes must not end up in the assembled data.
    synth.setSysexPieces (100);
    synth.setRealtimeBytesInSysex ({ 0xF8, 0xFE });

    Words seen;
    state.Receive_All_User_Banks();
    ASSERT_TRUE (waitFor ([&] {
        const auto words = state.takeUpdates();
        // takeUpdates empties the list, so each batch is kept here; otherwise the progress words
        // could not be counted after the wait.
        seen.insert (seen.end(), words.begin(), words.end());
        return contains (words, 0x16000000);
    }, 30000));

    for (int b = 0; b < 5; ++b)
        for (int p = 0; p < 100; ++p)
            ASSERT_EQ (state.banks[(size_t) b]->GetData (p), synth.getProgram (b, p)) << b << " " << p;

    // The top byte 0x17 marks one received program, and the lower bytes name its bank and number,
    // so they are masked off. Five banks of 100 programs give 500.
    EXPECT_EQ (std::count_if (seen.begin(), seen.end(), [] (auto w) { return (w & 0xFF000000) == 0x17000000; }), 500);
    EXPECT_EQ (state.banks[5]->GetBankData(), BankFolder::factoryBank (0)) << "factory banks are not touched";
}

TEST_F (EndToEnd, PartialSysexNoticesAreAssembledToo)
{
    // 1178 bytes in pieces of 300 make three full pieces and one of 278.
    synth.setSysexPieces (300, EmulatedProphet6::PieceMode::partialSysex);
    state.Dump_Request (5, 4, 4);
    settle();
    EXPECT_EQ (state.banks[4]->GetData (4), synth.getProgram (4, 4));
}

TEST_F (EndToEnd, ACancelledTransferKeepsWhatArrived)
{
    const auto before = state.banks[2]->GetBankData();
    // At 5 ms per reply the whole bank takes about half a second or more, which leaves time to
    // cancel after the first programs.
    synth.setReplyDelayMs (5);
    state.Receive_Bank_PRG (2);
    ASSERT_TRUE (waitFor ([this] { return state.banks[2]->GetData (10) == synth.getProgram (2, 10); }, 10000));
    state.CancelTransfer();
    settle();

    int received = 0;
    for (int p = 0; p < 100; ++p)
    {
        // Each slot must hold either the instrument's program or its old 1024 bytes, cut from the
        // snapshot at p * 1024. A half-written record would match neither.
        if (state.banks[2]->GetData (p) == synth.getProgram (2, p))
            ++received;
        else
            EXPECT_EQ (state.banks[2]->GetData (p), ByteArray (before.begin() + p * 1024, before.begin() + (p + 1) * 1024)) << p;
    }
    // Program 10 had arrived before the cancel and programs come in order from 0, so at least 0 to
    // 10 are there, which is 11. A reply already on its way may add to that.
    EXPECT_GE (received, 11);
    EXPECT_LT (received, 100) << "the transfer stopped";
}

TEST_F (EndToEnd, BankTransmissionOneDumpPerTick)
{
    state.setVerifyBankWrites (false);   // the plain 200 ms transmission
    state.Transmit_Bank_PRG (0, 3);
    // The test drives the ticks itself instead of waiting for a timer. One dump leaves per tick,
    // so 100 ticks carry source bank 0 into the instrument's bank 3.
    for (int tick = 0; tick < 100; ++tick)
        state.Transmit_Tick();
    settle();

    for (int p = 0; p < 100; ++p)
        ASSERT_EQ (synth.getProgram (3, p), state.banks[0]->GetData (p)) << p;

    // Long SysEx left in pieces of 256 and was reassembled.
    const auto pieces = synth.getReceivedPieces();
    // The first dump of 1178 bytes splits into 4 * 256 + 154, so pieces 0 to 4 belong to it, with
    // F0 opening the first and F7 closing the last.
    ASSERT_GE (pieces.size(), 5u);
    EXPECT_EQ (pieces[0].size(), 256u);
    EXPECT_EQ (pieces[0][0], 0xF0);
    EXPECT_EQ (pieces[4].size(), 154u);
    EXPECT_EQ (pieces[4].back(), 0xF7);
}

TEST_F (EndToEnd, TransmitBufferSendsTheEditBuffer)
{
    state.TransmitBuffer();
    settle();
    EXPECT_EQ (synth.getEditBuffer(), state.editBuffer->Patch_Get());
}

//==============================================================================
namespace
{
    // Several port pairs; the instrument behind input `synthIn` and output
    // `synthOut` (1-based), or none.
    class Scan : public ::testing::Test
    {
    protected:
        // The order matters: the ports must exist before the instrument attaches to them by name,
        // and the platform must be installed before the state is built. A synthIn of 0 leaves the
        // instrument out.
        void build (int inputs, int outputs, int synthIn, int synthOut)
        {
            for (int i = 1; i <= inputs; ++i)
                platform.createInput ("In " + juce::String (i));
            for (int o = 1; o <= outputs; ++o)
                platform.createOutput ("Out " + juce::String (o));

            if (synthIn > 0)
                synth = std::make_unique<EmulatedProphet6> (platform, "In " + juce::String (synthIn), "Out " + juce::String (synthOut));

            MidiPlatform::install (&platform);
            state = std::make_unique<MidiCntrState>();
            state->ActivatePorts();
        }

        ~Scan() override
        {
            // The state goes first, while its platform is still installed, and the instrument
            // before the ports it uses. Clearing the installed pointer comes last, before the
            // platform member itself is destroyed.
            state.reset();
            synth.reset();
            MidiPlatform::install (nullptr);
        }

        // One tick of the scan, then time for an answer to arrive.
        void tickAndWait (MIDI_scan& scan)
        {
            // The scan may have used any of the port pairs, so the outputs, the instrument and the
            // inputs are all waited for, in the direction the data flows.
            scan.tick();
            for (int o = 1; o <= platform.getOutputNames().size(); ++o)
                platform.findOutput ("Out " + juce::String (o))->waitUntilIdle (2000);
            if (synth != nullptr)
                synth->waitUntilIdle (2000);
            for (int i = 1; i <= platform.getInputNames().size(); ++i)
                platform.findInput ("In " + juce::String (i))->waitUntilDelivered (2000);
        }

        int runScan (MIDI_scan& scan)
        {
            scan.startScan();
            int ticks = 0;
            // The limit of 100 ticks makes a scan that does not end fail the test instead of
            // hanging it.
            while (scan.scanning && ticks < 100)
            {
                tickAndWait (scan);
                ++ticks;
            }
            return ticks;
        }

        TempSettingsFolder folder;
        VirtualMidiPlatform platform;
        std::unique_ptr<EmulatedProphet6> synth;
        std::unique_ptr<MidiCntrState> state;
    };
}

TEST_F (Scan, FindsTheInstrumentAndSavesThePair)
{
    build (3, 2, 2, 1);
    MIDI_scan scan (*state);
    runScan (scan);

    EXPECT_FALSE (scan.notConnected);
    EXPECT_TRUE (scan.done) << "no warnings: the scan ends by itself";
    EXPECT_EQ (state->getINI_int8Val (0), 2);
    EXPECT_EQ (state->getINI_int8Val (1), 1);
    // Settings 0 and 1 hold the input and the output port. Reading the file back shows that the
    // pair reached the disk and not just memory.
    const auto saved = FileMan::OpenFileI (folder.settingsFile());
    ASSERT_GE (saved.size(), 2u);
    EXPECT_EQ (saved[0], 2);
    EXPECT_EQ (saved[1], 1);
}

TEST_F (Scan, WithNoInstrumentReportsNotConnectedOnTheLastTickAndReopensTheStoredPorts)
{
    // Stored ports: input 1, output 2.
    build (2, 3, 0, 0);
    state->SetMidiInPort (1);
    state->SetMidiOutPort (2);

    MIDI_scan scan (*state);
    const int ticks = runScan (scan);
    EXPECT_TRUE (scan.notConnected);
    // Two inputs, each taking one tick more than there are outputs, and one closing tick: 2 * (3 +
    // 1) + 1 = 9.
    EXPECT_EQ (ticks, 2 * (3 + 1) + 1);
    EXPECT_EQ (platform.findInput ("In 1")->getNumStartedPorts(), 1) << "the stored input is open again";
    // The scan opened this input while trying it and must have closed it again.
    EXPECT_EQ (platform.findInput ("In 2")->getNumStartedPorts(), 0);
}

TEST_F (Scan, GlobalSettingsWarningsAndChannel)
{
    build (1, 1, 1, 1);
    auto globals = EmulatedProphet6::defaultGlobalBlock();
    globals[6] = 1;   // parameter send not NRPN
    globals[2] = 5;   // channel 5
    synth->setGlobalBlock (globals);

    MIDI_scan scan (*state);
    runScan (scan);
    // A warning keeps done false even though the instrument was found, unlike the scan without
    // warnings, which ends by itself.
    EXPECT_FALSE (scan.done);
    EXPECT_EQ (scan.warnings, juce::StringArray ("- Parameter send = NRPN"));
    EXPECT_EQ (scan.height, 70);
    EXPECT_EQ (state->synthChannel, 5);
    EXPECT_EQ (state->getINI_int8Val (6), 5);
}

TEST_F (Scan, AnswerFromAnotherInstrumentIsNoAnswer)
{
    build (1, 1, 1, 1);
    // The instrument still replies, but its SysEx names a different device, so the scan has to
    // check the content of an answer and not merely that one came.
    synth->setDeviceByte (0x2E);
    MIDI_scan scan (*state);
    runScan (scan);
    EXPECT_TRUE (scan.notConnected);
}
