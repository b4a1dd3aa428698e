/*
 * Records changes to parameters, the edit buffer and library slots as steps, and plays them back
 * for undo and redo. It keeps a shadow copy of the edit buffer and its slot number, and a replaced
 * buffer is compared with that copy to find what the step must restore. Gestures and library
 * changes note the old values first and become a step when they end, if something differs. While a
 * step is applied, the applying flag stops the gesture and edit-buffer paths from recording it
 * again.
 */
#include "plugin/UndoHistory.h"

#include "model/DSIProgram.h"
#include "model/ProgramNames.h"
#include "plugin/PluginProcessor.h"
#include "state/MidiCntrState.h"

#include <algorithm>

namespace
{
    // The long name where there is one ("LPF CUTOFF"), else the panel's caption.
    juce::String parameterName (const ObjProgramClass& params, int index)
    {
        return params.hostOfParamIndex (index) >= 0 ? params.hostNameOf (index) : params.captionOf (index);
    }

    // One change gives "A", two give "A & B", and four give "A and 3 more", where A is the
    // parameter that was changed first.
    juce::String parameterStepName (const ObjProgramClass& params, const std::vector<UndoStep::Parameter>& changes)
    {
        if (changes.empty())
            return {};
        const auto first = parameterName (params, changes.front().index);
        if (changes.size() == 1)
            return first;
        if (changes.size() == 2)
            return first + " & " + parameterName (params, changes.back().index);
        return first + " and " + juce::String ((int) changes.size() - 1) + " more";
    }

    juce::String slotList (const std::vector<int>& slots)
    {
        juce::StringArray labels;
        for (auto s : slots)
            labels.add (UndoNames::slotLabel (s));
        return labels.joinIntoString (", ");
    }

    // Slots are numbered bank * 100 + program, so the range has no gaps only while a bank holds
    // 100 programs.
    bool validSlot (int slot) { return slot >= 0 && slot < MidiCntrState::numBanks * Bank_Program::numPrograms; }
}

UndoHistory::UndoHistory (VantorAudioProcessor& p) : processor (p)
{
    // This reads the edit buffer and the current slot, so the processor's state must exist before
    // the history is built.
    resyncEditBuffer();
}

UndoHistory::~UndoHistory()
{
    // A transfer still open has nothing to commit into any more.
    if (pendingTransfer != nullptr)
        pendingTransfer->history = nullptr;
}

MidiCntrState& UndoHistory::state() { return processor.getState(); }

// Bank 3 with program 42 gives 342; dividing by 100 and taking the remainder leads back to both.
int UndoHistory::editBufferNumber()
{
    return state().currentBank * 100 + state().currentProgram;
}

// Each byte is read atomically, but not the record as a whole: a store made during the loop may or
// may not be in the result.
ByteArray UndoHistory::shadowRecord() const
{
    ByteArray record (recordSize);
    for (std::size_t i = 0; i < recordSize; ++i)
        record[i] = shadow[i].load (std::memory_order_relaxed);
    return record;
}

void UndoHistory::setShadow (const ByteArray& record)
{
    // A short record is filled up with zeros, so no byte of an earlier program stays behind.
    for (std::size_t i = 0; i < recordSize; ++i)
        shadow[i].store (i < record.size() ? record[i] : 0, std::memory_order_relaxed);
}

// Makes the present buffer and slot the new starting point without a step. A later
// editBufferReplaced() then finds no difference for what was changed up to here.
void UndoHistory::resyncEditBuffer()
{
    setShadow (state().editBuffer->Patch_Get());
    shadowNumber = editBufferNumber();
}

// Keeps the shadow in line with single values; otherwise the next whole-program comparison would
// count them as part of that change.
void UndoHistory::parameterStored (int index, int value)
{
    if (index >= 0 && index < ObjProgramClass::numEditParams)
        shadow[(std::size_t) index].store ((std::uint8_t) value, std::memory_order_relaxed);
}

void UndoHistory::push (UndoStep step)
{
    // The kind is read before the step is moved away. Both flags describe the newest step only, so
    // a caller that wants gestures to join its step must set lastPushTakesGestures after this
    // call.
    lastPushWasParameters = step.kind == UndoStep::Kind::parameters;
    lastPushTakesGestures = false;
    ++pushes;
    stack.push (std::move (step));
    sendChangeMessage();
}

