/*
 * Builds the bar's buttons and channel label and puts them where AppBarLayout::place says. A
 * change of width or of the left offset runs layOut, which recomputes the whole placement and
 * applies its bounds and font sizes. The history buttons are looked up by command, and setHistory
 * sets their enabled state and tooltips.
 */
#include "ui/panel/AppBar.h"

#include "state/MidiCntrState.h"
#include "ui/panel/ControlTips.h"

AppBar::AppBar (int height, MidiCntrState& controllerState)
    : state (controllerState), barHeight (height)
{
    for (const auto& c : commands)
    {
        buttons.push_back (std::make_unique<Button> (c.caption, c.command, 0));
        buttons.back()->setTooltip (ControlTips::command (c.command));
    }
    buttons.push_back (std::make_unique<Button> ("UNDO", undoCommand, 0));
    buttons.push_back (std::make_unique<Button> ("REDO", redoCommand, 0));
    buttons.push_back (std::make_unique<Button> ("COMPARE", compareCommand, 1));
    for (auto& b : buttons)
        addAndMakeVisible (*b);

    channelLabel->InitializeMe ({}, "Arial", AppBarLayout::labelFont, juce::Colours::white, juce::Font::plain,
                               juce::Justification::centred);
    channelLabel->SetStyle (2, juce::Colour (0xff000000), juce::Colour (0xff9f9f9f));
    addAndMakeVisible (*channelLabel);

    // Has to follow the creation of the buttons, since setHistory uses the results of getButton
    // without a null check. The default history leaves all three buttons disabled.
    setHistory ({});
    setSize (designWidth, barHeight);
    setAppBar (0);
    setToolBar (0);
}

void AppBar::setAppBar (int x)
{
    left = x;
    layOut();
}

void AppBar::resized()
{
    layOut();
}

void AppBar::layOut()
{
    placement = AppBarLayout::place (getWidth() - left, barHeight);
    buttonsRight = left;
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        // The label's place lies between the commands and the history buttons.
        const auto item = i < (size_t) AppBarLayout::numCommands ? i : i + 1;
        // Button 8 (VIEW) takes item 8, but button 9 (UNDO) takes item 10, because item 9 is the
        // label.
        const auto r = placement.bounds[item].translated (left, 0);
        buttons[i]->setFontSize (placement.buttonFont);
        buttons[i]->InitializeMe (r.getX(), r.getY(), r.getWidth(), r.getHeight(), true);
        // Only command buttons in the first row count, so wrapped ones do not affect this edge.
        if (i < AppBarLayout::numCommands && r.getY() == buttonTop)
            buttonsRight = std::max (buttonsRight, r.getRight());
    }
    channelLabel->setBounds (placement.bounds[AppBarLayout::channelLabel].translated (left, 0));
    channelLabel->setFontHeight (placement.labelFont);
}

void AppBar::setToolBar (int x)
{
    for (auto& t : tools)
    {
        t->setFontSize (buttonFont);
        t->InitializeMe (x, barHeight - 22, toolWidth, toolHeight, true);
        x += toolWidth;
    }
}

void AppBar::setHistory (const History& h)
{
    auto& undo = *getButton (undoCommand);
    auto& redo = *getButton (redoCommand);
    auto& compare = *getButton (compareCommand);

    undo.setEnabled (h.canUndo);
    undo.setTooltip (h.undoText);
    redo.setEnabled (h.canRedo);
    redo.setTooltip (h.redoText);
    // Stays enabled while comparing, even if canCompare is false, so that the user can get back to
    // the edited program.
    compare.setEnabled (h.canCompare || h.comparing);
    compare.SetValue (h.comparing);
    compare.setTooltip (h.comparing ? "Back to the Edited Program" : "Compare with Stored");
}

AppBar::Button* AppBar::getButton (int command) const
{
    for (const auto& b : buttons)
        if (b->command == command)
            return b.get();
    return nullptr;
}
