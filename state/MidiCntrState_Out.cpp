// Senders to the instrument and to the host's MIDI output.

#include "state/MidiCntrState.h"

#include "state/HandlerComp.h"

namespace
{
    // This limit is compared with the time stamps in hostOutBuffer, which are values of JUCE's
    // millisecond counter and not sample positions.
    constexpr juce::uint32 hostQueueWindowMs = 500;

    // Channel 0 passes as well as 1 to 16, and the senders that use this test raise 0 to 1 with
    // jmax. A channel such as 17 or -1 makes them drop the message.
    bool hostChannelOk (int channel) { return channel >= 0 && channel <= 16; }
}

// The channel argument addresses only the instrument. The host copy goes out on hostChannel, so
// the two destinations can be on different channels.
void MidiCntrState::Send_CC_Message (int channel, int controller, int value, bool toSynth, bool toHost)
{
    if (toHost)
        SendH_ContCntr (hostChannel, controller, value);
    if (toSynth)
        midiOut->Send_CC (channel, controller, value);
}

void MidiCntrState::Send_PC_Message (int channel, int program, bool toSynth, bool toHost)
{
    if (toHost)
        SendH_ProgChng (hostChannel, program);
    if (toSynth)
        midiOut->Send_PrCh (channel, program);
}

// Unlike controllers and program changes, notes use the caller's channel for both destinations.
void MidiCntrState::Send_NoteOn_Message (int channel, int note, int velocity, bool toSynth, bool toHost)
{
    // SendH_NoteOn masks the note to seven bits, so without this test note 130 would reach the
    // host as note 2.
    if (note < 0 || note > 127)
        return;
    if (toHost)
        SendH_NoteOn (channel, note, (juce::uint8) velocity);
    if (toSynth)
        midiOut->Send_NoteOn (channel, note, velocity);
}

void MidiCntrState::Send_NoteOff_Message (int channel, int note, bool toSynth, bool toHost)
{
    // This is the same range as for note-on, so a note that was refused there has no stray
    // note-off here.
    if (note < 0 || note > 127)
        return;
    if (toHost)
        SendH_NoteOff (channel, note);
    if (toSynth)
        midiOut->Send_NoteOff (channel, note);
}

void MidiCntrState::Send_PchBn_Message (int channel, int value, bool toSynth, bool toHost)
{
    if (toHost)
        SendH_PitchBend (channel, value);
    if (toSynth)
        midiOut->Send_PitchBend (channel, value);
}

void MidiCntrState::Send_ChannelPressure_Message (int channel, int value, bool toSynth, bool toHost)
{
    if (toHost)
        SendH_ChannelPressure (channel, value);
    if (toSynth)
        midiOut->Send_ChannelPressure (channel, value);
}

void MidiCntrState::Send_AfterTouch_Message (int channel, int note, int value, bool toSynth, bool toHost)
{
    if (toHost)
        SendH_AfterTouch (channel, note, value);
    if (toSynth)
        midiOut->Send_AfterTouch (channel, note, value);
}

bool MidiCntrState::hasNrpn (int index) const
{
    // NRPN 0 is OSC 1 FREQUENCY: a parameter without a number of its own
    // (synced times, FX2 on/off, category) must not be sent as it.
    return index == 0 || params.nrpnOf (index) != 0;
}

// The two destinations work differently. The host gets all four controllers each time, while the
// instrument goes through Send_PARAM, which leaves out what the instrument already has.
void MidiCntrState::SEND_NRPN (int index, int value, bool toSynth, bool toHost)
{
    // The range is tested before hasNrpn, so the parameter table is not asked about an index
    // outside the editable parameters.
    if (toHost && index >= 0 && index < ObjProgramClass::numEditParams && hasNrpn (index))
    {
        const int nrpn = params.nrpnOf (index);
        // Number and value are each split into two seven-bit halves. A value of 300 goes out as 2
        // and 44, because 2 * 128 + 44 = 300.
        SendH_NRPN (hostChannel, nrpn >> 7, nrpn & 127, value / 128, value % 128);
    }

    if (toSynth)
        Send_PARAM (index, value, 0.0, sampleRate);
}

