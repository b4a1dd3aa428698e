// The embedded faces read by our own FreeType typeface letter exactly as
// JUCE's memory typeface of the same font data: outlines, advances and
// kerning, so no text on screen moves by a pixel.

#include "ui/panel/EmbeddedTypeface.h"

#include "VantorFontData.h"

#include <gtest/gtest.h>

namespace
{
    // Draws one line of white text in the same way for whichever face it is given, so two results
    // can differ only through the typeface.
    juce::Image lettered (juce::Typeface::Ptr face, float height, const juce::String& text)
    {
        // The software image type keeps the drawing in JUCE's own renderer, and the cleared start
        // makes pixels that no glyph touches compare equal.
        juce::Image image (juce::Image::ARGB, 2400, 48, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        juce::Font font (face);
        font.setHeight (height);
        g.setFont (font);
        g.setColour (juce::Colours::white);
        g.drawText (text, image.getBounds(), juce::Justification::centredLeft, false);
        return image;
    }

    // Walks the bounds of a alone, so both images must have the same size; those from lettered()
    // are 2400 by 48.
    int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return count;
    }

    TEST (EmbeddedTypeface, LettersAsJuceMemoryTypeface)
    {
        struct Face { const char* name; const char* data; int size; };
        const Face faces[] = {
            { "Carlito", VantorFontData::CarlitoRegular_ttf, VantorFontData::CarlitoRegular_ttfSize },
            { "Carlito Bold", VantorFontData::CarlitoBold_ttf, VantorFontData::CarlitoBold_ttfSize },
            { "Liberation Sans", VantorFontData::LiberationSansRegular_ttf, VantorFontData::LiberationSansRegular_ttfSize },
            { "Liberation Sans Bold", VantorFontData::LiberationSansBold_ttf, VantorFontData::LiberationSansBold_ttfSize },
        };

        // Every pair of printable ASCII characters once, for the kerning, and
        // panel words with letters beyond ASCII.
        juce::String pairs;
        // Codes 32 to 126 give 95 by 95 pairs, 9025 in all or 18050 characters. This string is
        // only measured, being far too long for the image.
        for (juce::juce_wchar a = 32; a < 127; ++a)
            for (juce::juce_wchar b = 32; b < 127; ++b)
                pairs << juce::String::charToString (a) << juce::String::charToString (b);
        const juce::String words (juce::CharPointer_UTF8 ("AVATAR To Wa LFO 1 \xc2\xb0 Kl\xc3\xa4nge \xe2\x80\x93 Fi\xc3\x9f\xe2\x80\xa6"));

        for (const auto& f : faces)
        {
            SCOPED_TRACE (f.name);
            const auto juceFace = juce::Typeface::createSystemTypefaceFor (f.data, (size_t) f.size);
            const auto ours = EmbeddedTypeface::create (f.data, (size_t) f.size);
            // Ends the whole test on a failed load, since the checks below go through ours.
            ASSERT_NE (ours, nullptr);
            EXPECT_EQ (ours->getName(), juceFace->getName());
            EXPECT_EQ (ours->getStyle(), juceFace->getStyle());
            EXPECT_EQ (ours->getAscent(), juceFace->getAscent());

            juce::Array<int> juceGlyphs, ourGlyphs;
            juce::Array<float> juceOffsets, ourOffsets;
            // The offsets are running positions, so one wrong advance or kerning value shifts
            // those after it. They are compared as exact floats, without tolerance.
            juceFace->getGlyphPositions (pairs + words, juceGlyphs, juceOffsets);
            ours->getGlyphPositions (pairs + words, ourGlyphs, ourOffsets);
            EXPECT_EQ (ourGlyphs, juceGlyphs);
            EXPECT_EQ (ourOffsets, juceOffsets);

            // Glyph numbers and offsets say nothing about outlines, so those are compared as drawn
            // pixels, at a fractional height too.
            for (const float height : { 7.5f, 12.0f, 30.0f })
                EXPECT_EQ (differingPixels (lettered (ours, height, words), lettered (juceFace, height, words)), 0)
                    << "at height " << height;
        }
    }
}
