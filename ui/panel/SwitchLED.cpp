/*
 * Shows an on/off state as an LED with a caption and flips it when the LED is pressed. A press
 * sends a synchronous change message but setValue does not, so a listener can set the value
 * without starting a loop.
 */
#include "ui/panel/SwitchLED.h"

#include "ui/panel/Pictures.h"
#include "ui/panel/VantorFonts.h"

SwitchLED::SwitchLED (juce::String text, juce::Colour captionColour, float size)
    : caption (std::move (text)), colour (captionColour), fontSize (size)
{
    setTitle (caption);
}

void SwitchLED::setValue (bool newValue)
{
    if (on == newValue)
        return;
    on = newValue;
    repaint();
}

void SwitchLED::setCaption (juce::String text)
{
    caption = std::move (text);
    setTitle (caption);
    repaint();
}

bool SwitchLED::pressAt (int x)
{
    if (! hitsSwitch (x))
        return false;
    on = ! on;
    repaint();
    // Sent after the flip, because listeners run inside this call and getValue must already return
    // the new state.
    sendSynchronousChangeMessage();
    return true;
}

void SwitchLED::paint (juce::Graphics& g)
{
    // The LED picture holds both states side by side: off at x 0, on at x 15.
    Pictures::draw (g, Picture::switchLed, { 0.0f, 5.0f, 14.0f, 9.0f },
                    { on ? 15.0f : 0.0f, 0.0f, 14.0f, 9.0f });
    g.setColour (colour);
    g.setFont (VantorFonts::panel (fontSize));
    g.drawText (caption, juce::Rectangle<int> (20, 0, 140, 18), juce::Justification::centredLeft, true);
}

void SwitchLED::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.x);
}
