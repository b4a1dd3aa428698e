// How each style of StsCont is drawn. Only cached pictures and text: nothing
// is built here. Every size is a design size times the control's scale.

#include "ui/panel/ControlPainting.h"
#include "ui/panel/StsCont.h"

#include "model/ObjProgramClass.h"
#include "ui/panel/Pictures.h"
#include "ui/panel/StsResor.h"
#include "ui/panel/VantorFonts.h"

namespace
{
    const juce::Colour valueBoxText (0xfff7d8d2);
    const juce::Colour knobText (0xffcccccc);
    const juce::Colour ledBackdropColour (0xc9232023);
    const juce::Colour playOff (0xff222222);
    const juce::Colour indicatorOn (0xffffa200);
    const juce::Colour captionText (juce::Colours::white);
    const juce::Colour stripText (0xffcccccc);
    const juce::Colour sliderTrack (0xff3a3638);
    const juce::Colour sliderThumb (0xffd0d0d0);

    // Text that does not fit is squeezed a little before it is cut, so a
    // small panel keeps whole words ("Quarter Note", not "Quarter ...").
    void drawFitted (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Justification justification)
    {
        // drawFittedText takes whole pixels, hence the rounding. The text stays on one line and
        // may shrink to 75% of its width before an ellipsis replaces the rest.
        g.drawFittedText (text, area.toNearestInt(), justification, 1, 0.75f);
    }

    juce::Rectangle<float> centredAt (float cx, float cy, float w, float h)
    {
        return { cx - w / 2.0f, cy - h / 2.0f, w, h };
    }

    void drawLed (juce::Graphics& g, bool on, juce::Rectangle<float> area)
    {
        Pictures::draw (g, on ? Picture::ledOn : Picture::ledOff, area);
    }

    void drawSmallLed (juce::Graphics& g, bool on, juce::Rectangle<float> area)
    {
        Pictures::draw (g, on ? Picture::ledSmallOn : Picture::ledSmallOff, area);
    }
}

void ControlPainting::valueBox (juce::Graphics& g, const juce::String& text, float w, float height, float s)
{
    const auto picture = Pictures::sizeOf (Picture::valueBox).toFloat();
    // A control taller than the scaled picture leaves the space below it unpainted, and the text
    // is centred in h, not in the full height.
    const float h = juce::jmin (height, picture.getHeight() * s);

    // The left 196 pixels stretched to the width, the last 4 at the right edge.
    const float edge = 4.0f * s;
    // Splitting the picture keeps its right edge from being stretched along with the rest. With w
    // = 100 and s = 1 the left piece fills 0 to 96 and the edge 96 to 100. The jmin stops the left
    // source short of the last 4 pixels when the picture is narrower than 200.
    Pictures::draw (g, Picture::valueBox, { 0.0f, 0.0f, w - edge, h },
                    { 0.0f, 0.0f, juce::jmin (196.0f, picture.getWidth() - 4.0f), picture.getHeight() });
    Pictures::draw (g, Picture::valueBox, { w - edge, 0.0f, edge, h },
                    { picture.getWidth() - 4.0f, 0.0f, 4.0f, picture.getHeight() });

    g.setColour (valueBoxText);
    g.setFont (VantorFonts::panel (VantorFonts::readable (12.0f, s)));
    drawFitted (g, text, juce::Rectangle<float> (0.0f, 0.0f, w, h), juce::Justification::centred);
}

void ControlPainting::ledWithCaption (juce::Graphics& g, bool on, const juce::String& caption, float w, float h, float s)
{
    // The LED covers 5 to 19 design units across, so the caption starting at 25 keeps a gap of 6
    // from it.
    drawLed (g, on, centredAt (12.0f * s, h / 2.0f, 14.0f * s, 14.0f * s));

    g.setColour (captionText);
    g.setFont (VantorFonts::panel (VantorFonts::readable (11.0f, s)));
    drawFitted (g, caption, juce::Rectangle<float> (25.0f * s, 0.0f, w - 25.0f * s, h), juce::Justification::centredLeft);
}

