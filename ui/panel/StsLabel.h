#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A text label that can be filled (style 1) or filled and framed (style 2),
// and reports a click inside it.
class StsLabel : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    StsLabel();

    // fontName "Calibri" letters with the panel face, anything else (such as
    // "Arial") with the list face.
    void InitializeMe (juce::String text, juce::String fontName, float fontSize, juce::Colour colour,
                       int styleFlags = juce::Font::plain,
                       juce::Justification justification = juce::Justification::centredLeft);
    void SetStyle (int style, juce::Colour fill, juce::Colour frame);

    // Sets the text and repaints only when it differs; returns whether it did.
    bool Caption (const juce::String& text);
    void setText (const juce::String& text);     // always repaints
    const juce::String& getText() const { return text; }
    int getStyle() const { return style; }
    void setFontHeight (float size);
    float getFontHeight() const { return fontSize; }

    // The clickable area: 1 <= x < width, 0 < y < height.
    static bool isInside (int x, int y, int width, int height);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    juce::String text;
    juce::String fontName { "Arial" };
    float fontSize = 12.0f;
    int fontStyle = juce::Font::plain;
    juce::Colour colour { juce::Colours::white };
    juce::Justification justification { juce::Justification::centredLeft };
    int style = 0;
    juce::Colour fill { 0xff000000 };
    juce::Colour frame { 0xff9f9f9f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StsLabel)
};
