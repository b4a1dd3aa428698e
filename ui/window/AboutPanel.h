#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The about screen over the whole editor: our wordmark and emblem, the
// product name, its version and what it does. A click anywhere on it, or the
// close timer when one runs, reports to the owner; `closedByTimer` tells the
// two apart (the automatic close leaves the rest of the window alone).
class AboutPanel : public juce::Component,
                   public juce::ChangeBroadcaster,
                   private juce::Timer
{
public:
    AboutPanel (juce::String version, juce::String text, int W, int H, int closeAfterMs);
    ~AboutPanel() override;

    // Starts the close timer for ms milliseconds; 0 or less: no timer.
    void EngageTimer (int ms);
    bool isTimerEngaged() const { return isTimerRunning(); }
    // Stops the timer, hides the panel and leaves the modal state.
    void CloseMe();
    // Covers W x H with the box in the middle.
    void setMidPos (int W, int H);

    // What the close timer does when it fires (tests call it directly).
    void timeUp();

    juce::Rectangle<int> getBox() const;
    const juce::String& getVersionText() const { return versionText; }

    static constexpr int boxWidth = 600, boxHeight = 460;
    static inline const juce::String productName { "Prophet 6 Vantor" };
    static inline const juce::String purpose { "Editor and librarian for the DSI Prophet 6" };

    bool closedByTimer = false;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    void timerCallback() override { timeUp(); }

    const juce::String versionText;
    const juce::String aboutText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};
