/*
 * Runs two scroll bars, one along x and one along y, on shared arithmetic that takes plain
 * numbers. A press is sorted by zoneAt: an arrow starts a repeating step, while the track or the
 * thumb starts a drag. Steps, pages and drags all reach SetPosition, which limits the position,
 * recomputes the cached pixel start of the thumb and, if the position changed, reports it
 * synchronously. The cached start depends on the bar's length, range and thumb length as well, so
 * a change to one of these must be followed by CalculateTop.
 */
#include "ui/panel/ScrollBars.h"

#include "ui/panel/Pictures.h"

namespace ScrollMath
{
    // A bar of 300 with a thumb of 40 leaves 300 - 40 - 28 = 232 track pixels; with a maximum of
    // 116 that is 2 pixels per position.
    float trackFactor (int length, int thumbLength, float maximum)
    {
        // Written as a negated comparison so that a NaN maximum also counts as an empty range.
        if (! (maximum > 0.0f))
            return 0.0f;
        const int track = length - thumbLength - 2 * arrowSize;
        return track > 0 ? (float) track / maximum : 0.0f;
    }

    int clampPosition (int p, float maximum)
    {
        if (! (maximum > 0.0f))
            return 0;
        // The cast drops the fraction, so a maximum of 4.5 allows positions up to 4.
        return juce::jlimit (0, (int) maximum, p);
    }

    int thumbStart (int position, float k)
    {
        return arrowSize + (int) ((float) position * k);
    }

    // Undoes thumbStart, measured from the thumb's middle: with a thumb of 40 and k = 2, pointer
    // 134 gives (134 - 20 - 14) / 2 = 50, whose thumb starts at 114 and is centred on 134.
    // Pointers over the arrows give results outside the range, which the limit catches.
    int positionForThumbCentre (int pointer, int thumbLength, float k, float maximum, int current)
    {
        // Without track room there is nothing to divide by, so the position stays as it is.
        if (! (k > 0.0f))
            return current;
        const float p = ((float) pointer - (float) thumbLength / 2.0f - (float) arrowSize) / k;
        return clampPosition (juce::roundToInt (p), maximum);
    }

    // The arrows are tested first and win over the thumb. Both edges count as thumb: a start of
    // 114 with a length of 40 takes in 114 to 154.
    Zone zoneAt (int pointer, int length, int position, int thumbLength, float k)
    {
        if (pointer < arrowSize)
            return Zone::lowArrow;
        if (pointer >= length - arrowSize)
            return Zone::highArrow;
        const int start = thumbStart (position, k);
        if (pointer < start)
            return Zone::beforeThumb;
        if (pointer > start + thumbLength)
            return Zone::afterThumb;
        return Zone::onThumb;
    }
}

namespace
{
    // The two bars hold an arrow alike: the press steps at once, a tick after
    // the pause switches to the quick rate, a release stops and redraws the
    // arrow that was drawn pressed.
    template <typename Bar>
    void endHold (Bar& bar, int& repeatStep, bool& thumbDragged)
    {
        bar.stopTimer();
        // Has to be read before the step is cleared, since it decides whether a pressed arrow must
        // be redrawn.
        const bool wasRepeating = repeatStep != 0;
        repeatStep = 0;
        thumbDragged = false;
        if (wasRepeating)
            bar.repaint();
    }

    template <typename Bar>
    void stepHeldArrow (Bar& bar, int repeatStep, int arrowStep)
    {
        // A tick that finds no arrow held ends the timer instead of moving the bar.
        if (repeatStep == 0)
        {
            bar.stopTimer();
            return;
        }
        // The press starts the timer with the long delay, so the first tick finds a different
        // interval and switches to the quick one. Later ticks leave the running timer alone.
        if (bar.getTimerInterval() != Bar::repeatMs)
            bar.startTimer (Bar::repeatMs);
        bar.Increase (repeatStep * arrowStep);
    }
}

namespace
{
    const juce::Colour trackColour { 0xff141517 };
    const juce::Colour trackEdge { 0xff2c2e31 };
    const juce::Colour arrowColour { 0xff9a9ea4 };
    const juce::Colour arrowHeld { 0xffe8e8e8 };

