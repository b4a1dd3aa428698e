#pragma once

#include "ui/keyboard/PianoKey.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <bitset>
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

// The key row from C, 65 keys at the design width or as many as fill the
// strip, with the overlay on top.
class PianoPad : public juce::Component
{
public:
    PianoPad (MidiCntrState& state, StsResor& resources);
    ~PianoPad() override;

    // Places the 65 design keys for a scale; the pad's own size follows.
    void ScaleMe (float scale);
    // Lays out as many keys as fill widthPixels at a height scale (the row
    // ends on a white key, stretched to the edge); keys come and go with it,
    // ending their notes first.
    void layoutRow (float widthPixels, float scale);
    float getScale() const { return row.yScale; }
    const KeyboardLogic::Row& getRow() const { return row; }
    int getNumKeys() const { return (int) keys.size(); }

    // Notes received from the instrument or the host light their keys
    // (any channel); the lights follow the octave shift.
    void setReceivedNote (int note, bool on);
    bool isNoteReceived (int note) const;
    void clearReceivedNotes();
    // Lights the keys again after the octave shift or the row changed.
    void refreshLights();

    // Note Off for every sounding key (each ends the note it sent).
    void releaseAllKeys();
    bool anySounding() const;

    PianoKey& getKeyObj (int index) { return *keys[(size_t) index]; }
    KeyOverlay& getOverlay() { return overlay; }

    void resized() override;

private:
    void setKeyCount (int count);

    MidiCntrState& state;
    StsResor& resources;
    std::vector<std::unique_ptr<PianoKey>> keys;
    KeyOverlay overlay { *this };
    KeyboardLogic::Row row;
    std::bitset<128> received;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoPad)
};
