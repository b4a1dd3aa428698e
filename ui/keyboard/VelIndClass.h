#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The velocity control: a press in its left slot arms it and dragging sets
// the keys' velocity (127 at the top). At 5 and below the keys take the
// velocity from the click height, which the control shows as "TOUCH".
class VelIndClass : public juce::Component
{
public:
    explicit VelIndClass (MidiCntrState& state);

    void setValue (int value);
    int getValue() const;
    void setScale (float newScale);

    // Gesture entry points (the mouse callbacks use them), component pixels.
    void pressAt (float x, float y);   // arms only; the drag sets the value
    void dragTo (float y);
    void release() { armed = false; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    static constexpr int designWidth = 70, designHeight = 120, slotWidth = 40;

private:
    MidiCntrState& state;
    float scale = 1.0f;
    bool armed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelIndClass)
};
