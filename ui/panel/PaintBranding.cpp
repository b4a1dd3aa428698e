/*
 * Draws the panel's background tile, the wordmark and the emblem from vector shapes and gradients.
 * The tile takes its grain from a small pseudo-random generator, so the order in which numbers are
 * drawn is part of the picture: an extra draw changes everything after it. Wordmark and emblem
 * share one metal gradient, stretched over the height of the shape it fills, and both centre
 * themselves in the size that the geometry gives.
 */
#include "ui/panel/PicturePainters.h"
#include "ui/panel/PictureGeometry.h"

#include <cstdint>

namespace
{
    using juce::Colour;
    namespace Geo = PictureGeometry;

    // A fixed-seed generator: the texture is the same on every machine and run.
    struct Lcg
    {
        std::uint32_t state = 0x2f6b3a91u;
        float next()
        {
            state = state * 1664525u + 1013904223u;
            // The low eight bits are dropped because they repeat soonest in this kind of
            // generator. The remaining 24 fit a float exactly, so the result is at least 0 and
            // stays below 1.
            return (float) (state >> 8) / (float) (1u << 24);
        }
    };

    juce::ColourGradient brushedMetal (float top, float bottom)
    {
        juce::ColourGradient metal (Colour (0xfff4f5f7), 0.0f, top, Colour (0xff8e9196), 0.0f, bottom, false);
        // Two stops close together, at 48 and 52 percent, make a quick fall in brightness across
        // the middle, like a reflected horizon.
        metal.addColour (0.48, Colour (0xffc9cbcf));
        metal.addColour (0.52, Colour (0xffa3a6ab));
        return metal;
    }

    // The wordmark's letters, each in a cell 20 wide and 24 high.
    juce::Path letter (char c, float x, float y)
    {
        // The letters are centre lines to be stroked by the caller, not filled shapes. A character
        // without a case gives an empty path.
        juce::Path p;
        auto to = [&] (float lx, float ly) { p.lineTo (x + lx, y + ly); };
        auto from = [&] (float lx, float ly) { p.startNewSubPath (x + lx, y + ly); };
        switch (c)
        {
            case 'V': from (0, 0); to (10, 24); to (20, 0); break;
            case 'A': from (0, 24); to (10, 0); to (20, 24); from (5, 16); to (15, 16); break;
            case 'N': from (1, 24); to (1, 0); to (19, 24); to (19, 0); break;
            case 'T': from (0, 1); to (20, 1); from (10, 1); to (10, 24); break;
            case 'O': p.addRoundedRectangle (x + 1.5f, y + 1.5f, 17.0f, 21.0f, 6.0f); break;
            case 'R':
                from (1.5f, 24); to (1.5f, 1.5f); to (12, 1.5f);
                p.quadraticTo (x + 19, y + 1.5f, x + 19, y + 7.5f);
                p.quadraticTo (x + 19, y + 13.5f, x + 12, y + 13.5f);
                to (1.5f, 13.5f); from (9, 13.5f); to (20, 24);
                break;
            default: break;
        }
        return p;
    }
}

namespace PicturePainters
{
    void paintPanelTile (juce::Graphics& g)
    {
        const auto size = Geo::sizeOf (Picture::panelTile);
        const float w = (float) size.width;
        g.setColour (Colour (0xff171719));
        g.fillRect (0, 0, size.width, size.height);

        Lcg random;
        // Row-to-row variation, then short brush strokes that wrap around so
        // the tile repeats without seams.
        for (int y = 0; y < size.height; ++y)
        {
            const float v = random.next();
            // Values below 0.5 lighten the row with an alpha from 0.008 up to 0.014; the others
            // darken it with 0.01 up to 0.02.
            g.setColour (v < 0.5f ? Colour (0xffffffff).withAlpha (0.008f + 0.012f * v)
                                  : Colour (0xff000000).withAlpha (0.02f * v));
            g.fillRect (0.0f, (float) y, w, 1.0f);
        }
        for (int i = 0; i < 360; ++i)
        {
            // The cast puts y on a whole row, so a stroke, at most 1 high, does not spill into the
            // next one.
            const float x = random.next() * w, y = (float) (int) (random.next() * (float) size.height);
            const float length = 12.0f + 50.0f * random.next();
            const float shade = random.next();
            // Either branch takes one more number, so a stroke uses six whichever way the shade
            // falls.
            g.setColour (shade < 0.55f ? Colour (0xffffffff).withAlpha (0.012f + 0.02f * random.next())
                                       : Colour (0xff000000).withAlpha (0.025f + 0.035f * random.next()));
            const float h = 0.5f + 0.5f * random.next();
            g.fillRect (x, y, length, h);
            if (x + length > w)
                g.fillRect (x - w, y, length, h);
        }
    }

