/*
 * Turns four stage values from 0 to 127 into a polyline the user can drag, and turns drags back
 * into values. The functions in EnvelopeMath keep no state: they map values to corners, a pointer
 * position to a handle and a drag to new values. Envel wraps them with the current values, a
 * snapshot taken at the press and the gesture state. A press on a handle opens a gesture, moves
 * report changed values, and the release reports the end after a delay. Reports are synchronous,
 * so action is set before each one for the listener to read during the call.
 */
#include "ui/panel/Envelope.h"

#include "ui/panel/StsResor.h"
#include "ui/panel/VantorFonts.h"

#include <cmath>

namespace EnvelopeMath
{
    namespace
    {
        float limit (float v) { return juce::jlimit (0.0f, maximum, v); }

        // Handle centres used for hit testing stay a reach inside the editor.
        float insideX (float x) { return juce::jlimit (handleReach, (float) designWidth - handleReach, x); }
        // Vertical centres stay within 7 to 69, so the peak drawn at y 4 is grabbed around y 7 and
        // its whole reach, 0 to 14, lies inside the editor.
        float insideY (float y) { return juce::jlimit (handleReach, (float) designHeight - handleReach, y); }

        // The bounds are in design units and v is in component pixels, so the bounds are scaled to
        // meet it. Both ends are exclusive: at scale 2 a range of 10 to 24 accepts pixels above 20
        // and below 48.
        bool within (float v, float low, float high, float scale)
        {
            return low * scale < v && v < high * scale;
        }

        // The distance is not divided by the scale, so a step takes the same hand movement at any
        // size: 15 pixels give 10 steps.
        int steps (float pixels) { return juce::roundToInt (pixels / pixelsPerStep); }
    }

    float Values::get (int stage) const
    {
        switch (stage)
        {
            case 0: return attack;
            case 1: return decay;
            case 2: return sustain;
            case 3: return release;
            default: return 0.0f;
        }
    }

    // A stage outside 0 to 3 is ignored here and reads as 0 in get.
    void Values::set (int stage, float v)
    {
        switch (stage)
        {
            case 0: attack = limit (v); break;
            case 1: decay = limit (v); break;
            case 2: sustain = limit (v); break;
            case 3: release = limit (v); break;
            default: break;
        }
    }

    // Each corner starts from the one before, so a longer attack pushes everything after it to the
    // right. With all four values at 30 the peak is at x 18.7, the decay ends at (32.4, 54.3), the
    // plateau at x 87.2 and the release at x 100.9. With all at 127 the release ends near x 233.8,
    // past the design width of 202.
    Corners cornersOf (const Values& v)
    {
        Corners c;
        c.start = { left, baseline };
        c.peak = { left + unit * v.attack, top };
        c.decayEnd = { c.peak.x + unit * v.decay, baseline - unit * v.sustain };
        c.sustainEnd = { c.decayEnd.x + plateau * unit, c.decayEnd.y };
        c.releaseEnd = { c.sustainEnd.x + unit * v.release, baseline };
        return c;
    }

    // Where reaches overlap, the order of the tests decides: peak, then release end, then plateau.
    // The plateau comes last because it is wide and can still be grabbed elsewhere, while a
    // release end sitting on it at low sustain could not.
    Handle handleAt (const Values& v, float x, float y, float scale)
    {
        const auto c = cornersOf (v);
        const float r = handleReach;

        const float px = insideX (c.peak.x), py = insideY (c.peak.y);
        if (within (x, px - r, px + r, scale) && within (y, py - r, py + r, scale))
            return attackPeak;

        // A release end at x 233.8 is tested around x 195, which leaves the strip from 188 to 202
        // to grab it by.
        const float rx = insideX (c.releaseEnd.x), ry = insideY (c.releaseEnd.y);
        if (within (x, rx - r, rx + r, scale) && within (y, ry - r, ry + r, scale))
            return releaseEnd;

        // The whole sustain line counts as one handle, from a reach before the end of the decay to
        // a reach after the end of the plateau.
        const float sy = insideY (c.decayEnd.y);
        if (within (x, insideX (c.decayEnd.x) - r, insideX (c.sustainEnd.x) + r, scale)
            && within (y, sy - r, sy + r, scale))
            return decaySustain;

        return none;
    }