void ControlPainting::knobValue (juce::Graphics& g, const juce::String& text, float w, float s)
{
    g.setColour (knobText);
    g.setFont (VantorFonts::panel (VantorFonts::readable (11.0f, s)));
    // The text band covers 46 to 64 design units from the top. It is fixed by the scale alone, so
    // a taller control does not move it.
    drawFitted (g, text, juce::Rectangle<float> (0.0f, 46.0f * s, w, 18.0f * s), juce::Justification::centred);
}

void ControlPainting::slider (juce::Graphics& g, float fraction, float w, float h, float s)
{
    const float cx = w / 2.0f;
    // The margins of 15 match the offset in ControlGestures::sliderDrag. With h = 91 and s = 1 the
    // track runs from 15 to 76, the same 61 units over which that drag spreads the range.
    const float topY = 15.0f * s, bottomY = h - 15.0f * s;

    g.setColour (sliderTrack);
    // A control lower than 30 design units would give a negative track height, so it is held at
    // zero.
    g.fillRoundedRectangle (cx - 2.0f * s, topY, 4.0f * s, juce::jmax (0.0f, bottomY - topY), 2.0f * s);

    // Screen y grows downwards, so the fraction is subtracted from the bottom: on a track from 15
    // to 76, 0.5 puts the thumb at 45.5. The limit keeps a value outside its range from pushing
    // the thumb past the ends.
    const float y = bottomY - juce::jlimit (0.0f, 1.0f, fraction) * (bottomY - topY);
    g.setColour (sliderThumb);
    g.fillRoundedRectangle (centredAt (cx, y, 20.0f * s, 8.0f * s), 2.0f * s);
}

void ControlPainting::splitLeds (juce::Graphics& g, int value, float s)
{
    const float cy = 7.0f * s;
    // The left LED sits in the middle of the part that split() takes as left (x below 28), the
    // other well inside the right part (x above 35). A value other than 1 or 2 lights neither.
    drawLed (g, value == 1, centredAt (14.0f * s, cy, 14.0f * s, 14.0f * s));
    drawLed (g, value == 2, centredAt (49.0f * s, cy, 14.0f * s, 14.0f * s));
}

juce::Rectangle<float> ControlPainting::ledBackdrop (juce::Graphics& g, float cx, float s)
{
    const auto backdrop = juce::Rectangle<float> (cx - 11.0f * s, 0.0f, 22.0f * s, 12.0f * s);
    g.setColour (ledBackdropColour);
    g.fillRoundedRectangle (backdrop, 3.0f * s);
    return backdrop;
}

void ControlPainting::roundLedIn (juce::Graphics& g, bool on, juce::Rectangle<float> backdrop, float s)
{
    // An LED of 11 in a backdrop 12 high leaves half a design unit above and below it.
    drawLed (g, on, centredAt (backdrop.getCentreX(), backdrop.getCentreY(), 11.0f * s, 11.0f * s));
}

void StsCont::paint (juce::Graphics& g)
{
    // Cleared before the style is looked at, so the flag also falls for styles that draw nothing.
    repaintPending = false;

    // Styles 103 and 303 share one routine and differ only in the LED picture, as 400 and 401 do
    // in the button picture. A new style needs a case here, or it stays invisible.
    switch (style)
    {
        case 0:   paintValueBox (g); break;
        case 1:   paintLed (g); break;
        case 3:   paintKnob (g); break;
        case 4:   paintSlider (g); break;
        case 12:  paintSplit (g); break;
        case 101: paintLedSwitch (g); break;
        case 102: paintTwoWay (g); break;
        case 103: paintSmallSwitch (g, false); break;
        case 303: paintSmallSwitch (g, true); break;
        case 304: paintStrip (g); break;
        case 305: paintTenStrip (g); break;
        case 400: paintPanelButton (g, false); break;
        case 401: paintPanelButton (g, true); break;
        default:  break;   // 5, 9: invisible areas that only take gestures
    }
}

