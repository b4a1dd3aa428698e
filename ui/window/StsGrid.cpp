/*
 * Keeps a list of (bank, program) rows and draws the part that is scrolled into view, reading each
 * name and category from the state's banks while painting. The mouse and key callbacks hand over
 * to small gesture methods that change the selected row and the scroll position, while the row
 * arithmetic is left to GridLogic. Both numbers are positions in the row list, so code that
 * replaces the rows has to reset or limit them again. The owner is told synchronously, so the
 * selected bank and program must be set before a report goes out.
 */
#include "ui/window/StsGrid.h"

#include "state/MidiCntrState.h"
#include "ui/panel/Pictures.h"
#include "ui/panel/VantorFonts.h"

namespace
{
    // Used as indexes into colours, which has exactly nine entries: a new role needs a larger
    // array and its own colour in LoadColorSet.
    enum ColourRole { rowFill, selectedFill, text, categoryText, selectedText, selectedCategory,
                      track, thumbArea, thumbOutline };

    constexpr int rowPictureMargin = 15;   // the row picture stops short of the scroll bar
    // Space to the left of each text. fitColumns counts it twice, so a text 40 pixels wide asks
    // for a column of 52.
    constexpr int textInset = 6;
    // Below this a list's texts no longer read at a glance.
    constexpr int smallestFontSize = 11;
}

// Loads colours, widths and rows in turn so that the grid can be painted at once. It has no size
// yet, so this first fit works with a row width of 0, and resized fits again once bounds are
// given.
StsGrid::StsGrid (MidiCntrState& s) : state (s)
{
    setWantsKeyboardFocus (true);
    LoadColorSet (0);
    Initialize ({ 50, 140, 100, 0 });
    Populate (GridLogic::modeBank, 0);
}

StsGrid::~StsGrid() = default;

void StsGrid::Initialize (const juce::Array<int>& widths)
{
    // Kept apart from columnWidths because each fit starts from the natural widths; a grid that
    // was narrowed gets its full columns back when it grows.
    naturalWidths = widths;
    columnCount = widths.size();
    fitColumns();
    selectedRow = -1;
    firstVisible = 0;
    repaint();
}

void StsGrid::InitializeProp (int numRows, int newRowHeight, int newFontSize, int columns)
{
    juce::ignoreUnused (numRows);   // the rows come from Populate
    rowHeight = juce::jmax (1, newRowHeight);
    // fitColumns divides by this size, so it must not be 0.
    naturalFontSize = juce::jmax (1, newFontSize);
    columnCount = columns;
    fitColumns();
    // Another row height changes how many rows fit, so the scroll position has to be limited
    // again.
    firstVisible = GridLogic::clampFirstRow (firstVisible, getRowCount(), getVisibleRows());
    repaint();
}

void StsGrid::resized()
{
    fitColumns();
}

// Works out the columnWidths and fontSize that paint uses. GridLogic tries font sizes through the
// function passed in, which answers with the widths the three columns need at that size.
void StsGrid::fitColumns()
{
    // With a scroll bar of 18, a grid 323 wide leaves 323 - 18 - 15 = 290, just enough for natural
    // widths of 50, 140 and 100.
    const int rowWidth = juce::jmax (0, getWidth() - scrollBarWidth - rowPictureMargin);
    const auto fit = GridLogic::fitColumns (rowWidth, naturalWidths, naturalFontSize, smallestFontSize, [this] (int size)
    {
        const auto font = VantorFonts::list ((float) size);
        const auto widest = [&font] (const juce::StringArray& texts)
        {
            int w = 0;
            // Rounded up so that a fraction of a pixel never cuts the last letter: 40.2 counts as
            // 41.
            for (const auto& t : texts)
                w = juce::jmax (w, juce::roundToInt (std::ceil (font.getStringWidthFloat (t))));
            return w + 2 * textInset;
        };
        juce::StringArray categories;
        // Measures all 26 categories, not just those listed now, so the columns keep their widths
        // when other rows are loaded.
        for (int c = 0; c < 26; ++c)
            categories.add (ObjProgramClass::Category (c));
        // The minimum below scales with the font: a natural 140 at size 14 gives 140 * 6 * 14 /
        // 140 = 84, and 66 at size 11. Multiplying before the integer division keeps the loss
        // under one pixel.
        const int naturalName = naturalWidths.size() > 1 ? naturalWidths[1] : 0;
        // A name column of 60 % of its natural width still shows most names whole.
        return std::array<int, 3> { widest ({ "U 888", "F 888" }), naturalName * 6 * size / (10 * naturalFontSize),
                                    widest (categories) };
    });
    columnWidths = fit.widths;
    fontSize = fit.fontSize;
    repaint();
}

