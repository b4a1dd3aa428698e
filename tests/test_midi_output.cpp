/*
 * Checks what the editor sends, by calling the state and its output port and comparing the
 * recorded bytes. Parameter changes go out as NRPN controllers, shortened by a cache of what was
 * sent last, while requests, program selection and SysEx blocks take their own routes to the same
 * port. Copies for the host collect in a separate buffer, shared under the state's lock. The
 * recorder must be installed before the state is built, and each read of it empties it, so every
 * comparison covers only the calls since the last one.
 */
#include "state/MidiCntrState.h"
#include "support/RecordingMidiPlatform.h"
#include "support/TempSettingsFolder.h"

#include <gtest/gtest.h>

namespace
{
    using Bytes = std::vector<juce::uint8>;
    using Messages = std::vector<Bytes>;

    // Channels are counted from 1 here and from 0 in the status byte: channel 5 gives 0xB4.
    Bytes cc (int channel, int number, int value) { return { (juce::uint8) (0xB0 + channel - 1), (juce::uint8) number, (juce::uint8) value }; }

    class MidiOutput : public ::testing::Test
    {
    protected:
        // Without an open port nothing would be recorded. What opening it sent is discarded, so
        // each test starts from an empty recorder.
        MidiOutput()
        {
            state.midiOut->Activate_Port (1);
            recorder.takeSent();
        }

        TempSettingsFolder folder;
        RecordingMidiPlatform recorder;
        ScopedMidiPlatform installed { recorder };
        MidiCntrState state;
    };
}

TEST_F (MidiOutput, ParameterChangesUseTheRunningAbbreviation)
{
    // Cutoff is parameter 19, NRPN 45.
    state.Send_PARAM (19, 0, 0, 44100);
    EXPECT_EQ (recorder.takeBytes(), (Messages { cc (1, 99, 0), cc (1, 98, 45), cc (1, 6, 0), cc (1, 38, 0) }));

    // Values 1 to 127 share the high half 0 with the value before, so CC 38 alone is enough for
    // each of them.
    for (int v = 1; v < 128; ++v)
    {
        state.Send_PARAM (19, v, 0, 44100);
        ASSERT_EQ (recorder.takeBytes(), (Messages { cc (1, 38, v) })) << v;
    }

    state.Send_PARAM (19, 127, 0, 44100);
    EXPECT_TRUE (recorder.takeBytes().empty()) << "the same value twice sends nothing";

    // 130 = 1 * 128 + 2. The high half changes and has to go first, because CC 38 completes the
    // value at the receiver.
    state.Send_PARAM (19, 130, 0, 44100);
    EXPECT_EQ (recorder.takeBytes(), (Messages { cc (1, 6, 1), cc (1, 38, 2) })) << "crossing a multiple of 128";

    // Another parameter, then back: full NRPN each time. Sequencer play is NRPN 1088.
    state.Send_PARAM (128, 1, 0, 44100);
    EXPECT_EQ (recorder.takeBytes(), (Messages { cc (1, 99, 8), cc (1, 98, 64), cc (1, 6, 0), cc (1, 38, 1) }));

    // A global parameter resets the cache.
    state.SEND_NRPN_MAIN (1027, 2);
    EXPECT_EQ (recorder.takeBytes(), (Messages { cc (1, 99, 8), cc (1, 98, 3), cc (1, 6, 0), cc (1, 38, 2) }));
    // Same parameter and value as before the global change. With the cache still valid this would
    // send nothing.
    state.Send_PARAM (128, 1, 0, 44100);
    EXPECT_EQ (recorder.takeBytes().size(), 4u);

    // 128 is the highest parameter number. One above it and a negative one are refused before they
    // can index the table.
    state.Send_PARAM (129, 1, 0, 44100);
    state.Send_PARAM (-1, 1, 0, 44100);
    EXPECT_TRUE (recorder.takeBytes().empty());
}

TEST_F (MidiOutput, ChannelAndDelay)
{
    state.synthChannel = 5;
    state.Send_PARAM (2, 100, 40.0, 48000.0);
    const auto sent = recorder.takeSent();
    ASSERT_EQ (sent.size(), 4u);
    EXPECT_EQ (sent[0].bytes, cc (5, 99, 0));
    EXPECT_EQ (sent[1].bytes, cc (5, 98, 6));
    EXPECT_EQ (sent[3].rate, 48000.0);
    // The clock is read again after the call, so part of the 40 ms has already passed. The limit
    // of 30 ms leaves 10 ms for that.
    EXPECT_GE (sent[0].startMs, juce::Time::getMillisecondCounterHiRes() + 30.0) << "delayed by the latency";
}

TEST_F (MidiOutput, ClosedPortSendsNothing)
{
    state.midiOut->Deactivate_Port();
    state.Send_PARAM (19, 3, 0, 44100);
    state.Dump_Request (14, 0, 0);
    state.midiOut->Send_CC (1, 7, 100);
    EXPECT_TRUE (recorder.takeBytes().empty());

    // The failed attempt must leave the port closed.
    state.midiOut->Activate_Port (2);
    EXPECT_FALSE (state.midiOut->isOpen()) << "no such port";
}