//==============================================================================
void UndoHistory::gestureStarted (int index)
{
    if (applying || index < 0 || index >= ObjProgramClass::numEditParams || openGestures.count (index) != 0)
        return;
    // The first start wins, so a repeated start cannot replace the old value. The push count is
    // kept to tell later whether a step was made while this gesture was open.
    openGestures[index] = { state().Program_Param_Get (index), pushes };
}

// Opens a gesture like gestureStarted(), but takes the old value from the caller instead of
// reading the parameter. Further values for the same index leave the first old value in place.
void UndoHistory::instrumentValueComing (int index, int oldValue)
{
    if (applying || index < 0 || index >= ObjProgramClass::numEditParams || openGestures.count (index) != 0)
        return;
    openGestures[index] = { oldValue, pushes };
}

void UndoHistory::gestureEnded (int index)
{
    if (applying)
        return;
    finishGesture (index, state().Program_Param_Get (index));
}

void UndoHistory::finishGesture (int index, int after)
{
    const auto it = openGestures.find (index);
    if (it == openGestures.end())
        return;

    // Copied because erasing the entry invalidates the iterator.
    const auto open = it->second;
    openGestures.erase (it);
    // Done before the early return below, so the shadow is right even when the gesture makes no
    // step.
    parameterStored (index, after);

    if (open.before == after)
        return;

    // A knob still turning on the instrument when its first change ended a
    // compare belongs to the step that ended it.
    if (lastPushTakesGestures && pushes > open.pushesAtStart
        && stack.amendNewest ([&] (UndoStep& step)
           {
               if ((std::size_t) index < step.bufferAfter.size())
                   step.bufferAfter[(std::size_t) index] = (std::uint8_t) after;
           }))
    {
        sendChangeMessage();
        return;
    }

    // Gestures that overlapped (an envelope handle moving two stages, two
    // knobs turned together on the instrument) are one step.
    const UndoStep::Parameter change { index, open.before, after };
    const auto& params = state().params;
    // Two gestures that start at push count 5 overlap: the first to end pushes a step and makes
    // the count 6, and the second sees 6 > 5 and joins it. A gesture started after that holds 6
    // itself, fails the test and gets its own step.
    if (lastPushWasParameters && pushes > open.pushesAtStart
        && stack.amendNewest ([&] (UndoStep& step)
           {
               auto same = std::find_if (step.parameters.begin(), step.parameters.end(),
                                         [index] (const auto& p) { return p.index == index; });
               // A parameter already in the step only gets a new end value. Its old value stays
               // the one from before the first gesture, so a single undo goes all the way back.
               if (same != step.parameters.end())
                   same->after = after;
               else
                   step.parameters.push_back (change);
               step.name = parameterStepName (params, step.parameters);
           }))
    {
        sendChangeMessage();
        return;
    }

    UndoStep step;
    step.kind = UndoStep::Kind::parameters;
    step.parameters.push_back (change);
    step.name = parameterStepName (params, step.parameters);
    push (std::move (step));
}

void UndoHistory::closeOpenGestures()
{
    // A gesture still open when the whole program is replaced ends with the
    // value it had reached, which the copy holds.
    while (! openGestures.empty())
    {
        // finishGesture() erases the entry whether or not a step results, so the loop comes to an
        // end. The start methods let in only indexes within the shadow.
        const int index = openGestures.begin()->first;
        finishGesture (index, shadow[(std::size_t) index].load());
    }
}

// Turns a replaced edit buffer into one step by comparing it with the shadow, which still holds
// the program from before. The shadow and its slot number then move on to the new program.
void UndoHistory::editBufferReplaced()
{
    if (applying)
        return;

    const auto now = state().editBuffer->Patch_Get();
    auto before = shadowRecord();
    // Brought to the same length, since records of different sizes would never compare equal.
    before.resize (now.size());
    if (now == before)
    {
        // A name left waiting here would end up on a later, unrelated step.
        pendingBufferName.clear();
        return;
    }

    // Open gestures get their steps first, so undo takes back the replacement before the knob
    // movement that came ahead of it.
    closeOpenGestures();
    before = shadowRecord();
    before.resize (now.size());

    UndoStep step;
    step.kind = UndoStep::Kind::editBuffer;
    step.bufferBefore = std::move (before);
    step.bufferAfter = now;
    step.numberBefore = shadowNumber;
    step.numberAfter = editBufferNumber();
    // A name announced beforehand goes first, then a changed slot number, which reads as a
    // selection. With neither, the program is taken as received for the same slot.
    if (pendingBufferName.isNotEmpty())
        step.name = pendingBufferName;
    else if (step.numberAfter != step.numberBefore)
        step.name = "Select " + UndoNames::slotLabel (step.numberAfter);
    else
        step.name = "Receive Edit Buffer";
    pendingBufferName.clear();

    setShadow (now);
    shadowNumber = step.numberAfter;
    push (std::move (step));
}

