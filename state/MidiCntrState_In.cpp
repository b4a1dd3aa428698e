// What arrives from the instrument and from the controller keyboard.

#include "state/MidiCntrState.h"

namespace
{
    // Data entry (6, 38) and NRPN number (98, 99) carry one parameter change between them, so they
    // are decoded together or dropped, not passed on singly.
    bool isNrpnController (int number) { return number == 6 || number == 38 || number == 98 || number == 99; }

    // MIDI allows real-time bytes anywhere, even inside a System Exclusive
    // message; they are not part of it.
    bool isRealTime (const juce::uint8* data, int size) { return size == 1 && data[0] >= 0xF8; }
}

void MidiCntrState::handleIncomingMidiMessage (int portId, const juce::MidiMessage& message)
{
    if (portId == controllerPortId)
    {
        handle_KBD_MidiMessage (message);
        return;
    }

    // With thru on, a message the filter passes goes to the host and stops here: no update word is
    // posted and no bank or program is selected. What the filter refuses is still decoded below.
    if (thruInToHost && Filter_MM_From_MidiIn (message))
    {
        SendH_Message (message);
        return;
    }

    const int channel = message.getChannel();

    // JUCE counts a note on with velocity 0 as a note off, so it takes the next branch. Note 60 at
    // velocity 100 adds 60 * 128 + 100 = 7780 to the word.
    if (message.isNoteOn())
        Internal_UpdInt (UpdateWords::noteOn + UpdateWords::channelBits (channel)
                         + (std::uint32_t) (message.getNoteNumber() << 7) + message.getVelocity());
    else if (message.isNoteOff())
        Internal_UpdInt (UpdateWords::noteOff + UpdateWords::channelBits (channel) + (std::uint32_t) message.getNoteNumber());
    else if (message.isController())
        Receive_MIDI_CC (message);
    else if (message.isPitchWheel())
        Internal_UpdInt (UpdateWords::pitchBend + UpdateWords::channelBits (channel) + (std::uint32_t) message.getPitchWheelValue());
    else if (message.isProgramChange())
        Receive_MIDI_PRG_NO (channel, message.getProgramChangeNumber());
    else
        assembleSysex (message);
}

// Joins System Exclusive pieces: F0 01 followed by 02 F7 reaches MIDIExclRec once, as F0 01 02 F7.
// A non-empty sysexBuffer always begins with F0.
void MidiCntrState::assembleSysex (const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    const int size = message.getRawDataSize();

    if (size < 1 || isRealTime (data, size))
        return;

    // A new F0 discards an unfinished message; a piece with nothing before it is ignored.
    if (data[0] == 0xF0)
        sysexBuffer.clear();
    else if (sysexBuffer.empty())
        return;

    sysexBuffer.insert (sysexBuffer.end(), data, data + size);

    // A lone F0 followed by endless data must not grow memory without bound.
    if (sysexBuffer.size() > maxSysexSize)
    {
        // With the buffer empty, the remaining pieces of the oversized message are ignored until
        // the next F0.
        sysexBuffer.clear();
        return;
    }

    if (sysexBuffer.front() == 0xF0 && sysexBuffer.back() == 0xF7)
    {
        ByteArray complete;
        // The swap empties sysexBuffer before the message is handled, ready for the next F0.
        complete.swap (sysexBuffer);
        MIDIExclRec (complete);
    }
}

// Ignores its arguments and hands over what assembleSysex has gathered, so MIDIExclRec can get a
// message without its closing F7.
void MidiCntrState::handlePartialSysexMessage (int, const juce::uint8*, int, double)
{
    if (sysexBuffer.empty())
        return;

    ByteArray partial;
    partial.swap (sysexBuffer);
    MIDIExclRec (partial);
}

// True means the message goes to the host instead of being decoded here.
bool MidiCntrState::Filter_MM_From_MidiIn (const juce::MidiMessage& message)
{
    if (message.isSysEx())
        return false;

    // The call also updates noteState, so it has to run for every note that is forwarded.
    if (trackNote (message))
        return true;

    if (message.isController())
        return ! isNrpnController (message.getControllerNumber());

    // Continuation pieces of a System Exclusive message belong to it.
    const auto* data = message.getRawData();
    if (message.getRawDataSize() < 1 || data[0] < 0x80)
        return false;

    return true;
}