// Sends one parameter to the instrument with as few controllers as the cache allows. After a value
// of 300 (2, 44), 301 needs only controller 38 with 45, 400 needs 6 and 38 with 3 and 16, and a
// repeated 400 sends nothing. Another index needs all four controllers.
void MidiCntrState::Send_PARAM (int index, int value, double delayMs, double rate)
{
    // This returns before the cache is touched, so a value that could not be sent because the port
    // is closed is not remembered as sent.
    if (index < 0 || index > ObjProgramClass::seqPlayParam || ! hasNrpn (index) || ! midiOut->isOpen())
        return;

    const int nrpn = params.nrpnOf (index);
    const int msb = (value / 128) & 127;
    const int lsb = value % 128;
    // The channel is read once, so all controllers of one parameter go to the same channel even if
    // synthChannel changes meanwhile.
    const int channel = synthChannel;

    juce::MidiBuffer buffer;

    // The cache is the instrument's currently selected NRPN as this sender
    // left it; checking it, sending and updating it is one step, so callers
    // on the audio and message threads never interleave two parameters.
    const juce::ScopedLock sl (nrpnLock);

    if (index == sentParamIndex)
    {
        if (msb == sentValueMsb)
        {
            if (lsb == sentValueLsb)
                return;
            buffer.addEvent (juce::MidiMessage::controllerEvent (channel, 38, lsb), 0);
        }
        else
        {
            // When the upper half changes, the lower half follows even if it is the same as
            // before, so the instrument gets the complete value.
            buffer.addEvent (juce::MidiMessage::controllerEvent (channel, 6, msb), 0);
            buffer.addEvent (juce::MidiMessage::controllerEvent (channel, 38, lsb), 0);
        }
    }
    else
    {
        // Controllers 99 and 98 select the parameter, and 6 and 38 then carry its value. All
        // events have position 0, and MidiBuffer keeps events of equal position in the order they
        // were added.
        buffer.addEvent (juce::MidiMessage::controllerEvent (channel, 99, (nrpn >> 7) & 127), 0);
        buffer.addEvent (juce::MidiMessage::controllerEvent (channel, 98, nrpn & 127), 0);
        buffer.addEvent (juce::MidiMessage::controllerEvent (channel, 6, msb), 0);
        buffer.addEvent (juce::MidiMessage::controllerEvent (channel, 38, lsb), 0);
        sentParamIndex = index;
    }

    // Both halves are stored on each path that sends, including a delayed one. The cache therefore
    // describes what has been handed to midiOut, not what has already left the port.
    sentValueMsb = msb;
    sentValueLsb = lsb;

    // The hand-over still happens under nrpnLock, so messages reach midiOut in the same order as
    // the cache was updated.
    if (delayMs > 0.0)
        midiOut->Send_BUFFER_AFTER (buffer, delayMs, rate);
    else
        midiOut->SEND_MIDI (buffer);
}

// Takes an NRPN number directly instead of a parameter index, and sends all four controllers
// without consulting the cache. Afterwards the cache index is -1, which no valid index equals, so
// the next Send_PARAM selects its parameter again.
void MidiCntrState::SEND_NRPN_MAIN (int nrpn, int value)
{
    // This is the lock Send_PARAM holds, so the four controllers and the cache reset cannot fall
    // between another parameter's check and its send.
    const juce::ScopedLock sl (nrpnLock);

    if (midiOut->isOpen())
    {
        const int channel = synthChannel;
        juce::MidiBuffer buffer;
        buffer.addEvent (juce::MidiMessage::controllerEvent (channel, 99, (nrpn >> 7) & 127), 0);
        buffer.addEvent (juce::MidiMessage::controllerEvent (channel, 98, nrpn & 127), 0);
        buffer.addEvent (juce::MidiMessage::controllerEvent (channel, 6, (value / 128) & 127), 0);
        buffer.addEvent (juce::MidiMessage::controllerEvent (channel, 38, value % 128), 0);
        midiOut->SEND_MIDI (buffer);
    }

    // The instrument now has another NRPN selected than the cache says.
    sentParamIndex = -1;
}