// The shadow still holds the edited program at this point, because the compare's switch is not
// recorded. The step therefore leads from the edited program to the compared one with its change.
void UndoHistory::comparedProgramKept (const juce::String& name)
{
    if (applying)
        return;
    const auto now = state().editBuffer->Patch_Get();
    auto before = shadowRecord();
    before.resize (now.size());
    if (now == before)
        return;

    UndoStep step;
    step.kind = UndoStep::Kind::editBuffer;
    step.name = name;
    step.bufferBefore = std::move (before);
    step.bufferAfter = now;
    step.numberBefore = shadowNumber;
    step.numberAfter = editBufferNumber();
    setShadow (now);
    shadowNumber = step.numberAfter;
    push (std::move (step));
    // Set after push(), which clears it. A gesture that was open before this step then writes its
    // final value into bufferAfter instead of making a second step.
    lastPushTakesGestures = true;
}

//==============================================================================
std::vector<int> UndoHistory::bankSlots (int bank) { return bankSlots (bank, bank); }

// Both ends are included: banks 1 to 2 give 100 to 299.
std::vector<int> UndoHistory::bankSlots (int firstBank, int lastBank)
{
    std::vector<int> slots;
    for (int b = firstBank; b <= lastBank; ++b)
        for (int p = 0; p < Bank_Program::numPrograms; ++p)
            slots.push_back (b * 100 + p);
    return slots;
}

// Copies the slots as they are now, so it must be built before the library is written. Slots out
// of range are dropped here, which keeps slots and before in step by position.
UndoHistory::LibraryChange::LibraryChange (UndoHistory& h, juce::String n, std::vector<int> s, bool w)
    : history (&h), name (std::move (n)), writes (w)
{
    auto& banks = h.state().banks;
    for (auto slot : s)
        if (validSlot (slot))
        {
            slots.push_back (slot);
            before.push_back (banks[(std::size_t) (slot / 100)]->GetData (slot % 100));
        }
}

// Like the constructor, this must run before the action touches the edit buffer or the selected
// slot.
void UndoHistory::LibraryChange::includeEditBuffer()
{
    if (history == nullptr)
        return;
    withEditBuffer = true;
    bufferBefore = history->state().editBuffer->Patch_Get();
    numberBefore = history->editBufferNumber();
}

void UndoHistory::LibraryChange::commit()
{
    // Clearing the pointer as it is used makes a second commit do nothing, and likewise one after
    // the history is gone.
    if (history != nullptr)
        std::exchange (history, nullptr)->commitLibrary (*this);
}

// Reads the same slots again and keeps only those that differ from the first copy. The old
// contents are moved out of the change, so it cannot be used again.
void UndoHistory::commitLibrary (LibraryChange& change)
{
    UndoStep step;
    step.kind = UndoStep::Kind::library;
    step.name = change.name;
    step.wroteInstrument = change.writes;

    for (std::size_t i = 0; i < change.slots.size(); ++i)
    {
        const int slot = change.slots[i];
        auto after = state().banks[(std::size_t) (slot / 100)]->GetData (slot % 100);
        if (after != change.before[i])
            step.slots.push_back ({ slot, std::move (change.before[i]), std::move (after) });
    }

    if (change.withEditBuffer)
    {
        step.bufferAfter = state().editBuffer->Patch_Get();
        step.numberAfter = editBufferNumber();
        step.bufferBefore = std::move (change.bufferBefore);
        step.numberBefore = change.numberBefore;
        // A different slot number alone is enough, as when a program is stored elsewhere without
        // being altered.
        step.withEditBuffer = step.bufferAfter != step.bufferBefore || step.numberAfter != step.numberBefore;
        if (! step.withEditBuffer)
        {
            step.bufferBefore.clear();
            step.bufferAfter.clear();
        }
    }

    // An action that changed nothing leaves no step, so undo never appears to do nothing because
    // of it.
    if (! step.slots.empty() || step.withEditBuffer)
        push (std::move (step));
}

