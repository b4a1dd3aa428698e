/*
 * Turns mouse gestures into a whole number of milliseconds and draws it as a bar with a caption,
 * all laid out on a 200 x 18 design area. The mouse callbacks scale x to design units and pass it
 * to pressAt and dragTo, which either step the value from an arrow, repeated by the timer, or read
 * it from the pointer's place on the bar. Both ways end in ValueChanging, which limits and stores
 * the value, repaints and tells the listeners before it returns. SetValue also limits and repaints
 * but sends nothing.
 */
#include "ui/panel/RateSlider.h"

#include "ui/panel/Pictures.h"
#include "ui/panel/VantorFonts.h"

namespace RateMath
{
    // x is in design units: 100 gives (100 - 18) * 1000 / 164 = 500, while a point over the left
    // arrow comes out negative and is limited to 0.
    int valueAt (float x, int maximum)
    {
        // In milliseconds per pixel (1000 / 164) so the bar's end gives exactly 1000.
        const double v = ((double) x - arrowWidth) * 1000.0 / 164.0;
        return juce::jlimit (0, juce::jmax (0, maximum), (int) std::lround (v));
    }

    // The inverse of valueAt: 250 ms puts the edge at 18 + 41 = 59.
    float blackFrom (int value)
    {
        return juce::jmin ((float) barEnd, (float) arrowWidth + (float) value * pixelsPerMs);
    }

    juce::String caption (int value)
    {
        return juce::String (value) + " ms";
    }

    int pressStep (float x)
    {
        if (x < (float) arrowWidth)
            return -1;
        if (x >= (float) highArrowFrom)
            return 1;
        return 0;
    }
}

RateSlider::RateSlider()
{
    setSize (RateMath::width, RateMath::height);
}

void RateSlider::SetValue (int v)
{
    v = juce::jlimit (0, maximum, v);
    if (v == value)
        return;
    value = v;
    repaint();
}

// Unlike SetValue this reports even an unchanged value, so a drag held against one end keeps
// sending messages.
void RateSlider::ValueChanging (int v)
{
    value = juce::jlimit (0, maximum, v);
    repaint();
    sendSynchronousChangeMessage();
}

void RateSlider::EngageTimer (int step)
{
    repeatStep = step;
    startTimer (repeatMs);
    repaint();
}

void RateSlider::setMaximum (int m)
{
    maximum = juce::jmax (0, m);
    // Needs the new maximum already stored: a value of 800 under a maximum of 500 drops to 500
    // here, without a message.
    SetValue (value);
}

void RateSlider::pressAt (float x)
{
    const int step = RateMath::pressStep (x);
    if (step != 0)
    {
        // One step at once, so a short click counts, then the repeat.
        EngageTimer (step);
        ValueChanging (value + step);
        return;
    }
    // Set before the value is reported, so a listener that asks for readoutText during the message
    // already gets the caption.
    dragging = true;
    ValueChanging (RateMath::valueAt (x, maximum));
}

void RateSlider::dragTo (float x)
{
    if (dragging)
        ValueChanging (RateMath::valueAt (x, maximum));
}

void RateSlider::release()
{
    stopTimer();
    dragging = false;
    // Only a held arrow is drawn differently, so the end of a bar drag needs no redraw.
    if (repeatStep != 0)
    {
        repeatStep = 0;
        repaint();
    }
}

void RateSlider::timerCallback()
{
    if (repeatStep == 0)
    {
        stopTimer();
        return;
    }
    ValueChanging (value + repeatStep);
}

void RateSlider::paint (juce::Graphics& g)
{
    const float sx = (float) getWidth() / (float) RateMath::width;
    const float sy = (float) getHeight() / (float) RateMath::height;
    const auto design = [sx, sy] (float x, float y, float w, float h) { return juce::Rectangle<float> (x * sx, y * sy, w * sx, h * sy); };

    g.fillAll (juce::Colours::white);
    Pictures::draw (g, Picture::rateBar, getLocalBounds().toFloat());

    const float aw = (float) RateMath::arrowWidth;
    if (repeatStep < 0)
        Pictures::draw (g, Picture::rateArrowsPressed, design (0, 0, aw, RateMath::height), { 0, 0, aw, (float) RateMath::height });
    else if (repeatStep > 0)
        Pictures::draw (g, Picture::rateArrowsPressed, design (RateMath::barEnd, 0, aw, RateMath::height),
                        { (float) RateMath::barEnd, 0, aw, (float) RateMath::height });

    const float from = RateMath::blackFrom (value);
    if (from < (float) RateMath::barEnd)
    {
        g.setColour (juce::Colours::black);
        g.fillRect (design (from, 0, (float) RateMath::barEnd - from, RateMath::height));
    }

    // The caption reads dark on the lit part of the bar and light on the black part.
    const auto caption = RateMath::caption (value);
    const auto textArea = design (28, 0, 140, 18);
    g.setFont (VantorFonts::list (13.0f * sy));
    {
        // The caption is drawn twice in the same place, each time clipped to one side of the black
        // edge, so a letter the edge crosses changes colour there. The state is restored in
        // between because a clip region can only shrink.
        juce::Graphics::ScopedSaveState lit (g);
        g.reduceClipRegion (design (0, 0, from, RateMath::height).getSmallestIntegerContainer());
        g.setColour (juce::Colour (0xff1c1208));
        g.drawText (caption, textArea, juce::Justification::centred, false);
    }
    {
        juce::Graphics::ScopedSaveState dark (g);
        g.reduceClipRegion (design (from, 0, RateMath::width - from, RateMath::height).getSmallestIntegerContainer());
        g.setColour (juce::Colour (0xffeeeeee));
        g.drawText (caption, textArea, juce::Justification::centred, false);
    }
}

void RateSlider::mouseDown (const juce::MouseEvent& e)
{
    // A component 400 wide pressed at 380 passes 190, which is on the right arrow.
    pressAt (e.position.x * (float) RateMath::width / (float) juce::jmax (1, getWidth()));
}

void RateSlider::mouseDrag (const juce::MouseEvent& e)
{
    dragTo (e.position.x * (float) RateMath::width / (float) juce::jmax (1, getWidth()));
}

void RateSlider::mouseUp (const juce::MouseEvent&)
{
    release();
}