TEST_F (MidiOutput, RequestsAndProgramSelection)
{
    state.Dump_Request (5, 2, 37);
    state.Dump_Request (6, 0, 0);
    state.Dump_Request (14, 0, 0);
    // 100 is no known request and sends nothing, so four calls give three messages. Only request 5
    // carries a bank and a program: 37 is 0x25.
    state.Dump_Request (100, 0, 0);
    EXPECT_EQ (recorder.takeBytes(), (Messages { { 0xF0, 0x01, 0x2D, 0x05, 0x02, 0x25, 0xF7 },
                                                 { 0xF0, 0x01, 0x2D, 0x06, 0xF7 },
                                                 { 0xF0, 0x01, 0x2D, 0x0E, 0xF7 } }));

    // Bank select goes before the program change, because a receiver applies the bank with the
    // next program change. 0xC2 is a program change on channel 3.
    state.SEND_BNPR (3, 4, 56, true, false);
    EXPECT_EQ (recorder.takeBytes(), (Messages { cc (3, 32, 4), { 0xC2, 56 } }));

    // Program 128 and channels 0 and 17 lie just outside the MIDI ranges. Put into a message
    // unchecked, they would spill into other bits or bytes with another meaning.
    state.midiOut->Send_PrCh (1, 128);
    state.midiOut->Send_CC (0, 7, 1);
    state.midiOut->Send_CC (17, 7, 1);
    EXPECT_TRUE (recorder.takeBytes().empty());
}

TEST_F (MidiOutput, LongSysexLeavesInPiecesOf256)
{
    // 256 bytes still go as one piece through the queue, and one byte more switches to direct
    // sending.
    const std::pair<size_t, std::vector<size_t>> cases[] = {
        { 256, { 256 } },
        { 257, { 256, 1 } },
        { 1178, { 256, 256, 256, 256, 154 } },
    };

    for (const auto& [length, pieces] : cases)
    {
        ByteArray block (length, 0x11);
        block.front() = 0xF0;
        block.back() = 0xF7;
        state.midiOut->Send_SYSEX (block);

        const auto sent = recorder.takeSent();
        ASSERT_EQ (sent.size(), pieces.size()) << length;
        ByteArray joined;
        for (size_t i = 0; i < sent.size(); ++i)
        {
            EXPECT_EQ (sent[i].bytes.size(), pieces[i]) << length;
            EXPECT_EQ (sent[i].direct, pieces.size() > 1) << "long blocks bypass the queue";
            joined.insert (joined.end(), sent[i].bytes.begin(), sent[i].bytes.end());
        }
        EXPECT_EQ (joined, block);
    }

    // Only the blocks of 257 and 1178 bytes count. The one of 256 leaves queue and thread alone.
    EXPECT_EQ (recorder.clears, 2) << "the queue is cleared before each long block";
    EXPECT_EQ (recorder.threadStops, 2);
}

TEST_F (MidiOutput, ThruDropsTheNrpnControllers)
{
    // A foreign NRPN controller between the editor's own would change the number or value it is
    // building up at the instrument. Bank select is no part of that and passes, unlike on the
    // controller keyboard's port.
    for (int number : { 6, 38, 98, 99 })
        state.midiOut->Send_THRU (juce::MidiMessage::controllerEvent (1, number, 1));
    EXPECT_TRUE (recorder.takeBytes().empty());

    state.midiOut->Send_THRU (juce::MidiMessage::controllerEvent (1, 0, 1));
    state.midiOut->Send_THRU (juce::MidiMessage::controllerEvent (1, 32, 2));
    state.midiOut->Send_THRU (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90));
    EXPECT_EQ (recorder.takeBytes(), (Messages { cc (1, 0, 1), cc (1, 32, 2), { 0x90, 60, 90 } }));
}

TEST_F (MidiOutput, HostCopies)
{
    // The controller, program and NRPN copies use the host channel, which no
    // setting changes: they are refused.
    state.Send_CC_Message (1, 7, 100, false, true);
    state.SEND_NRPN (19, 50, false, true);
    state.Send_NoteOn_Message (17, 60, 100, false, true);
    EXPECT_TRUE (state.hostOutBuffer.isEmpty());

    // The two flags choose the instrument and the host. The first call adds one event for the host
    // only, the second goes to both, so the buffer holds two and the recorder one.
    state.Send_NoteOff_Message (17, 60, false, true);
    state.Send_NoteOn_Message (2, 61, 90, true, true);
    EXPECT_EQ (state.hostOutBuffer.getNumEvents(), 2);
    EXPECT_EQ (recorder.takeBytes(), (Messages { { 0x91, 61, 90 } }));

    // Note 128 is refused for both destinations.
    state.Send_NoteOn_Message (2, 128, 90, true, true);
    EXPECT_EQ (state.hostOutBuffer.getNumEvents(), 2);
    EXPECT_TRUE (recorder.takeBytes().empty());
}

TEST_F (MidiOutput, HostQueueDropsEventsOlderThanHalfASecond)
{
    const auto now = (int) juce::Time::getMillisecondCounter();
    {
        // The buffer is shared with the state's other users, so direct changes need its lock. The
        // event positions are millisecond counter values.
        const juce::ScopedLock sl (state.lock);
        state.hostOutBuffer.addEvent (juce::MidiMessage::noteOn (1, 1, (juce::uint8) 1), now - 600);
        state.hostOutBuffer.addEvent (juce::MidiMessage::noteOn (1, 2, (juce::uint8) 1), now - 100);
    }
    // Adding an event is what removes old ones. Note 1 is 600 ms old and goes; note 2 is 100 ms
    // old and would need a further 400 ms to expire during the test.
    state.SendH_Message (juce::MidiMessage::noteOn (1, 3, (juce::uint8) 1));

    std::vector<int> notes;
    for (const auto m : state.hostOutBuffer)
        notes.push_back (m.getMessage().getNoteNumber());
    EXPECT_EQ (notes, (std::vector<int> { 2, 3 }));
}
