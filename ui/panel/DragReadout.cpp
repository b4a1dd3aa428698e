#include "ui/panel/DragReadout.h"

#include "ui/panel/VantorFonts.h"

#include <algorithm>
#include <cmath>

namespace ReadoutPlacement
{
juce::Rectangle<int> place (juce::Point<int> pointer, int width, int height, juce::Rectangle<int> window)
{
    int x = pointer.x + rightGap;
    if (x + width > window.getRight())
        x = pointer.x - leftGap - width;

    int y = pointer.y - aboveGap - height;
    if (y < window.getY())
        y = pointer.y + belowGap;

    // Right and bottom first, so a box too large for the window keeps its
    // top left corner (the start of the text) in sight.
    x = std::max (window.getX(), std::min (x, window.getRight() - width));
    y = std::max (window.getY(), std::min (y, window.getBottom() - height));
    return { x, y, width, height };
}
}

namespace
{
    const juce::Colour background (0xf01c1d20);
    const juce::Colour outline (0xff8fc9e6);
    const juce::Colour lettering (0xffeeeeee);
}

DragReadout::DragReadout (juce::Component& a)
    : area (a), font (VantorFonts::list (fontHeight))
{
    setInterceptsMouseClicks (false, false);
    setAlwaysOnTop (true);
    setOpaque (false);
    area.addChildComponent (*this);
    area.addMouseListener (&follower, true);
}

DragReadout::~DragReadout()
{
    area.removeMouseListener (&follower);
}

void DragReadout::track (const juce::Component& source, juce::Point<int> pointer)
{
    const auto* readable = dynamic_cast<const ReadoutSource*> (&source);
    show (readable != nullptr ? readable->readoutText() : juce::String(), pointer);
}

void DragReadout::layOut (const juce::String& newText)
{
    text = newText;
    glyphs.clear();
    glyphs.addLineOfText (font, text, (float) paddingX, (float) paddingY + font.getAscent());
    boxWidth = (int) std::ceil (glyphs.getBoundingBox (0, -1, false).getRight()) + paddingX;
    boxHeight = (int) std::ceil (font.getHeight()) + 2 * paddingY;
}

void DragReadout::show (const juce::String& newText, juce::Point<int> pointer)
{
    if (newText.isEmpty())
    {
        hide();
        return;
    }

    const bool newLettering = newText != text;
    if (newLettering)
        layOut (newText);

    const auto box = ReadoutPlacement::place (pointer, boxWidth, boxHeight, area.getLocalBounds());
    if (! isVisible())
    {
        setBounds (box);
        setVisible (true);
        toFront (false);
        return;
    }

    // setBounds repaints the old box and the new one; a new text in the same
    // box repaints only the box.
    if (box != getBounds())
        setBounds (box);
    else if (newLettering)
        repaint();
}

void DragReadout::hide()
{
    setVisible (false);
}

void DragReadout::paint (juce::Graphics& g)
{
    // Only fills and the glyphs laid out beforehand: no text layout, path or
    // saved state here.
    const auto bounds = getLocalBounds();
    g.setColour (background);
    g.fillRect (bounds);
    g.setColour (outline);
    g.drawRect (bounds, 1);
    g.setColour (lettering);
    // The same font as the glyphs', so drawing them saves no state.
    g.setFont (font);
    glyphs.draw (g);
}
