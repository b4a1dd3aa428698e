#pragma once

#include "ui/panel/StsBut.h"
#include "ui/window/MessageLayout.h"
#include "ui/window/OverlayBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A notice over the whole editor with OK and, when asked, CANCEL. The text
// is shown whole: wrapped into as many lines as it needs, the box grown to
// hold them (MessageLayout).
// The owner listens to the two buttons (and may delete the box from that
// call); answerOf tells it what a report means. A modal box takes every click
// on the editor; a box that is not modal lets clicks outside its frame
// through to the editor below.
class MsgCont : public juce::Component
{
public:
    MsgCont (bool modal, bool showCancel, juce::String text, int W, int H);

    StsBut& getOkButton() { return *okButton; }
    StsBut& getCancelButton() { return *cancelButton; }
    const juce::String& getText() const { return text; }
    bool isModalBox() const { return modal; }
    juce::Rectangle<int> getBox() const { return layout.box; }
    const MessageLayout::Layout& getLayout() const { return layout; }
    // The message's typeface and size.
    static juce::Font font();

    // What a report from `source` answers: OverlayBox::answerOk for OK,
    // answerCancel for a shown CANCEL, answerNone for anything else.
    int answerOf (const juce::ChangeBroadcaster* source) const;


    void paint (juce::Graphics&) override;
    void resized() override;
    bool hitTest (int x, int y) override;

private:
    const bool modal;
    const juce::String text;
    MessageLayout::Layout layout;
    juce::GlyphArrangement glyphs;   // the lines, laid out once per size so paint only draws
    std::unique_ptr<StsBut> okButton = std::make_unique<StsBut> ("OK", OverlayBox::answerOk, 0);
    std::unique_ptr<StsBut> cancelButton = std::make_unique<StsBut> ("CANCEL", OverlayBox::answerCancel, 0);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MsgCont)
};