void MidiCntrState::SEND_BNPR (int channel, int bank, int program, bool toSynth, bool toHost)
{
    if (toHost)
    {
        // Bank and program travel as one number: bank 3, program 45 is reported as 345.
        if (progChangeAutomation)
            Par_ValueChanged (ObjProgramClass::programNoParam, bank * 100 + program);

        // The bank select must come before the program change, because a MIDI receiver applies the
        // bank when the program change arrives. The instrument's branch keeps the same order.
        SendH_ContCntr (hostChannel, 32, bank);
        SendH_ProgChng (hostChannel, program);
    }

    if (toSynth)
    {
        midiOut->Send_CC (channel, 32, bank);
        midiOut->Send_PrCh (channel, program);
    }
}

//==============================================================================
void MidiCntrState::appendToHost (const juce::MidiMessage& message)
{
    // The event position holds this time in milliseconds, which is what dropStaleHostEvents
    // measures age by.
    const auto now = juce::Time::getMillisecondCounter();
    const juce::ScopedLock sl (lock);

    hostOutBuffer.addEvent (message, (int) now);
    // The flag is raised after the event is in the buffer. With release order, a thread that sees
    // it through an acquire load also sees the event.
    hostOutQueued.store (true, std::memory_order_release);
    dropStaleHostEvents (now);
}

// The caller must hold lock and have just added an event, as both callers do. The buffer is sorted
// by time, so testing its first event tells whether anything is too old. With now at 10000, an
// event stamped 9400 goes and one stamped 9500 stays.
void MidiCntrState::dropStaleHostEvents (juce::uint32 now)
{
    // Nothing older than 500 ms stays queued: a host that stopped processing
    // must not find a flood of stale MIDI when it resumes.
    if (const auto first = hostOutBuffer.getFirstEventTime(); (juce::uint32) first + hostQueueWindowMs < now)
    {
        juce::MidiBuffer kept;
        for (const auto metadata : hostOutBuffer)
            if ((juce::uint32) metadata.samplePosition + hostQueueWindowMs >= now)
                kept.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);
        // Swapping exchanges the two buffers' storage, so the kept events are not copied a second
        // time.
        hostOutBuffer.swapWith (kept);
    }
}

void MidiCntrState::SendH_Message (const juce::MidiMessage& message)
{
    appendToHost (message);
}

void MidiCntrState::SendH_Messages (const juce::MidiBuffer& messages)
{
    // An empty buffer must not raise hostOutQueued, since there would be nothing to collect.
    if (messages.isEmpty())
        return;

    // The whole batch gets one time stamp in place of its own sample positions, and equal stamps
    // keep the events in their order.
    const auto now = juce::Time::getMillisecondCounter();
    const juce::ScopedLock sl (lock);

    for (const auto metadata : messages)
        hostOutBuffer.addEvent (metadata.data, metadata.numBytes, (int) now);
    hostOutQueued.store (true, std::memory_order_release);
    dropStaleHostEvents (now);
}

void MidiCntrState::SendH_ContCntr (int channel, int controller, int value)
{
    // A controller number out of range drops the message, while the value is only masked to seven
    // bits.
    if (hostChannelOk (channel) && controller >= 0 && controller <= 127)
        appendToHost (juce::MidiMessage::controllerEvent (juce::jmax (1, channel), controller, value & 127));
}

void MidiCntrState::SendH_ProgChng (int channel, int program)
{
    // The program is refused rather than masked, since masking would turn 130 into a change to
    // program 2.
    if (hostChannelOk (channel) && program >= 0 && program <= 127)
        appendToHost (juce::MidiMessage::programChange (juce::jmax (1, channel), program));
}

void MidiCntrState::SendH_NoteOn (int channel, int note, juce::uint8 velocity)
{
    if (hostChannelOk (channel))
        appendToHost (juce::MidiMessage::noteOn (juce::jmax (1, channel), note & 127, (juce::uint8) (velocity & 127)));
}

void MidiCntrState::SendH_NoteOff (int channel, int note)
{
    // The channel is clamped where SendH_NoteOn refuses it, so a note-off is not dropped because
    // of its channel.
    appendToHost (juce::MidiMessage::noteOff (juce::jlimit (1, 16, channel), note & 127, (juce::uint8) 0));
}

