#pragma once

#include "ui/window/GridLogic.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

class MidiCntrState;

// The program list of the bank browser and the write dialog: one row per
// program (number, name, category), a vertical scroll bar with a thumb.
//
// A press on a row selects it and reports ONCE: action '[' (select), or for
// the right button / control key 'X' (category menu, over the category column)
// or 'Z' (row menu); the owner selects the row first and then opens the menu.
// A press on an empty list selects nothing and reports nothing. The owner
// reads action, selectedBank and selectedProgram after the report.
//
// Keyboard: Up, Down, Page Up, Page Down, Home and End move the highlighted
// row (no report); Return selects it (action '[').
class StsGrid : public juce::Component,
                public juce::ChangeBroadcaster
{
public:
    explicit StsGrid (MidiCntrState& state);
    ~StsGrid() override;

    // Column widths; the column count is their number. Clears selection and scroll.
    // A grid too narrow for them narrows the number and name columns, and the
    // font if it must, so that every category still reads whole.
    void Initialize (const juce::Array<int>& widths);
    void InitializeProp (int rows, int rowHeight, int fontSize, int columns);
    // Set 0: the browser's colours; any other number keeps the colours.
    void LoadColorSet (int set);

    // Fills the rows (GridLogic::populate) and resets selection and scroll.
    void Populate (int mode, int value);
    // The same view again (after the library changed), keeping selection
    // and scroll where they still fit.
    void Repopulate();
    void Clear();

    // Selects a row without reporting and scrolls it into view.
    void setIndex (int row);
    // Scrolls so that the row is the first visible one where it can be.
    void TopIndex (int row);
    // Selects the row of (bank, program) if the list holds it; else no row.
    void selectSlot (int bank, int program);
    // Selects `row`; with notify, action '[' and the report (last act).
    void Value_Changed (int row, bool notify);
    // The row's number text ("U 007", "F 523").
    juce::String FormatBANK (int row) const;
    // Scroll step: the first visible row becomes `position` (limited).
    void SuV_Move (int position);

    void setScrollBarWidth (int width);
    int getScrollBarWidth() const { return scrollBarWidth; }

    // Gesture entry points in component pixels (the mouse callbacks use them).
    // menuRequest: the right button or the control key.
    void pressAt (int x, int y, bool menuRequest);
    void dragTo (int y);
    void release();
    void wheelStep (float deltaY);
    // Returns whether the key was one of the grid's.
    bool keyMove (GridLogic::Key key);
    void returnKey();

    //==============================================================================
    int getRowCount() const { return (int) rows.size(); }
    GridLogic::Row getRow (int row) const;
    int getSelectedRow() const { return selectedRow; }
    int getFirstVisibleRow() const { return firstVisible; }
    int getVisibleRows() const;
    int getRowHeight() const { return rowHeight; }
    int getFontSize() const { return fontSize; }
    const juce::Array<int>& getColumnWidths() const { return columnWidths; }
    int getColumnCount() const { return columnCount; }
    GridLogic::Thumb getThumb() const;

    // Read by the owner after the report.
    int selectedBank = 0;
    int selectedProgram = 0;
    int action = 0;
    // The view: mode 0 a bank, mode 1 a category over the user banks.
    int mode = GridLogic::modeBank;
    int modeValue = 0;

    static constexpr int thumbHeight = 31;
    static constexpr int thumbWidth = 18;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    void report (int newAction);
    void fitColumns();

    MidiCntrState& state;
    std::vector<GridLogic::Row> rows;
    int selectedRow = -1;
    juce::Array<int> naturalWidths, columnWidths;
    int columnCount = 0;
    int rowHeight = 46;
    int naturalFontSize = 14, fontSize = 14;
    int firstVisible = 0;
    int scrollBarWidth = 18;
    int thumbGrab = 0;          // the pointer's distance from the thumb's top while dragging
    bool pressedOnRow = false;
    bool pressedOnScrollBar = false;

    // rowFill, selectedFill, text, categoryText, selectedText, selectedCategory,
    // track, thumbArea, thumbOutline
    std::array<juce::Colour, 9> colours;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StsGrid)
};
