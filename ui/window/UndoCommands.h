#pragma once

#include "ui/window/LibrarianMenus.h"

#include <juce_gui_basics/juce_gui_basics.h>

class UndoHistory;
class ProgramCompare;

// The undo keys and the EDIT menu's undo items, as plain functions the
// window's callbacks use.
namespace UndoCommands
{
    enum class Command { none, undo, redo };

    // Ctrl+Z / Cmd+Z undo; Ctrl+Shift+Z / Cmd+Shift+Z and Ctrl+Y redo.
    Command commandFor (const juce::KeyPress& key);

    namespace Ids
    {
        constexpr int undo = 10, redo = 11, compare = 12, differences = 13;
    }

    // "Undo <step>", "Redo <step>" (disabled with nothing to do), "Compare
    // with Stored" (ticked while comparing, disabled without a difference)
    // and "Differences from Stored", then a separator.
    LibrarianMenu editMenuItems (const UndoHistory& history, const ProgramCompare& compare);
}
