/*
 * Holds the geometry and drawing the overlays share, as free functions without state.
 */
#include "ui/window/OverlayBox.h"

#include "ui/panel/StsBut.h"
#include "ui/panel/VantorFonts.h"

namespace OverlayBox
{
    juce::Rectangle<int> centred (int W, int H, int w, int h)
    {
        // A 460 x 100 box in 1000 x 600 lands at 270, 250; in a window narrower than the box, x
        // turns negative.
        return { (W - w) / 2, (H - h) / 2, w, h };
    }

    void paintDialogBox (juce::Graphics& g, juce::Rectangle<int> box)
    {
        g.fillAll (juce::Colour (0x55000000));
        const auto b = box.toFloat();
        g.setColour (juce::Colour (0x56000000));
        g.fillRoundedRectangle (b.translated (10.0f, 10.0f), 10.0f);
        g.setColour (juce::Colours::black);
        g.fillRoundedRectangle (b, 10.0f);
        g.setColour (juce::Colour (0xff777777));
        // The 2 pixel line is centred on its path, so reducing by 1 keeps it inside the box.
        g.drawRoundedRectangle (b.reduced (1.0f), 10.0f, 2.0f);
    }

    void placeOkCancel (StsBut& ok, StsBut& cancel, juce::Rectangle<int> box, int buttonTop)
    {
        ok.InitializeMe (box.getX() + 368, box.getY() + buttonTop, 60, 24, true);
        cancel.InitializeMe (box.getX() + 280, box.getY() + buttonTop, 60, 24, true);
    }

    void drawCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                      float fontSize, int styleFlags, juce::Justification justification)
    {
        g.setColour (juce::Colour (textColour));
        g.setFont (VantorFonts::list (fontSize, styleFlags));
        // One line only: long text is squeezed to 90 percent width at most, then cut with an
        // ellipsis.
        g.drawFittedText (text, area, justification, 1, 0.9f);
    }
}
