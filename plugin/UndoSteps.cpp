/*
 * Holds undo steps in a deque with a cursor, done, that splits the undoable from the redoable.
 * push cuts off the redoable end, appends and trims, while undo and redo only move the cursor. The
 * pointers they return lead into the deque, so a later push or clear can end them.
 */
#include "plugin/UndoSteps.h"
#include "model/ProgramNames.h"

std::size_t UndoStep::bytes() const
{
    std::size_t n = sizeof (UndoStep) + (std::size_t) name.getNumBytesAsUTF8()
                  + parameters.size() * sizeof (Parameter)
                  + bufferBefore.size() + bufferAfter.size();
    for (const auto& s : slots)
        n += sizeof (Slot) + s.before.size() + s.after.size();
    return n;
}

void UndoStack::push (UndoStep step)
{
    while (steps.size() > done)
    {
        bytes -= steps.back().bytes();
        steps.pop_back();
    }

    bytes += step.bytes();
    steps.push_back (std::move (step));
    done = steps.size();
    trim();
}

void UndoStack::trim()
{
    // The newest step stays even when it alone is over the bytes.
    while (steps.size() > 1 && (steps.size() > stepLimit || bytes > byteLimit))
    {
        bytes -= steps.front().bytes();
        steps.pop_front();
        // done counts from the front, so it drops with each step removed there.
        if (done > 0)
            --done;
    }
}

const UndoStep* UndoStack::undo()
{
    if (done == 0)
        return nullptr;
    // With done at 3 this returns steps[2] and leaves done at 2.
    return &steps[--done];
}

const UndoStep* UndoStack::redo()
{
    if (done >= steps.size())
        return nullptr;
    return &steps[done++];
}

void UndoStack::clear()
{
    steps.clear();
    done = 0;
    bytes = 0;
}

juce::String UndoNames::slotLabel (int slot)
{
    return ProgramNames::slotText (slot);
}

juce::String UndoNames::bankLabel (int bank)
{
    return juce::String (bank >= 5 ? "F " : "U ") + juce::String (bank);
}
