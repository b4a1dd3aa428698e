#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// A wheel of the keyboard strip: the pitch wheel (pitch bend, springs back to
// its rest value on release) or the modulation wheel (CC 1, stays where it is
// left). Moves go to the instrument and the host; values received from them
// move the wheel without sending.
class WheelCnt : public juce::Component
{
public:
    WheelCnt (MidiCntrState& state, int minimum, int maximum, int startValue, bool pitchMode);

    // Clamps, ignores an unchanged value, and sends only when asked.
    void SetValue (int value, bool send);
    int getValue() const { return value; }
    int getFrame() const { return frame; }
    bool isPitchWheel() const { return pitchMode; }

    // A pitch wheel off its rest springs back and sends; a modulation wheel stays.
    void returnToRest();

    // Gesture entry points (the mouse callbacks use them), component pixels.
    void pressAt (int y);
    void dragTo (int y);
    void release();
    void wheelStep (int direction);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    void send();

    MidiCntrState& state;
    const int minimum, maximum;
    const int restValue;
    const bool pitchMode;
    int value;
    int frame = 0;
    bool pressed = false;
    int yAtPress = 0, valueAtPress = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WheelCnt)
};