void UndoHistory::beginLibraryTransfer (const juce::String& name, std::vector<int> slots, bool writesInstrument)
{
    // Only one transfer can be open; an earlier one is closed with what has arrived so far instead
    // of being lost.
    commitPendingTransfer();
    pendingTransfer = std::make_unique<LibraryChange> (*this, name, std::move (slots), writesInstrument);
}

void UndoHistory::endLibraryTransfer() { commitPendingTransfer(); }

void UndoHistory::commitPendingTransfer()
{
    // Moved into a local first, so pendingTransfer is already empty while the commit runs and
    // notifies listeners.
    if (auto open = std::move (pendingTransfer))
        open->commit();
}

//==============================================================================
UndoHistory::Result UndoHistory::undo()
{
    // Unfinished work becomes a step first, so undo takes back the latest change and not the one
    // before it.
    commitPendingTransfer();
    closeOpenGestures();
    const auto* step = stack.undo();
    if (step == nullptr)
        return {};
    auto result = apply (*step, true);
    // The stack has already moved past the step when it hands it out, so a step that was not
    // carried out has to be given back.
    if (! result.done)
        stack.cancelUndo();
    sendChangeMessage();
    return result;
}

UndoHistory::Result UndoHistory::redo()
{
    // If this pushes a step, the redo looks at a stack that now has a newer change on it.
    commitPendingTransfer();
    closeOpenGestures();
    const auto* step = stack.redo();
    if (step == nullptr)
        return {};
    auto result = apply (*step, false);
    if (! result.done)
        stack.cancelRedo();
    sendChangeMessage();
    return result;
}

UndoHistory::Result UndoHistory::apply (const UndoStep& step, bool undoing)
{
    // Whatever the undo does makes no step of its own.
    const juce::ScopedValueSetter<bool> guard (applying, true);
    // The newest step may just have been undone, so a later gesture must not be merged into it.
    lastPushWasParameters = false;
    Result result;

    switch (step.kind)
    {
        case UndoStep::Kind::parameters:
            // Undo walks the changes backwards, the reverse of the order in which redo makes them.
            if (undoing)
                for (auto it = step.parameters.rbegin(); it != step.parameters.rend(); ++it)
                    applyParameter (it->index, it->before);
            else
                for (const auto& p : step.parameters)
                    applyParameter (p.index, p.after);
            result.done = true;
            break;

        case UndoStep::Kind::editBuffer:
            applyEditBuffer (undoing ? step.bufferBefore : step.bufferAfter, undoing ? step.numberBefore : step.numberAfter);
            result.done = true;
            break;

        case UndoStep::Kind::library:
            result = applyLibrary (step, undoing);
            break;
    }
    return result;
}

void UndoHistory::applyParameter (int index, int value)
{
    auto& s = state();
    const auto& params = s.params;
    parameterStored (index, value);

    if (params.hostOfParamIndex (index) >= 0)
    {
        // The host path stores, sends the NRPN and tells the host, in a
        // gesture of its own that ends at once.
        const float maximum = params.maxOf (index);
        processor.AUTO_PAR_CHANGE (index, maximum != 0.0f ? (float) value / maximum : 0.0f, true);
        // The value passes through a 0 to 1 fraction on the host path. If it does not read back
        // exactly, the code below stores it directly, as it does for a parameter without a host
        // number.
        if (s.Program_Param_Get (index) == value)
            return;
    }

    s.Program_Param_Set (index, value);
    s.SEND_NRPN (index, value, true, false);
    s.Internal_UpdInt (UpdateWords::parameterWord (index, value));
}

void UndoHistory::applyEditBuffer (const ByteArray& record, int number)
{
    auto& s = state();
    // The shadow takes the restored program and number along with the buffer, so the next real
    // change is measured from here.
    setShadow (record);
    shadowNumber = number;
    s.editBuffer->Patch_Set (record);
    s.set_BankProgram (number, -1, -1);
    if (s.midiOut->isOpen())
        s.TransmitBuffer();
    s.Internal_UpdInt (UpdateWords::wholeProgram);
}

