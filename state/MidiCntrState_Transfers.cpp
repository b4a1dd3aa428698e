// Supervised transfers: the state's side of the TransferSupervisor (what a
// request, a write, a store and the end of a run mean here), the verified
// bank transmission and the "Verify bank writes" setting.

#include "state/MidiCntrState.h"

#include "model/ProgramPacking.h"

namespace
{
    constexpr int programRequest = 5, editBufferRequest = 6;
    constexpr int kindReceiveBank = 0, kindSingleProgram = 1, kindReceiveAllUser = 7;
    // The sysex code has its own copy of these kinds. The values must agree, because transferKind
    // is set there and compared here.
    constexpr int kindTransmitBank = 100, kindTransmitAll = 107;
    constexpr int transmitIntervalMs = 200;

    // Both banks are included. A slot number is bank * 100 + program, so 312 is bank 3, program
    // 12.
    std::vector<int> slotsOfBanks (int firstBank, int lastBank)
    {
        std::vector<int> slots;
        for (int b = firstBank; b <= lastBank; ++b)
            for (int p = 0; p < Bank_Program::numPrograms; ++p)
                slots.push_back (b * 100 + p);
        return slots;
    }
}

// The hooks capture this, so the supervisor must not outlive the state object that made it.
std::unique_ptr<TransferSupervisor> MidiCntrState::makeTransferSupervisor()
{
    TransferSupervisor::Hooks h;

    h.requestProgram = [this] (int bank, int program)
    {
        transferBank = bank;
        transferProgram = program;
        sendProgramRequest (bank, program);
    };

    h.requestEditBuffer = [this] { sendEditBufferRequest(); };

    // The slot names the destination. The record comes from transferSourceBank, or from the same
    // bank when all banks are sent. With source bank 2, slot 307 sends program 7 of bank 2 to bank
    // 3. The hook returns the record sent, or an empty one if the source bank does not exist.
    h.sendProgram = [this] (int, int slot)
    {
        const int bank = slot / 100, program = slot % 100;
        transferBank = bank;
        transferProgram = program;
        Transmit_Program_From_Bank (bank, program);
        const int source = transferKind == kindTransmitAll ? bank : (int) transferSourceBank;
        return source >= 0 && source < numBanks ? banks[(size_t) source]->GetData (program) : ByteArray();
    };

    h.storeProgram = [this] (int bank, int program, const ByteArray& record, bool show)
    {
        archiveReceived (bank, program, record);
        banks[(size_t) bank]->SetData (program, record);
        markLibraryChanged();
        // Without show only the library changes, so the current program and the panel stay as they
        // are during a bank reception.
        if (show)
        {
            currentBank = bank;
            currentProgram = program;
            Internal_UpdInt (UpdateWords::bankContents);
            editBuffer->Patch_Set (record);
            Internal_UpdInt (UpdateWords::wholeProgram);
        }
    };

    h.instrumentPresent = [this] { return instrumentPresent(); };

    h.progress = [this] (int slot)
    {
        // A single-program reception leaves transferActive false and so reports no progress. Slot
        // 312 is packed as 3 * 256 + 12 = 780.
        if (transferActive)
            Internal_UpdInt (UpdateWords::transferProgress + (std::uint32_t) ((slot / 100) << 8) + (std::uint32_t) (slot % 100));
    };

    h.finished = [this] (const TransferReport& report, bool endedByTimer)
    {
        // A timer-paced transmission ends in Transmit_Tick, which says so itself.
        if (endedByTimer)
            return;

        const bool bankRun = report.kind != kindSingleProgram && report.kind != editBufferRequest;
        // The transfer state is cleared before the updates are posted, so whoever reacts to them
        // finds no transfer active.
        transferActive = false;
        bankReceiveMode = false;
        transferKind = -1;
        if (bankRun)
            Internal_UpdInt (UpdateWords::bankContents);
        Internal_UpdInt (UpdateWords::transferFinished);
    };

    h.continueUnverified = [this] (int entry)
    {
        // From here on the plain 200 ms transmission, from the next program.
        const int slot = transferKind == kindTransmitAll ? entry : (int) transferBank * 100 + entry;
        transferBank = slot / 100;
        transferProgram = slot % 100;
        bankTransmitTimer.startTimer (transmitIntervalMs);
    };

    return std::make_unique<TransferSupervisor> (std::move (h));
}