void StsCont::paintValueBox (juce::Graphics& g)
{
    // getWidth() and getHeight() are on-screen pixels and must not be multiplied by the scale
    // again. The member width, used by other styles, is a design size and needs it.
    ControlPainting::valueBox (g, valueText, (float) getWidth(), (float) getHeight(), scale);
}

void StsCont::paintLed (juce::Graphics& g)
{
    ControlPainting::ledWithCaption (g, getValue() != 0, caption, (float) getWidth(), (float) getHeight(), scale);
}

void StsCont::paintKnob (juce::Graphics& g)
{
    // The frame and ring are read from members and not worked out here, so they must be up to date
    // before the repaint. The width goes in unscaled, beside the scale.
    resources.PaintKnob_WithIndicator (g, width, knobFrame, knobRing, scale);
    paintOwnCaptions (g, knobText);
}

void StsCont::paintSlider (juce::Graphics& g)
{
    const auto range = getRange();
    // An empty range would divide by zero, so its thumb rests at the bottom. The casts come before
    // the division because whole numbers would cut the fraction to 0: 32 in a range of 0 to 64
    // must give 0.5.
    const float fraction = range.empty() ? 0.0f
                                         : (float) (getValue() - range.minimum) / (float) (range.maximum - range.minimum);
    ControlPainting::slider (g, fraction, (float) getWidth(), (float) getHeight(), scale);
}

void StsCont::paintSplit (juce::Graphics& g)
{
    ControlPainting::splitLeds (g, getValue(), scale);
    paintOwnCaptions (g, captionText);
}

void StsCont::paintLedSwitch (juce::Graphics& g)
{
    const float s = scale;
    const bool on = getValue() != 0;
    const float cx = (float) width * s / 2.0f;
    const auto backdrop = ControlPainting::ledBackdrop (g, cx, s);

    // The variants differ when off: the triangle stays visible in a dark colour, the dot vanishes
    // and leaves the bare backdrop, and the round LED changes its picture.
    switch (ledVariant)
    {
        case 1:
        {
            // Play: a triangle pointing right.
            const auto t = centredAt (cx, backdrop.getCentreY(), 8.0f * s, 8.0f * s);
            juce::Path triangle;
            // The corners are the top left, bottom left and middle right of the square t, which
            // makes the triangle point right.
            triangle.addTriangle (t.getX(), t.getY(), t.getX(), t.getBottom(), t.getRight(), t.getCentreY());
            g.setColour (on ? indicatorOn : playOff);
            g.fillPath (triangle);
            break;
        }

        case 2:
            if (on)
            {
                g.setColour (indicatorOn);
                g.fillEllipse (centredAt (cx, backdrop.getCentreY(), 6.0f * s, 6.0f * s));
            }
            break;

        default:
            ControlPainting::roundLedIn (g, on, backdrop, s);
            break;
    }
}

void StsCont::paintTwoWay (juce::Graphics& g)
{
    const float s = scale;
    const int v = getValue();
    const auto range = getRange();
    // With a maximum of 3 the LEDs are the two bits of the value.
    const bool leftOn = range.maximum == 3 ? (v & 1) != 0 : v == 1;
    // With a maximum of 3, the value 3 lights both LEDs. With another maximum the two comparisons
    // exclude each other, so at most one is lit.
    const bool rightOn = range.maximum == 3 ? (v & 2) != 0 : v == 2;
    const float w = (float) width * s;

    // Each LED is centred in its half of the control: a width of 60 at s = 1 puts them at 15 and
    // 45.
    drawLed (g, leftOn, centredAt (w / 4.0f, 6.0f * s, 12.0f * s, 12.0f * s));
    drawLed (g, rightOn, centredAt (w * 3.0f / 4.0f, 6.0f * s, 12.0f * s, 12.0f * s));

    paintOwnCaptions (g, captionText);
}

