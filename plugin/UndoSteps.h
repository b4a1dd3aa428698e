#pragma once

#include "model/Bytes.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

// What one undo step holds: the values before and after one action, enough to
// put either side back.
struct UndoStep
{
    enum class Kind { parameters, editBuffer, library };

    struct Parameter { int index = 0, before = 0, after = 0; };
    struct Slot { int slot = 0; ByteArray before, after; };   // slot: bank * 100 + program

    Kind kind = Kind::parameters;
    juce::String name;   // "Cutoff", "Paste into U 012": the menu adds "Undo "/"Redo "

    std::vector<Parameter> parameters;

    ByteArray bufferBefore, bufferAfter;
    int numberBefore = 0, numberAfter = 0;   // the program number shown with each

    std::vector<Slot> slots;
    bool wroteInstrument = false;   // the action also wrote the instrument's slots
    // A library step that also renamed the program on the panel (a write):
    // the buffers and numbers above hold the panel's side of it.
    bool withEditBuffer = false;

    std::size_t bytes() const;
};

// A bounded list of steps with a cursor: doing a step drops what could be
// redone; the oldest steps go first when the count or the bytes run over.
class UndoStack
{
public:
    static constexpr std::size_t defaultMaxSteps = 1000;
    static constexpr std::size_t defaultMaxBytes = 32u * 1024u * 1024u;

    explicit UndoStack (std::size_t maxSteps = defaultMaxSteps, std::size_t maxBytes = defaultMaxBytes)
        : stepLimit (maxSteps), byteLimit (maxBytes) {}

    void push (UndoStep step);
    // The step to undo / redo, the cursor moved past it; nullptr when none.
    const UndoStep* undo();
    const UndoStep* redo();
    // The step the cursor just passed is put back (its undo did not happen).
    void cancelUndo() { if (done < steps.size()) ++done; }
    void cancelRedo() { if (done > 0) --done; }

    // Changes the newest step in place, when nothing was undone after it.
    template <class Change>
    bool amendNewest (Change&& change)
    {
        if (steps.empty() || done != steps.size())
            return false;
        bytes -= steps.back().bytes();
        change (steps.back());
        bytes += steps.back().bytes();
        trim();
        return true;
    }

    const UndoStep* nextUndo() const { return done > 0 ? &steps[done - 1] : nullptr; }
    const UndoStep* nextRedo() const { return done < steps.size() ? &steps[done] : nullptr; }

    std::size_t size() const { return steps.size(); }
    std::size_t undoable() const { return done; }
    std::size_t totalBytes() const { return bytes; }
    void clear();

private:
    void trim();

    std::deque<UndoStep> steps;
    std::size_t done = 0;   // steps[0, done) can be undone, [done, size) redone
    std::size_t bytes = 0;
    std::size_t stepLimit, byteLimit;
};

namespace UndoNames
{
    // "U 012", "F 512"
    juce::String slotLabel (int slot);
    // "U 2", "F 7"
    juce::String bankLabel (int bank);
}
