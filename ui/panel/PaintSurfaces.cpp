/*
 * Paints the panel's larger surfaces: envelope screen, buttons, value box, LCD glass, list rows,
 * scroll thumb, arrows, rate bar and corner handle. Each painter works inside the rectangle it is
 * given and layers from back to front, with fills first and highlights and outlines on top, so the
 * order of the calls is part of the look. Most shading goes through one helper for top-to-bottom
 * gradients, and the rate bar reuses the arrow painter for its ends. No painter keeps state, but
 * each leaves its last colour or gradient set in the graphics context.
 */
#include "ui/panel/PicturePainters.h"
#include "ui/panel/PictureGeometry.h"

namespace
{
    using juce::Colour;
    using juce::ColourGradient;
    namespace Geo = PictureGeometry;

    // Both points share x 0, so the colour depends on y alone. The gradient spans exactly r, and
    // anything painted above or below it takes the nearer end colour.
    ColourGradient vertical (Colour top, Colour bottom, juce::Rectangle<float> r)
    {
        return ColourGradient (top, 0.0f, r.getY(), bottom, 0.0f, r.getBottom(), false);
    }

}

namespace PicturePainters
{
    // The envelope editor's screen: dark glass with a fine grid and a frame.
    void paintEnvelopeBack (juce::Graphics& g, juce::Rectangle<float> r, float px)
    {
        // The grid below uses fixed coordinates from the origin, so r is expected to start at 0,
        // 0.
        g.setGradientFill (vertical (Colour (0xff0d1114), Colour (0xff050607), r));
        g.fillRect (r);
        // Gives a line one image pixel thick whatever the resolution: with px 2 it is 0.5 units.
        // px must not be zero.
        const float hair = 1.0f / px;
        for (float x = 5.0f; x < r.getRight(); x += 14.5f)
        {
            g.setColour (Colour (0x1cffffff));
            g.fillRect (x, 4.0f, hair, 64.0f);
        }
        // Draws lines at 4, 20, 36, 52 and 68. The limit of 68.5 lets the last one in despite the
        // float comparison.
        for (float y = 4.0f; y <= 68.5f; y += 16.0f)
        {
            // Only the line at 68 passes 67, which makes the bottom line of the grid brighter than
            // the others.
            g.setColour (Colour (y > 67.0f ? 0x50ffffff : 0x1cffffff));
            g.fillRect (0.0f, y, r.getWidth(), hair);
        }
        g.setColour (Colour (0xff3c3f44));
        g.drawRect (r, 1.0f);
        g.setColour (Colour (0xff000000));
        g.drawRect (r.reduced (1.0f), 1.0f);
    }

    // Panel buttons of styles 400 / 401: a rubber cap in a dark bezel, the
    // LED drawn over them separately.
    void paintPanelButton (juce::Graphics& g, juce::Rectangle<float> r, bool grey)
    {
        g.setColour (Colour (0xff020202));
        g.fillRoundedRectangle (r, 4.0f);
        // Leaves 2 units of bezel at the top and sides but 3 at the bottom, so the cap seems to
        // stand up from the panel.
        const auto cap = r.reduced (2.0f).withTrimmedBottom (1.0f);
        g.setGradientFill (grey ? vertical (Colour (0xff9c9ea3), Colour (0xff5d5f64), cap)
                                : vertical (Colour (0xff3b3c41), Colour (0xff141518), cap));
        g.fillRoundedRectangle (cap, 3.0f);
        g.setColour (Colour (0xffffffff).withAlpha (grey ? 0.35f : 0.16f));
        // The highlight stops 3 units short of each side, which is the cap's corner radius, so it
        // doesn't run out over the rounded corners.
        g.drawLine (cap.getX() + 3.0f, cap.getY() + 0.8f, cap.getRight() - 3.0f, cap.getY() + 0.8f, 0.8f);
        g.setColour (Colour (0x66000000));
        g.drawRoundedRectangle (cap, 3.0f, 0.8f);
    }

    void paintValueBox (juce::Graphics& g, juce::Rectangle<float> r)
    {
        // With the half-unit inset, the 1 unit outline centred on this edge falls within r.
        const auto box = r.reduced (0.5f);
        g.setGradientFill (vertical (Colour (0xff050506), Colour (0xff1b1c1f), box));
        g.fillRoundedRectangle (box, 3.0f);
        g.setColour (Colour (0xff5b5d62));
        g.drawRoundedRectangle (box, 3.0f, 1.0f);
        // An inner shadow that makes the box look sunken. It fades out 6 units below the top of
        // the box; the filled strip starts one unit lower, and its last unit lies past the fade
        // and is transparent.
        g.setGradientFill (vertical (Colour (0x80000000), Colour (0x00000000), box.withHeight (6.0f)));
        g.fillRoundedRectangle (box.reduced (1.0f).withHeight (6.0f), 2.0f);
    }

