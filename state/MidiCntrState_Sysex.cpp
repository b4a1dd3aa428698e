// System Exclusive traffic with the instrument: requests, dumps, the global
// parameter block and bank transfers.

#include "state/MidiCntrState.h"
#include "model/ProgramNames.h"

#include "model/DSIProgram.h"
#include "model/ProgramPacking.h"

namespace
{
    constexpr int programRequest = 5, editBufferRequest = 6, globalRequest = 14;
    constexpr int kindReceiveBank = 0, kindReceiveAllUser = 7, kindTransmitBank = 100, kindTransmitAll = 107;
    constexpr int lastUserBank = 4;
    constexpr int transmitIntervalMs = 200;
}

void MidiCntrState::Dump_Request (int type, int bank, int program)
{
    if (! midiOut->isOpen())
        return;

    switch (type)
    {
        case programRequest:
            // Asked for by itself, the program is meant for the panel, also
            // when an ended transfer still waits for that slot.
            transfers->forgetLateReply (bank * 100 + program);
            sendProgramRequest (bank, program);
            break;
        case editBufferRequest:
            transfers->forgetLateReply (TransferSupervisor::editBufferSlot);
            sendEditBufferRequest();
            break;
        case globalRequest:
            midiOut->Send_SYSEX ({ 0xF0, 0x01, 0x2D, 0x0E, 0xF7 });
            break;
        default:
            break;
    }
}

void MidiCntrState::sendProgramRequest (int bank, int program)
{
    if (midiOut->isOpen())
        midiOut->Send_SYSEX ({ 0xF0, 0x01, 0x2D, 0x05, (std::uint8_t) (bank & 127), (std::uint8_t) (program & 127), 0xF7 });
}

void MidiCntrState::sendEditBufferRequest()
{
    if (midiOut->isOpen())
        midiOut->Send_SYSEX ({ 0xF0, 0x01, 0x2D, 0x06, 0xF7 });
}

void MidiCntrState::getPOLL()
{
    mainReceived = false;
    Internal_UpdInt (UpdateWords::pollSent);
    Dump_Request (globalRequest, 0, 0);
}

void MidiCntrState::MIDIExclRec (const ByteArray& message)
{
    if (message.size() < 4)
        return;

    if (message[1] == 0x7E && message[3] == 0x06)
    {
        DeviceInq (message);
        return;
    }

    if (message[2] != 0x2D && message[2] != 0x4C)
        return;

    switch (message[3])
    {
        case 0x0F: Main_Dump (message); break;
        case 0x02:
        case 0x03: Rec_Sound_Dump (message); break;
        default: break;
    }
}

void MidiCntrState::Rec_Sound_Dump (const ByteArray& message)
{
    const bool editDump = message[3] == 0x03;

    if (editDump)
    {
        if (message.size() < ProgramPacking::editBufferDumpSize)
            return;

        // A reply a finished or cancelled reception still owed: dropped.
        if (! transfers->takesEditBufferDump())
            return;

        const auto received = ProgramPacking::unpack (message.data() + 4, ProgramPacking::packedSize);
        archiveReceived (-1, -1, received);
        editBuffer->Patch_Set (received);
        Internal_UpdInt (UpdateWords::wholeProgram);
        transfers->editBufferDumpArrived();
        return;
    }

    if (message.size() < ProgramPacking::programDumpSize)
        return;

    const int bank = message[4];
    const int program = message[5];

    // A slot outside the library would grow a bank: such a dump is not stored.
    if (bank >= numBanks || program >= Bank_Program::numPrograms)
        return;

    const auto record = ProgramPacking::unpack (message.data() + 6, ProgramPacking::packedSize);

    // A supervised run takes it first: its reception, its read-back, or a
    // reply owed to a run that has ended, which is dropped.
    if (transfers->programDumpArrived (bank, program, record) != TransferSupervisor::Disposition::notOurs)
        return;

    // A single program: it becomes the current one, in its slot and on the panel.
    currentBank = bank;
    currentProgram = program;
    archiveReceived (bank, program, record);
    banks[(size_t) bank]->SetData (program, record);
    markLibraryChanged();
    Internal_UpdInt (UpdateWords::bankContents);
    editBuffer->Patch_Set (record);
    Internal_UpdInt (UpdateWords::wholeProgram);
}

void MidiCntrState::Main_Dump (const ByteArray& message)
{
    const size_t count = std::min<size_t> (message.size() > 5 ? message.size() - 5 : 0, (size_t) mainSettingsSize);
    for (size_t i = 0; i < count; ++i)
        mainSettings[i] = (char) message[4 + i];

    // Only a scan that is still asking keeps the pair that answered; the
    // ports are stored before the scan can see the answer and stop.
    const bool keepScanPair = scanShown && scanScanning;
    if (keepScanPair)
    {
        setINI_int8Val (0, scanInPort);
        setINI_int8Val (1, scanOutPort);
    }

    mainReceived = true;

    const int c = (int) (std::int8_t) mainSettings[2];
    if (c <= 16)
    {
        const int channel = c <= 0 ? 1 : c;
        if (channel != synthChannel)
        {
            synthChannel = channel;
            setINI_int8Val (6, channel);
            Internal_CHANNEL_Change();
        }
    }

    if (keepScanPair)
        saveSettings();

    Internal_UpdInt (UpdateWords::synthOnline);
}

void MidiCntrState::DeviceInq (const ByteArray&)
{
    // The system never asks for one; a reply that arrives changes nothing.
}

