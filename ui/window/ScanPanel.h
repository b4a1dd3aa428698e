#pragma once

#include "state/MIDI_scan.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The device scan on screen: a rounded panel over the editor showing
// "Scanning...", "NOT CONNECTED!" with its hints and link, or the global
// settings to fix. It owns the MIDI_scan that does the work. A click on it
// ends the scan; when the scan is done (found with nothing to fix, or
// dismissed) it reports once with done = true (last act) and the owner
// removes it.
class ScanPanel : public juce::Component,
                  public juce::ChangeListener,
                  public juce::ChangeBroadcaster
{
public:
    static constexpr const char* linkText = "Host settings";
    static constexpr const char* linkAddress = "https://www.sequential.com/support/";
    static constexpr int topGap = 15;

    explicit ScanPanel (MidiCntrState& state);
    ~ScanPanel() override;

    // Places the panel (centred in the editor's default width, 15 below the
    // title bar) and starts the scan.
    void startScan (int defaultWidth, int titleBarHeight);
    // Follows the scan's size and state (also called on its reports).
    void refresh();

    enum class Look { scanning, notConnected, warnings, done };
    Look look() const;

    MIDI_scan& getScan() { return scan; }
    juce::HyperlinkButton& getLink() { return *link; }

    bool done = false;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    MIDI_scan scan;
    // Given its address when built: JUCE's URL assignment copies an empty
    // MemoryBlock through a null pointer (setURL), its copy constructor does not.
    std::unique_ptr<juce::HyperlinkButton> link = std::make_unique<juce::HyperlinkButton> (linkText, juce::URL (linkAddress));
    int centreX = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScanPanel)
};