    // LCD glass: deep blue-black with a soft bloom, an inner bezel and a
    // faint diagonal reflection; the text is drawn over it by the LCD.
    void paintLcdGlass (juce::Graphics& g, juce::Rectangle<float> r)
    {
        g.setColour (Colour (0xff000000));
        g.fillRect (r);
        g.setColour (Colour (0xff2e3136));
        g.drawRoundedRectangle (r.reduced (0.5f), 4.0f, 1.0f);
        const auto glass = r.reduced (3.0f);
        // The radius is the distance from centre to corner, so the darkest colour is reached only
        // in the four corners.
        ColourGradient bloom (Colour (0xff12181d), glass.getCentreX(), glass.getCentreY(),
                              Colour (0xff030405), glass.getRight(), glass.getBottom(), true);
        g.setGradientFill (bloom);
        g.fillRoundedRectangle (glass, 3.0f);

        juce::Path band;
        // The band leans to the left: it covers 40 to 110 along the top and 10 to 60 along the
        // bottom. These offsets are fixed, so the glass has to be at least 110 wide to contain the
        // band.
        band.startNewSubPath (glass.getX() + 40.0f, glass.getY());
        band.lineTo (glass.getX() + 110.0f, glass.getY());
        band.lineTo (glass.getX() + 60.0f, glass.getBottom());
        band.lineTo (glass.getX() + 10.0f, glass.getBottom());
        band.closeSubPath();
        g.setGradientFill (ColourGradient (Colour (0x14ffffff), glass.getX() + 50.0f, glass.getY(),
                                           Colour (0x00ffffff), glass.getX() + 40.0f, glass.getBottom(), false));
        g.fillPath (band);
        g.setGradientFill (vertical (Colour (0x10ffffff), Colour (0x00ffffff), glass.withHeight (14.0f)));
        g.fillRoundedRectangle (glass.withHeight (14.0f), 3.0f);
        // Drawn last, so the dark rim also covers the ends of the band and the top sheen.
        g.setColour (Colour (0x60000000));
        g.drawRoundedRectangle (glass, 3.0f, 1.2f);
    }

    // Rows are drawn at 25 % opacity, so the picture itself is bright.
    void paintGridRow (juce::Graphics& g, juce::Rectangle<float> r, bool selected)
    {
        g.setGradientFill (selected ? vertical (Colour (0xff5bc7ee), Colour (0xff1b7aa3), r)
                                    : vertical (Colour (0xff6a6d73), Colour (0xff3a3c40), r));
        g.fillRect (r);
        // A light line at the top and a black one at the bottom keep stacked rows apart. Both lie
        // inside r, so the rows can touch without overlapping.
        g.setColour (Colour (0x80ffffff));
        g.fillRect (r.withHeight (1.0f));
        g.setColour (Colour (0xff000000));
        g.fillRect (r.withTop (r.getBottom() - 1.0f));
    }

    void paintThumb (juce::Graphics& g, juce::Rectangle<float> r, bool horizontal)
    {
        const auto t = r.reduced (0.5f);
        // Taken from the shorter side, so the ends are almost semicircles in either orientation.
        const float corner = juce::jmin (t.getWidth(), t.getHeight()) * 0.45f;
        // The shading runs across the thickness of the thumb: top to bottom when it is horizontal,
        // left to right when it is vertical.
        g.setGradientFill (horizontal ? vertical (Colour (0xffb8babf), Colour (0xff5c5e63), t)
                                      : ColourGradient (Colour (0xffb8babf), t.getX(), 0.0f,
                                                        Colour (0xff5c5e63), t.getRight(), 0.0f, false));
        g.fillRoundedRectangle (t, corner);
        g.setColour (Colour (0xff202124));
        g.drawRoundedRectangle (t, corner, 0.8f);
        // Three grip lines across the middle.
        const auto c = t.getCentre();
        // The lines are centred 3 units apart, with the half unit subtracted to centre each 1 unit
        // line on its position. They are inset 3 units at both ends, so the thumb must be more
        // than 7 units thick for them to have any length.
        for (int i = -1; i <= 1; ++i)
        {
            g.setColour (Colour (0x90303236));
            if (horizontal)
                g.fillRect (c.x + (float) i * 3.0f - 0.5f, t.getY() + 3.0f, 1.0f, t.getHeight() - 6.0f);
            else
                g.fillRect (t.getX() + 3.0f, c.y + (float) i * 3.0f - 0.5f, t.getWidth() - 6.0f, 1.0f);
        }
    }