    // direction: 0 left, 1 right, 2 up, 3 down
    void drawArrow (juce::Graphics& g, juce::Rectangle<float> box, int direction, bool held)
    {
        g.setColour (juce::Colour (held ? 0xff33363a : 0xff222427));
        g.fillRoundedRectangle (box.reduced (1.0f), 2.0f);
        const auto c = box.getCentre();
        // The arrowhead scales with the shorter side of the box: its tip lies r from the centre
        // and its base 0.8 r on the other side.
        const float r = juce::jmin (box.getWidth(), box.getHeight()) * 0.22f;
        juce::Path p;
        switch (direction)
        {
            case 0:  p.addTriangle (c.x - r, c.y, c.x + r * 0.8f, c.y - r, c.x + r * 0.8f, c.y + r); break;
            case 1:  p.addTriangle (c.x + r, c.y, c.x - r * 0.8f, c.y - r, c.x - r * 0.8f, c.y + r); break;
            case 2:  p.addTriangle (c.x, c.y - r, c.x - r, c.y + r * 0.8f, c.x + r, c.y + r * 0.8f); break;
            default: p.addTriangle (c.x, c.y + r, c.x - r, c.y - r * 0.8f, c.x + r, c.y - r * 0.8f); break;
        }
        g.setColour (held ? arrowHeld : arrowColour);
        g.fillPath (p);
    }

    void drawTrack (juce::Graphics& g, juce::Rectangle<float> r)
    {
        g.setColour (trackColour);
        g.fillRect (r);
        g.setColour (trackEdge);
        g.drawRect (r, 1.0f);
    }
}

// ---------------------------------------------------------------------------

HorScrollClass::HorScrollClass (int maximumPosition, int thumbPixels)
    : thumbLength (juce::jmax (ScrollMath::minimumThumb, thumbPixels))
{
    // The bar has no width yet, so the factor is 0 and the thumb starts right behind the low arrow
    // until resized places it.
    setMaximum (maximumPosition);
}

void HorScrollClass::setMaximum (int m)
{
    maximum = m;
    // Assigned directly rather than through SetPosition, which would send a message. It must come
    // before CalculateTop, which reads the position.
    position = ScrollMath::clampPosition (position, (float) maximum);
    setVisible (maximum > 0);
    CalculateTop();
    repaint();
}

void HorScrollClass::setThumbLength (int pixels)
{
    // The position stays; only its pixel place shifts, because a longer thumb leaves less track
    // per position.
    thumbLength = juce::jmax (ScrollMath::minimumThumb, pixels);
    CalculateTop();
    repaint();
}

float HorScrollClass::factor() const
{
    return ScrollMath::trackFactor (getWidth(), thumbLength, (float) maximum);
}

void HorScrollClass::CalculateTop()
{
    thumbLeft = ScrollMath::thumbStart (position, factor());
}

void HorScrollClass::SetPosition (int p)
{
    p = ScrollMath::clampPosition (p, (float) maximum);
    // Stepping on at either end stops here without a message, and so does a listener that sets the
    // same position back.
    if (p == position)
        return;
    position = p;
    // Listeners run inside Changed, so the position and the thumb's place must both be up to date
    // by then.
    CalculateTop();
    Changed();
}

void HorScrollClass::Increase (int n)
{
    SetPosition (position + n);
}

void HorScrollClass::Changed()
{
    repaint();
    sendSynchronousChangeMessage();
}

void HorScrollClass::resized()
{
    CalculateTop();
}

void HorScrollClass::pressAt (int x)
{
    if (maximum <= 0)
        return;
    const float k = factor();
    switch (ScrollMath::zoneAt (x, getWidth(), position, thumbLength, k))
    {
        case ScrollMath::Zone::lowArrow:
        case ScrollMath::Zone::highArrow:
        {
            // Stored before the repaint and the step, so that paint shows the arrow pressed and
            // isRepeating is already true for listeners.
            repeatStep = x < ScrollMath::arrowSize ? -1 : 1;
            startTimer (repeatDelayMs);
            repaint();
            Increase (repeatStep * arrowStep);
            return;
        }
        case ScrollMath::Zone::beforeThumb:
        case ScrollMath::Zone::afterThumb:
            thumbDragged = true;
            // With k = 0 this returns the current position, so SetPosition does nothing.
            SetPosition (ScrollMath::positionForThumbCentre (x, thumbLength, k, (float) maximum, position));
            return;
        case ScrollMath::Zone::onThumb:
            // The press itself moves nothing, but the next dragTo centres the thumb on the pointer
            // wherever it was grabbed.
            thumbDragged = true;
            return;
    }
}

void HorScrollClass::dragTo (int x)
{
    // Keeps a pointer that slides off a held arrow from moving the thumb, as an arrow press leaves
    // this flag unset.
    if (! thumbDragged)
        return;
    SetPosition (ScrollMath::positionForThumbCentre (x, thumbLength, factor(), (float) maximum, position));
}

void HorScrollClass::release() { endHold (*this, repeatStep, thumbDragged); }

void HorScrollClass::timerCallback() { stepHeldArrow (*this, repeatStep, arrowStep); }

