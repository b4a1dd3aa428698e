#include "ui/window/MsgCont.h"

MsgCont::MsgCont (bool isModal, bool showCancel, juce::String message, int W, int H)
    : modal (isModal), text (std::move (message))
{
    addAndMakeVisible (okButton);
    addChildComponent (cancelButton);
    cancelButton.setVisible (showCancel);
    okButton.addChangeListener (this);
    cancelButton.addChangeListener (this);
    setBounds (0, 0, W, H);
}

MsgCont::~MsgCont()
{
    okButton.removeChangeListener (this);
    cancelButton.removeChangeListener (this);
}

juce::Rectangle<int> MsgCont::getBox() const
{
    return OverlayBox::centred (getWidth(), getHeight(), boxWidth, boxHeight);
}

void MsgCont::resized()
{
    const auto box = getBox();
    okButton.InitializeMe (box.getX() + 368, box.getY() + 64, 60, 24, true);
    cancelButton.InitializeMe (box.getX() + 280, box.getY() + 64, 60, 24, true);
}

bool MsgCont::hitTest (int x, int y)
{
    return modal || getBox().contains (x, y);
}

void MsgCont::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &okButton)
        answer = OverlayBox::answerOk;
    else if (source == &cancelButton && cancelButton.isVisible())
        answer = OverlayBox::answerCancel;
    else
        return;
    sendSynchronousChangeMessage();
}

void MsgCont::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x55000000));
    const auto box = getBox();
    OverlayBox::paintDialogBox (g, box);
    OverlayBox::drawCaption (g, text, { box.getX(), box.getY() + 10, boxWidth, 24 }, 18.0f);
}
