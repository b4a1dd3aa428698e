#pragma once

#include "ui/panel/Envelope.h"
#include "ui/panel/StsCont.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class VantorAudioProcessor;
class StsResor;
class PanelBackground;

// One section of the editing panel (oscillator 1, the mixer, the filter
// envelope ...): the controls of every parameter of its group, in parameter
// order, the envelope editor in the two envelope sections, and its art
// (outline, title, labels). It keeps the dependencies between its controls
// (effect-slot PARAM 1 / synced time, envelope editor <-> stage knobs) and
// asks the panel for a flash with its change message.
class GroupClass : public juce::Component,
                   public juce::ChangeListener,
                   public juce::ChangeBroadcaster
{
public:
    GroupClass (VantorAudioProcessor& processor, StsResor& resources, int section,
                const PanelBackground* background = nullptr);
    ~GroupClass() override;

    int getSection() const { return section; }

    // Design rectangle (after scrolling), placed below the title bar at the scale.
    void setLTWH (int left, int top, int width, int height);
    // As setLTWH, and hidden when the section is off the panel.
    void set_LTWH (int left, int top, int width, int height);
    void ScaleGroup (float scale);
    float getScale() const { return scale; }
    juce::Rectangle<int> getDesignRect() const { return { left, top, width, height }; }
    bool isShown() const { return shown; }

    void setBeingFlashed (bool flashed);
    bool isBeingFlashed() const { return beingFlashed; }

    // Shows a value on the control(s) of a parameter without sending it:
    // UpdateParameter only when it differs, RefreshParameter always.
    void UpdateParameter (int index, int value);
    void RefreshParameter (int index, int value);
    // The dependencies of a change of index inside the section.
    void UpdateControls (int index, int value);
    // An edit made on the envelope editor (its action 1), or its flash request (100).
    void EnvelopeAction (Envel* editor);
    // Stores the request and asks the panel for a flash (the last act).
    void askForFlash (int code);
    int request = 0;

    void refreshGraphics();

    const std::vector<std::unique_ptr<StsCont>>& getControls() const { return controls; }
    StsCont* findControl (int parameter) const;
    Envel* getEnvelope() const { return envelope.get(); }

    // The press rule without a mouse event (the section's background).
    void pressAt (bool rightButton, bool ctrlKey);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void place();
    void applyEffectSlot (int slot);
    int currentValue (int parameter) const;
    void setFocusOrder();
    void paintArt (juce::Graphics& g);
    void drawStrip (juce::Graphics& g, juce::Rectangle<float> strip);
    void drawOutline (juce::Graphics& g, juce::Rectangle<float> area);

    VantorAudioProcessor& processor;
    StsResor& resources;
    const int section;
    const PanelBackground* background;
    const bool horizontal;
    const int titleBarHeight;

    int left = 0, top = 0, width = 0, height = 0;
    float scale = 1.0f;
    float controlsScale = 1.0f;
    bool shown = true;
    bool beingFlashed = false;

    std::vector<std::unique_ptr<StsCont>> controls;
    std::unique_ptr<Envel> envelope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroupClass)
};
