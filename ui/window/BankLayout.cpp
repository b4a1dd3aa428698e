#include "ui/window/BankLayout.h"

namespace BankLayout
{
namespace
{
    constexpr int tabWidth = 110, rowStep = 36;
    constexpr int gridLeft = 202, gridTop = 50, gridWidth = 350;
    constexpr int categoryLeft = 582, categoryStep = 78, besideColumns = 4;
    constexpr int flowRowStep = 26, flowGap = 10;
    constexpr int footGap = 4;   // OK under a list of whole rows keeps at least this
    constexpr int collectionButtonWidth = 96;
    constexpr int collectionWidth = categoryLeft - 10 - gridLeft;
    // Narrower than its top row, the browser moves the tabs, the row and the
    // grid to the left edge and tightens the row, so every button of it stays whole.
    constexpr int naturalRowRight = categoryLeft + collectionButtonWidth + margin;
    constexpr int narrowTabLeft = margin, narrowGridLeft = narrowTabLeft + tabWidth + margin;
    constexpr int narrowButtonWidth = 60, narrowSwitchWidth = 120, narrowGap = 6;
    constexpr int naturalOkLeft = categoryLeft + categoryStep * (besideColumns - 1) + 100;

    Layout arrangeWithin (int height, int right)
    {
        Layout l;
        const bool narrow = right + margin < naturalRowRight;
        const int tabLeft = narrow ? narrowTabLeft : 62;
        for (int k = 0; k < numTabs; ++k)
            l.tabs[(size_t) k] = { tabLeft, gridTop + rowStep * k, tabWidth, buttonHeight };

        if (narrow)
        {
            int left = margin;
            for (auto* r : { &l.file, &l.midi, &l.presets })
            {
                *r = { left, 20, narrowButtonWidth, buttonHeight };
                left += narrowButtonWidth + narrowGap;
            }
            l.useLoadedData = { left + 2, 21, narrowSwitchWidth, 18 };
            l.collectionButton = { left + 2 + narrowSwitchWidth + narrowGap, 20, collectionButtonWidth, buttonHeight };
        }
        else
        {
            l.file = { 202, 20, buttonWidth, buttonHeight };
            l.midi = { 280, 20, buttonWidth, buttonHeight };
            l.presets = { 358, 20, buttonWidth, buttonHeight };
            l.useLoadedData = { 446, 21, 130, 18 };
            l.collectionButton = { categoryLeft, 20, collectionButtonWidth, buttonHeight };
        }

        const int listLeft = narrow ? narrowGridLeft : gridLeft;
        const int listWidth = juce::jmin (gridWidth, right - listLeft);
        l.categoriesBeside = categoryLeft + categoryStep * (besideColumns - 1) + buttonWidth <= right;
        int bottom = l.tabs.back().getBottom();

        if (l.categoriesBeside)
        {
            // At least a row: a browser shorter than that scrolls.
            const int g = juce::jmax (gridRowHeight, gridHeightFor (height));
            l.grid = { listLeft, gridTop, listWidth, g };
            // Down to the browser's foot: the grid keeps whole rows, the view need not.
            l.collection = { listLeft, gridTop, juce::jmin (collectionWidth, right - listLeft),
                             juce::jmax (g, height - gridTop - 8) };
            for (int j = 0; j < numCategories; ++j)
                l.categories[(size_t) j] = { categoryLeft + categoryStep * (j % besideColumns), gridTop + rowStep * (j / besideColumns),
                                             buttonWidth, buttonHeight };
            // The last row of categories leaves its right end free for OK.
            const auto& lastRow = l.categories.back();
            l.ok = naturalOkLeft + buttonWidth <= right
                     ? juce::Rectangle<int> (naturalOkLeft, g + 38, buttonWidth, buttonHeight)
                     : juce::Rectangle<int> (categoryLeft + categoryStep * (besideColumns - 1), lastRow.getY(), buttonWidth, buttonHeight);
            for (const auto& c : l.categories)
                bottom = juce::jmax (bottom, c.getBottom());
            bottom = juce::jmax (bottom, l.ok.getBottom());
        }
        else
        {
            const int columns = juce::jmax (1, (right - listLeft + categoryStep - buttonWidth) / categoryStep);
            const int slots = numCategories + 1;   // OK takes the last
            const int rows = (slots + columns - 1) / columns;
            const int block = flowGap + rows * flowRowStep;
            // The list gives up rows to the buttons under it, down to one.
            const int g = juce::jmax (gridRowHeight, gridHeightFor (height - block));
            l.grid = { listLeft, gridTop, listWidth, g };
            l.collection = l.grid;
            const int top = gridTop + g + flowGap;
            auto place = [&] (int slot) {
                return juce::Rectangle<int> (listLeft + categoryStep * (slot % columns), top + flowRowStep * (slot / columns),
                                             buttonWidth, buttonHeight);
            };
            for (int j = 0; j < numCategories; ++j)
                l.categories[(size_t) j] = place (j);
            // OK at the right end of the last row.
            l.ok = place ((rows - 1) * columns + columns - 1);
            bottom = juce::jmax (bottom, l.ok.getBottom());
        }

        l.contentHeight = bottom + footGap;
        return l;
    }
}

int gridHeightFor (int height)
{
    return juce::jmax (0, (height - 60) / gridRowHeight) * gridRowHeight;
}

Layout arrange (int width, int height)
{
    auto l = arrangeWithin (height, width - margin);
    if (l.contentHeight <= height)
        return l;
    l = arrangeWithin (height, width - margin - barWidth);
    l.scrolls = true;
    return l;
}
}
