#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class StsBut;

// What the overlays (progress bar, message box, host-update dialog, about
// panel) share: each covers the whole editor, dims it and draws a box in the
// middle.
namespace OverlayBox
{
    // A box of w x h centred in W x H.
    juce::Rectangle<int> centred (int W, int H, int w, int h);

    // The dialog box of the message box and the host-update dialog, over the
    // dimmed editor: a shadow 10 pixels off, black, a grey outline 2 wide,
    // corners of 10.
    void paintDialogBox (juce::Graphics& g, juce::Rectangle<int> box);

    // Their OK and CANCEL buttons (60 x 24, OK at the right), buttonTop
    // pixels below the box's top.
    void placeOkCancel (StsBut& ok, StsBut& cancel, juce::Rectangle<int> box, int buttonTop);

    // A caption in the list typeface (the design's Arial), centred, in the
    // overlays' text colour.
    void drawCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                      float fontSize, int styleFlags = juce::Font::plain,
                      juce::Justification justification = juce::Justification::centred);

    constexpr juce::uint32 textColour = 0xfffcf5f5;

    // Answers of the dialogs, also their buttons' commands.
    constexpr int answerNone = -1;
    constexpr int answerCancel = 0;
    constexpr int answerOk = 1;
}