void StsGrid::LoadColorSet (int set)
{
    if (set != 0)
        return;

    // The first byte is the opacity: 00 draws nothing, so the background shows through plain rows
    // and the track, and 22 is 34 of 255, a tint of about 13 %.
    colours[rowFill] = juce::Colour (0x00000000);
    colours[selectedFill] = juce::Colour (0x22038fbe);
    colours[text] = juce::Colour (0xffd6d6d6);
    colours[categoryText] = juce::Colour (0xff35c5f4);
    colours[selectedText] = juce::Colour (0xffffffff);
    colours[selectedCategory] = juce::Colour (0xff76d8f8);
    colours[track] = juce::Colour (0x00000000);
    colours[thumbArea] = juce::Colour (0xff1f2224);
    colours[thumbOutline] = juce::Colour (0x55808040);
    repaint();
}

void StsGrid::Populate (int newMode, int value)
{
    // Remembered so that Repopulate can build the same view again.
    mode = newMode;
    modeValue = value;
    selectedRow = -1;
    firstVisible = 0;
    // Categories are read while the rows are being built. A category list therefore doesn't follow
    // a later change until it is populated again.
    rows = GridLogic::populate (newMode, value, [this] (int b, int p)
    {
        return state.banks[(size_t) b]->CategoryNo (p);
    });
    repaint();
}

void StsGrid::Repopulate()
{
    // Saved first, because Populate resets both.
    const int keptRow = selectedRow;
    const int keptFirst = firstVisible;
    Populate (mode, modeValue);
    // What is kept is the position, not the program: if ten rows become five, row 3 stays selected
    // whatever it now holds, and row 7 leaves no selection. A kept -1 passes the test and stays
    // -1.
    if (keptRow < getRowCount())
        selectedRow = keptRow;
    firstVisible = GridLogic::clampFirstRow (keptFirst, getRowCount(), getVisibleRows());
}

void StsGrid::Clear()
{
    // mode and modeValue stay as they are, so Repopulate can still bring the view back.
    rows.clear();
    selectedRow = -1;
    firstVisible = 0;
    repaint();
}

void StsGrid::setIndex (int row)
{
    // A row past the end clears the selection. selectedBank and selectedProgram aren't touched
    // here and still name the row last passed to Value_Changed.
    selectedRow = row < getRowCount() ? row : -1;
    firstVisible = GridLogic::firstRowForIndex (selectedRow, getRowCount(), getVisibleRows(), firstVisible);
    repaint();
}

void StsGrid::TopIndex (int row)
{
    firstVisible = GridLogic::firstRowForIndex (row, getRowCount(), getVisibleRows(), firstVisible);
    repaint();
}

void StsGrid::selectSlot (int bank, int program)
{
    for (int r = 0; r < getRowCount(); ++r)
        if (rows[(size_t) r] == GridLogic::Row { bank, program })
        {
            setIndex (r);
            return;
        }
    setIndex (-1);
}

void StsGrid::Value_Changed (int row, bool notify)
{
    // A row outside the list changes nothing and sends no report, even with notify set.
    if (row < 0 || row >= getRowCount())
        return;

    selectedRow = row;
    selectedBank = rows[(size_t) row].bank;
    selectedProgram = rows[(size_t) row].program;
    repaint();

    if (notify)
        report (GridLogic::actionSelect);
}

juce::String StsGrid::FormatBANK (int row) const
{
    if (row < 0 || row >= getRowCount())
        return {};
    return GridLogic::numberText (rows[(size_t) row].bank, rows[(size_t) row].program);
}

void StsGrid::SuV_Move (int position)
{
    // Limiting here lets dragTo and wheelStep ask for one row more or less without checking for
    // the ends of the list.
    const int first = GridLogic::clampFirstRow (position, getRowCount(), getVisibleRows());
    if (first == firstVisible)
        return;
    firstVisible = first;
    repaint();
}

void StsGrid::setScrollBarWidth (int w)
{
    scrollBarWidth = juce::jmax (0, w);
    // The scroll bar takes its width from the rows, so the columns must be fitted again.
    fitColumns();
}