    // Works from the values at the press and the total distance, so rounding does not add up over
    // many mouse moves, and dragging back to the start restores the old values. Upward movement
    // raises sustain because y grows downwards.
    Values dragged (Handle h, const Values& atPress, float pressX, float pressY, float x, float y)
    {
        Values v = atPress;
        const int d = steps (x - pressX);
        switch (h)
        {
            case attackPeak: v.attack = limit (atPress.attack + (float) d); break;
            case releaseEnd: v.release = limit (atPress.release + (float) d); break;
            case decaySustain:
                v.decay = limit (atPress.decay + (float) d);
                v.sustain = limit (atPress.sustain + (float) steps (pressY - y));
                break;
            case none: break;
        }
        // Fractions are dropped from all four values, so the integer casts in valueText show
        // exactly what is stored.
        v.attack = std::trunc (v.attack);
        v.decay = std::trunc (v.decay);
        v.sustain = std::trunc (v.sustain);
        v.release = std::trunc (v.release);
        return v;
    }

    juce::String valueText (Handle h, const Values& v)
    {
        switch (h)
        {
            case attackPeak: return juce::String ((int) v.attack);
            case releaseEnd: return juce::String ((int) v.release);
            case decaySustain: return juce::String ((int) v.decay) + ", " + juce::String ((int) v.sustain);
            case none: break;
        }
        return {};
    }
}

// ---------------------------------------------------------------------------

Envel::Envel (StsResor& res) : resources (res)
{
    setSize (EnvelopeMath::designWidth, EnvelopeMath::designHeight);
    rebuildShape();
}

void Envel::Initialize()
{
    SetValueS (30, 30, 30, 30);
}

// The section passes a control's value back here after an edit made on this editor, so an
// unchanged value must end quietly. No message is sent, which keeps the two from triggering each
// other.
void Envel::SetValue (int stage, int value)
{
    const auto before = values;
    values.set (stage, (float) value);
    if (values == before)
        return;
    rebuildShape();
    repaint();
}

void Envel::SetValueS (int attack, int decay, int sustain, int release)
{
    const auto before = values;
    values.set (0, (float) attack);
    values.set (1, (float) decay);
    values.set (2, (float) sustain);
    values.set (3, (float) release);
    if (values == before)
        return;
    rebuildShape();
    repaint();
}

// Sizes are cut to whole pixels, while the shape keeps the exact scale. The path holds scaled
// points, so it has to be rebuilt here as well as on a change of value.
void Envel::ScaleMe (float newScale)
{
    scale = newScale;
    setSize ((int) (EnvelopeMath::designWidth * scale), (int) (EnvelopeMath::designHeight * scale));
    rebuildShape();
    repaint();
}

void Envel::rebuildShape()
{
    const auto c = EnvelopeMath::cornersOf (values);
    shape.clear();
    shape.startNewSubPath (c.start * scale);
    shape.lineTo (c.peak * scale);
    shape.lineTo (c.decayEnd * scale);
    shape.lineTo (c.sustainEnd * scale);
    shape.lineTo (c.releaseEnd * scale);
    // The start and the release end share the baseline, so the closing line runs along the bottom
    // and gives the fill a flat base.
    shape.closeSubPath();
}

// A flash request leaves dragHandle alone, so moves after it change nothing. Otherwise the press
// records the start point and values from which dragTo computes each result.
void Envel::pressAt (float x, float y, bool alternative)
{
    if (alternative || scale < EnvelopeMath::flashBelowScale)
    {
        action = actionFlash;
        sendSynchronousChangeMessage();
        return;
    }
    const auto h = EnvelopeMath::handleAt (values, x, y, scale);
    if (h == EnvelopeMath::none)
        return;

    dragHandle = h;
    pressX = x;
    pressY = y;
    atPress = values;

    // A press before the previous gesture's delayed end continues that gesture.
    if (isTimerRunning())
    {
        stopTimer();
        return;
    }
    // Set before the message so that the release finds an open gesture and schedules its end.
    gestureOpen = true;
    action = actionGestureBegin;
    sendSynchronousChangeMessage();
}

