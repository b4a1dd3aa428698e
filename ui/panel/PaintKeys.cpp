/*
 * Paints the keyboard's key pictures, the shadow over the screen, the film strip of wheel
 * positions and the small keyboard for choosing an octave. Each painter fills its picture from the
 * origin at the size given by the geometry, layering translucent gradients over a base colour, so
 * the order of the fills matters. The wheel strip holds one complete drawing per frame, and only
 * the angle derived from the frame number differs between them.
 */
#include "ui/panel/PicturePainters.h"
#include "ui/panel/PictureGeometry.h"

#include <cmath>

namespace
{
    using juce::Colour;
    namespace Geo = PictureGeometry;

    void paintWhiteKey (juce::Graphics& g, juce::Rectangle<float> r, bool down)
    {
        juce::Path body;
        // The body starts 3 above the picture and ends 0.5 short of its bottom; only the two lower
        // corners are rounded. The half unit left free at each side lets the dark fill below show
        // through as the gap between neighbouring keys.
        body.addRoundedRectangle (r.getX() + 0.5f, r.getY() - 3.0f, r.getWidth() - 1.0f, r.getHeight() + 2.5f,
                                  3.0f, 3.0f, false, false, true, true);
        g.setColour (Colour (0xff2a2a2a));
        g.fillRect (r);   // the gap between keys
        g.setGradientFill (juce::ColourGradient (down ? Colour (0xffc9c6bd) : Colour (0xfff4f2ec), 0.0f, r.getY(),
                                                 down ? Colour (0xffe0ddd4) : Colour (0xffffffff), 0.0f, r.getBottom(), false));
        g.fillPath (body);
        // Side shading gives the key its thickness.
        g.setGradientFill (juce::ColourGradient (Colour (0x26000000), r.getX(), 0.0f,
                                                 Colour (0x00000000), r.getX() + 5.0f, 0.0f, false));
        g.fillPath (body);
        // A pressed key tips down: shadow from the key bed above, no lip below.
        g.setGradientFill (juce::ColourGradient (Colour (down ? 0x70000000 : 0x40000000), 0.0f, r.getY(),
                                                 Colour (0x00000000), 0.0f, r.getY() + (down ? 18.0f : 8.0f), false));
        g.fillPath (body);
        if (! down)
        {
            g.setColour (Colour (0xffd6d3ca));
            g.fillRect (r.getX() + 1.5f, r.getBottom() - 5.0f, r.getWidth() - 3.0f, 1.0f);
        }
    }

    void paintBlackKey (juce::Graphics& g, juce::Rectangle<float> r, bool down)
    {
        juce::Path body;
        // Only the body is filled here, with no background behind it, so the area outside the
        // rounded lower corners keeps whatever the picture held before.
        body.addRoundedRectangle (r.getX(), r.getY() - 2.0f, r.getWidth(), r.getHeight() + 2.0f,
                                  2.0f, 2.0f, false, false, true, true);
        g.setColour (Colour (0xff050505));
        g.fillPath (body);
        // The top face, shorter at the front edge; pressed it lengthens and darkens.
        const float front = down ? 4.0f : 9.0f;
        // The front value divides the key's length between top face and bevel: 9 units go to the
        // bevel when the key is up, 4 when it is down.
        const auto top = r.reduced (2.0f, 0.0f).withTrimmedBottom (front);
        g.setGradientFill (juce::ColourGradient (down ? Colour (0xff151517) : Colour (0xff2a2b2f), 0.0f, top.getY(),
                                                 down ? Colour (0xff202124) : Colour (0xff3c3d42), 0.0f, top.getBottom(), false));
        g.fillRoundedRectangle (top, 1.5f);
        // Gloss streak down the top face.
        g.setColour (Colour (0xffffffff).withAlpha (down ? 0.06f : 0.13f));
        g.fillRoundedRectangle (top.getX() + 2.0f, top.getY() + 4.0f, 2.0f, top.getHeight() - 10.0f, 1.0f);
        // Front bevel.
        g.setGradientFill (juce::ColourGradient (Colour (0xff46474c), 0.0f, top.getBottom(),
                                                 Colour (0xff0c0c0d), 0.0f, r.getBottom(), false));
        // The bevel takes up where the top face ends and stops 1 short of the key's bottom, which
        // leaves a thin line of the near-black body as the front edge.
        g.fillRoundedRectangle (r.getX() + 1.0f, top.getBottom(), r.getWidth() - 2.0f, front - 1.0f, 1.5f);
    }
}