//==============================================================================
void StsGrid::pressAt (int x, int y, bool menuRequest)
{
    // The press decides what dragTo does until release. Clearing both flags first means that a
    // press which hits nothing useful starts no drag.
    pressedOnRow = pressedOnScrollBar = false;
    // JUCE expects a component to be on screen when it takes the focus, and this method can also
    // be called without a real mouse press.
    if (isShowing())
        grabKeyboardFocus();

    switch (GridLogic::zoneAt (x, getWidth(), scrollBarWidth))
    {
        case GridLogic::PressZone::outside:
            return;

        case GridLogic::PressZone::scrollBar:
        {
            const auto thumb = getThumb();
            if (! thumb.shown())
                return;
            pressedOnScrollBar = true;
            const int top = thumb.topFor (firstVisible);
            if (y >= top && y < top + thumbHeight)
            {
                // Keeps the pointer's place on the thumb so that it doesn't jump: with the top at
                // 100, a press at 110 stores 10, and dragging to 150 asks for a top of 140.
                thumbGrab = y - top;
            }
            else
            {
                // A press on the track brings the thumb's centre to the pointer.
                thumbGrab = thumbHeight / 2;
                // thumbGrab is already half of 31, that is 15, so a press at 200 asks for a top of
                // 185 and a drag going on from here holds the thumb by its middle.
                SuV_Move (thumb.firstRowForTop (y - thumbGrab));
            }
            return;
        }

        case GridLogic::PressZone::row:
            break;
    }

    // An empty list (a category nobody uses): nothing to select, nothing to say.
    const int row = GridLogic::rowAt (y, rowHeight, firstVisible, getRowCount());
    if (row < 0)
        return;

    pressedOnRow = true;
    // Only fills in the selection for the report below; passing true would tell the owner twice.
    Value_Changed (row, false);
    // Selection and menu request go out as one report; the owner selects first.
    report (menuRequest ? GridLogic::menuActionAt (x, columnWidths) : GridLogic::actionSelect);
}

void StsGrid::dragTo (int y)
{
    if (pressedOnScrollBar)
    {
        SuV_Move (getThumb().firstRowForTop (y - thumbGrab));
    }
    else if (pressedOnRow)
    {
        // Past the bottom or top edge the list moves one row per drag event, and the selected row
        // stays the same.
        if (y > getHeight())
            SuV_Move (firstVisible + 1);
        else if (y < 0)
            SuV_Move (firstVisible - 1);
    }
}

void StsGrid::release()
{
    pressedOnRow = pressedOnScrollBar = false;
}

void StsGrid::wheelStep (float deltaY)
{
    // Only the sign counts: each event moves one row however large the delta, and a delta of 0
    // does nothing.
    if (deltaY < 0.0f)
        SuV_Move (firstVisible + 1);
    else if (deltaY > 0.0f)
        SuV_Move (firstVisible - 1);
}

bool StsGrid::keyMove (GridLogic::Key key)
{
    const int row = GridLogic::rowAfterKey (key, selectedRow, getRowCount(), getVisibleRows());
    // A negative row means there is nowhere to move. The key still counts as handled.
    if (row < 0)
        return true;
    // Moves the highlight only; selectedBank and selectedProgram follow when Return calls
    // Value_Changed.
    selectedRow = row;
    firstVisible = GridLogic::firstRowKeeping (row, firstVisible, getRowCount(), getVisibleRows());
    repaint();
    return true;
}

void StsGrid::returnKey()
{
    if (selectedRow >= 0)
        Value_Changed (selectedRow, true);
}

//==============================================================================
GridLogic::Row StsGrid::getRow (int row) const
{
    if (row < 0 || row >= getRowCount())
        return {};
    return rows[(size_t) row];
}

int StsGrid::getVisibleRows() const
{
    return GridLogic::visibleRows (getRowCount(), getHeight(), rowHeight);
}

GridLogic::Thumb StsGrid::getThumb() const
{
    // Built from the current values on each call, so no stored thumb position has to be kept in
    // step with the rows or the size.
    GridLogic::Thumb t;
    t.rowHeight = rowHeight;
    t.visible = getVisibleRows();
    t.rowCount = getRowCount();
    t.thumbHeight = thumbHeight;
    return t;
}

void StsGrid::report (int newAction)
{
    // Set before sending, because listeners read it during the call. An asynchronous message could
    // be merged with the next one and an action lost.
    action = newAction;
    sendSynchronousChangeMessage();
}

