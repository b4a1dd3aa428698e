#pragma once

#include <juce_graphics/juce_graphics.h>

// The two typefaces of the editor, compiled into the binary and created from
// memory once per process: Carlito for panel lettering (where the design says
// Calibri) and Liberation Sans for lists and bars (where it says Arial). No
// text falls back to a font the machine happens to have.
namespace VantorFonts
{
    juce::Font panel (float height, int styleFlags = juce::Font::plain);   // Carlito
    juce::Font list (float height, int styleFlags = juce::Font::plain);    // Liberation Sans

    // Lettering shrinks with a scaled panel, but never below the height that
    // still reads on a 1x screen (a panel at half size would letter in 5 px).
    constexpr float minReadableHeight = 7.5f;
    inline float readable (float designHeight, float scale)
    {
        const float scaled = designHeight * scale;
        const float floor = designHeight < minReadableHeight ? designHeight : minReadableHeight;
        return scaled > floor ? scaled : floor;
    }

    juce::Typeface::Ptr panelTypeface (int styleFlags = juce::Font::plain);
    juce::Typeface::Ptr listTypeface (int styleFlags = juce::Font::plain);
}
