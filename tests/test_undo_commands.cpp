// The undo keys and the EDIT menu's undo items, driven without a window.

#include "support/LibrarianRig.h"
#include "ui/window/UndoCommands.h"

namespace
{
    using Command = UndoCommands::Command;
    // Adds nothing to the rig; it only gives the menu test a suite name of its own.
    class UndoMenu : public LibrarianRig {};
}

// commandFor needs neither a processor nor a window, so this is a plain TEST without the rig.
TEST (UndoKeys, CommandOfEachKey)
{
    const auto cmd = juce::ModifierKeys::commandModifier, shift = juce::ModifierKeys::shiftModifier;
    struct Case { int code; int mods; juce::juce_wchar text; Command expected; };
    const Case cases[] = {
        { 'Z', cmd, 'z', Command::undo },
        { 'Z', cmd | shift, 'Z', Command::redo },
        { 'Y', cmd, 'y', Command::redo },
        { 'Z', 0, 'z', Command::none },
        { 'Y', cmd | shift, 'Y', Command::none },
        { 'Z', cmd | juce::ModifierKeys::altModifier, 'z', Command::none },
        { 'X', cmd, 'x', Command::none },
        // As X11 sends them: a lower-case key code and the control character.
        { 'z', cmd, 0x1A, Command::undo },
        { 'Z', cmd | shift, 0x1A, Command::redo },
        { 'y', cmd, 0x19, Command::redo },
        { 'x', cmd, 0x18, Command::none },
    };
    // A failed row does not stop the loop; the message names its key code and modifiers, since the
    // line number is the same for each row.
    for (const auto& c : cases)
        EXPECT_EQ (UndoCommands::commandFor (juce::KeyPress (c.code, juce::ModifierKeys (c.mods), c.text)), c.expected)
            << (char) c.code << " mods " << c.mods;
}

TEST_F (UndoMenu, TheEditMenuNamesTheStepsAndUndoesThem)
{
    auto& history = processor->getUndoHistory();
    librarian->showEditMenu();
    ASSERT_FALSE (menus->shown.empty());
    auto menu = menus->shown.back();
    // Items 0 and 1 are read by position below, so a shorter menu has to end the test here.
    ASSERT_GE (menu.size(), 2u);
    EXPECT_EQ (menu[0].text, "Undo");
    EXPECT_FALSE (menu[0].enabled);
    EXPECT_FALSE (menu[1].enabled);
    // JUCE reports 0 for a menu closed without a choice, so this ends the first menu without
    // running a command.
    menus->choose (0);

    librarian->CopyProgramFromBank (7, 3);
    // Read after the copy and before the paste, so it holds what the undo must bring back.
    const auto before = slot (0, 12);
    librarian->PasteProgram (true, 0, 12);
    librarian->showEditMenu();
    menu = menus->shown.back();
    EXPECT_EQ (menu[0].text, "Undo Paste into U 012");
    EXPECT_TRUE (menu[0].enabled);
    menus->choose (UndoCommands::Ids::undo);
    EXPECT_EQ (slot (0, 12), before);
    // The paste had written the instrument's slot: the message offers the restored one.
    ASSERT_EQ (host.confirmations.size(), 1);
    EXPECT_TRUE (host.confirmations[0].contains ("U 012"));

    // The item texts belong to the menu as it was shown, so it has to be opened again to see the
    // redo item.
    librarian->showEditMenu();
    menu = menus->shown.back();
    EXPECT_EQ (menu[1].text, "Redo Paste into U 012");
    EXPECT_TRUE (history.canRedo());
}
