#pragma once

#include "model/Bytes.h"

#include <juce_events/juce_events.h>

class VantorAudioProcessor;

// Compare: the edited program against the one stored in its library slot.
// While comparing, the edit buffer (and the instrument's, by one dump) holds
// the stored program and the panel takes no edits; ending puts the edited
// program back exactly, unless the instrument was edited meanwhile. Message
// thread.
class ProgramCompare : public juce::ChangeBroadcaster
{
public:
    explicit ProgramCompare (VantorAudioProcessor& processor) : processor (processor) {}

    // The edit buffer differs from the program in its slot (the LCD's mark).
    bool differsFromSlot() const;
    bool isComparing() const { return comparing; }
    bool refusesEdits() const { return comparing; }

    // Starts when the edit buffer differs from its slot, or ends; whether it
    // compares now.
    bool toggle();
    // Back to the edited program (nothing when not comparing): before a
    // selection, a transfer or any librarian change.
    void end();

    // A value changed on the instrument while comparing: the instrument now
    // plays the compared program with that change, and so does the panel, as
    // the program being edited. The compare ends there, without sending
    // anything; one undo step leads back to the edited program.
    void keepComparedProgram();

    // The processor's check when the whole edit buffer changed: true when it
    // was the compare's own switch. Anything else replacing the program while
    // comparing ends the compare without putting the edited program back.
    bool ownChange();

    // Takes one value of `other` into the edit buffer, sent to the instrument
    // and made an undoable step: a parameter as a panel gesture would (its
    // NRPN), the name or the category (ProgramNames offsets) by one
    // edit-buffer dump. Ends a compare first; false when nothing changed.
    bool takeValue (const ByteArray& other, int index);

    // The slot compared with (bank * 100 + program).
    int comparedSlot() const { return slot; }
    const ByteArray& editedProgram() const { return edited; }

private:
    void show (const ByteArray& record);

    VantorAudioProcessor& processor;
    bool comparing = false;
    int slot = 0;
    ByteArray edited, stored;
};