void HorScrollClass::paint (juce::Graphics& g)
{
    const auto r = getLocalBounds().toFloat();
    drawTrack (g, r);
    const float a = (float) ScrollMath::arrowSize;
    drawArrow (g, r.withWidth (a), 0, repeatStep < 0);
    drawArrow (g, r.withLeft (r.getRight() - a), 1, repeatStep > 0);
    // The thumb is inset by one pixel above and below, which leaves the track's outline visible.
    if (maximum > 0)
        Pictures::draw (g, Picture::scrollThumbH,
                        { (float) thumbLeft, 1.0f, (float) thumbLength, r.getHeight() - 2.0f });
}

void HorScrollClass::mouseDown (const juce::MouseEvent& e) { pressAt (e.x); }
void HorScrollClass::mouseDrag (const juce::MouseEvent& e) { dragTo (e.x); }
void HorScrollClass::mouseUp (const juce::MouseEvent&) { release(); }

// ---------------------------------------------------------------------------

VerScrollClass::VerScrollClass (int maximumPosition, int thumbPixels)
    : thumbLength (juce::jmax (ScrollMath::minimumThumb, thumbPixels))
{
    setMaximum ((float) maximumPosition);
}

void VerScrollClass::setMaximum (float m)
{
    // The range is kept as a float, so the track factor uses its fraction even though positions
    // are whole numbers.
    maximum = m;
    position = ScrollMath::clampPosition (position, maximum);
    setVisible (maximum > 0.0f);
    CalculateTop();
    repaint();
}

void VerScrollClass::setThumbLength (int pixels)
{
    thumbLength = juce::jmax (ScrollMath::minimumThumb, pixels);
    CalculateTop();
    repaint();
}

float VerScrollClass::factor() const
{
    return ScrollMath::trackFactor (getHeight(), thumbLength, maximum);
}

void VerScrollClass::CalculateTop()
{
    thumbTop = ScrollMath::thumbStart (position, factor());
}

void VerScrollClass::SetPosition (int p)
{
    // Same order as in the horizontal bar: limit, drop an unchanged position, place the thumb,
    // then report.
    p = ScrollMath::clampPosition (p, maximum);
    if (p == position)
        return;
    position = p;
    CalculateTop();
    Changed();
}

void VerScrollClass::Increase (int n)
{
    SetPosition (position + n);
}

void VerScrollClass::Changed()
{
    repaint();
    sendSynchronousChangeMessage();
}

void VerScrollClass::resized()
{
    CalculateTop();
}

void VerScrollClass::pressAt (int y)
{
    if (! (maximum > 0.0f))
        return;
    switch (ScrollMath::zoneAt (y, getHeight(), position, thumbLength, factor()))
    {
        case ScrollMath::Zone::lowArrow:
        case ScrollMath::Zone::highArrow:
            repeatStep = y < ScrollMath::arrowSize ? -1 : 1;
            startTimer (repeatDelayMs);
            repaint();
            Increase (repeatStep * arrowStep);
            return;
        // The track moves by pages here instead of jumping to the pointer: with a page step of 1,
        // a press below the thumb at position 2 goes to 3. The drag flag is set as well, so moving
        // the mouse afterwards centres the thumb on the pointer.
        case ScrollMath::Zone::beforeThumb: thumbDragged = true; Increase (-pageStep); return;
        case ScrollMath::Zone::afterThumb:  thumbDragged = true; Increase (pageStep); return;
        case ScrollMath::Zone::onThumb:     thumbDragged = true; return;
    }
}

void VerScrollClass::dragTo (int y)
{
    if (! thumbDragged)
        return;
    SetPosition (ScrollMath::positionForThumbCentre (y, thumbLength, factor(), maximum, position));
}

// Passes the members by reference, because the helper clears them.
void VerScrollClass::release() { endHold (*this, repeatStep, thumbDragged); }

void VerScrollClass::timerCallback() { stepHeldArrow (*this, repeatStep, arrowStep); }

void VerScrollClass::paint (juce::Graphics& g)
{
    const auto r = getLocalBounds().toFloat();
    drawTrack (g, r);
    const float a = (float) ScrollMath::arrowSize;
    drawArrow (g, r.withHeight (a), 2, repeatStep < 0);
    drawArrow (g, r.withTop (r.getBottom() - a), 3, repeatStep > 0);
    // An empty range draws the track and arrows without a thumb.
    if (maximum > 0.0f)
        Pictures::draw (g, Picture::scrollThumbV,
                        { 1.0f, (float) thumbTop, r.getWidth() - 2.0f, (float) thumbLength });
}

void VerScrollClass::mouseDown (const juce::MouseEvent& e) { pressAt (e.y); }
void VerScrollClass::mouseDrag (const juce::MouseEvent& e) { dragTo (e.y); }
void VerScrollClass::mouseUp (const juce::MouseEvent&) { release(); }
