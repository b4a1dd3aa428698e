// The undo keys of the window.

#include "ui/window/MainComp.h"

#include "ui/window/Librarian.h"
#include "ui/window/UndoCommands.h"

bool MainComp::keyPressed (const juce::KeyPress& key)
{
    switch (UndoCommands::commandFor (key))
    {
        case UndoCommands::Command::undo: librarian->Undo(); return true;
        case UndoCommands::Command::redo: librarian->Redo(); return true;
        case UndoCommands::Command::none: break;
    }
    return false;
}
