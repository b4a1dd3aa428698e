#include "ui/window/UndoCommands.h"

#include "plugin/ProgramCompare.h"
#include "plugin/UndoHistory.h"

UndoCommands::Command UndoCommands::commandFor (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // The command key on macOS, Ctrl elsewhere.
    if (! mods.isCommandDown() || mods.isAltDown())
        return Command::none;

    // With Ctrl held X11 gives the control character (0x1A for Z) as the
    // text and the letter, in either case, as the key code.
    const auto is = [&key] (juce::juce_wchar letter)
    {
        return juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) key.getKeyCode()) == letter
            || juce::CharacterFunctions::toLowerCase (key.getTextCharacter()) == letter;
    };
    if (is ('z'))
        return mods.isShiftDown() ? Command::redo : Command::undo;
    if (is ('y') && ! mods.isShiftDown())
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
