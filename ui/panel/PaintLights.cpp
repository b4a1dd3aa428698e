/*
 * Paints lamps and small slide switches as vector pictures into a juce::Graphics. The LED painters
 * choose an area, a palette and a lit state, then hand over to one lens routine that layers halo,
 * bezel, body and reflection from back to front, so a change there alters both of them. Colour and
 * state come from the picture id, except for the switch LED, which paints its two states side by
 * side in one strip. Nothing is kept between calls.
 */
#include "ui/panel/PicturePainters.h"
#include "ui/panel/PictureGeometry.h"

namespace
{
    using juce::Colour;

    // The palettes below fill these by position, from the centre of the lens outwards: hot centre,
    // body, rim, then the halo around it. Reordering the fields would silently recolour the LEDs.
    struct LedColours
    {
        Colour hot, body, edge, glow;
    };

    const LedColours red { Colour (0xfffff1e6), Colour (0xffff3418), Colour (0xffa80c02), Colour (0xffff2a0c) };
    const LedColours amber { Colour (0xfffffbe8), Colour (0xffffae1a), Colour (0xffb05a00), Colour (0xffff9800) };
    // The unlit palettes leave glow as a default, transparent colour, because paintLens reads it
    // only when lit.
    const LedColours unlitRed { Colour (0xff4a1410), Colour (0xff2c0a08), Colour (0xff120403), Colour() };
    const LedColours unlitAmber { Colour (0xff4a3310), Colour (0xff2c1c06), Colour (0xff120b02), Colour() };

    // A lit lens: a halo around it, a white-hot core shading into the colour.
    // An unlit one: a dark lens with only a faint reflection.
    // The switch LED's lens nearly fills its picture, so its halo is softer
    // and its bezel stays dark.
    enum class Halo { full, soft };

    void paintLens (juce::Graphics& g, juce::Rectangle<float> area, juce::Rectangle<float> lens,
                    const LedColours& colours, bool lit, bool round, Halo halo = Halo::full)
    {
        const bool full = halo == Halo::full;
        const auto c = lens.getCentre();
        if (lit)
        {
            // The halo fills the picture: strong at the lens, gone at the edge.
            const float reach = juce::jmax (area.getWidth(), area.getHeight()) * 0.5f;
            // Both ends use the same hue and differ only in alpha, so the halo fades without
            // shifting colour. In a 14 x 9 area the reach is 7, so the fade ends at the left and
            // right sides and the corners beyond it stay clear.
            juce::ColourGradient glow (colours.glow.withAlpha (full ? 0.95f : 0.65f), c.x, c.y,
                                       colours.glow.withAlpha (0.0f), c.x + reach, c.y, true);
            if (full)
            {
                glow.addColour (0.45, colours.glow.withAlpha (0.55f));
                glow.addColour (0.75, colours.glow.withAlpha (0.18f));
            }
            else
                glow.addColour (0.5, colours.glow.withAlpha (0.22f));
            g.setGradientFill (glow);
            g.fillRect (area);
        }

        // Half the height turns a square lens into a circle. The bezel adds its own width to this
        // radius so that both outlines stay concentric.
        const float corner = round ? lens.getHeight() * 0.5f : 1.2f;
        // A dark bezel around an unlit lens; a lit one glows through it.
        const float bezel = full ? 0.7f : 0.8f;
        g.setColour (lit && full ? colours.edge.withAlpha (0.8f) : Colour (0xff050505));
        g.fillRoundedRectangle (lens.expanded (bezel), corner + bezel);

        // The centre sits a tenth of the lens height above the middle, which makes the lens look
        // lit from above. The radius is a little over half the width, so the sides stop just short
        // of the pure edge colour.
        juce::ColourGradient body (colours.hot, c.x, c.y - lens.getHeight() * 0.1f,
                                   colours.edge, c.x + lens.getWidth() * 0.55f, c.y, true);
        // The further out this stop lies, the larger the bright core: 0.45 for a full lit lens,
        // 0.35 for a soft one, 0.2 when unlit.
        body.addColour (lit ? (full ? 0.45 : 0.35) : 0.2, colours.body);
        g.setGradientFill (body);
        g.fillRoundedRectangle (lens, corner);

        // Reflection on the upper half of the lens.
        const auto shine = lens.reduced (lens.getWidth() * 0.22f, lens.getHeight() * 0.16f)
                               .withHeight (lens.getHeight() * 0.3f);
        // For a 9 x 5 lens the reflection starts 0.8 below the top and is 1.5 high, so it ends at
        // 2.3, just above the middle at 2.5.
        g.setColour (Colour (0xffffffff).withAlpha (lit ? 0.55f : 0.16f));
        g.fillRoundedRectangle (shine, shine.getHeight() * 0.5f);
    }
}

