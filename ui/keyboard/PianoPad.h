#pragma once

#include "ui/keyboard/PianoKey.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class PianoPad;

// Lies over the whole key row and takes every mouse event of it. Pressing
// plays the key under the pointer; dragging across the row plays each key in
// turn; a release, the pointer leaving the row or the focus going elsewhere
// ends every note, so no note is left hanging.
class KeyOverlay : public juce::Component
{
public:
    explicit KeyOverlay (PianoPad& pad);

    // The key under (x, y) in the row's pixels, or -1.
    int getKey (float x, float y) const;

    // Gesture entry points (the mouse callbacks use them), row pixels.
    void pressAt (float x, float y);
    void dragTo (float x, float y);
    void release();
    int getRememberedKey() const { return remembered; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void focusLost (FocusChangeType) override;

private:
    PianoPad& pad;
    int remembered = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyOverlay)
};

// The row of 65 keys, C to E five octaves and two whole tones above, with the
// overlay on top.
class PianoPad : public juce::Component
{
public:
    PianoPad (MidiCntrState& state, StsResor& resources);
    ~PianoPad() override;

    // Places the keys for a scale; the pad's own size follows.
    void ScaleMe (float scale);
    float getScale() const { return scale; }

    // Note Off for every sounding key (each ends the note it sent).
    void releaseAllKeys();
    bool anySounding() const;

    PianoKey& getKeyObj (int index) { return *keys[(size_t) index]; }
    KeyOverlay& getOverlay() { return overlay; }

    void resized() override;

private:
    std::vector<std::unique_ptr<PianoKey>> keys;
    KeyOverlay overlay { *this };
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoPad)
};