//==============================================================================
bool MidiCntrState::instrumentPresent()
{
    if (! midiOut->isOpen())
        return false;

    // A port can still count as open after its device was unplugged, so the current device list is
    // checked too.
    if (! platform.getOutputNames().contains (midiOut->getDeviceName()))
        return false;

    // A closed input does not count as a missing instrument, since plain transmission needs only
    // the output.
    return ! inputOpen || platform.getInputNames().contains (inputDeviceName);
}

void MidiCntrState::startReceptionRun (int kind, std::vector<int> slots)
{
    // The state is set before the supervisor starts, because its hooks read transferKind and
    // transferActive.
    transferKind = kind;
    bankReceiveMode = true;
    transferActive = true;
    transfers->startReception (kind, std::move (slots));
}

bool MidiCntrState::Receive_Program (int bank, int program)
{
    if (! midiOut->isOpen() || bank < 0 || bank >= numBanks || program < 0 || program >= Bank_Program::numPrograms
        || transferActive)
        return false;

    // This goes straight to the supervisor without setting transferActive, so a single program
    // does not count as a bank transfer.
    transfers->startReception (kindSingleProgram, { bank * 100 + program });
    return true;
}

bool MidiCntrState::Receive_Edit_Buffer()
{
    // Not in the middle of a bank transfer, whose run it would replace.
    if (! midiOut->isOpen() || transferActive)
        return false;

    transfers->startEditBufferReception();
    return true;
}

// Starts a new reception with only the slots the last one did not get. It refuses after a
// transmission, during a run, or when nothing is missing.
bool MidiCntrState::Receive_Missing()
{
    const auto report = transfers->getReport();
    if (! midiOut->isOpen() || report.transmission || report.missing.empty() || transfers->isRunning())
        return false;

    if (report.kind == kindSingleProgram)
    {
        transfers->startReception (kindSingleProgram, report.missing);
        return true;
    }

    // The kind of the earlier run is kept, so its end is reported as that of a bank run.
    startReceptionRun (report.kind == kindReceiveAllUser ? kindReceiveAllUser : kindReceiveBank, report.missing);
    return true;
}

TransferReport MidiCntrState::getTransferReport() const
{
    return transfers->getReport();
}

void MidiCntrState::setTransferClock (TransferClock* clock)
{
    transfers->setClock (clock);
}

void MidiCntrState::Transfer_Tick()
{
    transfers->tick();
}

bool MidiCntrState::getVerifyBankWrites() const
{
    // The byte is stored inverted: 1 means off, so a settings block of zeros has verification on.
    return getINI_int8Val (verifyWritesByte) != 1;
}

void MidiCntrState::setVerifyBankWrites (bool on)
{
    setINI_int8Val (verifyWritesByte, on ? 0 : 1);
    saveSettings();
}

//==============================================================================
void MidiCntrState::beginBankTransmission()
{
    // transferKind and transferBank must be set before this call. For a single bank the slots are
    // those of the destination.
    const int kind = transferKind;
    auto slots = kind == kindTransmitAll ? slotsOfBanks (0, 4) : slotsOfBanks (transferBank, transferBank);

    // Without an input nothing can come back: the plain pace is all there is.
    if (getVerifyBankWrites() && inputOpen)
    {
        // The timer is not started here, because a verified run sets its own pace. The
        // continueUnverified hook starts it if verification is given up.
        transfers->startVerifiedTransmission (kind, std::move (slots));
        return;
    }

    // The supervisor learns of the run before the timer starts, so the first tick finds it set up.
    transfers->startPlainTransmission (kind, std::move (slots));
    bankTransmitTimer.startTimer (transmitIntervalMs);
}

void MidiCntrState::plainProgramSent (int bank, int program)
{
    // This is the reverse of the conversion in continueUnverified: slot 307 is entry 307 of a full
    // run but entry 7 of a single bank.
    const int entry = transferKind == kindTransmitAll ? bank * 100 + program : program;
    transfers->plainProgramSent (entry);
}

void MidiCntrState::plainTransmissionEnding()
{
    transfers->plainTransmissionEnded (false);
}

// Returns true when Transmit_Tick must not send, either because a verified run is in progress or
// because the instrument has gone and the run was ended here.
bool MidiCntrState::transmitTickHasNothingToDo()
{
    if (transfers->isVerifying())
        return true;

    if (instrumentPresent())
        return false;

    // The finished hook returns early for runs paced by the timer, so the state is reset and the
    // end announced here.
    bankTransmitTimer.stopTimer();
    transfers->plainTransmissionEnded (true);
    transferKind = -1;
    transferActive = false;
    Internal_UpdInt (UpdateWords::bankContents);
    Internal_UpdInt (UpdateWords::transferFinished);
    return true;
}
