#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Scroll-bar arithmetic shared by the two bars of the editing panel, kept free
// of JUCE so tests can drive it with plain numbers. A bar's range is its
// maximum position; a range of 0 or less means there is nothing to scroll.
namespace ScrollMath
{
    constexpr int arrowSize = 14;
    constexpr int minimumThumb = 12;

    // Track pixels per position: (length - thumb - 2 arrows) / maximum, or 0
    // when the range is 0 or less or the track has no room.
    float trackFactor (int length, int thumbLength, float maximum);

    // Position p limited to 0 ... maximum (0 for an empty range).
    int clampPosition (int p, float maximum);

    // Start of the thumb along the bar for a position (arrow + position * k).
    int thumbStart (int position, float k);

    // The position that puts the thumb's centre at pointer; the current
    // position when k is not above 0.
    int positionForThumbCentre (int pointer, int thumbLength, float k, float maximum, int current);

    // Where a press lands along a bar.
    enum class Zone { lowArrow, highArrow, beforeThumb, afterThumb, onThumb };
    Zone zoneAt (int pointer, int length, int position, int thumbLength, float k);
}

// The horizontal scroll bar below the panel. Pressing an arrow steps at once,
// and while held repeats after a pause, then quickly; pressing the track
// jumps the thumb's centre to the pointer (off the thumb) and then drags it.
class HorScrollClass : public juce::Component,
                       public juce::ChangeBroadcaster,
                       public juce::Timer
{
public:
    static constexpr int repeatDelayMs = 400, repeatMs = 60;

    // maximum: the highest position (edit width - panel width); thumbLength in pixels.
    HorScrollClass (int maximum, int thumbLength);

    // A range of 0 or less hides the bar and puts the position at 0. No message:
    // the owner reads getPosition() after setting the range.
    void setMaximum (int maximum);
    int getMaximum() const { return maximum; }
    void setThumbLength (int pixels);
    int getThumbLength() const { return thumbLength; }
    // What an arrow moves (1 unless set).
    void setArrowStep (int step) { arrowStep = juce::jmax (1, step); }
    int getArrowStep() const { return arrowStep; }

    int getPosition() const { return position; }

    // Limits p to 0 ... maximum; if that changes the position, repaints and reports.
    void SetPosition (int p);
    void Increase (int n);
    void Changed();          // repaint, then report
    void CalculateTop();     // recomputes the thumb's place from the position
    int getThumbStart() const { return thumbLeft; }
    bool isRepeating() const { return repeatStep != 0; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    // The wheel goes on to the panel, which scrolls.

    // Gesture entry points in component pixels (the mouse callbacks use them).
    void pressAt (int x);
    void dragTo (int x);
    void release();
    void timerCallback() override;   // one repeat step

private:
    float factor() const;

    int maximum = 0;
    int position = 0;
    int thumbLength = 40;
    int thumbLeft = ScrollMath::arrowSize;
    int repeatStep = 0;      // -1, +1 while an arrow is held
    int arrowStep = 1;
    bool thumbDragged = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorScrollClass)
};

// The vertical scroll bar of the vertical layout: an arrow steps at once and
// repeats while held as the horizontal bar's does, the track pages, a drag
// moves the thumb.
class VerScrollClass : public juce::Component,
                       public juce::ChangeBroadcaster,
                       public juce::Timer
{
public:
    static constexpr int repeatDelayMs = HorScrollClass::repeatDelayMs, repeatMs = HorScrollClass::repeatMs;

    // maximum: the highest position (the panel sets 4); thumbLength in pixels.
    VerScrollClass (int maximum, int thumbLength);

    // A range of 0 or less hides the bar and puts the position at 0 (no message).
    void setMaximum (float maximum);
    float getMaximum() const { return maximum; }
    void setThumbLength (int pixels);
    int getThumbLength() const { return thumbLength; }
    void setPageStep (int step) { pageStep = step; }
    int getPageStep() const { return pageStep; }
    // What an arrow moves: one page, or a share of the view when the panel scrolls by pixels.
    void setArrowStep (int step) { arrowStep = juce::jmax (1, step); }
    int getArrowStep() const { return arrowStep; }

    int getPosition() const { return position; }

    void SetPosition (int p);
    void Increase (int n);
    void Changed();
    void CalculateTop();
    int getThumbStart() const { return thumbTop; }
    bool isRepeating() const { return repeatStep != 0; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

    void pressAt (int y);
    void dragTo (int y);
    void release();
    void timerCallback() override;   // one repeat step

private:
    float factor() const;

    float maximum = 0.0f;
    int position = 0;
    int thumbLength = 40;
    int thumbTop = ScrollMath::arrowSize;
    int pageStep = 1;
    int arrowStep = 1;
    int repeatStep = 0;      // -1, +1 while an arrow is held
    bool thumbDragged = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VerScrollClass)
};
