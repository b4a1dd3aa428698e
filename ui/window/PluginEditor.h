#pragma once

#include "ui/panel/VantorLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class MainComp;
class VantorAudioProcessor;

// The editor window: a thin frame around the main component, with the size
// limits of the current edit style, a tooltip window and a resize corner.
class VantorAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::ChangeListener
{
public:
    explicit VantorAudioProcessorEditor (VantorAudioProcessor& owner);
    ~VantorAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    // Drains what the processor queued for the editor.
    void updateParametersFromFilter();

    MainComp& getMainComp() { return *mainComp; }

    static constexpr int cornerSize = 16;

private:
    void applyLimits();

    VantorAudioProcessor& processor;
    // Our look-and-feel is JUCE's default while any editor lives, so no child
    // letters with a system font.
    VantorLookAndFeel::ScopedDefault lookAndFeel;
    juce::ComponentBoundsConstrainer constrainer;
    juce::TooltipWindow tooltips { this, 700 };
    std::unique_ptr<MainComp> mainComp;
    std::unique_ptr<juce::ResizableCornerComponent> corner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantorAudioProcessorEditor)
};
