/*
 * Turns positions into keys, notes and values, and back, with pure functions that keep no state.
 * keyArea gives a key's place in design units, and the pixel bounds and hit tests scale it by a
 * Row, which rowFor fits to a width. Keys count from the left end of the row, and noteFor and
 * keyForNote convert between them and notes through the octave shift. Out-of-range keys and points
 * give -1, 0 or an empty rectangle, while the selector, wheel and velocity results are clamped to
 * their ranges.
 */
#include "ui/keyboard/KeyboardLogic.h"

#include <cmath>

namespace KeyboardLogic
{
    namespace
    {
        // Position of each semitone's white key within the octave (-1: black).
        constexpr int whiteIndex[12] = { 0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6 };
        // The semitone of the octave's white keys C, D, E, F, G, A, B.
        constexpr int whiteSemitone[7] = { 0, 2, 4, 5, 7, 9, 11 };
        // Left edge of the black keys within an octave, by semitone.
        constexpr int blackOffset[12] = { 0, 15, 0, 44, 0, 0, 90, 0, 116, 0, 142, 0 };
        // Width of a black key in the miniature, in its units.
        constexpr float selectorBlackWidth = 2.2f;

        bool validKey (int key, int count = maxKeys) { return key >= 0 && key < count; }

        // White keys left of a note, whether it is white or black itself: 60 gives 7 x 5 = 35, and
        // 61 gives 36 because 60 is counted too. The note must not be negative.
        int whitesBefore (int note)
        {
            const int semitone = note % 12;
            int count = 0;
            for (int s = 0; s < semitone; ++s)
                if (whiteIndex[s] >= 0)
                    ++count;
            return 7 * (note / 12) + count;
        }
    }

    int Row::numWhite() const
    {
        int count = 0;
        for (int k = 0; k < numKeys; ++k)
            if (! isBlack (k))
                ++count;
        return count;
    }

    float Row::widthPixels() const  { return (float) (numWhite() * whiteWidth) * xScale; }
    float Row::heightPixels() const { return (float) whiteHeight * yScale; }

    float stripScale (int windowWidth)
    {
        // A 900-pixel window gives about 0.76; below 710 pixels the minimum of 0.6 holds.
        return juce::jlimit (minStripScale, 1.0f, (float) windowWidth / (float) designStripWidth);
    }

    Row standardRow (float scale) { return { numKeys, scale, scale }; }

    int keysThroughWhite (int whiteKeys)
    {
        if (whiteKeys <= 0)
            return 0;
        // Works from the index of the last white key: for 38 it is 37, five octaves and two
        // whites, so 60 + 4 + 1 = 65 keys. For 61 the result is 104.
        const int last = whiteKeys - 1;
        return juce::jmin (maxKeys, 12 * (last / 7) + whiteSemitone[last % 7] + 1);
    }

    Row rowFor (float widthPixels, float scale)
    {
        const float s = scale > 0.0f ? scale : 1.0f;
        const float designWhite = (float) whiteWidth * s;
        // At scale 1, 1010 pixels hold 40 white keys, stretched by 1.01 to fill the width, and 68
        // keys in all. At 100 pixels the minimum of 7 whites still applies at full size, so the
        // row is 175 wide and runs past the strip.
        const int whites = juce::jlimit (minWhiteKeys, maxWhiteKeys, (int) std::floor (juce::jmax (0.0f, widthPixels) / designWhite));
        // Stretched so the last white key ends at the strip's edge, but never
        // narrower than the design.
        const float xScale = juce::jmax (s, widthPixels / (float) (whites * whiteWidth));
        return { keysThroughWhite (whites), xScale, s };
    }

    bool isBlack (int key)
    {
        // The sign test also keeps a negative key from indexing the table.
        return key >= 0 && whiteIndex[key % 12] < 0;
    }

    juce::Rectangle<int> keyArea (int key)
    {
        if (! validKey (key))
            return {};
        // Black keys overlap their white neighbours: key 1 covers 15 to 31, across the edge at 25
        // between keys 0 and 2.
        if (isBlack (key))
            return { octaveWidth * (key / 12) + blackOffset[key % 12], 0, blackWidth, blackHeight };
        return { whiteWidth * whitesBefore (key), 0, whiteWidth, whiteHeight };
    }

    juce::Rectangle<int> keyBounds (int key, float scale) { return keyBounds (key, standardRow (scale)); }

    juce::Rectangle<int> keyBounds (int key, const Row& row)
    {
        if (! validKey (key, row.numKeys))
            return {};
        const auto a = keyArea (key);
        return { (int) ((float) a.getX() * row.xScale), 0, (int) ((float) a.getWidth() * row.xScale),
                 (int) ((float) a.getHeight() * row.yScale) };
    }

    float hitStart (int key, float scale) { return hitStart (key, standardRow (scale)); }

    float hitStart (int key, const Row& row)
    {
        if (! validKey (key, row.numKeys))
            return 0.0f;
        // Key 2 begins at 25 but is hit only from 31 + 2 = 33, so x 31 and 32 still count as the
        // black key before it.
        if (! isBlack (key) && key > 0 && isBlack (key - 1))
            return (float) keyArea (key - 1).getRight() * row.xScale + 2.0f * row.xScale;
        return (float) keyArea (key).getX() * row.xScale;
    }

