/*
 * Stateless integer arithmetic that turns a list's size, scroll position and mouse or key input
 * into rows, thumb positions and column widths. The caller keeps the first visible row and the
 * highlighted row and passes them in again with each call. The usual path is to fill the rows,
 * work out how many fit, and hand both counts to the scrolling, thumb and key functions. Those
 * limit their results to the list, so a stale position still gives a usable one after the list
 * shrinks.
 */
#include "ui/window/GridLogic.h"

#include <algorithm>
#include <cmath>

namespace GridLogic
{
    juce::String numberText (int bank, int program)
    {
        const int n = bank * programsPerBank + program;
        return juce::String (n >= firstFactoryBank * programsPerBank ? "F " : "U ")
             + juce::String (n).paddedLeft ('0', 3);
    }

    // Calling an empty std::function throws, so the category mode without a callback yields an
    // empty list instead.
    std::vector<Row> populate (int mode, int value, const CategoryOf& categoryOf)
    {
        std::vector<Row> rows;

        if (mode == modeBank)
        {
            if (value >= 0 && value < 10)
                for (int p = 0; p < programsPerBank; ++p)
                    rows.push_back ({ value, p });
        }
        else if (mode == modeCategory && categoryOf)
        {
            // Factory programs never join a category list: only user slots can be re-filed.
            for (int b = 0; b < userBanks; ++b)
                for (int p = 0; p < programsPerBank; ++p)
                    if (categoryOf (b, p) == value)
                        rows.push_back ({ b, p });
        }

        return rows;
    }

    int visibleRows (int rowCount, int height, int rowHeight)
    {
        if (rowHeight <= 0 || height <= 0)
            return 0;
        // Integer division leaves out a row that fits only in part: height 100 with row height 46
        // gives 2.
        return std::min (rowCount, height / rowHeight);
    }

    PressZone zoneAt (int x, int width, int scrollBarWidth)
    {
        if (x <= 0)
            return PressZone::outside;
        if (x >= width - scrollBarWidth)
            return PressZone::scrollBar;
        return PressZone::row;
    }

    int rowAt (int y, int rowHeight, int firstVisible, int rowCount)
    {
        if (rowCount <= 0 || rowHeight <= 0)
            return -1;
        // Division truncates towards zero, so y = -10 would count as the first visible row. The
        // explicit -1 makes a press above the grid reach one row further up: with firstVisible 5
        // it gives row 4.
        const int row = (y < 0 ? -1 : y / rowHeight) + firstVisible;
        return std::clamp (row, 0, rowCount - 1);
    }

    int menuActionAt (int x, const juce::Array<int>& columnWidths)
    {
        // The category is the third column: it starts where number and name end.
        int categoryLeft = 0;
        // With fewer than two columns the sum covers those there are; with none it stays 0, and
        // any x from 0 up asks for the category menu.
        for (int c = 0; c < juce::jmin (2, columnWidths.size()); ++c)
            categoryLeft += columnWidths[c];
        return x >= categoryLeft ? actionCategoryMenu : actionRowMenu;
    }

    int maxFirstRow (int rowCount, int visible)
    {
        return std::max (0, rowCount - visible);
    }

    int clampFirstRow (int first, int rowCount, int visible)
    {
        // std::clamp needs its lower bound not above its upper one; maxFirstRow never goes below
        // 0, which guarantees that.
        return std::clamp (first, 0, maxFirstRow (rowCount, visible));
    }

    int firstRowForIndex (int row, int rowCount, int visible, int current)
    {
        if (row < 0)
            return current;
        // With 100 rows and 8 visible, row 95 gives min (95, 99, 92) = 92, so the last page stays
        // full. A list shorter than the view makes the last term negative, and the outer max turns
        // that into 0.
        return std::max (0, std::min ({ row, rowCount - 1, rowCount - visible }));
    }

    int firstRowKeeping (int row, int first, int rowCount, int visible)
    {
        if (row < 0 || visible <= 0)
            return clampFirstRow (first, rowCount, visible);
        // With first 10 and 8 visible, rows 10 to 17 are in view: row 18 moves first to 11, row 9
        // moves it to 9, and row 12 leaves it alone.
        if (row < first)
            first = row;
        else if (row >= first + visible)
            first = row - visible + 1;
        return clampFirstRow (first, rowCount, visible);
    }

    int Thumb::topFor (int firstRow) const
    {
        const int hidden = rowCount - visible;
        if (! shown() || hidden <= 0)
            return 0;
        const int first = std::clamp (firstRow, 0, hidden);
        // With 100 rows, 8 visible and the default sizes, travel is 46 * 8 - 31 = 337 and hidden
        // is 92. First row 46 gives 168.5, rounded to 169, and first row 92 gives the full 337.
        return (int) std::lround ((double) first * travel() / hidden);
    }

    int Thumb::firstRowForTop (int top) const
    {
        const int hidden = rowCount - visible;
        // shown() also guarantees that travel() is above 0, so the division below cannot be by
        // zero.
        if (! shown() || hidden <= 0)
            return 0;
        const int t = std::clamp (top, 0, travel());
        return std::clamp ((int) std::lround ((double) t * hidden / travel()), 0, hidden);
    }

    int rowAfterKey (Key key, int row, int rowCount, int visible)
    {
        if (rowCount <= 0)
            return -1;
        if (row < 0)
            return key == Key::end ? rowCount - 1 : 0;

        // A page is at least one row, so the page keys still move when no whole row fits.
        const int page = std::max (1, visible);
        int next = row;
        switch (key)
        {
            case Key::up:       next = row - 1; break;
            case Key::down:     next = row + 1; break;
            case Key::pageUp:   next = row - page; break;
            case Key::pageDown: next = row + page; break;
            case Key::home:     next = 0; break;
            case Key::end:      next = rowCount - 1; break;
        }
        return std::clamp (next, 0, rowCount - 1);
    }

    ColumnFit fitColumns (int rowWidth, const juce::Array<int>& natural, int fontSize, int smallestFont,
                          const std::function<std::array<int, 3> (int)>& needs)
    {
        int naturalSum = 0;
        for (int c = 0; c < std::min (3, natural.size()); ++c)
            naturalSum += natural[c];
        // The code below indexes three columns, so a shorter array goes back unchanged as well.
        if (natural.size() < 3 || naturalSum <= rowWidth)
            return { natural, fontSize };

        const auto fitted = [&] (int size)
        {
            const auto need = needs (size);
            auto widths = natural;
            widths.set (0, need[0]);
            widths.set (1, std::max (0, rowWidth - need[0] - need[2]));
            widths.set (2, need[2]);
            return ColumnFit { widths, size };
        };
        // The smallest size is not tested here: from 16 down to 12 the loop tries 16, 15, 14 and
        // 13, and 12 is taken afterwards whether or not the name gets its minimum.
        for (int size = fontSize; size > smallestFont; --size)
            if (const auto need = needs (size); need[0] + need[1] + need[2] <= rowWidth)
                return fitted (size);
        // The min keeps a font that already starts below smallestFont from being enlarged.
        return fitted (std::min (fontSize, smallestFont));
    }
}
