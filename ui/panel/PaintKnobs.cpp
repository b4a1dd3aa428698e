/*
 * Draws the knob as a strip of frames, one per pointer position, and the scale rings that go
 * around it. Frames and ticks take their angles from the same sweepAngle, so the pointer of the
 * first, middle and last position lines up with the long ticks. Points around a centre come from
 * polar, which measures angles clockwise from the top. Everything is painted back to front, so the
 * order of the calls decides what covers what.
 */
#include "ui/panel/PicturePainters.h"
#include "ui/panel/PictureGeometry.h"

#include <cmath>

namespace
{
    using juce::Colour;
    using juce::Point;
    namespace Geo = PictureGeometry;

    // Angle of a value position (0..1) in radians, clockwise from twelve o'clock.
    float sweepAngle (float position)
    {
        const float sweep = juce::degreesToRadians (Geo::knobSweepDegrees);
        return -0.5f * sweep + position * sweep;
    }

    // Sine goes with x and minus cosine with y because y grows downwards: angle 0 lands right
    // above the centre, a quarter turn lands to its right.
    Point<float> polar (Point<float> centre, float radius, float angle)
    {
        return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
    }

    void fillCircle (juce::Graphics& g, Point<float> c, float r)
    {
        g.fillEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
    }

    void strokeCircle (juce::Graphics& g, Point<float> c, float r, float width)
    {
        g.drawEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r, width);
    }

    // One frame: a dark knurled skirt, a satin top face with a fixed light
    // from the upper left, and a bright pointer line with a dark edge so it
    // reads on any background.
    void paintKnobFrame (juce::Graphics& g, float angle, float pixelScale)
    {
        const Point<float> c { Geo::knobCapX, Geo::knobCapY };
        const float r = Geo::knobCapRadius;

        // A soft contact shadow, down and to the right, softening the edge of
        // the hard shadow ellipse drawn under every knob.
        {
            const Point<float> s { c.x + 1.5f, c.y + 2.5f };
            // The radial fade reaches zero at r + 3.5, the radius of the circle filled with it, so
            // the shadow has no visible rim.
            juce::ColourGradient soft (Colour (0x99000000), s.x, s.y, Colour (0x00000000), s.x + r + 3.5f, s.y, true);
            soft.addColour (0.8, Colour (0x66000000));
            g.setGradientFill (soft);
            fillCircle (g, s, r + 3.5f);
        }

        // Skirt.
        g.setGradientFill (juce::ColourGradient (Colour (0xff3a3b40), c.x, c.y - r,
                                                 Colour (0xff08080a), c.x, c.y + r, false));
        fillCircle (g, c, r);

        // Knurling: ridges around the skirt turn with the knob.
        const int ridges = 40;
        for (int i = 0; i < ridges; ++i)
        {
            // Starting from the pointer's angle makes the ridges turn with it, 9 degrees apart.
            const float a = angle + juce::MathConstants<float>::twoPi * (float) i / (float) ridges;
            const auto inner = polar (c, r - 2.6f, a), outer = polar (c, r - 0.4f, a);
            // Ridges facing the light are lighter.
            const float lit = 0.5f + 0.5f * std::cos (a + juce::MathConstants<float>::pi * 0.25f);
            g.setColour (Colour (0xffffffff).withAlpha (0.05f + 0.16f * lit));
            g.drawLine ({ inner, outer }, 0.6f);
        }
        g.setColour (Colour (0xff000000).withAlpha (0.7f));
        // Half a unit wide and centred a quarter inside, the dark line ends exactly at the skirt's
        // edge.
        strokeCircle (g, c, r - 0.25f, 0.5f);

        // Top face.
        const float face = r - 3.0f;
        // The bright centre sits up and to the left to match the ridges' light, and the outer
        // point lies beyond the face's rim.
        juce::ColourGradient satin (Colour (0xff55575d), c.x - 3.5f, c.y - 4.5f,
                                    Colour (0xff18191c), c.x + face, c.y + face, true);
        satin.addColour (0.55, Colour (0xff2b2c30));
        g.setGradientFill (satin);
        fillCircle (g, c, face);

        // Fine concentric turning marks of a machined cap.
        for (float rr = 2.0f; rr < face; rr += 1.5f)
        {
            g.setColour (Colour (0xffffffff).withAlpha (0.035f));
            strokeCircle (g, c, rr, 0.4f);
        }

        // Bevel: the face's rim catches light above, falls into shade below.
        g.setGradientFill (juce::ColourGradient (Colour (0x70ffffff), c.x, c.y - face,
                                                 Colour (0x90000000), c.x, c.y + face, false));
        strokeCircle (g, c, face, 0.8f);

        // Pointer.
        const auto from = polar (c, 3.0f, angle), to = polar (c, r - 0.6f, angle);
        const juce::PathStrokeType::EndCapStyle cap = juce::PathStrokeType::rounded;
        juce::Path line;
        line.startNewSubPath (from);
        line.lineTo (to);
        g.setColour (Colour (0xc0000000));
        g.strokePath (line, juce::PathStrokeType (3.6f, juce::PathStrokeType::curved, cap));
        g.setColour (Colour (0xfff6f6f2));
        // The bright stroke lies on the dark one and leaves 0.85 of it showing on each side (3.6
        // against 1.9). Below a pixelScale of about 0.53 it widens so as not to fade: 0.4 gives
        // 2.5.
        g.strokePath (line, juce::PathStrokeType (juce::jmax (1.9f, 1.0f / pixelScale), juce::PathStrokeType::curved, cap));
    }

    void tick (juce::Graphics& g, Point<float> c, float angle, float from, float to, float width)
    {
        g.drawLine ({ polar (c, from, angle), polar (c, to, angle) }, width);
    }

    // The recessed well and the scale of ticks shared by all three rings.
    void paintScale (juce::Graphics& g, Point<float> c)
    {
        juce::ColourGradient well (Colour (0xff050506), c.x, c.y - 17.0f,
                                   Colour (0xff26272a), c.x, c.y + 17.0f, false);
        g.setGradientFill (well);
        fillCircle (g, c, 16.8f);
        g.setColour (Colour (0x30ffffff));
        strokeCircle (g, c, 16.8f, 0.6f);

        const int ticks = 11;
        for (int i = 0; i < ticks; ++i)
        {
            const bool major = i == 0 || i == ticks / 2 || i == ticks - 1;
            g.setColour (major ? Colour (0xffe6e6e6) : Colour (0xff9a9a9a));
            // Dividing by ticks - 1 puts the last of the 11 ticks at position 1 and tick 5 at the
            // top. They start at 18.2, clear of the well's rim at 16.8.
            tick (g, c, sweepAngle ((float) i / (float) (ticks - 1)), 18.2f, major ? 21.6f : 20.4f, major ? 1.3f : 1.0f);
        }
    }

    void paintMinusZeroPlus (juce::Graphics& g, Point<float> c)
    {
        g.setColour (Colour (0xffe6e6e6));
        // At radius 23 this lies about 19.5 to the left of the centre and 12.2 below it; the plus
        // mirrors it on the right.
        const auto minus = polar (c, 23.0f, juce::degreesToRadians (-122.0f));
        const auto plus = polar (c, 23.0f, juce::degreesToRadians (122.0f));
        const float arm = 2.6f, width = 1.3f;
        g.drawLine (minus.x - arm, minus.y, minus.x + arm, minus.y, width);
        g.drawLine (plus.x - arm, plus.y, plus.x + arm, plus.y, width);
        g.drawLine (plus.x, plus.y - arm, plus.x, plus.y + arm, width);
        // Three units further out than the signs, so that the zero's lower edge, at 23.8, clears
        // the top tick, which ends at 21.6.
        const auto zero = polar (c, 26.0f, 0.0f);
        g.drawEllipse (zero.x - 1.7f, zero.y - 2.2f, 3.4f, 4.4f, 1.0f);
    }

    // One wave in a 12 x 7 box, as the value texts name them.
    void addShape (juce::Path& p, Geo::ShapeIcon shape, juce::Rectangle<float> a)
    {
        const float w = a.getWidth(), h = a.getHeight();
        switch (shape)
        {
            case Geo::ShapeIcon::saw:
                p.startNewSubPath (a.getX(), a.getBottom());
                p.lineTo (a.getX() + w * 0.5f, a.getY());
                p.lineTo (a.getX() + w * 0.5f, a.getBottom());
                p.lineTo (a.getRight(), a.getY());
                p.lineTo (a.getRight(), a.getBottom());
                break;
            case Geo::ShapeIcon::triangle:
                p.startNewSubPath (a.getX(), a.getBottom());
                p.lineTo (a.getX() + w * 0.25f, a.getY());
                p.lineTo (a.getX() + w * 0.75f, a.getBottom());
                p.lineTo (a.getRight(), a.getY() + h * 0.5f);
                break;
            case Geo::ShapeIcon::pulse:
                p.startNewSubPath (a.getX(), a.getBottom());
                p.lineTo (a.getX(), a.getY());
                p.lineTo (a.getCentreX(), a.getY());
                p.lineTo (a.getCentreX(), a.getBottom());
                p.lineTo (a.getRight(), a.getBottom());
                p.lineTo (a.getRight(), a.getY());
                break;
        }
    }

    void paintShapes (juce::Graphics& g, Point<float> c)
    {
        g.setColour (Colour (0xffe6e6e6));
        const juce::PathStrokeType stroke (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::square);
        for (const auto& icon : Geo::shapeRingIcons)
        {
            const auto p = polar (c, icon.radius, juce::degreesToRadians (icon.degrees));
            // A fresh path for each icon, because addShape appends to what it is given.
            juce::Path wave;
            addShape (wave, icon.shape, juce::Rectangle<float> (12.0f, 7.0f).withCentre (p));
            g.strokePath (wave, stroke);
        }
    }
}