    int getKey (float x, float y, float scale) { return getKey (x, y, standardRow (scale)); }

    int getKey (float x, float y, const Row& row)
    {
        // The right and bottom edges are exclusive: at scale 1 the 65-key row ends at 950, and x =
        // 950 is no key.
        if (x < 0.0f || y < 0.0f || x >= row.widthPixels() || y >= row.heightPixels())
            return -1;

        int found = -1;
        if (y < (float) blackHeight * row.yScale)
        {
            // The last key starting at or before x wins, which relies on hitStart rising from key
            // to key. At scale 1, x = 32 gives key 1 and x = 33 gives key 2.
            for (int k = 0; k < row.numKeys; ++k)
                if (hitStart (k, row) <= x)
                    found = k;
            return found < 0 ? 0 : found;
        }

        // Below the black keys only white ones count, by their full width: x = 30 is key 2 here,
        // but key 1 higher up.
        for (int k = 0; k < row.numKeys; ++k)
            if (! isBlack (k) && (float) keyArea (k).getX() * row.xScale <= x)
                found = k;
        return found;
    }

    int GetVelocity (float y, bool black)
    {
        if (y < 0.0f || y > (float) whiteHeight)
            return -1;

        const int yi = (int) y;
        int c;
        if (black)
        {
            // On a black key the depth itself counts, so y = 50 gives 63; past its length of 100
            // the velocity is 127.
            c = yi <= blackHeight ? yi : 127;
        }
        else
        {
            // The top 52 units of a white key add nothing and end at the minimum of 5; y = 100
            // gives 48 x 1.27, cut to 60, and the bottom edge, 152, gives 127.
            const int v = juce::jmax (0, yi - 52);
            c = v <= 127 ? v : 254 - v;
        }
        return juce::jlimit (5, 127, (int) (c * 1.27));
    }

    int noteFor (int key, int octaveShift)
    {
        if (! validKey (key))
            return -1;
        // Key 103 with shift 2 is note 127, the last one; key 104 would be 128 and gives -1.
        const int note = octaveShift * 12 + key;
        return note >= 0 && note <= 127 ? note : -1;
    }

    int keyForNote (int note, int octaveShift, int count)
    {
        // The inverse of noteFor: note 84 with shift 2 is key 60, while note 20 would be key -4
        // and gives -1.
        const int key = note - octaveShift * 12;
        return note >= 0 && note <= 127 && validKey (key, count) ? key : -1;
    }

    int velocityFor (int keyVelocity, float yDesign, bool black)
    {
        return keyVelocity > 5 ? juce::jmin (127, keyVelocity) : GetVelocity (yDesign, black);
    }

    int octaveWindowStart (float x, float s)
    {
        if (s <= 0.0f)
            return 0;
        // The press is moved left by 25 x s units before the octave is looked up. With s = 0.7, x
        // = 80 becomes about 96.8, white key 27, note 47, and so window start 36. A press near the
        // left edge goes negative and is held at 0.
        const float p = x / s - 25.0f * s;
        const int w = juce::jmax (0, (int) std::floor (p / selectorWhiteWidth));
        const int octave = w / 7;
        const int note = 12 * octave + whiteSemitone[w - 7 * octave];
        return juce::jlimit (0, maxWindowStart, note - note % 12);
    }

    float selectorNoteLeft (int note)
    {
        // For a black note this is the edge between its white neighbours, and the key is centred
        // on it: note 1 runs from 2.473 to 4.673.
        const float whiteLeft = (float) whitesBefore (note) * selectorWhiteWidth;
        return isBlack (note) ? whiteLeft - selectorBlackWidth * 0.5f : whiteLeft;
    }

    float selectorNoteRight (int note)
    {
        return selectorNoteLeft (note) + (isBlack (note) ? selectorBlackWidth : selectorWhiteWidth);
    }

    int wheelFrame (float value, int maximum)
    {
        if (maximum <= 0)
            return 0;
        // The fraction is cut off, so the resting 64 of 127 shows frame 17.
        return juce::jlimit (0, wheelFrames - 1, (int) ((float) (wheelFrames - 1) / (float) maximum * value));
    }

    int wheelDragValue (int valueAtPress, int yAtPress, int y, int maximum)
    {
        // y grows downward, so the difference is taken from the press: 64 pressed at y 50 and
        // dragged to 30 gives 84.
        return juce::jlimit (0, maximum, valueAtPress + (yAtPress - y));
    }

    // The low seven bits stay zero, so the highest bend sent is 127 x 128 = 16256, not 16383.
    int pitchBendOf (int wheelValue) { return wheelValue * 128; }

    // Bends that differ only in the low seven bits share a wheel value: 8192 and 8200 both give
    // 64.
    int wheelValueOfBend (int bend) { return (bend >> 7) & 0x7F; }

    int velocityOfDrag (float yDesign)
    {
        // The top of the control is 127 and each unit down takes one off; a drag beyond either end
        // stays at 127 or 0.
        return juce::jlimit (0, 127, 127 - (int) std::floor (yDesign));
    }
}