    void paintWordmark (juce::Graphics& g)
    {
        const auto size = Geo::sizeOf (Picture::wordmark);
        const char* text = "VANTOR";
        const float cell = 20.0f, gap = 9.0f;
        const float total = 6.0f * cell + 5.0f * gap;
        // The word is 6 * 20 + 5 * 9 = 165 wide, and half of the space left over goes to each
        // side.
        const float x0 = ((float) size.width - total) * 0.5f, y0 = ((float) size.height - 24.0f) * 0.5f;

        juce::Path word;
        for (int i = 0; i < 6; ++i)
            word.addPath (letter (text[i], x0 + (float) i * (cell + gap), y0));

        juce::Path outline;
        juce::PathStrokeType (3.4f, juce::PathStrokeType::beveled, juce::PathStrokeType::butt)
            .createStrokedPath (outline, word);

        // Engraved look: a dark shadow below, brushed metal on top.
        g.setColour (Colour (0xc0000000));
        g.fillPath (outline, juce::AffineTransform::translation (0.0f, 1.2f));
        g.setGradientFill (brushedMetal (y0, y0 + 24.0f));
        g.fillPath (outline);
    }

    void paintEmblem (juce::Graphics& g)
    {
        const auto size = Geo::sizeOf (Picture::emblem);
        const juce::Point<float> c ((float) size.width * 0.5f, (float) size.height * 0.5f);
        const float r = (float) size.width * 0.5f - 2.0f;

        // A hexagonal badge, a V cut through it and a sine crest above.
        juce::Path hexagon;
        // Starting at 30 degrees puts corners at the far left and right and flat edges above and
        // below. The margin of 2 in r leaves room for the outer half of the 2.2 wide rim.
        hexagon.addPolygon (c, 6, r, juce::MathConstants<float>::pi / 6.0f);
        g.setGradientFill (juce::ColourGradient (Colour (0xff2b2d31), c.x, c.y - r, Colour (0xff0b0b0c), c.x, c.y + r, false));
        g.fillPath (hexagon);
        g.setGradientFill (brushedMetal (c.y - r, c.y + r));
        g.strokePath (hexagon, juce::PathStrokeType (2.2f, juce::PathStrokeType::mitered));

        juce::Path v;
        v.startNewSubPath (c.x - 11.0f, c.y - 6.0f);
        v.lineTo (c.x, c.y + 13.0f);
        v.lineTo (c.x + 11.0f, c.y - 6.0f);
        g.strokePath (v, juce::PathStrokeType (3.4f, juce::PathStrokeType::beveled));

        juce::Path wave;
        for (int i = 0; i <= 32; ++i)
        {
            const float t = (float) i / 32.0f;
            const float x = c.x - 12.0f + 24.0f * t;
            // Screen y grows downwards, so the minus makes the crest come first: at i = 8, t is
            // 0.25 and the point lies at c.x - 6, c.y - 15.
            const float y = c.y - 12.0f - 3.0f * std::sin (t * juce::MathConstants<float>::twoPi);
            if (i == 0) wave.startNewSubPath (x, y); else wave.lineTo (x, y);
        }
        g.setColour (Colour (0xffff8a1f));
        g.strokePath (wave, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}