namespace PicturePainters
{
    void paintKnobStrip (juce::Graphics& g, float pixelScale)
    {
        for (int f = 0; f < Pictures::knobFrames; ++f)
        {
            // Undoes the clip and the shift after each frame; otherwise the shifts would add up
            // and the clips would shrink to nothing.
            juce::Graphics::ScopedSaveState save (g);
            const float x = (float) Pictures::knobFrameSourceX (f);
            // Clipped before the shift, while x still counts along the strip, so a frame's shadow
            // cannot spill into its neighbour.
            g.reduceClipRegion (juce::Rectangle<float> (x, 0.0f, (float) Pictures::knobFrameSize,
                                                        (float) Pictures::knobFrameSize).toNearestInt());
            g.addTransform (juce::AffineTransform::translation (x, 0.0f));
            // The first frame gets position 0 and the last exactly 1, which needs at least two
            // frames.
            paintKnobFrame (g, sweepAngle ((float) f / (float) (Pictures::knobFrames - 1)), pixelScale);
        }
    }

    // Kind 1 adds the minus, zero and plus signs, kind 2 the wave icons; other values leave the
    // bare scale.
    void paintRing (juce::Graphics& g, int kind)
    {
        const Point<float> c { Geo::ringCentreX, Geo::ringCentreY };
        paintScale (g, c);
        if (kind == 1)
            paintMinusZeroPlus (g, c);
        else if (kind == 2)
            paintShapes (g, c);
    }
}
