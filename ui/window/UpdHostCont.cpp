/*
 * Asks which host program slot to update, and shows the slot last given with its name.
 * SetPatchIndex can be called again while the dialog is open, and each valid slot replaces the
 * text. The owner passes the source of a button's report to answerOf to learn the answer.
 */
#include "ui/window/UpdHostCont.h"

UpdHostCont::UpdHostCont (int initialSlot, juce::String name, int W, int H)
{
    addAndMakeVisible (*okButton);
    addAndMakeVisible (*cancelButton);
    okButton->setEnabled (false);   // until a valid slot is given
    SetPatchIndex (initialSlot, std::move (name));
    setBounds (0, 0, W, H);
}

void UpdHostCont::SetPatchIndex (int newSlot, juce::String name)
{
    // An invalid slot is ignored as a whole: the earlier slot, its text and the state of OK
    // remain.
    if (! isHostSlot (newSlot))
        return;
    slot = newSlot;
    slotText = juce::String (slot) + ": " + name;
    okButton->setEnabled (true);
    repaint();
}

juce::Rectangle<int> UpdHostCont::getBox() const
{
    return OverlayBox::centred (getWidth(), getHeight(), boxWidth, boxHeight);
}

void UpdHostCont::resized()
{
    OverlayBox::placeOkCancel (*okButton, *cancelButton, getBox(), 164);
}

int UpdHostCont::answerOf (const juce::ChangeBroadcaster* source) const
{
    // OK counts only with a valid slot; otherwise its report falls through to answerNone.
    if (source == okButton.get() && isHostSlot (slot))
        return OverlayBox::answerOk;
    if (source == cancelButton.get())
        return OverlayBox::answerCancel;
    return OverlayBox::answerNone;
}

void UpdHostCont::paint (juce::Graphics& g)
{
    const auto box = getBox();
    OverlayBox::paintDialogBox (g, box);
    OverlayBox::drawCaption (g, "Current Host FX program:", { box.getX(), box.getY() + 15, boxWidth, 24 }, 18.0f);
    OverlayBox::drawCaption (g, slotText, { box.getX(), box.getY() + 50, boxWidth, 24 }, 18.0f);
    OverlayBox::drawCaption (g, "Select the Host FX Program slot to be updated!", { box.getX(), box.getY() + 85, boxWidth, 24 }, 18.0f);
}
