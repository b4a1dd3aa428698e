/*
 * Finds the largest item width factor at which the bar's items fit the given size. place tries
 * factors from 1 downwards in steps of 0.01, and flow lays the items out left to right for each,
 * wrapping into the rows that rowsFor allows. Heights are not scaled, only widths, gaps and fonts.
 */
#include "ui/panel/AppBarLayout.h"

#include <cmath>
#include <optional>

namespace AppBarLayout
{
    namespace
    {
        int naturalWidth (int item)
        {
            switch (item)
            {
                case channelLabel: return labelWidth;
                case undo:         return undoWidth;
                case redo:         return redoWidth;
                case compare:      return compareWidth;
                default:           return commandWidth;
            }
        }

        // The label and the undo group stand apart from what precedes them.
        bool gapBefore (int item) { return item == channelLabel || item == undo; }

        std::optional<Placement> flow (int width, int rows, float factor)
        {
            Placement p;
            const int gap = (int) std::lround ((float) groupGap * factor);
            int x = 0, row = 0;
            for (int i = 0; i < numItems; ++i)
            {
                const int w = (int) std::lround ((float) naturalWidth (i) * factor);
                const int lead = (x > 0 && gapBefore (i)) ? gap : 0;
                // A wrapped item starts at x = 0 without its gap. At width 500 with two rows, the
                // label ends at 492 and UNDO would end at 538, so it opens the second row.
                if (x > 0 && x + lead + w > width)
                {
                    x = 0;
                    ++row;
                }
                else
                    x += lead;
                if (row >= rows || w > width)
                    return std::nullopt;
                p.bounds[(size_t) i] = { x, top + row * (itemHeight + rowGap), w, itemHeight };
                x += w;
            }
            p.rows = row + 1;
            p.buttonFont = buttonFont * std::min (1.0f, factor);
            p.labelFont = labelFont * std::min (1.0f, factor);
            return p;
        }
    }

    int rowsFor (int height)
    {
        // n rows need 18n + 1 pixels: a height of 36 holds one row, 37 holds two.
        return std::max (1, (height - top + rowGap) / (itemHeight + rowGap));
    }

    Placement place (int width, int height)
    {
        const int rows = rowsFor (height);
        for (int step = 0;; ++step)
        {
            const float factor = 1.0f - 0.01f * (float) step;
            // The last resort gets a width that every item fits, so the optional always holds a
            // value here.
            if (factor <= smallestFactor)
                return *flow (1 << 20, 1, smallestFactor);
            if (auto p = flow (width, rows, factor))
                return *p;
        }
    }
}
