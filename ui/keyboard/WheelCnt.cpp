/*
 * Keeps a clamped wheel value and the filmstrip frame that shows it, and sends changes through
 * MidiCntrState. Drags, wheel steps and the spring back all go through SetValue with sending on. A
 * drag counts only between pressAt and release.
 */
#include "ui/keyboard/WheelCnt.h"

#include "state/MidiCntrState.h"
#include "ui/keyboard/KeyboardLogic.h"
#include "ui/panel/Pictures.h"

// The initialisers build on one another in the order the members are declared: the maximum is
// raised to at least the minimum before jlimit uses both, and restValue is ready before value and
// frame.
WheelCnt::WheelCnt (MidiCntrState& s, int minValue, int maxValue, int startValue, bool pitch)
    : state (s), minimum (minValue), maximum (juce::jmax (minValue, maxValue)),
      restValue (juce::jlimit (minimum, maximum, startValue)), pitchMode (pitch),
      value (restValue), frame (KeyboardLogic::wheelFrame ((float) restValue, maximum))
{
}

void WheelCnt::SetValue (int newValue, bool shouldSend)
{
    newValue = juce::jlimit (minimum, maximum, newValue);
    if (newValue == value)
        return;

    // The new value must be stored before send, which reads the member.
    value = newValue;
    frame = KeyboardLogic::wheelFrame ((float) value, maximum);
    if (shouldSend)
        send();
    repaint();
}

void WheelCnt::send()
{
    if (pitchMode)
        state.Send_PchBn_Message (state.synthChannel, KeyboardLogic::pitchBendOf (value), true, true);
    else
        state.Send_CC_Message (state.synthChannel, 1, value, true, true);
}

void WheelCnt::returnToRest()
{
    // Clearing the mark makes further drags do nothing until the next press.
    pressed = false;
    if (pitchMode)
        SetValue (restValue, true);
}

void WheelCnt::pressAt (int y)
{
    pressed = true;
    yAtPress = y;
    valueAtPress = value;
}

void WheelCnt::dragTo (int y)
{
    // Each drag is worked out from the press position and value, not from the previous drag event.
    if (pressed)
        SetValue (KeyboardLogic::wheelDragValue (valueAtPress, yAtPress, y, maximum), true);
}

void WheelCnt::release()
{
    // Without a press there is nothing to end, so a stray release does not move a pitch wheel.
    if (! pressed)
        return;
    pressed = false;
    if (pitchMode)
        SetValue (restValue, true);
}

void WheelCnt::wheelStep (int direction)
{
    if (direction != 0)
        SetValue (value + (direction > 0 ? 1 : -1), true);
}

void WheelCnt::paint (juce::Graphics& g)
{
    const auto strip = Pictures::sizeOf (Picture::wheelStrip);
    const float frameHeight = (float) strip.getHeight() / (float) Pictures::wheelFrames;
    Pictures::draw (g, Picture::wheelStrip, getLocalBounds().toFloat(),
                    { 0.0f, frameHeight * (float) frame, (float) strip.getWidth(), frameHeight });
}

void WheelCnt::mouseDown (const juce::MouseEvent& e)   { pressAt (e.y); }
void WheelCnt::mouseDrag (const juce::MouseEvent& e)   { dragTo (e.y); }
void WheelCnt::mouseUp (const juce::MouseEvent&)       { release(); }

void WheelCnt::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Undoes the system's reversed scrolling; after that only the sign counts, one step per event.
    const float delta = wheel.deltaY * (wheel.isReversed ? -1.0f : 1.0f);
    if (delta != 0.0f)
        wheelStep (delta > 0.0f ? 1 : -1);
}