//==============================================================================
void StsGrid::paint (juce::Graphics& g)
{
    const int visible = getVisibleRows();
    const int rowWidth = juce::jmax (0, getWidth() - scrollBarWidth - rowPictureMargin);
    const auto font = VantorFonts::list ((float) fontSize);
    g.setFont (font);

    // Column edges: number, name, category.
    std::array<int, 4> edge {};
    // Running sums: widths of 50, 140 and 100 give edges 0, 50, 190 and 290. A missing column gets
    // no width.
    for (int c = 0; c < 3; ++c)
        edge[(size_t) c + 1] = edge[(size_t) c] + (c < columnWidths.size() ? columnWidths[c] : 0);

    for (int i = 0; i < visible; ++i)
    {
        const int r = firstVisible + i;
        if (r >= getRowCount())
            break;

        const auto area = juce::Rectangle<int> (0, i * rowHeight, rowWidth, rowHeight);
        const bool selected = r == selectedRow;
        g.setColour (colours[selected ? selectedFill : rowFill]);
        g.fillRect (area);
        Pictures::draw (g, selected ? Picture::gridRowSelected : Picture::gridRow, area.toFloat(), {}, 0.25f);

        const auto row = rows[(size_t) r];
        const auto textArea = [&] (int c)
        {
            // Cut off at rowWidth so that text stays clear of the scroll bar: a column from 50 to
            // 190 gives text from 56, 134 wide, but only 104 wide when the row ends at 160.
            return juce::Rectangle<int> (edge[(size_t) c] + textInset, area.getY(),
                                         juce::jmax (0, juce::jmin (edge[(size_t) c + 1], rowWidth) - edge[(size_t) c] - textInset),
                                         rowHeight);
        };

        g.setColour (colours[selected ? selectedText : text]);
        g.drawText (FormatBANK (r), textArea (0), juce::Justification::centredLeft, false);
        // Trailing spaces would count as text and could bring on the ellipsis in a name that fits.
        g.drawText (state.banks[(size_t) row.bank]->get_ProgramName (row.program).trimEnd(), textArea (1),
                    juce::Justification::centredLeft, true);
        g.setColour (colours[selected ? selectedCategory : categoryText]);
        g.drawText (ObjProgramClass::Category (state.banks[(size_t) row.bank]->CategoryNo (row.program)),
                    textArea (2), juce::Justification::centredLeft, true);
    }

    // The scroll bar last: its track, then the thumb when rows are hidden.
    const auto bar = juce::Rectangle<int> (getWidth() - scrollBarWidth, 0, scrollBarWidth, getHeight());
    g.setColour (colours[track]);
    g.fillRect (bar);

    const auto thumb = getThumb();
    if (thumb.shown())
    {
        const float x = (float) bar.getX() + (float) (scrollBarWidth - thumbWidth) * 0.5f;
        // The half pixel puts the one-pixel outline on pixel centres, which keeps it sharp.
        const auto trackArea = juce::Rectangle<float> (x, 0.0f, (float) thumbWidth, (float) thumb.track()).reduced (0.5f);
        g.setColour (colours[thumbArea]);
        g.fillRoundedRectangle (trackArea, 4.0f);
        g.setColour (colours[thumbOutline]);
        g.drawRoundedRectangle (trackArea, 4.0f, 1.0f);
        Pictures::draw (g, Picture::scrollThumbV,
                        { x, (float) thumb.topFor (firstVisible), (float) thumbWidth, (float) thumbHeight });
    }
}

void StsGrid::mouseDown (const juce::MouseEvent& e)
{
    // JUCE counts Ctrl as a menu click only on macOS, so it is asked for separately to work
    // everywhere.
    pressAt (e.x, e.y, e.mods.isPopupMenu() || e.mods.isCtrlDown());
}

void StsGrid::mouseDrag (const juce::MouseEvent& e)
{
    dragTo (e.y);
}

void StsGrid::mouseUp (const juce::MouseEvent&)
{
    release();
}

void StsGrid::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (e.y >= 0)
        wheelStep (wheel.deltaY);
}

bool StsGrid::keyPressed (const juce::KeyPress& key)
{
    using K = GridLogic::Key;
    // Only the key code is compared, so Shift+Down moves the row just as Down does.
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::upKey)       return keyMove (K::up);
    if (code == juce::KeyPress::downKey)     return keyMove (K::down);
    if (code == juce::KeyPress::pageUpKey)   return keyMove (K::pageUp);
    if (code == juce::KeyPress::pageDownKey) return keyMove (K::pageDown);
    if (code == juce::KeyPress::homeKey)     return keyMove (K::home);
    if (code == juce::KeyPress::endKey)      return keyMove (K::end);
    if (code == juce::KeyPress::returnKey)
    {
        returnKey();   // may report: nothing after it
        return true;
    }
    // JUCE offers an unhandled key to the parent components; returning true here would keep
    // shortcuts from them.
    return false;
}
