#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A switch with an LED and a caption (setup panels). A press on the LED (x up
// to 19) flips it and reports.
class SwitchLED : public juce::Component,
                  public juce::ChangeBroadcaster
{
public:
    static constexpr int switchWidth = 19;   // presses at x <= this flip the switch

    SwitchLED (juce::String caption, juce::Colour colour, float fontSize = 13.0f);

    void setValue (bool on);      // no message
    bool getValue() const { return on; }
    void setCaption (juce::String text);
    const juce::String& getCaption() const { return caption; }

    static bool hitsSwitch (int x) { return x <= switchWidth; }

    // Flips the switch and reports when x hits it; returns whether it did.
    bool pressAt (int x);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    juce::String caption;
    juce::Colour colour;
    float fontSize;
    bool on = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchLED)
};
