#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where the bank browser's children go for a size, free of components. Wide
// enough, the category buttons stand in four columns beside the list with OK
// under them; narrower, they flow under the list in as many columns as fit,
// OK in the last place. Whatever the height cannot hold is reached by a
// vertical bar at the right edge: the layout then keeps clear of it.
namespace BankLayout
{
    constexpr int numTabs = 10, numCategories = 26;
    constexpr int buttonWidth = 70, buttonHeight = 18, margin = 8;
    constexpr int barWidth = 14;
    constexpr int gridRowHeight = 46;

    struct Layout
    {
        std::array<juce::Rectangle<int>, numTabs> tabs;
        juce::Rectangle<int> file, midi, presets, useLoadedData, collectionButton;
        juce::Rectangle<int> grid;         // whole rows
        juce::Rectangle<int> collection;   // the COLLECTION view in the grid's place
        std::array<juce::Rectangle<int>, numCategories> categories;
        juce::Rectangle<int> ok;
        bool categoriesBeside = true;      // else under the list
        int contentHeight = 0;             // what the children need, top to foot
        bool scrolls = false;              // taller than the browser: the bar shows
    };

    // The grid's height for a browser height in the wide layout: whole rows
    // in what is left under the top row, ((height - 60) / 46) * 46.
    int gridHeightFor (int height);

    Layout arrange (int width, int height);
}
