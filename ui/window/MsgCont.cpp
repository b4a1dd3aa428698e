/*
 * Builds a notice box and turns a button's report into an answer; getBox works the frame out from
 * the current size, and painting, button placing and hit testing all use it.
 */
#include "ui/window/MsgCont.h"

MsgCont::MsgCont (bool isModal, bool showCancel, juce::String message, int W, int H)
    : modal (isModal), text (std::move (message))
{
    addAndMakeVisible (*okButton);
    addChildComponent (*cancelButton);
    cancelButton->setVisible (showCancel);
    setBounds (0, 0, W, H);
}

juce::Rectangle<int> MsgCont::getBox() const
{
    return OverlayBox::centred (getWidth(), getHeight(), boxWidth, boxHeight);
}

void MsgCont::resized()
{
    // Buttons 24 high at 64 end at 88, inside the box's 100.
    OverlayBox::placeOkCancel (*okButton, *cancelButton, getBox(), 64);
}

bool MsgCont::hitTest (int x, int y)
{
    return modal || getBox().contains (x, y);
}

int MsgCont::answerOf (const juce::ChangeBroadcaster* source) const
{
    if (source == okButton.get())
        return OverlayBox::answerOk;
    // A hidden CANCEL answers nothing, leaving OK as the only answer.
    if (source == cancelButton.get() && cancelButton->isVisible())
        return OverlayBox::answerCancel;
    return OverlayBox::answerNone;
}

void MsgCont::paint (juce::Graphics& g)
{
    const auto box = getBox();
    OverlayBox::paintDialogBox (g, box);
    OverlayBox::drawCaption (g, text, { box.getX(), box.getY() + 10, boxWidth, 24 }, 18.0f);
}
