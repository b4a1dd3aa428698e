#pragma once

#include "ui/panel/DragReadout.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The rate slider's arithmetic (200 x 18 pixels, 0 ... 1000 ms).
namespace RateMath
{
    constexpr int width = 200;
    constexpr int height = 18;
    constexpr int arrowWidth = 18;
    constexpr int barEnd = 182;               // right end of the bar
    constexpr int highArrowFrom = 183;        // presses from here step up
    constexpr float pixelsPerMs = 164.0f / 1000.0f;
    constexpr int defaultMaximum = 1000;

    // The value a drag to x gives, limited to 0 ... maximum.
    int valueAt (float x, int maximum = defaultMaximum);
    // Where the black part (right of the value) starts; it ends at barEnd.
    float blackFrom (int value);
    // "250 ms": the caption on the bar.
    juce::String caption (int value);
    // The repeat step a press at x starts: -1 left arrow, +1 right arrow, 0 drag.
    int pressStep (float x);
}

// A time in milliseconds with arrow buttons. A press on an arrow steps at once
// and repeats every 100 ms while held; a press on the bar drags the value.
class RateSlider : public juce::Component,
                   public juce::ChangeBroadcaster,
                   public juce::Timer,
                   public ReadoutSource
{
public:
    static constexpr int repeatMs = 100;

    RateSlider();

    void SetValue (int v);            // limited, no message
    void ValueChanging (int v);       // limited, repaints, reports
    void EngageTimer (int step);      // starts repeating step every 100 ms
    void setMaximum (int m);
    int getMaximum() const { return maximum; }
    int getValue() const { return value; }
    int getRepeatStep() const { return repeatStep; }
    // The caption while the bar is dragged.
    juce::String readoutText() const override { return dragging ? RateMath::caption (value) : juce::String(); }

    // Gesture entry points in component pixels (the mouse callbacks use them).
    void pressAt (float x);
    void dragTo (float x);
    void release();
    void timerCallback() override;    // one repeat step

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    int value = 0;
    int maximum = RateMath::defaultMaximum;
    int repeatStep = 0;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RateSlider)
};
