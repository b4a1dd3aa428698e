#pragma once

#include "ui/panel/VantorLookAndFeel.h"
#include "ui/window/HeldXEvents.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class MainComp;
class VantorAudioProcessor;

// The editor window: a thin frame around the main component, with the size
// limits of the current edit style, a tooltip window and a resize corner. The
// main component lays out in design pixels and is drawn at the zoom.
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

    // The main component's layout height, on the screen at the zoom.
    void setLayoutHeight (int height);
    int getZoom() const;

    static constexpr int cornerSize = 16;

private:
    void applyLimits();
    juce::Point<int> screenSize() const;
    // The window for a layout size at the zoom; while the window keeps that
    // size the main component keeps that layout, which rounding below 100 %
    // would otherwise change by a pixel.
    void setLayoutSize (juce::Point<int> layout);

    VantorAudioProcessor& processor;
    // Our look-and-feel is JUCE's default while any editor lives, so no child
    // letters with a system font.
    VantorLookAndFeel::ScopedDefault lookAndFeel;
    juce::ComponentBoundsConstrainer constrainer;
    juce::TooltipWindow tooltips { this, 700 };
    // Clicks that Xlib read ahead are handed on (see HeldXEvents).
    HeldXEvents heldXEvents;
    std::unique_ptr<MainComp> mainComp;
    std::unique_ptr<juce::ResizableCornerComponent> corner;
    juce::Point<int> intendedLayout, intendedWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantorAudioProcessorEditor)
};
