#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where the app bar's items go in a bar of a given size: the nine command
// buttons, the channel label, then UNDO, REDO and COMPARE, in one row while
// they fit. A narrower bar wraps them into further rows as far as the bar's
// height allows, and only then narrows every item (and its text) alike, so
// every item stays whole inside the bar at any window width.
namespace AppBarLayout
{
    constexpr int numCommands = 9;
    enum Item { channelLabel = numCommands, undo, redo, compare, numItems };

    constexpr int commandWidth = 46, labelWidth = 70, undoWidth = 38, redoWidth = 38, compareWidth = 58;
    constexpr int itemHeight = 16, top = 3, rowGap = 2, groupGap = 8;
    constexpr float buttonFont = 11.0f, labelFont = 12.0f;
    // Narrower than this and no caption can be read: the bar overflows instead.
    constexpr float smallestFactor = 0.5f;

    struct Placement
    {
        std::array<juce::Rectangle<int>, numItems> bounds {};
        float buttonFont = AppBarLayout::buttonFont;
        float labelFont = AppBarLayout::labelFont;
        int rows = 1;
    };

    // The rows a bar of this height holds.
    int rowsFor (int height);
    // The items of a bar width x height, relative to its top left.
    Placement place (int width, int height);
}
