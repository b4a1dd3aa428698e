/*
 * Turns program data into the lettering of a small display, and presses on it into action codes.
 * The setters store what to show and ask for a repaint. Positions are kept in design units and
 * multiplied by the scale only when drawing, reporting bounds or testing a press, so a new scale
 * needs no new measuring. A changed name does: the mark's place and the name's clipping both
 * follow from its measured width. A press runs from mouseDown through pressAt to actionAt, and a
 * hit is left in action for the listeners.
 */
#include "ui/panel/LCD_Comp.h"

#include "ui/panel/Pictures.h"
#include "ui/panel/VantorFonts.h"

namespace LcdMath
{
    // The letter follows the bank as given, while the number is clamped to 0..999: bank 7, program
    // 45 gives "F 745", and bank 12, program 0 gives "F 999".
    juce::String numberText (int bank, int program)
    {
        const int number = juce::jlimit (0, 999, bank * 100 + program);
        return juce::String (bank < 5 ? "U " : "F ") + juce::String (number).paddedLeft ('0', 3);
    }

    // Each area leaves out its left and top edges and takes in its right and bottom ones, so x =
    // 116 * s belongs to the number alone. At scale 2 the name line answers for y above 60 up to
    // 82.
    int actionAt (float x, float y, float s)
    {
        // Name line.
        if (30.0f * s < y && y <= 41.0f * s && 12.0f * s < x && x <= 181.0f * s)
            return actionName;
        // Upper line: the number text on the left, the category text to its right.
        if (9.0f * s < y && y <= 22.0f * s)
        {
            if (12.0f * s < x && x <= 116.0f * s)
                return actionProgramSelect;
            if (116.0f * s < x && x <= 228.0f * s)
                return actionCategory;
        }
        return actionNone;
    }

    juce::Rectangle<float> markArea (float nameWidth)
    {
        // A name 60 wide puts the mark at 12 + 60 + 1 = 73; one 200 wide is held at 155 - 8 = 147.
        const float x = juce::jlimit (nameLeft, markRightLimit - markWidth, nameLeft + nameWidth + 1.0f);
        return { x, nameTop, markWidth, nameHeight };
    }
}

namespace
{
    // Made once: paint allocates nothing.
    const juce::String& markText() { static const juce::String t ("*"); return t; }
    const juce::String& comparingCaption() { static const juce::String t (LcdMath::comparingText); return t; }
}

LCD_Comp::LCD_Comp()
{
    setSize (LcdMath::designWidth, LcdMath::designHeight);
    measureName();
}

void LCD_Comp::measureName()
{
    // Measured at design size once per name, so that paint only scales it.
    const auto font = VantorFonts::list (LcdMath::nameFontHeight);
    mark = LcdMath::markArea (font.getStringWidthFloat (name));
}

void LCD_Comp::setModified (bool m)
{
    if (modified == m)
        return;
    modified = m;
    repaint();
}

void LCD_Comp::setComparing (bool c)
{
    if (comparing == c)
        return;
    comparing = c;
    repaint();
}

juce::Rectangle<float> LCD_Comp::getMarkBounds() const
{
    return modified ? mark * scale : juce::Rectangle<float>();
}

juce::Rectangle<float> LCD_Comp::getNameBounds() const
{
    using namespace LcdMath;
    // Marked, the name ends where the mark begins; unmarked, it may run on to 182.
    const float right = modified ? mark.getX() : nameLeft + 170.0f;
    return juce::Rectangle<float> (nameLeft, nameTop, right - nameLeft, nameHeight) * scale;
}

void LCD_Comp::Set_LCD (int newBank, int newProgram, int newCategory, const juce::String& newName,
                        const juce::String& newCategoryText, const juce::String& sequencer,
                        const juce::String& arpeggiator)
{
    bank = newBank;
    program = newProgram;
    numberText = LcdMath::numberText (bank, program);
    category = newCategory;
    name = newName;
    categoryText = newCategoryText;
    sequencerText = sequencer;
    arpeggiatorText = arpeggiator;
    measureName();
    repaint();
}

// The name keeps its width here, so the mark needs no new measuring.
void LCD_Comp::Set_Num (int newBank, int newProgram)
{
    bank = newBank;
    program = newProgram;
    numberText = LcdMath::numberText (bank, program);
    repaint();
}

void LCD_Comp::Set_Name (const juce::String& newName)
{
    name = newName;
    measureName();
    repaint();
}

void LCD_Comp::Set_Cat (int newCategory, const juce::String& text)
{
    category = newCategory;
    categoryText = text;
    repaint();
}

void LCD_Comp::ScaleMe (int x, int y, float newScale)
{
    scale = newScale;
    // The size is cut to whole pixels: scale 0.75 gives 178 by 48.
    setBounds (x, y, (int) (LcdMath::designWidth * scale), (int) (LcdMath::designHeight * scale));
    repaint();
}

bool LCD_Comp::pressAt (float x, float y)
{
    const int a = LcdMath::actionAt (x, y, scale);
    if (a == LcdMath::actionNone)
        return false;
    // Set before the message, because the listeners run inside that call and can read it there. A
    // miss returns earlier and leaves the previous value standing.
    action = a;
    sendSynchronousChangeMessage();
    return true;
}

void LCD_Comp::paint (juce::Graphics& g)
{
    const float s = scale;
    const auto at = [s] (float x, float y, float w, float h) { return juce::Rectangle<float> (x, y, w, h) * s; };

    g.fillAll (juce::Colours::black);
    Pictures::draw (g, Picture::lcdGlass, getLocalBounds().toFloat());

    const juce::Colour text (0xffdddddd);
    g.setColour (text);
    g.setFont (VantorFonts::list (14.0f * s));
    g.drawText (numberText, at (12, 9, 104, 14), juce::Justification::centredLeft, false);

    g.setFont (VantorFonts::list (12.0f * s));
    if (comparing)
    {
        g.setColour (juce::Colour (0xffffc2a6));
        g.drawText (comparingCaption(), at (20, 9, 208, 13), juce::Justification::centredRight, true);
        // Back to grey, since the name and the mark below are drawn in the current colour.
        g.setColour (text);
    }
    else
        g.drawText (categoryText, at (20, 9, 208, 13), juce::Justification::centredRight, true);

    g.setFont (VantorFonts::list (LcdMath::nameFontHeight * s));
    g.drawText (name, getNameBounds(), juce::Justification::centredLeft, true);
    if (modified)
        g.drawText (markText(), getMarkBounds(), juce::Justification::centredLeft, false);

    g.setFont (VantorFonts::list (12.0f * s));
    g.setColour (juce::Colour (0xffffc2a6));
    g.drawFittedText (sequencerText, at (156, 30, 30, 12).toNearestInt(), juce::Justification::centred, 1, 0.8f);
    g.setColour (juce::Colour (0xffff5e5e));
    g.drawFittedText (arpeggiatorText, at (190, 30, 20, 12).toNearestInt(), juce::Justification::centred, 1, 0.8f);
}

void LCD_Comp::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.position.x, e.position.y);
}
