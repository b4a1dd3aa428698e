#pragma once

#include "ui/panel/Pictures.h"

#include <juce_graphics/juce_graphics.h>

// The code that draws each picture, in the picture's design units: the caller
// has already scaled the context to the pixel scale, which is passed on so
// hairlines can stay one device pixel wide.
namespace PicturePainters
{
    void paint (juce::Graphics& g, Picture id, float pixelScale);

    void paintKnobStrip (juce::Graphics& g, float pixelScale);
    void paintRing (juce::Graphics& g, int kind);

    void paintLed (juce::Graphics& g, Picture id);
    void paintSwitchLed (juce::Graphics& g);
    void paintCheck (juce::Graphics& g, Picture id);

    void paintKey (juce::Graphics& g, Picture id);
    void paintScreenShadow (juce::Graphics& g);
    void paintWheelStrip (juce::Graphics& g);
    void paintOctaveSelector (juce::Graphics& g);

    void paintEnvelopeBack (juce::Graphics& g, juce::Rectangle<float> area, float pixelScale);
    void paintPanelButton (juce::Graphics& g, juce::Rectangle<float> area, bool grey);
    void paintValueBox (juce::Graphics& g, juce::Rectangle<float> area);
    void paintLcdGlass (juce::Graphics& g, juce::Rectangle<float> area);
    void paintGridRow (juce::Graphics& g, juce::Rectangle<float> area, bool selected);
    void paintThumb (juce::Graphics& g, juce::Rectangle<float> area, bool horizontal);
    void paintRateBar (juce::Graphics& g, juce::Rectangle<float> area, bool arrowsPressed);
    void paintCornerHandle (juce::Graphics& g, juce::Rectangle<float> area);
    void paintTextButton (juce::Graphics& g, juce::Rectangle<float> area);

    void paintPanelTile (juce::Graphics& g);
    void paintWordmark (juce::Graphics& g);
    void paintEmblem (juce::Graphics& g);
}