    void paintArrow (juce::Graphics& g, juce::Rectangle<float> box, bool left, bool pressed)
    {
        g.setGradientFill (pressed ? vertical (Colour (0xff1f6f93), Colour (0xff0c3446), box)
                                   : vertical (Colour (0xff3a3c41), Colour (0xff17181b), box));
        g.fillRoundedRectangle (box.reduced (0.5f), 2.0f);
        g.setColour (Colour (0xff000000));
        g.drawRoundedRectangle (box.reduced (0.5f), 2.0f, 1.0f);
        const auto c = box.getCentre();
        juce::Path tri;
        // Mirrors the triangle about the centre of the box. With s at -1 the tip lies 3.5 to the
        // left and the base 2.5 to the right.
        const float s = left ? -1.0f : 1.0f;
        tri.addTriangle (c.x + 3.5f * s, c.y, c.x - 2.5f * s, c.y - 4.5f, c.x - 2.5f * s, c.y + 4.5f);
        g.setColour (pressed ? Colour (0xffffffff) : Colour (0xffd8d8d8));
        g.fillPath (tri);
    }

    // Rate slider: the arrows at each end and an amber track between them
    // (the slider blacks out the part beyond the value).
    void paintRateBar (juce::Graphics& g, juce::Rectangle<float> r, bool pressed)
    {
        const float a = (float) Geo::rateArrowWidth;
        // The pressed picture contains only the two highlighted arrows; the space between them is
        // left as it was.
        if (! pressed)
        {
            const auto track = r.withTrimmedLeft (a).withTrimmedRight (a);
            g.setGradientFill (vertical (Colour (0xffffc266), Colour (0xffc4640a), track));
            g.fillRect (track);
            g.setColour (Colour (0x50ffffff));
            g.fillRect (track.withHeight (1.0f));
        }
        paintArrow (g, r.withWidth (a), true, pressed);
        // withLeft keeps the right edge, so this is the last a units of the bar, matching the
        // first a units used for the left arrow.
        paintArrow (g, r.withLeft (r.getRight() - a), false, pressed);
    }

    // Corner handle: a percentage on the left part, diagonal grip on the right.
    void paintCornerHandle (juce::Graphics& g, juce::Rectangle<float> r)
    {
        g.setGradientFill (vertical (Colour (0xff2a2b2f), Colour (0xff121315), r));
        g.fillRoundedRectangle (r, 3.0f);
        g.setColour (Colour (0xff4a4c51));
        g.drawRoundedRectangle (r.reduced (0.5f), 3.0f, 1.0f);
        // The divider and the short dashes are placed from the origin while the rest follows r, so
        // r is expected to start at 0, 0.
        const float gripX = (float) Geo::cornerGripLeft;
        g.setColour (Colour (0xff000000));
        g.fillRect (gripX - 1.5f, 2.0f, 1.0f, r.getHeight() - 4.0f);
        for (int i = 0; i < 3; ++i)
        {
            const float o = (float) i * 3.5f;
            g.setColour (Colour (0xffa7a9ae));
            // The strokes grow by 3.5 units a step towards the upper left. The extra 0.01 keeps
            // the first one, where o is 0, from having zero length.
            g.drawLine (r.getRight() - 3.0f - o, r.getBottom() - 3.0f, r.getRight() - 3.0f, r.getBottom() - 3.0f - o - 0.01f, 1.0f);
            g.setColour (Colour (0xff000000));
            // A thinner black line beside each light stroke gives the grip its engraved look.
            g.drawLine (r.getRight() - 2.0f - o, r.getBottom() - 2.5f, r.getRight() - 2.5f, r.getBottom() - 2.0f - o, 0.6f);
        }
        for (int i = 0; i < 3; ++i)
        {
            g.setColour (Colour (0xff8d8f94));
            g.fillRect (gripX + 1.0f, 3.5f + (float) i * 3.0f, 3.0f, 1.0f);
        }
    }

    // Text button backs (style 0): light enough for their black lettering.
    void paintTextButton (juce::Graphics& g, juce::Rectangle<float> r)
    {
        // The unit left free around the button gives the outline room at the edges.
        const auto b = r.reduced (1.0f);
        g.setGradientFill (vertical (Colour (0xffe4e5e7), Colour (0xffa6a8ad), b));
        g.fillRoundedRectangle (b, 2.5f);
        g.setColour (Colour (0x90ffffff));
        g.fillRect (b.getX() + 2.0f, b.getY() + 0.5f, b.getWidth() - 4.0f, 1.0f);
        g.setColour (Colour (0xff3d3e42));
        g.drawRoundedRectangle (b, 2.5f, 0.8f);
    }
}