void MidiCntrState::SendH_PitchBend (int channel, int value)
{
    // The bend is a 14-bit value from 0 to 16383 with its centre at 8192. Clamping keeps an
    // excessive bend at the end of the range, where masking would wrap it round.
    appendToHost (juce::MidiMessage::pitchWheel (juce::jlimit (1, 16, channel), juce::jlimit (0, 16383, value)));
}

void MidiCntrState::SendH_AfterTouch (int channel, int note, int value)
{
    appendToHost (juce::MidiMessage::aftertouchChange (juce::jlimit (1, 16, channel), note & 127, value & 127));
}

void MidiCntrState::SendH_ChannelPressure (int channel, int value)
{
    appendToHost (juce::MidiMessage::channelPressureChange (juce::jlimit (1, 16, channel), value & 127));
}

void MidiCntrState::SendH_NRPN (int channel, int nrpnMsb, int nrpnLsb, int valueMsb, int valueLsb)
{
    if (! hostChannelOk (channel))
        return;

    const auto now = juce::Time::getMillisecondCounter();
    const int ch = juce::jmax (1, channel);
    // One lock covers all four events, which separate appendToHost calls would not give. Another
    // sender's NRPN therefore cannot mix with this one.
    const juce::ScopedLock sl (lock);
    hostOutBuffer.addEvent (juce::MidiMessage::controllerEvent (ch, 99, nrpnMsb & 127), (int) now);
    hostOutBuffer.addEvent (juce::MidiMessage::controllerEvent (ch, 98, nrpnLsb & 127), (int) now);
    hostOutBuffer.addEvent (juce::MidiMessage::controllerEvent (ch, 6, valueMsb & 127), (int) now);
    hostOutBuffer.addEvent (juce::MidiMessage::controllerEvent (ch, 38, valueLsb & 127), (int) now);
    hostOutQueued.store (true, std::memory_order_release);
}

void MidiCntrState::Par_ValueChanged (int index, int value)
{
    // Indexes outside the editable parameters and the two special ones are ignored.
    if ((index >= 0 && index < ObjProgramClass::numEditParams)
        || index == ObjProgramClass::programNoParam || index == ObjProgramClass::seqPlayParam)
        handler->Send_ParamInt (index, value);
}

void MidiCntrState::HOST_SEND_PARAM (int index, int value)
{
    // The delay comes from the latency settings. An offset of 0 makes Send_PARAM send at once.
    Send_PARAM (index, value, (double) GetOffSet (sampleRateIndex), sampleRate);
}

// Returns whether the event is a note and records in noteState whether that note is held. The
// bytes 0x93, 60, 0 give status 0x90 with velocity 0, which counts as a note-off and clears flag
// 60.
bool MidiCntrState::trackNote (const juce::uint8* data)
{
    // Every host event passes here on the audio thread: the bytes are read
    // directly, with the tests of MidiMessage's isNoteOnOrOff and isNoteOn.
    const int status = data[0] & 0xF0;
    if (status != 0x90 && status != 0x80)
        return false;

    // Malformed MIDI can carry a note byte above 127: such a note has no flag.
    // A flag orders nothing else, so it needs no fence.
    if (const int note = data[1]; note < (int) noteState.size())
        noteState[(size_t) note].store (status == 0x90 && data[2] != 0, std::memory_order_relaxed);
    return true;
}

// Returns false only for controllers 6, 38, 98 and 99, the four that make up an NRPN message.
// Notes pass, and their flags are updated on the way.
bool MidiCntrState::Filter_MM_From_Host (const juce::MidiMessage& message)
{
    if (trackNote (message))
        return true;

    if (message.isController())
    {
        const int number = message.getControllerNumber();
        return number != 6 && number != 38 && number != 98 && number != 99;
    }

    return true;
}

void MidiCntrState::SEND_CLOCK (const juce::MidiBuffer& buffer, int, double rate)
{
    // The clock gets the same delay as parameters sent by HOST_SEND_PARAM, so the two stay
    // aligned.
    if (clockOn)
        midiOut->Send_BUFFER_AFTER (buffer, (double) GetOffSet (sampleRateIndex), rate);
}
