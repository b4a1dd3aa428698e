#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A check box with an optional caption. A press flips the value and reports;
// the box shows its pressed picture until the release.
class Check_But : public juce::Component,
                  public juce::ChangeBroadcaster
{
public:
    Check_But();

    void InitializeMe (juce::String caption, int left, int top, int width, int height,
                       float fontSize, juce::Colour colour, bool showCaption);
    void SetValue (bool value);    // no message
    bool getValue() const { return value; }
    void SetCaption (juce::String text);
    const juce::String& getCaption() const { return caption; }
    bool isPressed() const { return pressed; }

    void press();      // marks pressed, flips, repaints, reports
    void release();    // clears the pressed mark

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    juce::String caption;
    float fontSize = 12.0f;
    juce::Colour colour { 0xffdddddd };
    bool showCaption = true;
    bool value = false;
    bool pressed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Check_But)
};