void StsCont::paintSmallSwitch (juce::Graphics& g, bool sequencer)
{
    const float s = scale;
    const bool on = getValue() != 0;
    const float cx = (float) width * s / 2.0f;
    const auto led = centredAt (cx, 6.0f * s, 12.0f * s, 12.0f * s);

    if (sequencer)
        Pictures::draw (g, on ? Picture::seqLedOn : Picture::seqLedOff, led);
    else
        drawLed (g, on, led);

    paintOwnCaptions (g, captionText);
}

void StsCont::paintStrip (juce::Graphics& g)
{
    const float s = scale;
    const int rows = ControlGestures::stripRows (parameter);
    // Row count and band height come from ControlGestures, which also holds the press rules. A
    // layout change belongs there, so that the LEDs stay in line with the clicks.
    const float rowHeight = (float) ControlGestures::stripBandHeight ((int) top, height) * s / (float) rows;
    const int v = getValue();

    // The value is compared with the row index itself, so the top row stands for 0 and a value
    // beyond the rows lights none. With a band of 80, five rows and s = 1, rows are 16 high and
    // the LEDs start at 3, 19, 35, 51 and 67.
    for (int r = 0; r < rows; ++r)
        drawSmallLed (g, v == r, { 0.0f, (float) r * rowHeight + (rowHeight - 10.0f * s) / 2.0f, 10.0f * s, 10.0f * s });
    paintOwnCaptions (g, stripText);
}

void StsCont::paintTenStrip (juce::Graphics& g)
{
    const float s = scale;
    const float rowHeight = (float) ControlGestures::stripBandHeight ((int) top, height) * s / 5.0f;
    const float columnWidth = (float) width * s / 2.0f;
    const int v = getValue();

    // Numbers run down the left column and then the right: 7 gives column 7 / 5 = 1 and row 7 % 5
    // = 2, the third LED on the right.
    for (int n = 0; n < 10; ++n)
        drawSmallLed (g, v == n, { (float) (n / 5) * columnWidth, (float) (n % 5) * rowHeight + (rowHeight - 10.0f * s) / 2.0f,
                                   10.0f * s, 10.0f * s });
    paintOwnCaptions (g, stripText);
}

void StsCont::paintOwnCaptions (juce::Graphics& g, juce::Colour colour)
{
    // The colour is set once before the loop, since the draw call is given none. Painters call
    // this last, so captions lie over the pictures.
    g.setColour (colour);
    for (const auto& c : PanelCaptions::ofControl (getFace(), scale))
        PanelCaptions::draw (g, c);
}

void StsCont::paintPanelButton (juce::Graphics& g, bool grey)
{
    const float s = scale;
    const bool on = getValue() != 0;
    const auto button = Pictures::sizeOf (grey ? Picture::buttonGrey : Picture::buttonBlack).toFloat();
    // Width and height are limited separately, so the picture loses its proportions when just one
    // limit applies: at s = 1 a picture 40 high is drawn 34 high with its width unchanged.
    const float bw = juce::jmin ((float) getWidth(), button.getWidth() * s);
    const float bh = juce::jmin (34.0f * s, button.getHeight() * s);
    const auto area = juce::Rectangle<float> (((float) getWidth() - bw) / 2.0f, 0.0f, bw, bh);

    Pictures::draw (g, grey ? Picture::buttonGrey : Picture::buttonBlack, area);

    // The LED keeps its own picture size times the scale, even when the button was reduced. Its
    // centre lies 30% down the button, at 10.2 for a height of 34.
    const auto ledSize = Pictures::sizeOf (Picture::buttonLedOn).toFloat() * s;
    Pictures::draw (g, on ? Picture::buttonLedOn : Picture::buttonLedOff,
                    centredAt (area.getCentreX(), area.getY() + area.getHeight() * 0.3f, ledSize.getWidth(), ledSize.getHeight()));

    paintOwnCaptions (g, captionText);
}
