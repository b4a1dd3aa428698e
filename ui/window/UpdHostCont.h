#pragma once

#include "ui/panel/StsBut.h"
#include "ui/window/OverlayBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Asks whether the edit buffer should overwrite the host's current program
// slot, and follows the host while it is open (SetPatchIndex). Only host
// slots 0 to 99 are accepted: another slot is ignored, and without a valid
// slot the OK button is disabled and answerOf never says OK. The owner
// listens to the two buttons (and may delete the dialog from that call); on
// answerOk it writes `slot`.
//
// The slot can be chosen here too: "<" and ">" beside the slot step through
// the hundred slots (round from 99 to 0), each showing its name.
class UpdHostCont : public juce::Component,
                    private juce::ChangeListener
{
public:
    using NameOfSlot = std::function<juce::String (int slot)>;
    // nameOfSlot: the name the selector shows for a slot (none: no name).
    UpdHostCont (int slot, juce::String name, int W, int H, NameOfSlot nameOfSlot = {});
    ~UpdHostCont() override;

    // The selector: the slot `delta` steps on (round the hundred); from no
    // slot yet, the first step lands on 0.
    void stepSlot (int delta);
    StsBut& getPreviousButton() { return *previousButton; }
    StsBut& getNextButton() { return *nextButton; }

    // Shows "<slot>: <name>"; ignored for a slot outside 0 to 99.
    void SetPatchIndex (int newSlot, juce::String name);

    StsBut& getOkButton() { return *okButton; }
    StsBut& getCancelButton() { return *cancelButton; }
    const juce::String& getSlotText() const { return slotText; }
    juce::Rectangle<int> getBox() const;

    static bool isHostSlot (int s) { return s >= 0 && s < 100; }

    // What a report from `source` answers: OverlayBox::answerOk for OK while
    // the slot is valid, answerCancel for CANCEL, answerNone for anything else.
    int answerOf (const juce::ChangeBroadcaster* source) const;

    int slot = -1;          // -1 until a valid slot was given

    static constexpr int boxWidth = 500, boxHeight = 200;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    NameOfSlot nameOf;
    juce::String slotText;
    std::unique_ptr<StsBut> previousButton = std::make_unique<StsBut> ("<", 0, 0);
    std::unique_ptr<StsBut> nextButton = std::make_unique<StsBut> (">", 0, 0);
    std::unique_ptr<StsBut> okButton = std::make_unique<StsBut> ("OK", OverlayBox::answerOk, 0);
    std::unique_ptr<StsBut> cancelButton = std::make_unique<StsBut> ("CANCEL", OverlayBox::answerCancel, 0);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdHostCont)
};
