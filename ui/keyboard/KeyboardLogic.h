#pragma once

#include <juce_graphics/juce_graphics.h>

// The arithmetic of the on-screen keyboard, free of components: the key row's
// layout and hit test, the velocity of a click, the octave selector and the
// wheels. Lengths are design units unless a scale is passed.
namespace KeyboardLogic
{
    constexpr int numKeys = 65;            // C to the E five octaves and two whole tones above
    constexpr int numWhiteKeys = 38;
    constexpr int whiteWidth = 25;
    constexpr int whiteHeight = 152;
    constexpr int blackWidth = 16;
    constexpr int blackHeight = 100;
    constexpr int octaveWidth = 175;       // seven white keys

    constexpr int minWhiteKeys = 7;        // one octave, however narrow the strip
    constexpr int maxWhiteKeys = 61;       // 104 keys: octave shift 2 reaches note 127; wider keys beyond
    constexpr int maxKeys = 128;

    // A key row as laid out in a strip: how many keys (from C, ending on a
    // white key), and the horizontal and vertical scale of their design sizes.
    // The row fills the width it is given: as many keys of at least the
    // design width as fit, stretched to the last pixel.
    struct Row
    {
        int numKeys = KeyboardLogic::numKeys;
        float xScale = 1.0f;
        float yScale = 1.0f;

        int numWhite() const;
        float widthPixels() const;
        float heightPixels() const;
        bool operator== (const Row&) const = default;
    };

    // The row of 65 design keys at one scale.
    Row standardRow (float scale);
    // The row that fills widthPixels with keys scale high.
    Row rowFor (float widthPixels, float scale);
    // The number of keys from C through the n-th white key.
    int keysThroughWhite (int whiteKeys);

    // The strip's scale in a window: the design strip (1182 wide, the 65
    // keys) at the window's width, but never so small that its letters and
    // keys stop being readable and playable, nor larger than the design.
    constexpr int designStripWidth = 1182;
    constexpr float minStripScale = 0.6f;
    float stripScale (int windowWidth);

    bool isBlack (int key);
    // Design-unit rectangle of a key in the row; empty outside 0..127.
    juce::Rectangle<int> keyArea (int key);
    // The key's rectangle in pixels at a scale (truncated like every scaled length).
    juce::Rectangle<int> keyBounds (int key, float scale);
    juce::Rectangle<int> keyBounds (int key, const Row& row);

    // Where a key starts for the hit test in the upper part of the row: its own
    // left edge, but a white key after a black one starts 2 x scale after the
    // black key's right edge.
    float hitStart (int key, float scale);
    float hitStart (int key, const Row& row);

    // The key under (x, y), pixels in the row's coordinates, or -1 when the
    // point lies outside the row (a drag out of the row is no key).
    int getKey (float x, float y, float scale);
    int getKey (float x, float y, const Row& row);

    // Velocity from the click height y (design units from the top of the key),
    // 5..127, or -1 outside the key.
    int GetVelocity (float y, bool black);

    // The note a key plays with an octave shift, or -1 when there is none (above 127).
    int noteFor (int key, int octaveShift);
    // The key of a row that plays a note with an octave shift, or -1.
    int keyForNote (int note, int octaveShift, int numKeys);

    // The velocity a click uses: the set velocity above 5, else the click height's.
    int velocityFor (int keyVelocity, float yDesign, bool black);

    //==========================================================================
    // Octave selector: a miniature of all 128 notes, 269 x 18 in its own units,
    // drawn at s = 0.7 x the editor's scale.
    constexpr float selectorScaleFactor = 0.7f;
    constexpr float selectorWhiteWidth = 3.573f;
    constexpr int selectorWidth = 269;
    constexpr int selectorHeight = 16;
    constexpr int maxWindowStart = 72;

    // The window start (a multiple of 12, 0..72) chosen by a press at x pixels
    // of the selector with selector scale s.
    int octaveWindowStart (float x, float s);
    // Left and right edge (selector units) of a note in the miniature.
    float selectorNoteLeft (int note);
    float selectorNoteRight (int note);

    //==========================================================================
    // Wheels: 0..127; the pitch wheel rests at 64 (bend 8192).
    constexpr int wheelMaximum = 127;
    constexpr int pitchRest = 64;
    constexpr int wheelFrames = 35;

    int wheelFrame (float value, int maximum);
    // The value a drag reaches: one step per pixel upward, clamped to 0..maximum.
    int wheelDragValue (int valueAtPress, int yAtPress, int y, int maximum);
    // The pitch-bend word of a wheel value (value x 128) and the wheel value of
    // a received 14-bit bend (its upper seven bits).
    int pitchBendOf (int wheelValue);
    int wheelValueOfBend (int bend);

    // The velocity control's value for a drag at y (design units).
    int velocityOfDrag (float yDesign);
}
