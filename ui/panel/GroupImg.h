#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A plain patch over the panel used by the flash: with a colour it is a
// curtain (translucent black over the rest of the panel), without one it
// shows a stored picture (the flashed section as it looked before). Hidden, it
// parks at (-100, -100), 2 by 2. A press on it reports to the panel.
class GroupImg : public juce::Component,
                 public juce::ChangeBroadcaster,
                 public juce::Timer
{
public:
    explicit GroupImg (juce::Colour colour = juce::Colour());

    void setPicture (const juce::Image& picture);   // the snapshot's image
    const juce::Image& getPicture() const { return picture; }

    // To the front and visible; for ms > 0 hidden again after ms milliseconds.
    void showMe (int ms);
    void hideMe();
    bool isShown() const { return shown; }

    // A press: reports to the panel (the last act).
    void press();

    void timerCallback() override;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    juce::Colour colour;
    juce::Image picture;
    bool shown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroupImg)
};