void Envel::dragTo (float x, float y, bool alternative)
{
    if (alternative || dragHandle == EnvelopeMath::none)
        return;
    const auto next = EnvelopeMath::dragged ((EnvelopeMath::Handle) dragHandle, atPress, pressX, pressY, x, y);
    if (next == values)
        return;
    // The values, text and shape are updated before the report, so a listener that reads the
    // editor during the call sees the new state.
    values = next;
    valueText = EnvelopeMath::valueText ((EnvelopeMath::Handle) dragHandle, values);
    rebuildShape();
    repaint();
    action = actionValues;
    sendSynchronousChangeMessage();
}

void Envel::release (bool)
{
    // An open gesture always ends, whatever the modifiers at the release.
    dragHandle = EnvelopeMath::none;
    if (valueText.isNotEmpty())
    {
        valueText.clear();
        repaint();
    }
    // The end waits 100 ms, so a quick second grab stays within one gesture instead of reporting
    // another begin and end.
    if (gestureOpen)
        startTimer (releaseDelayMs);
}

// JUCE timers repeat until stopped, so the stop comes first and the end is reported once.
void Envel::timerCallback()
{
    stopTimer();
    if (! gestureOpen)
        return;
    gestureOpen = false;
    action = actionGestureEnd;
    sendSynchronousChangeMessage();
}

void Envel::paint (juce::Graphics& g)
{
    resources.PaintEnvelope (g, scale);
    // The release end of long envelopes lies beyond the editor: keep the shape
    // inside the background's frame.
    g.reduceClipRegion (getLocalBounds().toFloat().reduced (2.0f * scale).getSmallestIntegerContainer());

    g.setColour (juce::Colour (0x66cdcdcd));
    g.fillPath (shape);
    g.setColour (juce::Colour (0xffcccccc));
    g.strokePath (shape, juce::PathStrokeType (1.1f, juce::PathStrokeType::mitered));

    if (dragHandle != EnvelopeMath::none)
    {
        // The grabbed corner, ringed so it is clear what moves.
        const auto c = EnvelopeMath::cornersOf (values);
        // The sustain line can be grabbed along its length, but the ring marks the end of the
        // decay, the corner whose position carries both dragged values.
        const auto p = dragHandle == EnvelopeMath::attackPeak ? c.peak
                     : dragHandle == EnvelopeMath::releaseEnd ? c.releaseEnd
                                                              : c.decayEnd;
        g.setColour (juce::Colour (0xffff9a4d));
        g.drawEllipse (juce::Rectangle<float> (7.0f, 7.0f).withCentre (p * scale), 1.2f);
    }

    if (valueText.isNotEmpty())
    {
        g.setColour (juce::Colour (0xffeeeeee));
        g.setFont (VantorFonts::panel (13.0f * scale));
        g.drawText (valueText, juce::Rectangle<float> (100.0f, 6.0f, 96.0f, 14.0f) * scale,
                    juce::Justification::centredRight, false);
    }
}

bool Envel::isAlternative (const juce::MouseEvent& e)
{
    return e.mods.isRightButtonDown() || e.mods.isCtrlDown();
}

// Uses the same hit test as a press, so the crosshair appears exactly where a handle would be
// found.
void Envel::mouseMove (const juce::MouseEvent& e)
{
    const bool over = EnvelopeMath::handleAt (values, e.position.x, e.position.y, scale) != EnvelopeMath::none;
    setMouseCursor (over ? juce::MouseCursor::CrosshairCursor : juce::MouseCursor::NormalCursor);
}

void Envel::mouseDown (const juce::MouseEvent& e) { pressAt (e.position.x, e.position.y, isAlternative (e)); }
void Envel::mouseDrag (const juce::MouseEvent& e) { dragTo (e.position.x, e.position.y, isAlternative (e)); }
void Envel::mouseUp (const juce::MouseEvent& e) { release (isAlternative (e)); }
