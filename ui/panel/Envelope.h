#pragma once

#include "ui/panel/DragReadout.h"

#include <juce_gui_basics/juce_gui_basics.h>

class StsResor;

// The envelope editor's geometry and gestures in design units (scale 1.0),
// free of JUCE components so tests can drive them with numbers.
namespace EnvelopeMath
{
    constexpr float unit = 58.0f / 127.0f;   // pixels per value step
    constexpr float left = 5.0f;
    constexpr float top = 4.0f;
    constexpr float baseline = 68.0f;         // top + height 64
    constexpr float plateau = 120.0f;         // sustain length in value units
    constexpr float handleReach = 7.0f;
    constexpr float pixelsPerStep = 1.5f;     // drag distance per value step
    constexpr float maximum = 127.0f;
    constexpr int designWidth = 202;
    constexpr int designHeight = 76;
    constexpr float flashBelowScale = 0.6f;   // smaller editors only ask for a flash

    struct Values
    {
        float attack = 30.0f, decay = 30.0f, sustain = 30.0f, release = 30.0f;
        float get (int stage) const;
        void set (int stage, float v);        // limited to 0 ... 127
        bool operator== (const Values&) const = default;
    };

    struct Corners
    {
        juce::Point<float> start, peak, decayEnd, sustainEnd, releaseEnd;
    };

    Corners cornersOf (const Values& v);

    enum Handle { none = -1, attackPeak = 0, decaySustain = 1, releaseEnd = 2 };

    // The handle under (x, y) in component pixels at the given scale. Handle
    // centres are kept at least handleReach inside the editor (202 x 76), so
    // a release end drawn beyond the right edge can still be grabbed.
    Handle handleAt (const Values& v, float x, float y, float scale);

    // The values a drag from (pressX, pressY) to (x, y) gives (pixels).
    Values dragged (Handle h, const Values& atPress, float pressX, float pressY, float x, float y);

    // The text shown while dragging a handle.
    juce::String valueText (Handle h, const Values& v);
}

// The attack-decay-sustain-release editor of the amplifier and filter envelope
// sections. The section reads `action` and the four values after each report:
// 1 new values, 66 gesture end, 67 gesture begin, 100 flash request.
class Envel : public juce::Component,
              public juce::ChangeBroadcaster,
              public juce::Timer,
              public ReadoutSource
{
public:
    static constexpr int actionValues = 1;
    static constexpr int actionGestureEnd = 66;
    static constexpr int actionGestureBegin = 67;
    static constexpr int actionFlash = 100;
    static constexpr int releaseDelayMs = 100;

    explicit Envel (StsResor& resources);

    void Initialize();                         // back to 30, 30, 30, 30
    void SetValue (int stage, int value);      // 0 attack, 1 decay, 2 sustain, 3 release; no message
    void SetValueS (int attack, int decay, int sustain, int release);
    void ScaleMe (float scale);                // size 202 s x 76 s
    float getScale() const { return scale; }

    float getValue (int stage) const { return values.get (stage); }
    float getAttack() const { return values.attack; }
    float getDecay() const { return values.decay; }
    float getSustain() const { return values.sustain; }
    float getRelease() const { return values.release; }
    const juce::String& getValueText() const { return valueText; }
    int getDraggedHandle() const { return dragHandle; }
    // The dragged handle's values, as the editor shows them.
    juce::String readoutText() const override { return dragHandle != EnvelopeMath::none ? valueText : juce::String(); }

    int action = 0;
    int section = 0;

    // Gesture entry points in component pixels (the mouse callbacks use them).
    // alternative = right button or control key.
    void pressAt (float x, float y, bool alternative);
    void dragTo (float x, float y, bool alternative);
    void release (bool alternative);
    void timerCallback() override;             // the delayed gesture end

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void rebuildShape();
    static bool isAlternative (const juce::MouseEvent&);

    StsResor& resources;
    EnvelopeMath::Values values;
    EnvelopeMath::Values atPress;
    float scale = 1.0f;
    juce::Path shape;
    int dragHandle = EnvelopeMath::none;
    float pressX = 0.0f, pressY = 0.0f;
    bool gestureOpen = false;
    juce::String valueText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Envel)
};
