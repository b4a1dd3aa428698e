/*
 * Builds one button for each entry of the fixed command table and lays them out left to right,
 * with the channel label after the last.
 */
#include "ui/panel/AppBar.h"

#include "state/MidiCntrState.h"

AppBar::AppBar (int height, MidiCntrState& controllerState)
    : state (controllerState), barHeight (height)
{
    for (const auto& c : commands)
    {
        auto b = std::make_unique<StsBut> (c.caption, c.command, 0);
        b->setFontSize (buttonFont);
        addAndMakeVisible (*b);
        buttons.push_back (std::move (b));
    }

    channelLabel->InitializeMe ({}, "Arial", 12.0f, juce::Colours::white, juce::Font::plain,
                               juce::Justification::centred);
    channelLabel->SetStyle (2, juce::Colour (0xff000000), juce::Colour (0xff9f9f9f));
    addAndMakeVisible (*channelLabel);

    // The layout calls come after the buttons and label exist, because they place what is already
    // in the lists.
    setAppBar (0);
    setToolBar (0);
    setSize (designWidth, barHeight);
}

void AppBar::setAppBar (int x)
{
    for (auto& b : buttons)
    {
        b->InitializeMe (x, buttonTop, buttonWidth, buttonHeight, true);
        x += buttonWidth;
    }
    // From x = 0 the nine buttons of 46 end at 414, and the label starts 8 further on, at 422.
    buttonsRight = x;
    channelLabel->setBounds (buttonsRight + labelGap, buttonTop, labelWidth, labelHeight);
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

// The bar keeps ownership of the button; an unknown command gives nullptr, so callers must check.
StsBut* AppBar::getButton (int command) const
{
    for (const auto& b : buttons)
        if (b->command == command)
            return b.get();
    return nullptr;
}