// Only pitch bend and controllers other than bank select (0, 32) and the NRPN set go through;
// notes and program changes from the keyboard are dropped.
void MidiCntrState::handle_KBD_MidiMessage (const juce::MidiMessage& message)
{
    if (message.isController())
    {
        const int number = message.getControllerNumber();
        if (number != 0 && number != 32 && ! isNrpnController (number))
            midiOut->Send_THRU (message);
    }
    else if (message.isPitchWheel())
    {
        midiOut->Send_THRU (message);
    }
}

// The NRPN bytes persist between calls. Controller 38 completes a change, so 99, 98 and 6 must
// have arrived before it.
void MidiCntrState::Receive_MIDI_CC (const juce::MidiMessage& message)
{
    const int channel = message.getChannel();
    const int value = message.getControllerValue();

    switch (message.getControllerNumber())
    {
        case 1:
            Internal_UpdInt (UpdateWords::controlChange + UpdateWords::channelBits (channel) + (1u << 7) + (std::uint32_t) value);
            break;
        case 6:
            rxDataMsb = (std::uint8_t) value;
            break;
        // Recalls at once with the current program: bank 3 with program 12 gives 312. Nothing is
        // sent back to the instrument, where the change came from.
        case 32:
            currentBank = value;
            PROGRAM_MESSAGE (value * 100 + currentProgram, true, false, progChangeAutomation, false);
            break;
        case 38:
            Receive_MIDI_NRPN_COMM (value);
            break;
        case 98:
            rxNrpnLsb = (std::uint8_t) value;
            break;
        case 99:
            rxNrpnMsb = (std::uint8_t) value;
            break;
        default:
            break;
    }
}

void MidiCntrState::Receive_MIDI_NRPN_COMM (int dataLsb)
{
    rxDataLsb = (std::uint8_t) dataLsb;
    // Both are 14-bit numbers of two 7-bit halves: MSB 1 and LSB 22 make 150. The initial 255s
    // give 32895, above any real NRPN number.
    const int number = rxNrpnMsb * 128 + rxNrpnLsb;
    const int value = rxDataMsb * 128 + rxDataLsb;

    if (number >= 0 && number < ObjProgramClass::nrpnTableSize)
    {
        // Index 0 also stands for no match, so it is accepted only for NRPN number 0; other
        // unmatched numbers are dropped.
        if (const int index = params.paramOfNrpnNumber (number); index != 0)
            Par_ValueChanged (index, value);
        else if (number == 0)
            Par_ValueChanged (0, value);
    }
}

void MidiCntrState::Receive_MIDI_PRG_NO (int channel, int program)
{
    // A bank holds programs 0-99: a higher number would select a program of
    // the next bank and spoil the next bank select.
    if (program < Bank_Program::numPrograms)
    {
        currentProgram = program;
        PROGRAM_MESSAGE (currentBank * 100 + program, true, false, progChangeAutomation, false);
    }

    // Posted even for programs 100-127, which select nothing above.
    Internal_UpdInt (UpdateWords::programChange + UpdateWords::channelBits (channel) + (std::uint32_t) program);
}

void MidiCntrState::PROGRAM_MESSAGE (int number, bool updateEditor, bool toSynth, bool toHost, bool requestEditBuffer)
{
    // The number is bank * 100 + program, so 245 is bank 2, program 45. The selection is read back
    // afterwards because 1000 and more leave it unchanged.
    set_BankProgram (number, -1, -1);

    const int bank = currentBank;
    const int program = currentProgram;

    // A program change above 99 names no slot: the edit buffer is kept rather
    // than overwritten with an empty record.
    if (bank >= 0 && bank < numBanks && program >= 0 && program < Bank_Program::numPrograms)
        editBuffer->Patch_Set (banks[(size_t) bank]->GetData (program));

    // Posted after the edit buffer is filled, since listeners are told at once and would otherwise
    // find the previous program.
    if (updateEditor)
        Internal_UpdInt (UpdateWords::wholeProgram);

    SEND_BNPR (synthChannel, bank, program, toSynth, toHost);

    if (requestEditBuffer)
        Dump_Request (6, 0, 0);
}
