#pragma once

#include "ui/keyboard/KeyboardLogic.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;
class StsResor;

// One key of the on-screen row. It plays on the instrument only and remembers
// the note it sent, so its Note Off always ends that note, whatever the
// octave is by then. It takes no mouse events itself (the row's overlay does).
class PianoKey : public juce::Component,
                 private juce::Timer
{
public:
    PianoKey (MidiCntrState& state, StsResor& resources, int index);
    ~PianoKey() override;

    // y: pixels from the top of the key.
    void NoteON (float y);
    void NoteOFF();
    int GetVelocity (float y) const;

    void setScale (float newScale);
    // Places the key in a laid-out row (its height scale is the row's).
    void placeIn (const KeyboardLogic::Row& row);

    // Lit by a note received from the instrument or the host; drawn down
    // like a played key. Repaints only when the look changes.
    void setLit (bool on);
    bool isLit() const { return lit; }

    int getIndex() const { return index; }
    bool isBlack() const { return black; }
    bool isSounding() const { return sounding; }
    int getSentNote() const { return sentNote; }
    int getVelocity() const { return velocity; }

    void paint (juce::Graphics&) override;

private:
    // Repaints only when the look differs from what was last painted.
    void timerCallback() override;

    MidiCntrState& state;
    StsResor& resources;
    const int index;
    const bool black;
    float scale = 1.0f;
    bool sounding = false;
    bool lit = false;
    bool paintedDown = false;
    int velocity = 0;
    int sentNote = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoKey)
};
