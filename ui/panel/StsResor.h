#pragma once

#include "ui/panel/Pictures.h"

#include <juce_graphics/juce_graphics.h>

// The drawing resources of one editor: the knob with its ring and shadow, the
// envelope editor's background and the keyboard keys. The pictures themselves
// live in the process-wide cache (Pictures); MakeKnob and MakeEnvelope make
// sure they are built before the first paint.
class StsResor
{
public:
    StsResor();

    void MakeKnob();
    void MakeEnvelope();

    // All sizes times scale; width is the control's design width.
    void PaintKnob_WithIndicator (juce::Graphics& g, int width, int frame, int ringKind, float scale) const;
    void PaintKnob (juce::Graphics& g, int width, int frame, float scale) const;
    void PaintKnobIndicator (juce::Graphics& g, int width, int ringKind, float scale) const;
    void PaintEnvelope (juce::Graphics& g, float scale) const;
    // A key picture stretched over its area.
    void Paint_Key (juce::Graphics& g, juce::Rectangle<float> area, bool black, bool down) const;
    void Paint_Key_White (juce::Graphics& g, float scale, bool down) const;
    void Paint_Key_Black (juce::Graphics& g, float scale, bool down) const;

    // The frame (0-60) showing value v of a parameter ranging min..max;
    // 0 when the range is empty or not finite.
    static int knobFrameFor (float value, float minimum, float maximum);
};