// Restores each slot only if it still holds what this step left there. If a step changed slot 205
// from A to B, undo writes A only while the slot holds B; with C in it, the slot is reported and
// left alone.
UndoHistory::Result UndoHistory::applyLibrary (const UndoStep& step, bool undoing)
{
    auto& s = state();
    Result result;
    std::vector<int> restored;

    for (const auto& slot : step.slots)
    {
        auto& bank = *s.banks[(std::size_t) (slot.slot / 100)];
        const auto& expected = undoing ? slot.after : slot.before;
        if (bank.GetData (slot.slot % 100) != expected)
        {
            result.notRestored.push_back (slot.slot);
            continue;
        }
        bank.SetData (slot.slot % 100, undoing ? slot.before : slot.after);
        restored.push_back (slot.slot);
    }

    if (! restored.empty())
    {
        s.markLibraryChanged();
        s.Internal_UpdInt (UpdateWords::bankContents);
    }

    if (step.withEditBuffer)
        applyNameAndSlot (undoing ? step.bufferBefore : step.bufferAfter, undoing ? step.numberBefore : step.numberAfter);

    // Nothing is sent from here. The slots are only listed, and sendSlotsToInstrument() can send
    // them afterwards.
    if (step.wroteInstrument)
        result.instrumentNewer = restored;

    juce::StringArray lines;
    if (! result.notRestored.empty())
        lines.add (slotList (result.notRestored)
                   + (result.notRestored.size() == 1 ? " was" : " were")
                   + " changed since by another instance and left as it is now.");
    if (! result.instrumentNewer.empty())
        lines.add ("The instrument still holds the " + juce::String (undoing ? "newer" : "older") + " program"
                   + (restored.size() == 1 ? " in " : "s in ") + slotList (restored)
                   + ". Send the restored one" + (restored.size() == 1 ? "" : "s") + "?");
    result.message = lines.joinIntoString ("\n");
    // Slots left alone do not make the step fail, so it counts as undone or redone and the next
    // call moves on to another step.
    result.done = true;
    return result;
}

void UndoHistory::applyNameAndSlot (const ByteArray& record, int number)
{
    // Only what the action changed on the panel: its name, its category and
    // the slot it belongs to. The sound stays as it is now, so the
    // instrument hears nothing of it.
    auto& s = state();
    auto now = s.editBuffer->Patch_Get();
    // The shortest of the three limits applies, so a short record is neither read nor written past
    // its end.
    const auto last = std::min ({ now.size(), record.size(), ProgramNames::nameOffset + 20 });
    for (auto i = ProgramNames::categoryOffset; i < last; ++i)
        now[i] = record[i];
    s.editBuffer->Patch_Set (now);
    s.set_BankProgram (number, -1, -1);
    setShadow (now);
    shadowNumber = number;
    s.Internal_UpdInt (UpdateWords::wholeProgram);
}

// Sends what the library holds at the time of the call, one message per slot. Slot 342 goes out as
// bank 3, program 42.
void UndoHistory::sendSlotsToInstrument (const std::vector<int>& slots)
{
    auto& s = state();
    if (! s.midiOut->isOpen())
        return;
    for (auto slot : slots)
        if (validSlot (slot))
            s.midiOut->Send_SYSEX (DSI_Program::Pack_Data (s.banks[(std::size_t) (slot / 100)]->GetData (slot % 100),
                                                           true, slot / 100, slot % 100));
}

//==============================================================================
juce::String UndoHistory::undoText() const
{
    // nextUndo() only looks at the step, and the plain word remains when there is none.
    const auto* step = stack.nextUndo();
    return step != nullptr ? "Undo " + step->name : juce::String ("Undo");
}

juce::String UndoHistory::redoText() const
{
    const auto* step = stack.nextRedo();
    return step != nullptr ? "Redo " + step->name : juce::String ("Redo");
}

void UndoHistory::setLimits (std::size_t maxSteps, std::size_t maxBytes)
{
    // The whole stack is replaced, so the steps recorded so far are dropped.
    stack = UndoStack (maxSteps, maxBytes);
}
