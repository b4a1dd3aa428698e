#pragma once

#include "ui/panel/AppBarLayout.h"
#include "ui/panel/StsBut.h"
#include "ui/panel/StsLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class MidiCntrState;

// The row of command buttons, the MIDI channel label and the UNDO, REDO and
// COMPARE buttons at the top of the panel, laid out by AppBarLayout so that
// all of them stay inside the bar at any width. It only shows them: the main
// component listens to the buttons and the panel to the channel label.
class AppBar : public juce::Component,
               public juce::ChangeBroadcaster
{
public:
    struct Command { const char* caption; int command; };
    static constexpr Command commands[] = {
        { "BANKS", 99 }, { "FILE", 75 }, { "EDIT", 73 }, { "MIDI", 77 }, { "HOST", 729 },
        { "SEND", 701 }, { "RECV", 71 }, { "WRITE", 969 }, { "VIEW", 808 } };
    // The history buttons' commands, after the nine above in getButtons().
    static constexpr int undoCommand = 9101, redoCommand = 9102, compareCommand = 9103;
    static constexpr int buttonWidth = AppBarLayout::commandWidth, buttonHeight = AppBarLayout::itemHeight,
                         buttonTop = AppBarLayout::top;
    static constexpr float buttonFont = AppBarLayout::buttonFont;
    static constexpr int labelGap = AppBarLayout::groupGap, labelWidth = AppBarLayout::labelWidth,
                         labelHeight = AppBarLayout::itemHeight;
    static constexpr int toolWidth = 79, toolHeight = 16;
    static constexpr int designWidth = 1024;

    // A button with a tooltip (the history buttons name their step).
    class Button : public StsBut,
                   public juce::SettableTooltipClient
    {
    public:
        using StsBut::StsBut;
    };

    // What the history buttons show.
    struct History
    {
        bool canUndo = false, canRedo = false;
        juce::String undoText { "Undo" }, redoText { "Redo" };
        bool canCompare = false, comparing = false;
    };

    AppBar (int height, MidiCntrState& state);

    void setAppBar (int x);      // lays the items out from x
    void setToolBar (int x);     // the (empty) toolbar list
    void setHistory (const History& history);

    // The nine command buttons, then UNDO, REDO and COMPARE.
    const std::vector<std::unique_ptr<Button>>& getButtons() const { return buttons; }
    Button* getButton (int command) const;
    StsLabel& getChannelLabel() { return *channelLabel; }
    int getButtonsRight() const { return buttonsRight; }
    int getBarHeight() const { return barHeight; }
    const AppBarLayout::Placement& getPlacement() const { return placement; }

    void resized() override;

private:
    void layOut();

    MidiCntrState& state;
    int barHeight;
    int left = 0;
    std::vector<std::unique_ptr<Button>> buttons;
    std::vector<std::unique_ptr<StsBut>> tools;
    int buttonsRight = 0;
    std::unique_ptr<StsLabel> channelLabel = std::make_unique<StsLabel>();
    AppBarLayout::Placement placement;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppBar)
};
