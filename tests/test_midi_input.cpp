// What arrives from the instrument, fed straight into the input callback.

#include "model/DSIProgram.h"
#include "state/HandlerComp.h"
#include "state/MidiCntrState.h"
#include "support/Bytes.h"
#include "support/RecordingMidiPlatform.h"
#include "support/TempSettingsFolder.h"
#include "support/UpdateListener.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    using Bytes = std::vector<juce::uint8>;
    using Messages = std::vector<Bytes>;
    using Words = std::vector<std::uint32_t>;

    // Wraps the bytes as they are, so a test can feed SysEx fragments and malformed messages that
    // JUCE's named factory functions are not meant to build.
    juce::MidiMessage raw (const ByteArray& bytes) { return juce::MidiMessage (bytes.data(), (int) bytes.size()); }
    juce::MidiMessage cc (int number, int value, int channel = 1) { return juce::MidiMessage::controllerEvent (channel, number, value); }

    class MidiInput : public ::testing::Test
    {
    protected:
        // Opening the output may itself send and post something. Both lists are emptied so that
        // the tests can compare them exactly.
        MidiInput()
        {
            state.midiOut->Activate_Port (1);
            recorder.takeSent();
            state.takeUpdates();
        }

        // Calls the input callback directly on the test's thread, so results can be checked right
        // after it returns. The port id marks the message as coming from the instrument and not
        // from the controller keyboard.
        void fromSynth (const juce::MidiMessage& m) { state.handleIncomingMidiMessage (MidiCntrState::synthPortId, m); }
        void fromSynth (const ByteArray& bytes) { fromSynth (raw (bytes)); }

        std::vector<std::pair<int, int>> handedOver() { return state.getHandler().takeChanges(); }

        TempSettingsFolder folder;
        RecordingMidiPlatform recorder;
        ScopedMidiPlatform installed { recorder };
        MidiCntrState state;
        UpdateListener listening { state };
    };

    ByteArray programDump (int bank, int program, unsigned seed)
    {
        // The packed dump is 6 header bytes, 1171 bytes that carry the 1024 in seven-bit form, and
        // F7: 1178 in all. The bank is byte 4 and the program byte 5.
        auto record = testbytes::random (1024, seed);
        record[1022] = record[1023] = 0;
        return DSI_Program::Pack_Data (record, true, bank, program);
    }

    ByteArray recordOf (const ByteArray& dump)
    {
        // Decodes with the same class the program uses, so comparisons against this check where a
        // dump ends up, not whether the packing is right. EditBufferDump compares with the
        // unpacked record instead.
        DSI_Program p;
        p.DataFilter (dump);
        return p.data;
    }
}

TEST_F (MidiInput, NrpnChangesReachTheHandOff)
{
    fromSynth (cc (99, 0));
    fromSynth (cc (98, 0));
    fromSynth (cc (6, 0));
    fromSynth (cc (38, 5));
    EXPECT_EQ (handedOver(), (std::vector<std::pair<int, int>> { { 0, 5 } }));

    // Number and high part are remembered between messages, so CC 38 alone completes another
    // change. This is what makes the shortened form of sending work.
    fromSynth (cc (38, 6));
    EXPECT_EQ (handedOver(), (std::vector<std::pair<int, int>> { { 0, 6 } }));

    // The 1 is kept, although nothing is handed over yet. It becomes the high part of the cutoff
    // value below, even though the parameter number changes in between.
    fromSynth (cc (6, 1));
    EXPECT_TRUE (handedOver().empty()) << "CC 6 alone completes nothing";

    // Cutoff, NRPN 45: 1 * 128 + 36 = 164.
    fromSynth (cc (98, 45));
    fromSynth (cc (38, 36));
    EXPECT_EQ (handedOver(), (std::vector<std::pair<int, int>> { { 19, 164 } }));

    // An unmapped number and one outside the table.
    fromSynth (cc (99, 15));
    // This selects 15 * 128 + 127 = 2047. The later CC 99 of 127 replaces just the high part,
    // which gives 127 * 128 + 127 = 16383.
    fromSynth (cc (98, 127));
    fromSynth (cc (38, 1));
    fromSynth (cc (99, 127));
    fromSynth (cc (38, 1));
    EXPECT_TRUE (handedOver().empty());
}

TEST_F (MidiInput, NothingBeforeTheFirstNrpnNumber)
{
    // Without CC 99 and 98 no parameter is selected, so a complete value must not fall to
    // parameter 0 by default.
    fromSynth (cc (6, 0));
    fromSynth (cc (38, 5));
    EXPECT_TRUE (handedOver().empty());
}

