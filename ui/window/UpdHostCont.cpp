/*
 * Shows a dialog with one host slot, which the arrow buttons step and the caller can replace. Both
 * ways go through SetPatchIndex, so the slot, its text and the OK button change together. The
 * dialog listens to its arrows only; the meaning of the other two buttons comes from answerOf.
 */
#include "ui/window/UpdHostCont.h"

UpdHostCont::UpdHostCont (int initialSlot, juce::String name, int W, int H, NameOfSlot nameOfSlot)
    : nameOf (std::move (nameOfSlot))
{
    addAndMakeVisible (*okButton);
    addAndMakeVisible (*cancelButton);
    for (auto* b : { previousButton.get(), nextButton.get() })
    {
        b->setTitle (b == previousButton.get() ? "Previous slot" : "Next slot");
        addAndMakeVisible (*b);
        b->addChangeListener (this);
    }
    okButton->setEnabled (false);   // until a valid slot is given
    SetPatchIndex (initialSlot, std::move (name));
    setBounds (0, 0, W, H);
}

void UpdHostCont::SetPatchIndex (int newSlot, juce::String name)
{
    if (! isHostSlot (newSlot))
        return;
    slot = newSlot;
    slotText = juce::String (slot) + ": " + name;
    okButton->setEnabled (true);
    repaint();
}

UpdHostCont::~UpdHostCont()
{
    previousButton->removeChangeListener (this);
    nextButton->removeChangeListener (this);
}

void UpdHostCont::stepSlot (int delta)
{
    // In C++ the remainder keeps the sign, hence the added 100: back from 0 gives -1, then 99, and
    // on from 99 gives 0.
    const int next = isHostSlot (slot) ? ((slot + delta) % 100 + 100) % 100 : 0;
    SetPatchIndex (next, nameOf ? nameOf (next) : juce::String());
}

void UpdHostCont::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only the two arrows are listened to, so a source that isn't the previous button is the next
    // one.
    stepSlot (source == previousButton.get() ? -1 : 1);
}

juce::Rectangle<int> UpdHostCont::getBox() const
{
    return OverlayBox::centred (getWidth(), getHeight(), boxWidth, boxHeight);
}

void UpdHostCont::resized()
{
    const auto box = getBox();
    OverlayBox::placeOkCancel (*okButton, *cancelButton, box, 164);
    // Either side of the slot's line.
    previousButton->InitializeMe (box.getX() + 20, box.getY() + 50, 30, 24, true);
    // The arrow is 30 wide, so starting 50 from the right edge leaves the same margin of 20 as on
    // the left.
    nextButton->InitializeMe (box.getRight() - 50, box.getY() + 50, 30, 24, true);
}

int UpdHostCont::answerOf (const juce::ChangeBroadcaster* source) const
{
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
    // The text starts 10 past the left arrow (20 + 30 + 10), and taking off 120 leaves the same
    // gap on the right.
    OverlayBox::drawCaption (g, slotText, { box.getX() + 60, box.getY() + 50, boxWidth - 120, 24 }, 18.0f);
    OverlayBox::drawCaption (g, "Select the Host FX Program slot to be updated!", { box.getX(), box.getY() + 85, boxWidth, 24 }, 18.0f);
}