int MidiCntrState::GetValue_Main (int position) const
{
    if (position < 0 || position >= (int) mainSettings.getSize())
        return 0;

    const int value = (int) (std::int8_t) mainSettings[position];
    if (position == 2)
        return value == 0 ? 0 : value - 1;
    return value;
}

void MidiCntrState::SEND_PROGRAM (bool enable, bool toBank, int bank, int program, const ByteArray& data,
                                  bool sendA, bool sendB, bool updateEditor, SlotCause cause)
{
    if (! enable)
        return;

    if (toBank)
    {
        if (bank < 0 || bank >= numBanks)
            return;

        archiveSlot (bank, program, data, cause);
        if (cause == SlotCause::write)
            archiveSeen (data, SourceKind::written, "written to slot " + ProgramNames::slotText (bank * 100 + program), bank * 100 + program);
        banks[(size_t) bank]->SetData (program, data);
        markLibraryChanged();
        Internal_UpdInt (UpdateWords::bankContents);

        // sendA: write the program into the instrument's slot.
        if (sendA)
            midiOut->Send_SYSEX (DSI_Program::Pack_Data (data, true, bank, program));
    }
    else
    {
        editBuffer->Patch_Set (data);

        if (sendA)
            midiOut->Send_SYSEX (DSI_Program::Pack_Data (data, false, 0, 0));
    }

    // sendB: also put it into the instrument's edit buffer, so it sounds at once.
    if (sendB && toBank)
        midiOut->Send_SYSEX (DSI_Program::Pack_Data (data, false, 0, 0));

    if (updateEditor)
        Internal_UpdInt (UpdateWords::wholeProgram);
}

void MidiCntrState::TransmitBuffer()
{
    midiOut->Send_SYSEX (editBuffer->PatchPack_Data (false, 0, 0));
}

//==============================================================================
void MidiCntrState::Receive_Bank_PRG (int bank)
{
    if (bank < 0 || bank >= numBanks)
        return;

    transferKind = kindReceiveBank;
    transferBank = bank;
    transferProgram = 0;
    startReceptionRun (kindReceiveBank, [bank] {
        std::vector<int> slots;
        for (int p = 0; p < Bank_Program::numPrograms; ++p)
            slots.push_back (bank * 100 + p);
        return slots;
    }());
}

void MidiCntrState::Receive_All_User_Banks()
{
    transferKind = kindReceiveAllUser;
    transferBank = 0;
    transferProgram = 0;
    std::vector<int> slots;
    for (int slot = 0; slot <= lastUserBank * 100 + 99; ++slot)
        slots.push_back (slot);
    startReceptionRun (kindReceiveAllUser, std::move (slots));
}

bool MidiCntrState::Transmit_Bank_PRG (int sourceBank, int destinationBank)
{
    if (sourceBank < 0 || sourceBank >= numBanks || destinationBank < 0 || destinationBank >= numBanks)
        return false;

    // With nobody to send to, a bar would run to its end having sent nothing.
    if (! midiOut->isOpen())
        return false;

    transferKind = kindTransmitBank;
    transferSourceBank = sourceBank;
    transferBank = destinationBank;
    transferProgram = 0;
    transferActive = true;
    beginBankTransmission();
    return true;
}

bool MidiCntrState::Transmit_All_Banks()
{
    if (! midiOut->isOpen())
        return false;

    // The user banks, each to the instrument's bank of the same number; the
    // factory banks on the instrument are left alone.
    transferKind = kindTransmitAll;
    transferSourceBank = 0;
    transferBank = 0;
    transferProgram = 0;
    transferActive = true;
    beginBankTransmission();
    return true;
}

void MidiCntrState::Transmit_Program_From_Bank (int bank, int program)
{
    const int source = transferKind == kindTransmitAll ? bank : (int) transferSourceBank;
    if (source < 0 || source >= numBanks)
        return;

    // Bank and program are data bytes of the dump: only a real slot is sent.
    if (bank < 0 || bank >= numBanks || program < 0 || program >= Bank_Program::numPrograms)
        return;

    midiOut->Send_SYSEX (banks[(size_t) source]->Pack_Data (true, bank, program));
}

void MidiCntrState::Transmit_Tick()
{
    const int kind = transferKind;
    if (kind != kindTransmitBank && kind != kindTransmitAll)
        return;

    // A verified run paces itself; one whose instrument vanished ends here.
    if (transmitTickHasNothingToDo())
        return;

    const int bank = transferBank;
    const int program = transferProgram;

    Transmit_Program_From_Bank (bank, program);
    plainProgramSent (bank, program);
    Internal_UpdInt (UpdateWords::transferProgress + (std::uint32_t) (bank << 8) + (std::uint32_t) program);

    if (program < Bank_Program::numPrograms - 1)
    {
        transferProgram = program + 1;
        return;
    }

    if (kind == kindTransmitAll && bank < lastUserBank)
    {
        transferBank = bank + 1;
        transferProgram = 0;
        return;
    }

    bankTransmitTimer.stopTimer();
    plainTransmissionEnding();
    transferKind = -1;
    transferActive = false;
    Internal_UpdInt (UpdateWords::bankContents);
    Internal_UpdInt (UpdateWords::transferFinished);
}

void MidiCntrState::CancelTransfer()
{
    // The replies still on their way are the supervisor's: owed to a
    // cancelled run, they are dropped when they come.
    transferActive = false;
    transfers->cancel();
    bankTransmitTimer.stopTimer();
    bankReceiveMode = false;
    transferKind = -1;
}
