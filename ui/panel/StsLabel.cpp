/*
 * Draws a single line of text over an optional fill and frame, and sends a synchronous change
 * message for a press inside it. InitializeMe sets the lettering and SetStyle the box,
 * independently of each other; both only store values and ask for a repaint, and paint reads them
 * back. The text doubles as the component's title, so the two are always set together.
 */
#include "ui/panel/StsLabel.h"

#include "ui/panel/VantorFonts.h"

StsLabel::StsLabel() = default;

void StsLabel::InitializeMe (juce::String newText, juce::String newFontName, float size, juce::Colour textColour,
                             int styleFlags, juce::Justification just)
{
    text = std::move (newText);
    fontName = std::move (newFontName);
    fontSize = size;
    colour = textColour;
    fontStyle = styleFlags;
    justification = just;
    setTitle (text);
    repaint();
}

void StsLabel::SetStyle (int newStyle, juce::Colour fillColour, juce::Colour frameColour)
{
    style = newStyle;
    fill = fillColour;
    frame = frameColour;
    repaint();
}

bool StsLabel::Caption (const juce::String& newText)
{
    if (newText == text)
        return false;
    setText (newText);
    return true;
}

void StsLabel::setText (const juce::String& newText)
{
    text = newText;
    setTitle (text);
    repaint();
}

bool StsLabel::isInside (int x, int y, int width, int height)
{
    // The first column and row do not count: a label 10 wide takes x from 1 to 9.
    return x >= 1 && x < width && y > 0 && y < height;
}

void StsLabel::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds();
    if (style >= 1)
    {
        g.setColour (fill);
        g.fillRect (area);
    }
    if (style >= 2)
    {
        g.setColour (frame);
        g.drawRect (area, 1);
    }
    g.setColour (colour);
    g.setFont (fontName.equalsIgnoreCase ("Calibri") ? VantorFonts::panel (fontSize, fontStyle)
                                                     : VantorFonts::list (fontSize, fontStyle));
    // Only a framed label insets its text, 2 px left and right, to keep it off the frame line.
    g.drawText (text, style >= 2 ? area.reduced (2, 0) : area, justification, true);
}

void StsLabel::mouseDown (const juce::MouseEvent& e)
{
    if (isInside (e.x, e.y, getWidth(), getHeight()))
        sendSynchronousChangeMessage();
}

void StsLabel::setFontHeight (float size)
{
    if (fontSize == size)
        return;
    fontSize = size;
    repaint();
}
