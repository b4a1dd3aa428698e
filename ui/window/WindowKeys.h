#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The window's shortcuts as a plain function of the key, so the key callbacks
// only dispatch. They all hold Ctrl (Cmd on macOS), so a focused control's own
// arrows, pages, Home and End never clash with them.
namespace WindowKeys
{
    enum class Action
    {
        none,
        undo,
        redo,
        previousProgram,   // Ctrl+Left
        nextProgram,       // Ctrl+Right
        copyProgram,       // Ctrl+C: the panel's program into the copy buffer
        pasteProgram,      // Ctrl+V: the copy buffer onto the panel
        write              // Ctrl+S: the write dialog
    };

    Action actionFor (const juce::KeyPress& key);

    // The program number (bank * 100 + program, 0-999) a step of delta from
    // number gives, wrapping round at either end.
    int steppedProgram (int number, int delta);
    constexpr int numProgramNumbers = 1000;
}