namespace PicturePainters
{
    void paintLed (juce::Graphics& g, Picture id)
    {
        const auto size = PictureGeometry::sizeOf (id);
        const juce::Rectangle<float> area (0.0f, 0.0f, (float) size.width, (float) size.height);
        // An id missing from this list is painted unlit, so a new lit picture has to be added here
        // as well as to the colour choice below.
        const bool lit = id == Picture::ledOn || id == Picture::ledSmallOn
                      || id == Picture::seqLedOn || id == Picture::buttonLedOn;
        const bool isAmber = id == Picture::seqLedOn || id == Picture::seqLedOff;
        const auto& colours = isAmber ? (lit ? amber : unlitAmber) : (lit ? red : unlitRed);

        if (id == Picture::buttonLedOff || id == Picture::buttonLedOn)
            paintLens (g, area, area.reduced (2.5f, 1.6f), colours, lit, false);
        else
        {
            // A square of 52 % of the picture width leaves the rest of the area for the halo.
            const float lensSize = area.getWidth() * 0.52f;
            paintLens (g, area, juce::Rectangle<float> (lensSize, lensSize).withCentre (area.getCentre()),
                       colours, lit, true);
        }
    }

    void paintSwitchLed (juce::Graphics& g)
    {
        // Off state at x 0, on state at x 15; each 14 x 9.
        for (int state = 0; state < 2; ++state)
        {
            const juce::Rectangle<float> area ((float) (state * 15), 0.0f, 14.0f, 9.0f);
            // The saved state restores the clip at the end of each pass; without it the second
            // state would be clipped to the first one's area and vanish. Column 14 between the two
            // stays unpainted.
            juce::Graphics::ScopedSaveState save (g);
            g.reduceClipRegion (area.toNearestInt());
            paintLens (g, area, area.reduced (2.5f, 2.0f), state == 1 ? red : unlitRed, state == 1, false, Halo::soft);
        }
    }

    void paintCheck (juce::Graphics& g, Picture id)
    {
        // The half-unit inset leaves room for the 0.9 wide outline, which is centred on the edge.
        const juce::Rectangle<float> box (0.5f, 0.5f, 19.0f, 10.0f);
        const bool on = id == Picture::checkOn;
        // Pressed is a picture of its own and not combined with on, so its knob rests at the left
        // and no amber is drawn.
        const bool pressed = id == Picture::checkPressed;

        g.setGradientFill (juce::ColourGradient (Colour (0xff060607), 0.0f, box.getY(),
                                                 Colour (0xff232428), 0.0f, box.getBottom(), false));
        g.fillRoundedRectangle (box, 2.5f);
        g.setColour (pressed ? Colour (0xffb7c9d3) : Colour (0xff6a6b70));
        g.drawRoundedRectangle (box, 2.5f, 0.9f);

        // The slide of a small switch: left when off, right (and lit) when on.
        const auto knobArea = box.reduced (1.6f);
        // withLeft keeps the right edge and withRight the left one, so the knob covers exactly
        // half: knobArea runs from 2.1 to 17.9 with its centre at 10, giving 10 to 17.9 when on
        // and 2.1 to 10 when off.
        const auto slider = on ? knobArea.withLeft (knobArea.getCentreX())
                               : knobArea.withRight (knobArea.getCentreX());
        if (on)
        {
            g.setColour (Colour (0xffff9a1f));
            // The amber runs one unit under the knob, so no gap shows behind the knob's rounded
            // left corners; the knob must therefore be drawn afterwards.
            g.fillRoundedRectangle (knobArea.withRight (knobArea.getCentreX() + 1.0f), 1.6f);
        }
        g.setGradientFill (juce::ColourGradient (pressed ? Colour (0xff9aa3a8) : Colour (0xffd6d7da), 0.0f, slider.getY(),
                                                 pressed ? Colour (0xff5e6468) : Colour (0xff7c7e84), 0.0f, slider.getBottom(), false));
        g.fillRoundedRectangle (slider, 1.6f);
    }
}
