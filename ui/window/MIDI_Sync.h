#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class StsLabel;
class RateSlider;

// The latency section of the MIDI setup (310 x 80): the sample rate, the
// latency mode ("USER", "SMALL", "MEDIUM", "LARGE") where the host has buffer
// ranges, and the delay slider. A change is broadcast (last act); the owner
// then reads getMode() and getValues() and stores them (SetSyncModes).
class MIDI_Sync : public juce::Component,
                  public juce::ChangeListener,
                  public juce::ChangeBroadcaster
{
public:
    static constexpr int width = 310;
    static constexpr int height = 80;
    static constexpr int modeUser = 400;
    static constexpr int modeSmall = 401;
    static constexpr int modeMedium = 402;
    static constexpr int modeLarge = 403;
    static constexpr int userDelayIndex = 6;
    static constexpr int numValues = 7;

    MIDI_Sync();
    ~MIDI_Sync() override;

    void SetMe (int hostSyncMode, int syncMode, const std::vector<int>& syncValues, int sampleRateIndex);
    void ShowMe (int x, int y, int width, int height);

    int getMode() const { return mode; }
    const std::vector<int>& getValues() const { return values; }
    int getHostSyncMode() const { return hostSyncMode; }
    // The value the slider edits: the sample rate's own delay without buffer
    // ranges, the "USER" delay with them.
    int editedIndex() const;
    bool isDelayShown() const;

    // "44100 Hz" ... "192000 Hz" for indexes 0-5; "" otherwise.
    static juce::String rateName (int index);
    // "USER" ... "LARGE" for 400-403; "" otherwise.
    static juce::String modeName (int mode);

    // The mode menu (ids 400-403) and what choosing one does.
    void showModeMenu();
    void modeChosen (int id);
    // The slider moved to a value.
    void delayChanged (int value);

    StsLabel& getRateLabel() { return *rateLabel; }
    StsLabel& getModeLabel() { return *modeLabel; }
    StsLabel& getDelayLabel() { return *delayLabel; }
    RateSlider& getSlider() { return *slider; }

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void paint (juce::Graphics&) override;

private:
    void refresh();

    int hostSyncMode = 0;
    int mode = 0;
    int rateIndex = 0;
    std::vector<int> values = std::vector<int> ((size_t) numValues, 0);

    std::unique_ptr<StsLabel> rateLabel, modeLabel, delayLabel;
    std::unique_ptr<RateSlider> slider;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MIDI_Sync)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_Sync)
};
