#pragma once

#include "ui/panel/ControlGestures.h"

#include <juce_gui_basics/juce_gui_basics.h>

class StsResor;

// A panel control without a parameter, for settings that are not program
// values (the MIDI setup's clock box). It holds its own value and range,
// never stores or sends anything: each gesture sets actionCode and reports to
// the owner, which shows values with ValueChanged.
//   1 = a new value (knob drag), 64 = a switch or split value, 67 = a drag
//   began, 99 = the value box was clicked (the owner opens its own menu),
//   100 = right button, ctrl key or small scale.
class jCont : public juce::Component,
              public juce::ChangeBroadcaster
{
public:
    explicit jCont (StsResor& resources);
    ~jCont() override;

    // Styles 0, 1, 3, 4, 5, 9, 12, 101. The top is kept 16 above the given top.
    void InitializeMe (int value, juce::String caption, float left, float top, int width, int height,
                       int minimum, int maximum, int style, int kind);

    // Shows a value (clamped) with its text; repaints only when it changed.
    void ValueChanged (int value, juce::String text);
    void ScaleMe (float scale);

    int getValue() const { return value; }
    juce::String getValueText() const { return valueText; }
    juce::String getCaption() const { return caption; }
    int getStyle() const { return style; }
    ControlGestures::Range getRange() const { return { minimum, maximum }; }

    // The value the last gesture produced (read by the owner for 1 and 64).
    int pendingValue = 0;
    int actionCode = 0;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // The mouse handlers' work, callable by tests.
    void pressAt (juce::Point<int> position, bool rightButton = false, bool ctrlKey = false);
    // fine: Shift held, a quarter of the speed (restarted from where it is
    // when Shift changes).
    void dragTo (juce::Point<int> position, bool fine = false);
    void releaseAt (juce::Point<int> position);

private:
    void report (int code);

    StsResor& resources;
    int value = 0;
    int minimum = 0, maximum = 0;
    juce::String caption;
    juce::String valueText;
    int kind = 0;
    int style = 0;
    float left = 0.0f, top = 0.0f;
    int width = 0, height = 0;
    float scale = 1.0f;
    int knobFrame = 0;
    bool dragging = false;
    int dragStartValue = 0;
    bool dragFine = false;
    juce::Point<int> pressPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (jCont)
};
