#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The octave selector: a miniature of all 128 notes with the notes that the key
// row plays left bright and the octaves it can start on numbered. A press or
// drag picks the window's start octave; the selector sets the state's octave
// shift and reports the change to its owner.
class OctaveKeyClass : public juce::Component,
                       public juce::ChangeBroadcaster
{
public:
    explicit OctaveKeyClass (MidiCntrState& state);

    // Sets the window start (rounded down to a multiple of 12, 0 to 72) and
    // the octave shift; no report.
    void PutValue (int start);
    int getWindowStart() const { return windowStart; }

    // s = 0.7 x the editor's scale; the size follows.
    void setScale (float editorScale);
    float getSelectorScale() const { return s; }
    // How many keys the row plays (the notes left bright).
    void setRowKeys (int count);
    int getRowKeys() const { return rowKeys; }

    // A press or drag at x pixels: reports when the window moved.
    void selectAt (float x);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    void paintOctaveNumbers (juce::Graphics&);

    MidiCntrState& state;
    int windowStart = 24;
    float s = 0.7f;
    int rowKeys = 65;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OctaveKeyClass)
};
