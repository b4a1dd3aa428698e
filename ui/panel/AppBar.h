#pragma once

#include "ui/panel/StsBut.h"
#include "ui/panel/StsLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class MidiCntrState;

// The row of command buttons and the MIDI channel label at the top of the
// panel. It only shows them: the main component listens to the buttons and
// the panel to the channel label.
class AppBar : public juce::Component,
               public juce::ChangeBroadcaster
{
public:
    struct Command { const char* caption; int command; };
    static constexpr Command commands[] = {
        { "BANKS", 99 }, { "FILE", 75 }, { "EDIT", 73 }, { "MIDI", 77 }, { "HOST", 729 },
        { "SEND", 701 }, { "RECV", 71 }, { "WRITE", 969 }, { "VIEW", 808 } };
    static constexpr int buttonWidth = 46, buttonHeight = 16, buttonTop = 3;
    static constexpr float buttonFont = 11.0f;
    static constexpr int labelGap = 8, labelWidth = 70, labelHeight = 16;
    static constexpr int toolWidth = 79, toolHeight = 16;
    static constexpr int designWidth = 1024;

    AppBar (int height, MidiCntrState& state);

    void setAppBar (int x);      // lays the command buttons out from x
    void setToolBar (int x);     // the (empty) toolbar list

    const std::vector<std::unique_ptr<StsBut>>& getButtons() const { return buttons; }
    StsBut* getButton (int command) const;
    StsLabel& getChannelLabel() { return *channelLabel; }
    int getButtonsRight() const { return buttonsRight; }
    int getBarHeight() const { return barHeight; }

private:
    MidiCntrState& state;
    int barHeight;
    std::vector<std::unique_ptr<StsBut>> buttons;
    std::vector<std::unique_ptr<StsBut>> tools;
    int buttonsRight = 0;
    std::unique_ptr<StsLabel> channelLabel = std::make_unique<StsLabel>();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppBar)
};
