/*
 * Lets the user set the delay either per sample rate or, when hostSyncMode is 1, through a mode
 * with its own user delay. SetMe loads the state, and refresh alone carries it to the labels and
 * the slider. User input comes back through changeListenerCallback, which leads to modeChosen or
 * delayChanged. Both update the fields first, then refresh, then broadcast, so a listener reads
 * settled values.
 */
#include "ui/window/MIDI_Sync.h"

#include "ui/panel/RateSlider.h"
#include "ui/panel/StsLabel.h"
#include "ui/panel/VantorFonts.h"

namespace
{
    const juce::Colour textColour (0xfff3f3f3);
    const juce::Colour valueColour (0xff35c5f4);
}

MIDI_Sync::MIDI_Sync()
{
    rateLabel = std::make_unique<StsLabel>();
    rateLabel->InitializeMe ({}, "Arial", 12.0f, valueColour);
    rateLabel->setInterceptsMouseClicks (false, false);
    rateLabel->setBounds (76, 30, 60, 14);
    addAndMakeVisible (*rateLabel);

    modeLabel = std::make_unique<StsLabel>();
    modeLabel->InitializeMe ({}, "Arial", 12.0f, valueColour, juce::Font::bold);
    modeLabel->SetStyle (2, juce::Colour (0xff282626), juce::Colour (0xff5a6a74));
    modeLabel->setBounds (216, 30, 60, 14);
    // Unlike the other two labels, this one keeps its mouse clicks: a click on it opens the mode
    // menu.
    modeLabel->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    modeLabel->addChangeListener (this);
    addChildComponent (*modeLabel);

    delayLabel = std::make_unique<StsLabel>();
    delayLabel->InitializeMe ("Delay:", "Arial", 12.0f, textColour);
    delayLabel->setInterceptsMouseClicks (false, false);
    // Only as wide as its word, so it never covers the slider.
    delayLabel->setBounds (26, 48, 48, 24);
    addChildComponent (*delayLabel);

    slider = std::make_unique<RateSlider>();
    slider->setBounds (76, 50, RateMath::width, RateMath::height);
    slider->addChangeListener (this);
    addChildComponent (*slider);

    setSize (width, height);
    refresh();
}

// Defined here because the header only forward-declares StsLabel and RateSlider, and unique_ptr
// needs the complete types to delete them.
MIDI_Sync::~MIDI_Sync() = default;

juce::String MIDI_Sync::rateName (int index)
{
    static const char* const names[] = { "44100 Hz", "48000 Hz", "88200 Hz", "96000 Hz", "176400 Hz", "192000 Hz" };
    return index >= 0 && index < 6 ? juce::String (names[index]) : juce::String();
}

juce::String MIDI_Sync::modeName (int m)
{
    static const char* const names[] = { "USER", "SMALL", "MEDIUM", "LARGE" };
    // The offset from modeUser picks the name: 402 - 400 = 2 gives "MEDIUM".
    return m >= modeUser && m <= modeLarge ? juce::String (names[m - modeUser]) : juce::String();
}

void MIDI_Sync::SetMe (int newHostSyncMode, int syncMode, const std::vector<int>& syncValues, int sampleRateIndex)
{
    hostSyncMode = newHostSyncMode;
    mode = syncMode;
    rateIndex = sampleRateIndex;
    // Keeps exactly numValues entries whatever the caller passes, so editedIndex is a valid
    // subscript. Three given values leave slots 3 to 6 at zero; entries past the seventh are
    // dropped.
    values.assign ((size_t) numValues, 0);
    for (size_t i = 0; i < values.size() && i < syncValues.size(); ++i)
        values[i] = syncValues[i];
    refresh();
}

void MIDI_Sync::ShowMe (int x, int y, int w, int h)
{
    setBounds (x, y, w, h);
    setVisible (true);
}

int MIDI_Sync::editedIndex() const
{
    if (hostSyncMode == 1)
        return userDelayIndex;
    // Clamped to 0-5 so a rate index out of range cannot reach the user slot: 9 edits slot 5,
    // although rateName (9) is empty.
    return juce::jlimit (0, userDelayIndex - 1, rateIndex);
}

bool MIDI_Sync::isDelayShown() const
{
    return hostSyncMode != 1 || mode == modeUser;
}

void MIDI_Sync::refresh()
{
    rateLabel->Caption (rateName (rateIndex));
    modeLabel->Caption (modeName (mode));
    modeLabel->setVisible (hostSyncMode == 1);

    const bool delay = isDelayShown();
    delayLabel->setVisible (delay);
    slider->setVisible (delay);
    slider->SetValue (values[(size_t) editedIndex()]);
    repaint();
}

void MIDI_Sync::showModeMenu()
{
    juce::PopupMenu menu;
    for (int id = modeUser; id <= modeLarge; ++id)
        menu.addItem (id, modeName (id), true, id == mode);

    // The menu answers later, when this component may be gone; the weak reference turns that
    // answer into a no-op. Id 0 means the menu was dismissed without a choice.
    juce::WeakReference<MIDI_Sync> self (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (modeLabel.get()),
                        [self] (int id)
                        {
                            if (self != nullptr && id != 0)
                                self->modeChosen (id);
                        });
}

void MIDI_Sync::modeChosen (int id)
{
    if (id < modeUser || id > modeLarge)
        return;
    // Choosing USER starts its delay at 0, even when USER was already the mode. The other modes
    // leave the stored user delay alone.
    if (id == modeUser)
        values[(size_t) userDelayIndex] = 0;
    mode = id;
    refresh();
    sendSynchronousChangeMessage();
}

void MIDI_Sync::delayChanged (int v)
{
    // The slot depends on hostSyncMode, not on mode, so switching to USER afterwards does not
    // change which value was written.
    values[(size_t) editedIndex()] = v;
    if (hostSyncMode == 1)
        mode = modeUser;
    refresh();
    sendSynchronousChangeMessage();
}

void MIDI_Sync::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == slider.get())
        delayChanged (slider->getValue());
    else if (source == modeLabel.get())
        showModeMenu();
}

void MIDI_Sync::paint (juce::Graphics& g)
{
    g.setColour (textColour);
    g.setFont (VantorFonts::list (12.0f, juce::Font::bold));
    g.drawText ("Latency settings:", 20, 2, 200, 14, juce::Justification::centredLeft, false);
    g.setFont (VantorFonts::list (12.0f));
    g.drawText ("S.Rate: ", 30, 30, 46, 14, juce::Justification::centredLeft, false);
    if (hostSyncMode == 1)
        g.drawText ("Buffer Range: ", 140, 30, 76, 14, juce::Justification::centredLeft, false);
}
