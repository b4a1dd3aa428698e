#include "ui/window/UndoCommands.h"

#include "plugin/ProgramCompare.h"
#include "plugin/UndoHistory.h"

UndoCommands::Command UndoCommands::commandFor (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // The command key on macOS, Ctrl elsewhere.
    if (! mods.isCommandDown() || mods.isAltDown())
        return Command::none;

    const auto c = juce::CharacterFunctions::toLowerCase (key.getTextCharacter() != 0 ? key.getTextCharacter()
                                                                                      : (juce::juce_wchar) key.getKeyCode());
    if (c == 'z' || key.getKeyCode() == 'Z')
        return mods.isShiftDown() ? Command::redo : Command::undo;
    if ((c == 'y' || key.getKeyCode() == 'Y') && ! mods.isShiftDown())
        return Command::redo;
    return Command::none;
}

LibrarianMenu UndoCommands::editMenuItems (const UndoHistory& history, const ProgramCompare& compare)
{
    LibrarianMenu menu;
    menu.push_back ({ Ids::undo, history.undoText(), false, history.canUndo() });
    menu.push_back ({ Ids::redo, history.redoText(), false, history.canRedo() });
    menu.push_back ({ Ids::compare, "Compare with Stored", compare.isComparing(),
                      compare.isComparing() || compare.differsFromSlot() });
    menu.push_back ({ Ids::differences, "Differences from Stored", false, true });
    LibrarianMenuItem separator;
    separator.separator = true;
    menu.push_back (separator);
    return menu;
}
