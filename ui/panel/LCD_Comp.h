#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The LCD's texts and click areas, free of JUCE components.
namespace LcdMath
{
    constexpr int designWidth = 238;
    constexpr int designHeight = 64;

    constexpr int actionNone = 0;
    constexpr int actionProgramSelect = 1;
    constexpr int actionName = 2;
    constexpr int actionCategory = 3;

    // "U 012" for banks 0-4, "F 900" for banks 5-9 (bank * 100 + program).
    juce::String numberText (int bank, int program);

    // What a press at (x, y) in component pixels asks for at the given scale:
    // the number text (upper line, left) opens program select, the category
    // text (upper line, right) the category menu, the name line the name.
    int actionAt (float x, float y, float scale);

    // The name line at scale 1: the name from nameLeft, the mark (an
    // asterisk while the edit buffer differs from its slot) right after it,
    // the name clipped so that the mark stays left of the sequencer text.
    constexpr float nameLeft = 12.0f, nameTop = 30.0f, nameHeight = 12.0f, markWidth = 8.0f;
    constexpr float sequencerLeft = 156.0f, markRightLimit = sequencerLeft - 1.0f;
    constexpr float nameFontHeight = 16.0f;
    // The mark's design rectangle for a name as wide as nameWidth at scale 1.
    juce::Rectangle<float> markArea (float nameWidth);
    // What the upper line's right shows while comparing.
    constexpr const char* comparingText = "COMPARE";
}

// The small display in the style of the instrument's screen: program number,
// name, category and the sequencer and arpeggiator marks. A click reports
// `action` (1 program select, 2 name, 3 category) to the owner.
class LCD_Comp : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    LCD_Comp();

    void Set_LCD (int bank, int program, int category, const juce::String& name,
                  const juce::String& categoryText, const juce::String& sequencerText,
                  const juce::String& arpeggiatorText);
    void Set_Num (int bank, int program);
    void Set_Name (const juce::String& name);
    void Set_Cat (int category, const juce::String& text);
    void ScaleMe (int x, int y, float scale);
    // The mark after the name: the edit buffer differs from its slot.
    void setModified (bool modified);
    // COMPARE in place of the category while the stored program is shown.
    void setComparing (bool comparing);
    bool isModified() const { return modified; }
    bool isComparing() const { return comparing; }
    // Where the mark is drawn, in component pixels (empty while unmarked).
    juce::Rectangle<float> getMarkBounds() const;
    juce::Rectangle<float> getNameBounds() const;

    int getBank() const { return bank; }
    int getProgram() const { return program; }
    int getCategory() const { return category; }
    const juce::String& getNumberText() const { return numberText; }
    const juce::String& getName() const { return name; }
    const juce::String& getCategoryText() const { return categoryText; }
    float getScale() const { return scale; }

    int action = LcdMath::actionNone;

    // Reports when the press hits an area; returns whether it did.
    bool pressAt (float x, float y);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    int bank = 0, program = 0, category = 0;
    juce::String numberText { LcdMath::numberText (0, 0) };
    juce::String name, categoryText, sequencerText, arpeggiatorText;
    float scale = 1.0f;
    bool modified = false, comparing = false;
    juce::Rectangle<float> mark;   // design units, from the name's width when it is set

    void measureName();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCD_Comp)
};
