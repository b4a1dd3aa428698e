#pragma once

#include <juce_graphics/juce_graphics.h>

// Where a message box's text goes: the text wrapped at word boundaries (a
// word wider than a line, such as a long path, is broken inside) into lines
// that fit the box with a margin at both sides. The box is 460 wide; a text
// that would take more than three lines there gets a wider box (at most 640,
// and never wider than the window allows), and the box grows downwards for
// as many lines as the text needs.
namespace MessageLayout
{
    constexpr int baseWidth = 460, wideWidth = 640, minHeight = 100;
    constexpr int margin = 20;          // text to the box's sides
    constexpr int textTop = 10, lineHeight = 24;
    constexpr int buttonGap = 6, buttonHeight = 24, bottomGap = 12;
    constexpr int windowMargin = 10;    // the box keeps this far from the window's edges
    constexpr int maxLinesAtBaseWidth = 3;

    struct Layout
    {
        juce::Rectangle<int> box;       // in the window
        juce::StringArray lines;
        int buttonTop = 64;             // below the box's top
        juce::Rectangle<int> textArea() const
        {
            return { box.getX() + margin, box.getY() + textTop, box.getWidth() - 2 * margin, lines.size() * lineHeight };
        }
    };

    // The lines of `text` no wider than `width` in `font`.
    juce::StringArray wrap (const juce::String& text, const juce::Font& font, float width);

    // The box and lines for a window of W x H.
    Layout layout (const juce::String& text, const juce::Font& font, int W, int H);
}
