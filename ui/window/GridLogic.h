#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <functional>
#include <vector>

// The program list's arithmetic, free of components: row numbering, which
// programs fill the list, which row a press lands on, scrolling, the thumb
// and keyboard moves. StsGrid (and through it the bank browser and the write
// dialog) only calls these.
namespace GridLogic
{
    constexpr int programsPerBank = 100;
    constexpr int userBanks = 5;
    constexpr int firstFactoryBank = 5;

    constexpr int modeBank = 0;       // the hundred programs of one bank
    constexpr int modeCategory = 1;   // every user program of one category

    constexpr int actionSelect = '[';
    constexpr int actionCategoryMenu = 'X';
    constexpr int actionRowMenu = 'Z';

    struct Row
    {
        int bank = 0;
        int program = 0;
        bool operator== (const Row& other) const { return bank == other.bank && program == other.program; }
    };

    // "U 007", "U 042", "F 523": the program number bank * 100 + program with
    // three digits, "F " from 500 on.
    juce::String numberText (int bank, int program);

    // The rows of a view: mode 0 is bank `value` (nothing for a bank outside
    // 0-9); mode 1 the user programs (banks 0-4 in order) whose category is
    // `value`; any other mode is empty.
    using CategoryOf = std::function<int (int bank, int program)>;
    std::vector<Row> populate (int mode, int value, const CategoryOf& categoryOf);

    // Rows that fit: min(row count, height / row height); 0 for a row height
    // of 0 or less.
    int visibleRows (int rowCount, int height, int rowHeight);

    // Where a press lands across the grid.
    enum class PressZone { outside, row, scrollBar };
    // x <= 0: outside; x >= width - scroll bar width: the scroll bar (a drag
    // from there moves the thumb); else a row.
    PressZone zoneAt (int x, int width, int scrollBarWidth);

    // The row a press at y lands on: y / row height + first, limited to the
    // rows there are (a press below a short list takes its last row); -1
    // for an empty list.
    int rowAt (int y, int rowHeight, int firstVisible, int rowCount);

    // The menu a right-click at x asks for: the category menu over the
    // category column, where its text is drawn (x at or beyond the number
    // and name columns, 190 in the bank window), else the row menu.
    int menuActionAt (int x, const juce::Array<int>& columnWidths);

    // Columns for a row narrower than the natural ones. The number and the
    // category keep what their widest texts need, so no category is ever cut;
    // the name takes the rest (a long name ends in an ellipsis). The font
    // shrinks from `fontSize` towards `smallestFont` only while the name
    // would get less than its minimum. `needs` gives, for a font size, the
    // widths of {number, shortest readable name, category} with their insets.
    // Widths past the third are kept as given.
    struct ColumnFit
    {
        juce::Array<int> widths;
        int fontSize = 0;
    };
    ColumnFit fitColumns (int rowWidth, const juce::Array<int>& natural, int fontSize, int smallestFont,
                          const std::function<std::array<int, 3> (int fontSize)>& needs);

    // The highest first visible row: row count - visible rows, at least 0.
    int maxFirstRow (int rowCount, int visible);
    // A first visible row limited to 0 ... maxFirstRow.
    int clampFirstRow (int first, int rowCount, int visible);

    // setIndex: the first visible row that shows `row` at the top where it
    // can (min(row, row count - 1, row count - visible)); `current` for -1.
    int firstRowForIndex (int row, int rowCount, int visible, int current);
    // The least scroll from `first` that keeps `row` in view (keyboard moves).
    int firstRowKeeping (int row, int first, int rowCount, int visible);

    // The thumb of the vertical bar. The track is row height * visible rows
    // high; the thumb (31 pixels) travels over track - thumb.
    struct Thumb
    {
        int rowHeight = 46;
        int visible = 0;
        int rowCount = 0;
        int thumbHeight = 31;

        int track() const { return rowHeight * visible; }
        int travel() const { return track() - thumbHeight; }
        // Shown only when rows are hidden and the track has room for it.
        bool shown() const { return rowCount > visible && travel() > 0; }
        // The thumb's top for a first visible row.
        int topFor (int firstRow) const;
        // The first visible row that puts the thumb's top at `top`.
        int firstRowForTop (int top) const;
    };

    // Keyboard moves of the highlighted row; Return selects it.
    enum class Key { up, down, pageUp, pageDown, home, end };
    // The row a key moves `row` to (a page is the visible rows), kept within
    // the list; from no row (-1) End goes to the last row and every other key
    // to the first; -1 in an empty list.
    int rowAfterKey (Key key, int row, int rowCount, int visible);
}
