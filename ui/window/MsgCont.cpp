/*
 * Lays out and draws a message box with its buttons, and translates button reports into answers.
 * Setting the bounds in the constructor leads to resized, which computes the box, places the
 * buttons and stores the positioned glyphs; painting and hit testing then only read that result.
 */
#include "ui/window/MsgCont.h"

#include "ui/panel/VantorFonts.h"

MsgCont::MsgCont (bool isModal, bool showCancel, juce::String message, int W, int H)
    : modal (isModal), text (std::move (message))
{
    addAndMakeVisible (*okButton);
    addChildComponent (*cancelButton);
    cancelButton->setVisible (showCancel);
    setBounds (0, 0, W, H);
}

juce::Font MsgCont::font()
{
    return VantorFonts::list (18.0f);
}

void MsgCont::resized()
{
    layout = MessageLayout::layout (text, font(), getWidth(), getHeight());
    const auto box = layout.box;
    // OK and CANCEL keep their places from the box's right edge.
    okButton->InitializeMe (box.getRight() - 92, box.getY() + layout.buttonTop, 60, 24, true);
    cancelButton->InitializeMe (box.getRight() - 180, box.getY() + layout.buttonTop, 60, 24, true);

    // New text is appended to the arrangement, so without this a resize would draw the old lines
    // as well.
    glyphs.clear();
    const auto area = layout.textArea();
    // The y passed is the baseline: the line's top, plus the ascent, plus half of what the font
    // leaves of the line height. A font height of 18 in a line of 24 leaves 3 above and 3 below.
    for (int i = 0; i < layout.lines.size(); ++i)
        glyphs.addJustifiedText (font(), layout.lines[i], (float) area.getX(),
                                 (float) (area.getY() + i * MessageLayout::lineHeight) + font().getAscent()
                                     + (MessageLayout::lineHeight - font().getHeight()) * 0.5f,
                                 (float) area.getWidth(), juce::Justification::horizontallyCentred);
}

bool MsgCont::hitTest (int x, int y)
{
    return modal || getBox().contains (x, y);
}

int MsgCont::answerOf (const juce::ChangeBroadcaster* source) const
{
    if (source == okButton.get())
        return OverlayBox::answerOk;
    if (source == cancelButton.get() && cancelButton->isVisible())
        return OverlayBox::answerCancel;
    return OverlayBox::answerNone;
}

void MsgCont::paint (juce::Graphics& g)
{
    OverlayBox::paintDialogBox (g, layout.box);
    g.setColour (juce::Colour (OverlayBox::textColour));
    glyphs.draw (g);
}
