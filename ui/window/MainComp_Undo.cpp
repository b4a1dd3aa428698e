// The undo keys of the window, the app bar's history buttons, the compare's
// look and the list of differences.

#include "ui/window/MainComp.h"

#include "model/ProgramNames.h"
#include "plugin/PluginProcessor.h"
#include "state/MidiCntrState.h"
#include "ui/window/Librarian.h"
#include "ui/window/UndoCommands.h"
#include "ui/window/WindowKeys.h"

// Two switches share the work. The first settles undo, redo and keys without an action; the second
// runs the rest once the edit buffer is known to be free. A key held back by ownsEditBuffer still
// returns true, so it counts as used and doesn't travel on to a parent component.
bool MainComp::keyPressed (const juce::KeyPress& key)
{
    using WindowKeys::Action;
    const auto action = WindowKeys::actionFor (key);
    switch (action)
    {
        // Undo and redo reach the librarian before the ownsEditBuffer test below, so that test
        // doesn't hold them back.
        case Action::undo: librarian->Undo(); return true;
        case Action::redo: librarian->Redo(); return true;
        case Action::none: return false;
        case Action::previousProgram:
        case Action::nextProgram:
        case Action::copyProgram:
        case Action::pasteProgram:
        case Action::write:
            break;
    }

    // The write dialog, a message and a transfer wait on the edit buffer or
    // the library: the keys that would change them wait too (copying only
    // reads the panel).
    if (action != Action::copyProgram && ownsEditBuffer())
        return true;

    // Undo, redo and none have already returned above; their cases do nothing here.
    switch (action)
    {
        case Action::previousProgram: librarian->stepProgram (-1); break;
        case Action::nextProgram:     librarian->stepProgram (1); break;
        case Action::copyProgram:     librarian->EditMenuChosen (LibrarianMenus::Ids::editCopy); break;
        case Action::pasteProgram:    librarian->EditMenuChosen (LibrarianMenus::Ids::editPaste); break;
        case Action::write:           Show_Window (idWrite, true, 0); break;
        case Action::undo:
        case Action::redo:
        case Action::none:
            break;
    }
    return true;
}

// JUCE calls this whenever this component or one of its parents gets a new parent, which is when
// the top-level component can change.
void MainComp::parentHierarchyChanged()
{
    // The undo keys also while no control has the focus.
    topLevelKeys.attach();
}

void MainComp::refreshHistoryView()
{
    // The panel is dereferenced below, and a change message can still come in while there is none.
    if (panel == nullptr || cleanedUp)
        return;
    const auto& history = processor.getUndoHistory();
    auto& compare = processor.getCompare();

    AppBar::History h;
    h.canUndo = history.canUndo();
    h.canRedo = history.canRedo();
    h.undoText = history.undoText();
    h.redoText = history.redoText();
    h.comparing = compare.isComparing();
    // While comparing, the button stays enabled whatever the buffer holds, so the compare can be
    // ended; differsFromSlot is then not even asked.
    h.canCompare = h.comparing || compare.differsFromSlot();
    panel->getAppBar().setHistory (h);

    auto& lcd = panel->getLCD();
    lcd.setComparing (h.comparing);
    // Outside a compare, canCompare is just the result of differsFromSlot, so the LCD shows either
    // comparing or modified, but not both.
    lcd.setModified (! h.comparing && h.canCompare);
    panel->setComparing (h.comparing);
}

// Returns true when the source was one of those handled here, false to leave the message to the
// caller. Sources are told apart by address, and the box is looked at only while it exists.
bool MainComp::dispatchHistory (juce::ChangeBroadcaster* source)
{
    if (source == &processor.getUndoHistory() || source == &processor.getCompare())
    {
        refreshHistoryView();
        refreshDifferences();
        return true;
    }

    if (differencesBox != nullptr)
    {
        if (source == &differencesBox->getCloseButton())
        {
            // This deletes the button that sent the message, so source must not be used
            // afterwards.
            closeDifferences();
            return true;
        }
        if (source == differencesBox.get())
        {
            // The other program is fetched from its bank again for each pick, and the list is
            // rebuilt after the value is taken.
            const int bank = differencesBox->getBank(), program = differencesBox->getProgram();
            const auto other = controllerState.banks[(size_t) bank]->GetData (program);
            processor.getCompare().takeValue (other, differencesBox->chosenIndex);
            refreshDifferences();
            refreshHistoryView();
            return true;
        }
    }
    return false;
}

// Bank and program count from 0, and a pair out of range is ignored. The label takes one flat slot
// number: bank 2, program 5 gives 205.
void MainComp::showDifferences (int bank, int program)
{
    if (bank < 0 || bank >= MidiCntrState::numBanks || program < 0 || program >= Bank_Program::numPrograms)
        return;
    // The compare ends before the list is filled at the bottom, so the list reads the edit buffer
    // as it stands after that. Closing the old box first keeps it to one box at a time.
    processor.getCompare().end();
    closeDifferences();
    differencesBox = std::make_unique<DifferencesBox> (bank, program, UndoNames::slotLabel (bank * 100 + program),
                                                      getWidth(), getHeight());
    differencesBox->addChangeListener (this);
    differencesBox->getCloseButton().addChangeListener (this);
    addAndMakeVisible (*differencesBox);
    differencesBox->toFront (false);
    refreshDifferences();
}

// Deleting a component also takes it out of its parent; without a box this does nothing.
void MainComp::closeDifferences()
{
    differencesBox.reset();
}

// Runs on every history or compare change, hence the early return when no list is open.
void MainComp::refreshDifferences()
{
    if (differencesBox == nullptr)
        return;
    const auto& s = controllerState;
    const auto other = s.banks[(size_t) differencesBox->getBank()]->GetData (differencesBox->getProgram());
    differencesBox->setDifferences (programDifferences (s.params, s.editBuffer->Patch_Get(), other));
}
