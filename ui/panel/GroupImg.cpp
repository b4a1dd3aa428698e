/*
 * Covers the panel with a flat colour or a picture, for a set time or until told to hide. The
 * timer's first tick leads to hideMe, which stops the timer, so a timed showing ends just once.
 */
#include "ui/panel/GroupImg.h"

GroupImg::GroupImg (juce::Colour c) : colour (c)
{
    setOpaque (false);
    setInterceptsMouseClicks (true, false);
    hideMe();
}

void GroupImg::setPicture (const juce::Image& p)
{
    picture = p;
    repaint();
}

void GroupImg::showMe (int ms)
{
    shown = true;
    setVisible (true);
    toFront (false);
    repaint();
    if (ms > 0)
        startTimer (ms);
    else
        stopTimer();
}

void GroupImg::hideMe()
{
    stopTimer();
    shown = false;
    setVisible (false);
    setBounds (-100, -100, 2, 2);
}

void GroupImg::timerCallback()
{
    hideMe();
}

void GroupImg::paint (juce::Graphics& g)
{
    if (! colour.isTransparent())
        g.fillAll (colour);
    else if (picture.isValid())
        g.drawImage (picture, getLocalBounds().toFloat());
}

void GroupImg::press()
{
    // Listeners run before this call returns.
    sendSynchronousChangeMessage();
}

void GroupImg::mouseDown (const juce::MouseEvent&)
{
    press();
}
