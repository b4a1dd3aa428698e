/*
 * Swaps the edit buffer between the edited program and the one stored in its slot, and takes
 * single values over from another program. toggle() copies both programs before it puts the stored
 * one into the buffer. end(), keepComparedProgram() and ownChange() all leave the comparison, but
 * only end() writes the edited copy back. The flag changes before the buffer does, so code reached
 * from the change already sees the new state.
 */
#include "plugin/ProgramCompare.h"

#include "model/ProgramDifferences.h"
#include "model/ProgramNames.h"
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
    // During a compare the edit buffer holds the stored program itself, so the two saved copies
    // are compared instead; otherwise the answer would turn false as soon as the compare starts.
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

    // Both copies must be taken before show() overwrites the edit buffer, because end() has no
    // other source for the edited program.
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

void ProgramCompare::keepComparedProgram()
{
    if (! comparing)
        return;
    comparing = false;
    processor.getUndoHistory().comparedProgramKept ("Edit While Comparing");
    sendChangeMessage();
}

bool ProgramCompare::ownChange()
{
    if (! comparing)
        return false;
    // The content decides, not who made the change: a buffer equal to the stored copy counts as
    // the compare's own switch.
    if (processor.getState().editBuffer->Patch_Get() == stored)
        return true;
    comparing = false;
    sendChangeMessage();
    return false;
}

bool ProgramCompare::takeValue (const ByteArray& other, int index)
{
    // Ending first brings the edited program back, so the value goes into that and not into the
    // stored one.
    end();
    auto& s = processor.getState();
    auto record = s.editBuffer->Patch_Get();
    const auto byteOf = [] (const ByteArray& r, std::size_t i) { return i < r.size() ? r[i] : (std::uint8_t) 0; };

    const int host = index < (int) ProgramNames::categoryOffset ? s.params.hostOfParamIndex (index) : -1;
    if (host >= 0 && host < processor.getParameters().size())
    {
        // A byte beyond the end of either record counts as 0.
        const int value = byteOf (other, (std::size_t) index);
        if (value == byteOf (record, (std::size_t) index))
            return false;
        // The panel's path: one gesture, one step, the parameter's NRPN.
        const float maximum = s.params.maxOf (index);
        processor.Start_Gesture (host);
        processor.getParameters()[host]->setValueNotifyingHost (maximum != 0.0f ? (float) value / maximum : 0.0f);
        processor.Stop_Gesture (host);
        return true;
    }

    // The name, the category or a value the host does not see: the whole
    // edit buffer, as a paste into it would.
    std::size_t first = (std::size_t) index, last = first + 1;
    juce::String caption;
    if (index == (int) ProgramNames::nameOffset)
    {
        last = first + (std::size_t) ProgramNames::nameLength;
        caption = "Name";
    }
    else if (index == (int) ProgramNames::categoryOffset)
        caption = "Category";
    else
        caption = s.params.captionOf (index);
    // The sign needs its own test: for -1 the cast gives the largest size and last wraps to 0,
    // which would pass the length test.
    if (index < 0 || last > record.size())
        return false;

    bool changed = false;
    for (auto i = first; i < last; ++i)
    {
        changed = changed || record[i] != byteOf (other, i);
        record[i] = byteOf (other, i);
    }
    if (! changed)
        return false;
    processor.getUndoHistory().nameNextEditBufferStep ("Take " + caption);
    s.SEND_PROGRAM (true, false, 0, 0, record, true, true, true);
    return true;
}