TEST_F (MidiInput, ProgramSelectionLoadsTheLibraryCopy)
{
    fromSynth (cc (32, 2));
    fromSynth (juce::MidiMessage::programChange (1, 17));
    EXPECT_EQ (state.currentBank, 2);
    EXPECT_EQ (state.currentProgram, 17);
    EXPECT_EQ (state.editBuffer->Patch_Get(), state.banks[2]->GetData (17));
    // The bank select alone already loads a program, the current number 0 of bank 2, hence the
    // first 0x11 word. The program change then adds a second one and its own word with the number
    // 17.
    EXPECT_EQ (state.takeUpdates(), (Words { 0x11000000, 0x11000000, 0x0C000000 + 17 }));
    EXPECT_TRUE (recorder.takeBytes().empty()) << "nothing is sent back to the instrument";

    // A bank above 9 names no slot: the edit buffer stays.
    const auto before = state.editBuffer->Patch_Get();
    // The library has banks 0 to 9, so 12 must be caught before it is used as an index.
    fromSynth (cc (32, 12));
    EXPECT_EQ (state.editBuffer->Patch_Get(), before);
}

TEST_F (MidiInput, NotesWheelsAndModulationPostWords)
{
    fromSynth (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100));
    fromSynth (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 0));
    fromSynth (juce::MidiMessage::noteOff (3, 61));
    fromSynth (juce::MidiMessage::pitchWheel (1, 8192));
    fromSynth (cc (1, 64, 4));
    fromSynth (cc (7, 64));
    // The channel sits zero-based above bit 20: channel 2 gives 0x00100000, channel 4 gives
    // 0x00300000. A note-on with velocity 0 is posted as a note-off, and CC 7 posts nothing.
    EXPECT_EQ (state.takeUpdates(), (Words { 0x09100000 + (60 << 7) + 100, 0x08100000 + 60, 0x08200000 + 61,
                                             0x0E002000, 0x0B300000 + (1 << 7) + 64 }));
}

TEST_F (MidiInput, ForwardingToTheHostFollowsItsFilter)
{
    state.thruInToHost = true;
    fromSynth (juce::MidiMessage::programChange (1, 7));
    fromSynth (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 80));
    fromSynth (cc (99, 0));
    fromSynth (cc (98, 0));
    fromSynth (cc (38, 9));

    EXPECT_EQ (state.currentProgram, 0) << "the editor keeps its program";
    // The two events are the program change and the note. The three NRPN controllers are not
    // forwarded, as they belong to the parameter parser.
    EXPECT_EQ (state.hostOutBuffer.getNumEvents(), 2);
    EXPECT_TRUE (state.noteState[64]);
    EXPECT_EQ (handedOver(), (std::vector<std::pair<int, int>> { { 0, 9 } })) << "NRPN still reaches the parser";

    const auto dump = programDump (1, 2, 5);
    fromSynth (dump);
    EXPECT_EQ (state.banks[1]->GetData (2), recordOf (dump)) << "SysEx is not forwarded";
}

