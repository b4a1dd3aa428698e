#pragma once

#include "ui/panel/StsBut.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The progress bar of a bank transfer, laid over the whole editor (keep its
// bounds equal to the editor's) with a CANCEL button. The owner listens to
// the CANCEL button and may delete the bar from that call.
class ProgBar : public juce::Component
{
public:
    ProgBar (int minimum, int maximum, int value, int W, int H);

    // Clamps the value to the range, shows the text, and sets the fill.
    void ValueChanged (int newValue, juce::String newText);
    // Hides the bar and leaves the modal state.
    void CloseMe();

    StsBut& getCancelButton() { return *cancelButton; }
    int getValue() const { return value; }
    const juce::String& getText() const { return text; }
    int getFillWidth() const { return fillWidthFor (value, minimum, maximum); }
    juce::Rectangle<int> getBox() const;

    // The fill: 3 pixels per step of the clamped value, never wider than the track.
    static int fillWidthFor (int value, int minimum, int maximum);
    // "U1:1" .. "U5:100" for the user banks 0-4, "F1:1" .. "F5:100" for the
    // factory banks 5-9; the same text the update-word decoder puts in a
    // progress action (transferCaption).
    static juce::String captionFor (int bank, int program);

    static constexpr int boxWidth = 400, boxHeight = 40;
    static constexpr int trackWidth = 384, barHeight = 24;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    const int minimum, maximum;
    int value;
    juce::String text;
    std::unique_ptr<StsBut> cancelButton = std::make_unique<StsBut> ("CANCEL", 0, 0);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgBar)
};