namespace PicturePainters
{
    void paintKey (juce::Graphics& g, Picture id)
    {
        const auto size = Geo::sizeOf (id);
        const juce::Rectangle<float> r (0.0f, 0.0f, (float) size.width, (float) size.height);
        if (id == Picture::keyWhiteUp || id == Picture::keyWhiteDown)
            paintWhiteKey (g, r, id == Picture::keyWhiteDown);
        else
            paintBlackKey (g, r, id == Picture::keyBlackDown);
    }

    void paintScreenShadow (juce::Graphics& g)
    {
        const auto size = Geo::sizeOf (Picture::screenShadow);
        juce::ColourGradient shade (Colour (0xb0000000), 0.0f, 0.0f, Colour (0x00000000), 0.0f, (float) size.height, false);
        // The extra stop makes the shadow fall quickly at first, from alpha 0xb0 to 0x60 in the
        // top 30 percent, and then fade slowly to nothing.
        shade.addColour (0.3, Colour (0x60000000));
        g.setGradientFill (shade);
        g.fillRect (0, 0, size.width, size.height);
    }

    // 35 frames stacked vertically; the ridges of the wheel roll past with the
    // frame, and a white mark shows where the wheel stands.
    void paintWheelStrip (juce::Graphics& g)
    {
        const float w = (float) Geo::wheelFrameWidth, h = (float) Geo::wheelFrameHeight;
        for (int f = 0; f < Pictures::wheelFrames; ++f)
        {
            juce::Graphics::ScopedSaveState save (g);
            const juce::Rectangle<float> frame (0.0f, h * (float) f, w, h);
            // The clip keeps this frame's drawing out of its neighbours in the strip. The saved
            // state lifts it again at the end of each pass; without that the clips would intersect
            // and the later frames would stay empty.
            g.reduceClipRegion (frame.toNearestInt());

            // Slot.
            g.setColour (Colour (0xff040404));
            g.fillRoundedRectangle (frame, 4.0f);
            const auto wheel = frame.reduced (4.0f, 3.0f);

            // The wheel seen from the front: a cylinder, lit in the middle.
            juce::ColourGradient body (Colour (0xff0e0e10), 0.0f, wheel.getY(), Colour (0xff0e0e10), 0.0f, wheel.getBottom(), false);
            body.addColour (0.5, Colour (0xff4a4b50));
            g.setGradientFill (body);
            g.fillRoundedRectangle (wheel, 3.0f);

            // Ridges on the cylinder: spacing by the cosine of their angle.
            const float turn = (float) f / (float) (Pictures::wheelFrames - 1);   // 0 at the bottom, 1 at the top
            const float radius = wheel.getHeight() * 0.62f;
            const float centreY = wheel.getCentreY();
            for (int i = -14; i <= 14; ++i)
            {
                // Ridges lie 0.11 radians apart, and the frame turns them all by -0.8 to 0.8. In
                // the middle frame of the 35, f = 17, turn is 0.5 and ridge 0 sits exactly at the
                // centre.
                const float a = (float) i * 0.11f + (turn - 0.5f) * 1.6f;
                // Past a quarter turn the sine folds back, so ridges on the far side would
                // reappear on the front. In frame 0, ridge -14 has an angle of -2.34, whose sine
                // of about -0.72 would place it inside the wheel, with a negative cosine as its
                // light.
                if (std::abs (a) >= 1.4f)
                    continue;
                const float y = centreY - radius * std::sin (a);
                // The radius is 0.62 of the wheel's height, more than half of it, so ridges leave
                // the visible part at about 0.94 radians, well before the angle limit above.
                if (y < wheel.getY() + 1.0f || y > wheel.getBottom() - 1.0f)
                    continue;
                const float light = std::cos (a);
                g.setColour (Colour (0xff000000).withAlpha (0.55f * light));
                // Lines get thinner as they turn away: 1.2 units at the centre, nearing 0.3
                // towards the edges.
                g.fillRect (wheel.getX(), y, wheel.getWidth(), 0.9f * light + 0.3f);
                g.setColour (Colour (0xffffffff).withAlpha (0.12f * light));
                g.fillRect (wheel.getX(), y + 0.9f, wheel.getWidth(), 0.5f);
            }

            // Position mark.
            const float markA = (turn - 0.5f) * 1.6f;
            // The mark uses the angle of ridge 0, so it travels with the ridges; change both
            // formulas together. At the ends of the travel it stands 0.62 * sin (0.8), about 0.44
            // of the wheel's height, from the centre and so remains on the wheel.
            if (std::abs (markA) < 1.4f)
            {
                const float y = centreY - radius * std::sin (markA);
                g.setColour (Colour (0xfff2f2f2).withAlpha (0.4f + 0.6f * std::cos (markA)));
                g.fillRect (wheel.getX() + 1.0f, y - 1.5f, wheel.getWidth() - 2.0f, 3.0f);
            }

            // Edge shading of the slot.
            g.setGradientFill (juce::ColourGradient (Colour (0x90000000), 0.0f, frame.getY(),
                                                     Colour (0x00000000), 0.0f, frame.getY() + 14.0f, false));
            g.fillRect (wheel);
            g.setGradientFill (juce::ColourGradient (Colour (0x00000000), 0.0f, frame.getBottom() - 14.0f,
                                                     Colour (0x90000000), 0.0f, frame.getBottom(), false));
            g.fillRect (wheel);
        }
    }