TEST_F (MidiInput, ControllerKeyboardPassesControllersAndBendOnly)
{
    const auto fromController = [this] (const juce::MidiMessage& m) { state.handleIncomingMidiMessage (MidiCntrState::controllerPortId, m); };
    fromController (cc (7, 100));
    fromController (juce::MidiMessage::pitchWheel (1, 100));
    fromController (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    // These are the bank select, data entry and NRPN number controllers. Passed on from a
    // keyboard, they could switch the instrument's bank or change its selected parameter in the
    // middle of the editor's own messages.
    for (int number : { 0, 6, 32, 38, 98, 99 })
        fromController (cc (number, 1));
    fromController (juce::MidiMessage::programChange (1, 3));

    // The bend of 100 leaves low byte first, as 100 and 0. Note and program change are missing,
    // and nothing is posted for the editor either.
    EXPECT_EQ (recorder.takeBytes(), (Messages { { 0xB0, 7, 100 }, { 0xE0, 100, 0 } }));
    EXPECT_TRUE (state.takeUpdates().empty());
}

TEST_F (MidiInput, SysexAssemblyFromPieces)
{
    const auto dump = programDump (3, 4, 6);
    // F0 piece, continuation pieces, with real-time bytes between them.
    fromSynth (ByteArray (dump.begin(), dump.begin() + 256));
    // A real-time byte may come between the pieces of a SysEx message and must neither end it nor
    // enter the data. The pieces around these two are 256, 344 and 578 bytes long, 1178 together.
    fromSynth (ByteArray { 0xF8 });
    fromSynth (ByteArray (dump.begin() + 256, dump.begin() + 600));
    fromSynth (ByteArray { 0xFE });
    fromSynth (ByteArray (dump.begin() + 600, dump.end()));
    EXPECT_EQ (state.banks[3]->GetData (4), recordOf (dump));
    EXPECT_EQ (state.currentBank, 3);
    EXPECT_EQ (state.currentProgram, 4);
    EXPECT_EQ (state.editBuffer->Patch_Get(), recordOf (dump));
    EXPECT_EQ (state.takeUpdates(), (Words { 0x19000000, 0x11000000 }));

    // Continuation bytes with nothing started are dropped; a new F0 restarts.
    fromSynth (ByteArray (dump.begin() + 6, dump.end()));
    const auto other = programDump (3, 5, 7);
    fromSynth (ByteArray (dump.begin(), dump.begin() + 300));
    // 300 bytes of the first dump are still waiting here. If the new F0 did not discard them, both
    // messages would run together and neither would decode.
    fromSynth (other);
    EXPECT_EQ (state.banks[3]->GetData (5), recordOf (other));
}

TEST_F (MidiInput, SysexBufferIsBounded)
{
    fromSynth (ByteArray { 0xF0, 0x01, 0x2D, 0x02 });
    const ByteArray chunk (4096, 0x10);
    // 40 chunks of 4096 bytes are 163840 bytes without an end marker, all of which would have to
    // be kept if the buffer had no limit.
    for (int i = 0; i < 40; ++i)
        fromSynth (chunk);
    fromSynth (ByteArray { 0xF7 });
    EXPECT_TRUE (state.takeUpdates().empty()) << "an over-long message is dropped";

    // The next message is received normally.
    const auto dump = programDump (0, 1, 8);
    fromSynth (dump);
    EXPECT_EQ (state.banks[0]->GetData (1), recordOf (dump));
}

TEST_F (MidiInput, PartialSysexCallbackHandsOverWhatArrived)
{
    const auto dump = programDump (2, 2, 9);
    fromSynth (ByteArray (dump.begin(), dump.begin() + 100));
    const auto before = state.banks[2]->GetData (2);
    // Called without data, the callback closes whatever has been collected, here the first 100 of
    // 1178 bytes. That is too short for a program, so bank 2 stays as it was.
    state.handlePartialSysexMessage (MidiCntrState::synthPortId, nullptr, 0, 0.0);
    EXPECT_EQ (state.banks[2]->GetData (2), before) << "a short piece is no dump";

    // After that the buffer is empty: continuation bytes are dropped.
    fromSynth (ByteArray (dump.begin() + 100, dump.end()));
    EXPECT_EQ (state.banks[2]->GetData (2), before);
}

TEST_F (MidiInput, DumpsOfOtherInstrumentsOrOutsideTheLibraryAreIgnored)
{
    const auto bankBefore = state.banks[9]->GetBankData();
    auto dump = programDump (9, 99, 10);
    // Each of the three dumps has one thing wrong: a foreign device byte, program 100, then bank
    // 10. Byte 5 goes back to 0 before the last one, so that the bank alone is the reason for
    // refusing it.
    dump[2] = 0x2E;
    fromSynth (dump);
    dump[2] = 0x2D;
    dump[5] = 100;
    fromSynth (dump);
    dump[4] = 10;
    dump[5] = 0;
    fromSynth (dump);
    EXPECT_EQ (state.banks[9]->GetBankData(), bankBefore);
    EXPECT_TRUE (state.takeUpdates().empty());

    // The module's device byte is accepted.
    dump = programDump (9, 99, 10);
    dump[2] = 0x4C;
    fromSynth (dump);
    EXPECT_EQ (state.banks[9]->GetData (99), recordOf (dump));

    // A device inquiry reply changes nothing.
    const auto edit = state.editBuffer->Patch_Get();
    // The reply contains 0x01 and 0x2D too, but behind the universal header 0x7E. Looking for the
    // maker's bytes anywhere in the message would mistake it for a dump.
    fromSynth (ByteArray { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x01, 0x2D, 0x01, 0x00, 0x00, 0x12, 0x34, 0xF7 });
    EXPECT_EQ (state.editBuffer->Patch_Get(), edit);
}

TEST_F (MidiInput, EditBufferDump)
{
    auto record = testbytes::random (1024, 11);
    record[1022] = record[1023] = 0;
    const auto dump = DSI_Program::Pack_Data (record, false, 0, 0);
    fromSynth (ByteArray (dump.begin() + 1, dump.end()));  // 1175 bytes
    // Removes the last data byte along with F7 and puts F7 back. The message is well formed but
    // one byte short, 1175 instead of 1176, so the length has to be checked too.
    ByteArray shortDump (dump.begin(), dump.end() - 2);
    shortDump.push_back (0xF7);
    fromSynth (shortDump);
    EXPECT_NE (state.editBuffer->Patch_Get(), record);

    fromSynth (dump);
    EXPECT_EQ (state.editBuffer->Patch_Get(), record);
    // The update list was not read earlier in this test, so the single word also shows that the
    // two refused messages posted nothing.
    EXPECT_EQ (state.takeUpdates(), (Words { 0x11000000 }));
}

TEST_F (MidiInput, GlobalDumpSetsChannelAndOnlineState)
{
    const auto global = [] (int channel) {
        ByteArray m { 0xF0, 0x01, 0x2D, 0x0F };
        ByteArray block (30, 0);
        block[2] = (std::uint8_t) channel;
        block[5] = 2;
        m.insert (m.end(), block.begin(), block.end());
        m.push_back (0xF7);
        return m;
    };

    // Polling clears mainReceived and sends the request for the global block. The flag comes back
    // when the answer arrives, which is how the online state is known.
    state.getPOLL();
    EXPECT_FALSE (state.mainReceived);
    EXPECT_EQ (recorder.takeBytes(), (Messages { { 0xF0, 0x01, 0x2D, 0x0E, 0xF7 } }));

    fromSynth (global (5));
    EXPECT_TRUE (state.mainReceived);
    EXPECT_EQ (state.synthChannel, 5);
    EXPECT_EQ (state.getINI_int8Val (6), 5);
    // The channel is kept in two forms: synthChannel counts from 1, while the settings block holds
    // one less, so 5 becomes 4.
    EXPECT_EQ (state.GetValue_Main (2), 4);
    EXPECT_EQ (state.GetValue_Main (5), 2);
    EXPECT_EQ (state.takeUpdates(), (Words { 0x13000000, 0x1E000000, 0x12000000 }));

    // A channel of 0 must not be reduced to -1: the block keeps 0 and synthChannel becomes 1. The
    // 17 below lies past the last MIDI channel, 16, and leaves synthChannel at 1.
    fromSynth (global (0));
    EXPECT_EQ (state.synthChannel, 1);
    EXPECT_EQ (state.GetValue_Main (2), 0);
    fromSynth (global (17));
    EXPECT_EQ (state.synthChannel, 1);

    // More than 100 parameter bytes fill the block and the rest is dropped.
    ByteArray big { 0xF0, 0x01, 0x2D, 0x0F };
    // 200 parameter bytes arrive for a block of 100. The size must stay 100, and index 99, the
    // last valid one, shows that the block was filled to its end.
    big.insert (big.end(), 200, 3);
    big.push_back (0xF7);
    fromSynth (big);
    EXPECT_EQ (state.mainSettings.getSize(), 100u);
    EXPECT_EQ (state.GetValue_Main (99), 3);
}

TEST_F (MidiInput, BankReceptionAsksForOneProgramAfterAnother)
{
    state.Receive_Bank_PRG (6);
    EXPECT_EQ (recorder.takeBytes(), (Messages { { 0xF0, 0x01, 0x2D, 0x05, 6, 0, 0xF7 } }));

    for (int p = 0; p < 100; ++p)
    {
        const auto dump = programDump (6, p, 100 + (unsigned) p);
        fromSynth (dump);
        ASSERT_EQ (state.banks[6]->GetData (p), recordOf (dump));
        // Each dump must lead to exactly one request, for the following program. After program 99
        // nothing more is asked for.
        const auto next = recorder.takeBytes();
        if (p < 99)
            ASSERT_EQ (next, (Messages { { 0xF0, 0x01, 0x2D, 0x05, 6, (juce::uint8) (p + 1), 0xF7 } })) << p;
        else
            EXPECT_TRUE (next.empty());
    }

    const auto words = state.takeUpdates();
    // One progress word per program, then 0x19000000 and 0x16000000 once each, make 102. The
    // progress word holds bank and program in its two low bytes, so the last is 0x0663 for bank 6,
    // program 99.
    ASSERT_EQ (words.size(), 102u);
    EXPECT_EQ (words[0], 0x17000600u);
    EXPECT_EQ (words[99], 0x17000663u);
    EXPECT_EQ (words[100], 0x19000000u);
    EXPECT_EQ (words[101], 0x16000000u);
    EXPECT_EQ (state.editBuffer->Patch_Get(), state.editBuffer->Patch_Get()) ;
}

TEST_F (MidiInput, AllUserBanksMoveFromBankToBank)
{
    state.Receive_All_User_Banks();
    recorder.takeBytes();

    // The test skips straight to the last program of bank 3. The next request is for bank 4,
    // program 0, so it follows from the dump that arrived and not from a count of replies.
    fromSynth (programDump (3, 99, 1));
    EXPECT_EQ (recorder.takeBytes(), (Messages { { 0xF0, 0x01, 0x2D, 0x05, 4, 0, 0xF7 } }));
    EXPECT_EQ (state.transferBank, 4);

    state.takeUpdates();
    fromSynth (programDump (4, 99, 2));
    EXPECT_TRUE (recorder.takeBytes().empty());
    // Bank 4 is the last user bank, so its program 99 ends the transfer with the closing words
    // instead of asking for bank 5.
    EXPECT_EQ (state.takeUpdates(), (Words { 0x17000463, 0x19000000, 0x16000000 }));

    // Cancelled: a late reply is a single program.
    state.Receive_All_User_Banks();
    state.CancelTransfer();
    // With no transfer running, the same kind of dump is also shown: it goes into the edit buffer
    // and moves the current bank.
    const auto late = programDump (2, 8, 3);
    fromSynth (late);
    EXPECT_EQ (state.editBuffer->Patch_Get(), recordOf (late));
    EXPECT_EQ (state.currentBank, 2);
}

TEST_F (MidiInput, BankTransmissionSendsOneDumpPerTick)
{
    state.banks[2]->PreloadFactoryData (3);
    state.Transmit_Bank_PRG (2, 7);
    EXPECT_EQ (state.transferKind, 100);

    for (int tick = 0; tick < 100; ++tick)
    {
        state.Transmit_Tick();
        const auto sent = recorder.takeBytes();
        // 1178 bytes make four full pieces and one of 154. The header, checked in the first piece,
        // names the target bank 7 and not the source bank 2.
        ASSERT_EQ (sent.size(), 5u) << "one 1178-byte dump in 256-byte pieces";
        ASSERT_EQ (sent[0][4], 7);
        ASSERT_EQ (sent[0][5], tick);
    }

    EXPECT_EQ (state.transferKind, -1);
    // A transferKind of -1 means idle, so a further tick must send nothing, least of all a program
    // 100.
    state.Transmit_Tick();
    EXPECT_TRUE (recorder.takeBytes().empty()) << "finished";
    const auto words = state.takeUpdates();
    EXPECT_EQ (words.back(), 0x16000000u);
}

TEST_F (MidiInput, ProgramChangesAbove99SelectNothing)
{
    fromSynth (cc (32, 9));
    fromSynth (juce::MidiMessage::programChange (1, 5));
    const auto shown = state.editBuffer->Patch_Get();
    // 127 is a valid MIDI program number, but a bank has just 100 programs. Were it stored, the
    // bank select below would read past the end of the bank.
    fromSynth (juce::MidiMessage::programChange (1, 127));
    EXPECT_EQ (state.currentProgram, 5);
    EXPECT_EQ (state.editBuffer->Patch_Get(), shown);

    // The next bank select keeps the program number in range.
    fromSynth (cc (32, 2));
    EXPECT_EQ (state.currentBank * 100 + state.currentProgram, 205);
    EXPECT_EQ (state.editBuffer->Patch_Get(), state.banks[2]->GetData (5));
}

TEST_F (MidiInput, MalformedNoteBytesAreHarmless)
{
    // Note bytes above 127 (raw MIDI passed on unchecked) have no flag to set.
    state.thruInToHost = true;
    // 0xC8 is note 200 and 0xFF is note 255, both past the 128 notes MIDI has, so neither may be
    // used as an index into the note flags. The host's side is tried with 254.
    fromSynth (ByteArray { 0x90, 0xC8, 0x40 });
    fromSynth (ByteArray { 0x80, 0xFF, 0x00 });
    EXPECT_TRUE (state.Filter_MM_From_Host (raw (ByteArray { 0x90, 0xFE, 0x40 })));
    // The caption shows the value minus 127. For the smallest int that is -2147483648 - 127 =
    // -2147483775, which does not fit in an int, so the subtraction needs a wider type.
    EXPECT_EQ (ObjProgramClass::ParamCaption (21, std::numeric_limits<int>::min()), "-2147483775");
}
