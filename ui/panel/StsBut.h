#pragma once

#include "ui/panel/Pictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The text button of the app bar, the bank browser and the dialogs. Style 0 is
// a plain button, style 1 a toggle that can show an on state. A release counts
// only inside the button; the owner reads `command` after the report. A
// disabled button shows its caption faded and takes no clicks.
class StsBut : public juce::Component,
               public juce::ChangeBroadcaster
{
public:
    StsBut (juce::String text, int command, int style = 0);

    void InitializeMe (int left, int top, int width, int height, bool setBounds = true);
    void MoveMe (int left, int top);
    void SetValue (bool on);
    void SetValueCol (bool on, juce::uint32 fill, juce::uint32 text);
    bool getValue() const { return on; }

    void setCaption (const juce::String& newText);
    const juce::String& getCaption() const { return text; }
    void setFontSize (float size);
    float getFontSize() const { return fontSize; }
    bool isPressed() const { return pressed; }
    bool isHovered() const { return hovered; }

    // The release rule: inside means 0 <= x <= width and 0 <= y <= height.
    static bool releaseInside (int x, int y, int width, int height);
    // The button back for a height: up to 16, 18, 20, and taller.
    static Picture pictureForHeight (int height);

    // Gesture entry points in component pixels (the mouse callbacks use them).
    void press();
    void releaseAt (int x, int y);   // reports when pressed and inside
    void click();                    // a press and a release inside (accessibility)

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void enablementChanged() override { repaint(); }
    bool keyPressed (const juce::KeyPress&) override;   // return or space clicks
    // The focus frame shows only while the keyboard is in use: after Tab (or
    // another key) moved the focus here, or a key was pressed on the button.
    // Focus that arrives by a click or from the window (a dialog closing, the
    // window opening) draws no frame.
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    bool showsFocusFrame() const { return focusByKey && hasKeyboardFocus (false); }
    bool focusCameByKey() const { return focusByKey; }
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    int command;
    int style;

    // Colours (ARGB); a style-0 button's text is black.
    juce::Colour fillColour { 0xffc9c9c9 };
    juce::Colour textColour { 0xff000000 };
    juce::Colour lightEdge { 0xfff2f2f2 };
    juce::Colour darkEdge { 0xff4a4a4a };
    juce::Colour pressedFill { 0xffff7a2e };
    juce::Colour pressedText { 0xff000000 };

private:
    juce::String text;
    float fontSize = 12.0f;
    bool on = false;
    bool pressed = false;
    bool hovered = false;
    bool focusByKey = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StsBut)
};
