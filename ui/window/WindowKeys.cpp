/*
 * Turns a key press into one window action, asking the undo table first and trying the window's
 * own shortcuts only when that finds nothing, and steps a program number round a ring of 1000.
 */
#include "ui/window/WindowKeys.h"

#include "ui/window/UndoCommands.h"

namespace WindowKeys
{
Action actionFor (const juce::KeyPress& key)
{
    switch (UndoCommands::commandFor (key))
    {
        case UndoCommands::Command::undo: return Action::undo;
        case UndoCommands::Command::redo: return Action::redo;
        case UndoCommands::Command::none: break;
    }

    const auto mods = key.getModifiers();
    // Ctrl (Cmd on macOS) has to be held without Alt or Shift, so Ctrl+Shift+S gives none. The
    // undo keys are matched above and do not pass this test.
    if (! mods.isCommandDown() || mods.isAltDown() || mods.isShiftDown())
        return Action::none;

    const int code = key.getKeyCode();
    if (code == juce::KeyPress::leftKey)
        return Action::previousProgram;
    if (code == juce::KeyPress::rightKey)
        return Action::nextProgram;

    // As for the undo keys: under X11 the letter comes as the key code, in
    // either case, and the text is a control character.
    const auto is = [&key, code] (juce::juce_wchar letter)
    {
        return juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) code) == letter
            || juce::CharacterFunctions::toLowerCase (key.getTextCharacter()) == letter;
    };
    if (is ('c'))
        return Action::copyProgram;
    if (is ('v'))
        return Action::pasteProgram;
    if (is ('s'))
        return Action::write;
    return Action::none;
}

int steppedProgram (int number, int delta)
{
    // The remainder keeps the sign of the dividend: 0 - 1 leaves -1, which becomes 999, while 999
    // + 1 gives 0 at once.
    const int n = (number + delta) % numProgramNumbers;
    return n < 0 ? n + numProgramNumbers : n;
}
}
