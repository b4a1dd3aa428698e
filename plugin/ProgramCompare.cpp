#include "plugin/ProgramCompare.h"

#include "model/ProgramDifferences.h"
#include "plugin/PluginProcessor.h"
#include "state/MidiCntrState.h"

namespace
{
    bool validSlot (int bank, int program)
    {
        return bank >= 0 && bank < MidiCntrState::numBanks && program >= 0 && program < Bank_Program::numPrograms;
    }
}

bool ProgramCompare::differsFromSlot() const
{
    auto& s = processor.getState();
    const int bank = s.currentBank, program = s.currentProgram;
    if (comparing)
        return programsDiffer (edited, stored);
    if (! validSlot (bank, program))
        return false;
    return programsDiffer (s.editBuffer->Patch_Get(), s.banks[(std::size_t) bank]->GetData (program));
}

void ProgramCompare::show (const ByteArray& record)
{
    auto& s = processor.getState();
    s.editBuffer->Patch_Set (record);
    if (s.midiOut->isOpen())
        s.TransmitBuffer();
    s.Internal_UpdInt (UpdateWords::wholeProgram);
}

bool ProgramCompare::toggle()
{
    if (comparing)
    {
        end();
        return false;
    }

    auto& s = processor.getState();
    const int bank = s.currentBank, program = s.currentProgram;
    if (! validSlot (bank, program) || ! differsFromSlot())
        return false;

    edited = s.editBuffer->Patch_Get();
    stored = s.banks[(std::size_t) bank]->GetData (program);
    slot = bank * 100 + program;
    comparing = true;
    show (stored);
    sendChangeMessage();
    return true;
}

void ProgramCompare::end()
{
    if (! comparing)
        return;
    comparing = false;
    show (edited);
    // The edited program is what the history last knew.
    processor.getUndoHistory().resyncEditBuffer();
    sendChangeMessage();
}

bool ProgramCompare::ownChange()
{
    if (! comparing)
        return false;
    if (processor.getState().editBuffer->Patch_Get() == stored)
        return true;
    comparing = false;
    sendChangeMessage();
    return false;
}
