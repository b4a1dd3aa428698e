/*
 * Holds an on/off value, draws it as a picture with an optional caption, and tells change
 * listeners when a press flips it.
 */
#include "ui/panel/Check_But.h"

#include "ui/panel/Pictures.h"
#include "ui/panel/VantorFonts.h"

Check_But::Check_But() = default;

void Check_But::InitializeMe (juce::String text, int left, int top, int width, int height,
                              float size, juce::Colour textColour, bool withCaption)
{
    caption = std::move (text);
    fontSize = size;
    colour = textColour;
    showCaption = withCaption;
    // The title is the name accessibility clients read, so it has to follow the caption here and
    // in SetCaption.
    setTitle (caption);
    setBounds (left, top, width, height);
    repaint();
}

void Check_But::SetValue (bool newValue)
{
    if (value == newValue)
        return;
    value = newValue;
    repaint();
}

void Check_But::SetCaption (juce::String text)
{
    caption = std::move (text);
    setTitle (caption);
    repaint();
}

void Check_But::press()
{
    pressed = true;
    value = ! value;
    repaint();
    // Listeners run inside this call, so it comes last: they already see the new value and the
    // pressed mark.
    sendSynchronousChangeMessage();
}

void Check_But::release()
{
    if (! pressed)
        return;
    pressed = false;
    repaint();
}

void Check_But::paint (juce::Graphics& g)
{
    // The pressed picture takes precedence over the value, so the new on or off state shows only
    // after the release.
    const auto picture = pressed ? Picture::checkPressed : (value ? Picture::checkOn : Picture::checkOff);
    Pictures::draw (g, picture, { 2.0f, 2.0f, 20.0f, 11.0f });
    if (showCaption)
    {
        g.setColour (colour);
        g.setFont (VantorFonts::list (fontSize));
        g.drawText (caption, juce::Rectangle<int> (30, 0, 300, 15), juce::Justification::centredLeft, true);
    }
}

void Check_But::mouseDown (const juce::MouseEvent&) { press(); }
void Check_But::mouseUp (const juce::MouseEvent&) { release(); }
