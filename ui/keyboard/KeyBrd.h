#pragma once

#include "ui/keyboard/OctaveKeyClass.h"
#include "ui/keyboard/PianoPad.h"
#include "ui/keyboard/VelIndClass.h"
#include "ui/keyboard/WheelCnt.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;
class StsResor;

// The keyboard strip at the bottom of the editor: the key row, the pitch and
// modulation wheels, the velocity control and the octave selector, under a
// title strip that shows whether the instrument is on line. Dragging the
// title strip moves the keyboard up or down between limits its owner sets;
// the release reports to the owner. Closing it, or losing the mouse, never
// leaves a note or a bend hanging.
class KeyBrd : public juce::Component,
               public juce::ChangeBroadcaster,
               private juce::ChangeListener
{
public:
    KeyBrd (MidiCntrState& state, StsResor& resources);
    ~KeyBrd() override;

    // Bounds (x, y, width x scale, height x scale); children at their design
    // places times scale, the key row filling the width right of the wheels.
    void ScaleMe (float scale, int x, int y, int width, int height);
    float getScale() const { return scale; }

    void setOnline (bool online);
    const juce::String& getCaption() const { return caption; }

    // Received values: move the wheels without sending.
    void setPitchWheel (int value7bit);
    void setModWheel (int value);
    // A note received from the instrument or the host lights its key.
    void showReceivedNote (int note, bool on);

    // Note Off for every sounding key, the pitch wheel back to rest (8192).
    void releaseAll();

    // The strip's top may move between these (the owner's coordinates).
    void setDragLimits (int highestTop, int lowestTop);

    // Title-strip drag in screen pixels (the mouse callbacks use them); the
    // strip is the top 20 x scale pixels but the rightmost 60.
    bool isOnTitleStrip (int x, int y) const;
    void beginTitleDrag (int screenY);
    void dragTitleTo (int screenY);
    void endTitleDrag();   // reports when a drag had begun
    bool isDraggingTitle() const { return titleDrag; }

    PianoPad& getPad() { return *pad; }
    WheelCnt& getPitchWheel() { return *pitchWheel; }
    WheelCnt& getModWheel() { return *modWheel; }
    VelIndClass& getVelocity() { return *velocity; }
    OctaveKeyClass& getOctave() { return *octave; }

    static constexpr int titleHeight = 20;
    static constexpr int titleRightMargin = 60;

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void visibilityChanged() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void layout();

    MidiCntrState& state;
    float scale = 1.0f;
    juce::String caption;

    std::unique_ptr<VelIndClass> velocity;
    std::unique_ptr<WheelCnt> pitchWheel;
    std::unique_ptr<WheelCnt> modWheel;
    std::unique_ptr<PianoPad> pad;
    std::unique_ptr<OctaveKeyClass> octave;

    int highestTop = 0, lowestTop = 0;
    bool limitsSet = false;
    bool titleDrag = false;
    int topAtPress = 0, screenYAtPress = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyBrd)
};