    // 128 notes in 25 units per octave: 75 white keys of 25/7 units.
    void paintOctaveSelector (juce::Graphics& g)
    {
        const auto size = Geo::sizeOf (Picture::octaveSelector);
        const float whiteWidth = Geo::octaveUnitsPerOctave / 7.0f;
        const float height = (float) size.height;

        g.setColour (Colour (0xff101010));
        g.fillRect (0, 0, size.width, size.height);
        for (int w = 0; w < Geo::octaveWhiteKeys; ++w)
        {
            const float x = (float) w * whiteWidth;
            // The first white key of each octave, C, is a little darker to make the octaves easy
            // to find.
            g.setColour ((w % 7) == 0 ? Colour (0xffd9d6cc) : Colour (0xffeeece6));
            g.fillRect (x + 0.25f, 0.0f, whiteWidth - 0.5f, height - 0.5f);
        }
        // Black keys after white keys C, D, F, G, A of each octave (the last
        // octave ends at G: no A sharp there).
        const int blackAfter[] = { 0, 1, 3, 4, 5 };
        for (int octave = 0; octave <= 10; ++octave)
            for (int k : blackAfter)
            {
                const int w = octave * 7 + k;
                // The eleventh octave has only white keys 70 to 74. After F, w is 73 and the black
                // key is drawn; after G, w + 1 is 75 and it is skipped.
                if (w + 1 >= Geo::octaveWhiteKeys)
                    continue;
                // The key is 0.64 of a white key wide and starts 0.32 before the boundary between
                // two white keys, so it is centred on that boundary.
                const float x = (float) (w + 1) * whiteWidth - whiteWidth * 0.32f;
                g.setColour (Colour (0xff17171a));
                g.fillRect (x, 0.0f, whiteWidth * 0.64f, height * 0.6f);
            }
    }
}
