/*
 * Draws the knob, its ring, the envelope background and the keys from pictures in the Pictures
 * cache. The class holds no state, so each paint method gets its frame, ring kind and scale from
 * the caller. Places are worked out in design units and scaled last, except in Paint_Key, which
 * takes a finished area. knobFrameFor turns a value into the frame number PaintKnob expects.
 */
#include "ui/panel/StsResor.h"

#include <cmath>

namespace
{
    // Design units times the scale, truncated like every screen position.
    float scaled (int units, float scale) { return (float) (int) ((float) units * scale); }

    // Each number is truncated by itself: at scale 0.5 an x of 25 and a width of 25 both become
    // 12, so the right edge lands at 24, not 25.
    juce::Rectangle<float> scaledRect (int x, int y, int w, int h, float scale)
    {
        return { scaled (x, scale), scaled (y, scale), scaled (w, scale), scaled (h, scale) };
    }
}

// Every picture is drawn here once per process; later editors find them ready.
StsResor::StsResor() { Pictures::buildForDisplay(); }

void StsResor::MakeKnob() { Pictures::buildForDisplay(); }
void StsResor::MakeEnvelope() { Pictures::buildForDisplay(); }

void StsResor::PaintKnob_WithIndicator (juce::Graphics& g, int width, int frame, int ringKind, float scale) const
{
    // The ring goes first because the knob and its shadow are painted over it.
    PaintKnobIndicator (g, width, ringKind, scale);
    PaintKnob (g, width, frame, scale);
}

void StsResor::PaintKnobIndicator (juce::Graphics& g, int width, int ringKind, float scale) const
{
    switch (ringKind)
    {
        case 2:
            // The ring may be wider than the control: a width of 50 gives (50 - 70) / 2 = -10.
            Pictures::draw (g, Picture::ringShapes, scaledRect ((width - 70) / 2, 0, 70, 60, scale), { 6.0f, 10.0f, 70.0f, 60.0f });
            break;
        case 1:
            Pictures::draw (g, Picture::ringMinusZeroPlus, scaledRect ((width - 50) / 2, 0, 50, 48, scale), { 16.0f, 10.0f, 50.0f, 48.0f });
            break;
        default:
            Pictures::draw (g, Picture::ringBlank, scaledRect ((width - 50) / 2, 0, 50, 50, scale), { 16.0f, 10.0f, 50.0f, 50.0f });
            break;
    }
}

void StsResor::PaintKnob (juce::Graphics& g, int width, int frame, float scale) const
{
    // At width 50 the knob starts at x 6 and its shadow at 13; the shadow is drawn first so that
    // it lies beneath.
    const int left = (width - 38) / 2;
    g.setColour (juce::Colour (0x88000000));
    g.fillEllipse (scaledRect (left + 7, 17, 30, 30, scale));

    const int size = Pictures::knobFrameSize;
    const float sourceX = (float) Pictures::knobFrameSourceX (frame);
    Pictures::draw (g, Picture::knobStrip, scaledRect (left, 10, size, size, scale),
                    { sourceX, 0.0f, (float) size, (float) size });
}

void StsResor::PaintEnvelope (juce::Graphics& g, float scale) const
{
    Pictures::draw (g, Picture::envelopeBack, scaledRect (0, 0, 202, 76, scale));
}

void StsResor::Paint_Key_White (juce::Graphics& g, float scale, bool down) const
{
    Pictures::draw (g, down ? Picture::keyWhiteDown : Picture::keyWhiteUp, scaledRect (0, 0, 25, 152, scale));
}

void StsResor::Paint_Key (juce::Graphics& g, juce::Rectangle<float> area, bool black, bool down) const
{
    const auto picture = black ? (down ? Picture::keyBlackDown : Picture::keyBlackUp)
                               : (down ? Picture::keyWhiteDown : Picture::keyWhiteUp);
    Pictures::draw (g, picture, area);
}

void StsResor::Paint_Key_Black (juce::Graphics& g, float scale, bool down) const
{
    Pictures::draw (g, down ? Picture::keyBlackDown : Picture::keyBlackUp, scaledRect (0, 0, 16, 100, scale));
}

int StsResor::knobFrameFor (float value, float minimum, float maximum)
{
    // A NaN would slip past the comparison alone, and converting it to int is undefined.
    if (! std::isfinite (value) || ! std::isfinite (minimum) || ! std::isfinite (maximum) || maximum <= minimum)
        return 0;
    const double low = std::trunc ((double) minimum);
    // Only whole units count: a range of 0 to 0.5 truncates to 0 and gives frame 0 instead of a
    // division by zero.
    const double range = std::trunc ((double) maximum - (double) minimum);
    if (range <= 0.0)
        return 0;
    // In 0 to 127 a value of 64 gives 64 * 60 / 127 = 30.2, so frame 30. Values outside the range
    // end at 0 or 60.
    const double frame = std::round (((double) value - low) * 60.0 / range);
    return (int) juce::jlimit (0.0, 60.0, frame);
}
