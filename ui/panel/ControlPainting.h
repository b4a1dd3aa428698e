#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The drawing both kinds of panel control share (StsCont on the editing
// panel, jCont in dialogs): cached pictures and text only. Sizes are design
// sizes times `scale`; width and height are the control's on-screen size.
namespace ControlPainting
{
    // The value box: its picture stretched to the width, the text centred.
    void valueBox (juce::Graphics&, const juce::String& text, float width, float height, float scale);
    // A round LED at the left, the caption beside it.
    void ledWithCaption (juce::Graphics&, bool on, const juce::String& caption, float width, float height, float scale);
    // The value's text under a knob.
    void knobValue (juce::Graphics&, const juce::String& text, float width, float scale);
    // The vertical slider; fraction 0 (bottom) .. 1 (top).
    void slider (juce::Graphics&, float fraction, float width, float height, float scale);
    // The two LEDs of a two-way choice: value 1 lights the left, 2 the right.
    void splitLeds (juce::Graphics&, int value, float scale);
    // The dark backdrop of an LED switch centred on centreX; returns its area.
    juce::Rectangle<float> ledBackdrop (juce::Graphics&, float centreX, float scale);
    // The round LED inside that backdrop, keeping its proportions.
    void roundLedIn (juce::Graphics&, bool on, juce::Rectangle<float> backdrop, float scale);
}
