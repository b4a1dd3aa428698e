#pragma once

#include "ui/panel/StsBut.h"
#include "ui/window/OverlayBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Asks whether the edit buffer should overwrite the host's current program
// slot, and follows the host while it is open (SetPatchIndex). Only host
// slots 0 to 99 are accepted: another slot is ignored, and OK without a valid
// slot does nothing. The owner listens to the dialog itself: a button sets
// `answer` (OverlayBox::answerOk / answerCancel) and the dialog reports, as
// its last act; on OK `slot` is the slot to write.
class UpdHostCont : public juce::Component,
                    public juce::ChangeBroadcaster,
                    private juce::ChangeListener
{
public:
    UpdHostCont (int slot, juce::String name, int W, int H);
    ~UpdHostCont() override;

    // Shows "<slot>: <name>"; ignored for a slot outside 0 to 99.
    void SetPatchIndex (int newSlot, juce::String name);

    StsBut& getOkButton() { return okButton; }
    StsBut& getCancelButton() { return cancelButton; }
    const juce::String& getSlotText() const { return slotText; }
    juce::Rectangle<int> getBox() const;

    static bool isHostSlot (int s) { return s >= 0 && s < 100; }

    int slot = -1;          // -1 until a valid slot was given
    int answer = OverlayBox::answerNone;

    static constexpr int boxWidth = 500, boxHeight = 200;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    juce::String slotText;
    StsBut okButton { "OK", OverlayBox::answerOk, 0 };
    StsBut cancelButton { "CANCEL", OverlayBox::answerCancel, 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdHostCont)
};
