// The bank browser: the program list's arithmetic (numbering, which rows a
// view holds, where a press lands, scrolling and the thumb, keyboard moves),
// the grid's reports, the bank window's layout and commands, and pictures of
// the bank and category views.

#include "ui/window/WindowSizing.h"
#include "ui/keyboard/KeyboardLogic.h"
#include "support/ChangeRecorder.h"
#include "support/RecordingMidiPlatform.h"
#include "support/Snapshot.h"
#include "support/TempSettingsFolder.h"

#include "state/MidiCntrState.h"
#include "state/VirtualMidiPlatform.h"
#include "ui/panel/Pictures.h"
#include "ui/panel/StsBut.h"
#include "ui/panel/StsResor.h"
#include "ui/panel/SwitchLED.h"
#include "ui/panel/VantorFonts.h"
#include "ui/panel/ScrollBars.h"
#include "ui/window/BankComp.h"
#include "ui/window/BankLayout.h"
#include "ui/window/GridLogic.h"
#include "ui/window/StsGrid.h"

#include <gtest/gtest.h>

namespace
{
    using GridLogic::Row;

    // The digits are bank * 100 + program padded to three places, so bank 5 with program 23 reads
    // 523. Banks 0 to 4 get the letter U and banks 5 to 9 the letter F; the pairs 4/99 and 5/0 pin
    // the border between the two kinds.
    TEST (GridLogic, NumberTextHasThreeDigitsAndTheBankKind)
    {
        // text is a plain pointer, yet the comparison below is by content as long as numberText
        // returns a string object, which compares with a literal character by character.
        struct Case { int bank, program; const char* text; };
        const Case cases[] = { { 0, 7, "U 007" }, { 0, 42, "U 042" }, { 5, 23, "F 523" }, { 0, 5, "U 005" },
                               { 5, 0, "F 500" }, { 0, 0, "U 000" }, { 0, 10, "U 010" }, { 1, 0, "U 100" },
                               { 4, 99, "U 499" }, { 9, 99, "F 999" } };
        for (const auto& c : cases)
            EXPECT_EQ (GridLogic::numberText (c.bank, c.program), c.text) << c.bank << "/" << c.program;
    }

    // populate does not look at stored programs itself: it asks the callback for the category of a
    // slot, so this test can run without a controller state.
    TEST (GridLogic, ViewsHoldABankOrOneCategoryOfTheUserBanks)
    {
        // Category 3 on some user and some factory slots.
        const auto categoryOf = [] (int bank, int program)
        {
            // Programs 4 and 60 carry category 3 in every bank except 2. That leaves a gap in the
            // middle of the user banks, so a list that stopped at the first bank without a match
            // would be caught.
            return (program == 4 || program == 60) && bank != 2 ? 3 : 0;
        };

        // In bank mode the value is the bank number and the categories play no part: all 100 slots
        // come back, programs 0 to 99 in order.
        const auto bank7 = GridLogic::populate (GridLogic::modeBank, 7, categoryOf);
        ASSERT_EQ (bank7.size(), 100u);
        EXPECT_EQ (bank7.front(), (Row { 7, 0 }));
        EXPECT_EQ (bank7.back(), (Row { 7, 99 }));

        // Four matching user banks (0, 1, 3, 4) with two programs each make eight rows. The
        // callback also answers 3 for banks 5 to 9, so their absence here shows that the list
        // leaves factory banks out by bank number.
        const std::vector<Row> expected { { 0, 4 }, { 0, 60 }, { 1, 4 }, { 1, 60 }, { 3, 4 }, { 3, 60 }, { 4, 4 }, { 4, 60 } };
        EXPECT_EQ (GridLogic::populate (GridLogic::modeCategory, 3, categoryOf), expected)
            << "user banks in order, factory programs never";

        EXPECT_TRUE (GridLogic::populate (GridLogic::modeCategory, 9, categoryOf).empty()) << "a category nobody uses";
        // A bank outside 0 to 9 gives an empty list; it is not pulled back to the nearest bank.
        EXPECT_TRUE (GridLogic::populate (GridLogic::modeBank, 10, categoryOf).empty());
        EXPECT_TRUE (GridLogic::populate (GridLogic::modeBank, -1, categoryOf).empty());
        EXPECT_TRUE (GridLogic::populate (2, 0, categoryOf).empty()) << "an unknown mode";
    }

    // fitColumns works in stages: natural widths if they fit, then number and category at their
    // needs with the name taking the rest, then smaller fonts until the name has its minimum too.
    TEST (GridLogic, NarrowRowsKeepTheCategoryWholeAndShrinkTheFontLast)
    {
        // Needs that grow with the font: number 3, name minimum 6, category 8 pixels a point.
        const auto needs = [] (int size) { return std::array<int, 3> { 3 * size, 6 * size, 8 * size }; };
        // The natural widths add up to 290, so 290 is the narrowest row that keeps them. The
        // fourth column has no width and stays at 0 in every case.
        const juce::Array<int> natural { 50, 140, 100, 0 };
        struct Case { int rowWidth; juce::Array<int> widths; int font; };
        // At 289 and font 14 the number needs 42 and the category 112, which leaves 289 - 154 =
        // 135 for the name. At 237 the needs of 238 no longer fit; font 13 needs 39 + 78 + 104 =
        // 221, and the name gets 237 - 143 = 94. At 150 even font 11 needs 187, so the name drops
        // below its minimum of 66 to 150 - 121 = 29.
        const Case cases[] = {
            { 303, { 50, 140, 100, 0 }, 14 },   // room for the natural columns: as given
            { 290, { 50, 140, 100, 0 }, 14 },
            { 289, { 42, 135, 112, 0 }, 14 },   // the name gives way first
            { 238, { 42, 84, 112, 0 }, 14 },    // 3+6+8 = 17 a point: 14 just fits
            { 237, { 39, 94, 104, 0 }, 13 },    // then the font
            { 150, { 33, 29, 88, 0 }, 11 },     // at the smallest the category still reads whole
        };
        for (const auto& c : cases)
        {
            // 14 is the font to start from and 11 the smallest one allowed; below that size the
            // name column pays for the missing width.
            const auto fit = GridLogic::fitColumns (c.rowWidth, natural, 14, 11, needs);
            EXPECT_EQ (fit.widths, c.widths) << c.rowWidth;
            EXPECT_EQ (fit.fontSize, c.font) << c.rowWidth;
        }
    }

    // These functions take coordinates relative to the grid and know nothing of a component, so
    // each border can be tested to the pixel.
    TEST (GridLogic, WhereAPressLands)
    {
        using Z = GridLogic::PressZone;
        // A 350 wide grid with the bank window's 32 pixel scroll bar.
        EXPECT_EQ (GridLogic::zoneAt (0, 350, 32), Z::outside);
        // The pixel column at x 0 does not count as a row; rows begin at x 1. The bar takes the
        // last 32 pixels, so it begins at 350 - 32 = 318 and 317 is the last x on a row.
        EXPECT_EQ (GridLogic::zoneAt (-4, 350, 32), Z::outside);
        EXPECT_EQ (GridLogic::zoneAt (1, 350, 32), Z::row);
        EXPECT_EQ (GridLogic::zoneAt (317, 350, 32), Z::row);
        EXPECT_EQ (GridLogic::zoneAt (318, 350, 32), Z::scrollBar);

        // y is the press position, first the top row in view, count the length of the list and row
        // the expected list index, which is not a position within the view.
        struct Case { int y, first, count, row; };
        // The row is first + y / 46, held to the end of the list: y 100 with first 10 gives 10 + 2
        // = 12. A negative y has to round down: -3 must give -1 and so row 3, where plain integer
        // division would give 0 and row 4.
        const Case rows[] = {
            { 0, 0, 100, 0 }, { 45, 0, 100, 0 }, { 46, 0, 100, 1 }, { 100, 10, 100, 12 },
            { 500, 0, 3, 2 },     // below the last row of a short list: the last row
            { 229, 95, 100, 99 },
            { -3, 4, 100, 3 },    // just above the grid (a drag start): the row above
            { 10, 0, 0, -1 },     // an empty list: no row at all
        };
        for (const auto& c : rows)
            EXPECT_EQ (GridLogic::rowAt (c.y, 46, c.first, c.count), c.row) << "y " << c.y << " first " << c.first;

        // The menu a right-click asks for: the category menu wherever the
        // category word is drawn (from x 190 on), the row menu over number and name.
        const juce::Array<int> columns { 50, 140, 100, 0 };
        // The border is the sum of the first two columns, 50 + 140 = 190. From 290 on, x is past
        // the category column but still on the row, and it counts as the category as well.
        const struct { int x; int action; } menus[] = {
            { 10, 'Z' }, { 60, 'Z' }, { 189, 'Z' },
            { 190, 'X' }, { 196, 'X' }, { 250, 'X' }, { 289, 'X' }, { 290, 'X' }, { 317, 'X' },
        };
        for (const auto& m : menus)
            EXPECT_EQ (GridLogic::menuActionAt (m.x, columns), m.action) << "x " << m.x;
    }

    // These limits work together: visibleRows gives the view size, and the functions after it use
    // that to keep the first row between 0 and count - visible.
    TEST (GridLogic, ScrollLimitsAndTheRowsInView)
    {
        // The arguments are count, grid height and row height. 230 / 46 gives five whole rows, a
        // short list lowers that to its own length, and a row that is only partly in view (45 of
        // 46 pixels) does not count.
        EXPECT_EQ (GridLogic::visibleRows (100, 230, 46), 5);
        EXPECT_EQ (GridLogic::visibleRows (3, 230, 46), 3);
        EXPECT_EQ (GridLogic::visibleRows (100, 45, 46), 0);
        // A row height of 0 must give 0 rows; without that case the division by it would fail.
        EXPECT_EQ (GridLogic::visibleRows (100, 230, 0), 0);

        EXPECT_EQ (GridLogic::clampFirstRow (-1, 100, 5), 0);
        // With 100 rows and five in view the last allowed first row is 95, which puts row 99 at
        // the bottom with no blank space under it.
        EXPECT_EQ (GridLogic::clampFirstRow (96, 100, 5), 95);
        EXPECT_EQ (GridLogic::clampFirstRow (4, 3, 3), 0) << "a list that fits never scrolls";

        // setIndex puts the row on top where it can.
        EXPECT_EQ (GridLogic::firstRowForIndex (40, 100, 5, 0), 40);
        // Row 99 cannot be on top, so the first row stops at 95 and row 99 shows last. The final
        // argument is the current scroll, which matters when the index is -1.
        EXPECT_EQ (GridLogic::firstRowForIndex (99, 100, 5, 0), 95);
        EXPECT_EQ (GridLogic::firstRowForIndex (2, 3, 5, 0), 0);
        EXPECT_EQ (GridLogic::firstRowForIndex (-1, 100, 5, 17), 17) << "no row: the scroll stays";

        // Keyboard moves scroll as little as they can.
        EXPECT_EQ (GridLogic::firstRowKeeping (12, 10, 100, 5), 10);
        // The view 10 to 14 does not hold row 15, so it moves by one to 11 to 15; going up to row
        // 9 makes that row the first. Row 12 is already in view and leaves the scroll alone.
        EXPECT_EQ (GridLogic::firstRowKeeping (15, 10, 100, 5), 11);
        EXPECT_EQ (GridLogic::firstRowKeeping (9, 10, 100, 5), 9);
    }

    // topFor turns a first row into a thumb position and firstRowForTop turns it back. The grid
    // relies on both agreeing, or the list would jump when the thumb is pressed without being
    // moved.
    TEST (GridLogic, ThumbFollowsTheScrollBothWays)
    {
        // The fields are row height, rows in view, rows in the list and thumb height. The thumb
        // can travel 5 * 46 - 31 = 199 pixels, and the 95 possible first rows are spread over
        // them.
        GridLogic::Thumb t { 46, 5, 100, 31 };   // a 230 pixel grid of 100 rows
        ASSERT_TRUE (t.shown());
        EXPECT_EQ (t.travel(), 199);
        EXPECT_EQ (t.topFor (0), 0);
        EXPECT_EQ (t.topFor (95), 199);
        EXPECT_EQ (t.topFor (500), 199);
        EXPECT_EQ (t.firstRowForTop (-20), 0);
        // 100 * 95 / 199 is 47.7, which is rounded to the nearest row, 48, rather than cut to 47.
        EXPECT_EQ (t.firstRowForTop (100), 48);
        EXPECT_EQ (t.firstRowForTop (400), 95);
        // Each row has 199 / 95, about 2.1 pixels, of its own, so rounding to a pixel and back
        // finds the same row. With less than one pixel a row, neighbours would share a position
        // and this could not hold.
        for (int first = 0; first <= 95; ++first)
            ASSERT_EQ (t.firstRowForTop (t.topFor (first)), first) << "the thumb's place names its row again";

        EXPECT_FALSE ((GridLogic::Thumb { 46, 5, 5, 31 }).shown()) << "every row in view";
        // With no row in view the track is shorter than the thumb. Both conversions then answer 0
        // and must not divide by a travel that is zero or negative.
        GridLogic::Thumb none { 46, 0, 100, 31 };
        EXPECT_FALSE (none.shown()) << "no room for a thumb";
        EXPECT_EQ (none.topFor (50), 0);
        EXPECT_EQ (none.firstRowForTop (50), 0);
    }

    // rowAfterKey gives the new highlight from the old one, where -1 means none. It does not
    // scroll; firstRowKeeping does that for the row it returns.
    TEST (GridLogic, KeyboardMovesStayInTheList)
    {
        using K = GridLogic::Key;
        struct Case { K key; int row, count, visible, expected; };
        // Moves stop at the ends and do not wrap: Page Down from 97 gives 99 and Page Up from 3
        // gives 0. Without a highlight Down starts at row 0. In an empty list each key gives -1,
        // even when the old row was 2.
        const Case cases[] = {
            { K::down, 3, 100, 5, 4 }, { K::up, 3, 100, 5, 2 }, { K::up, 0, 100, 5, 0 }, { K::down, 99, 100, 5, 99 },
            { K::pageDown, 3, 100, 5, 8 }, { K::pageDown, 97, 100, 5, 99 }, { K::pageUp, 3, 100, 5, 0 },
            { K::home, 50, 100, 5, 0 }, { K::end, 50, 100, 5, 99 },
            { K::down, -1, 100, 5, 0 }, { K::end, -1, 100, 5, 99 },
            { K::pageDown, 0, 100, 0, 1 },   // no row in view: a page is still a row
            { K::down, -1, 0, 5, -1 }, { K::end, 2, 0, 5, -1 },
        };
        for (const auto& c : cases)
            EXPECT_EQ (GridLogic::rowAfterKey (c.key, c.row, c.count, c.visible), c.expected)
                << (int) c.key << " from " << c.row;
    }

    //==============================================================================
    class BankBrowser : public ::testing::Test
    {
    protected:
        // The body runs after the members below are built, so the banks of state are there to be
        // changed. Clearing category 27 from every slot first makes the row counts in the tests
        // exact, whatever the programs came with.
        BankBrowser()
        {
            Pictures::buildAll();
            // Category 27 (a hidden button) on two user slots and a factory one.
            for (auto& bank : state.banks)
                for (int p = 0; p < 100; ++p)
                    if (bank->CategoryNo (p) == 27)
                        bank->SetCategory (p, 0);
            // In a category view these two become the rows U 103 and U 499, while the slot in bank
            // 7 has to stay out because that is a factory bank.
            state.banks[1]->SetCategory (3, 27);
            state.banks[4]->SetCategory (99, 27);
            state.banks[7]->SetCategory (5, 27);
        }

        // A grid as the bank window makes it, 230 high: five rows in view.
        void makeBrowserGrid (StsGrid& grid)
        {
            // These are the same column widths, row height and scroll bar width that the GridLogic
            // tests use, so their numbers carry over: rows reach from x 1 to 317, the bar starts
            // at 318 and the thumb travels 199 pixels.
            grid.Initialize ({ 50, 140, 100, 0 });
            grid.InitializeProp (100, 46, 14, 2);
            grid.setScrollBarWidth (32);
            grid.setSize (350, 230);
        }

        // The order of these members matters. The settings folder is redirected before state is
        // built, and since members are destroyed in reverse, it is put back and deleted only after
        // everything else has gone.
        TempSettingsFolder folder;
        RecordingMidiPlatform platform;
        // This has to stand after platform, whose address it installs, and before state, so that
        // the recorder is in place for the whole life of state and is taken out before it is
        // destroyed.
        ScopedMidiPlatform installed { platform };
        MidiCntrState state;
        StsResor resources;
    };

    // A copy of the grid's public fields at the moment of a report. The next press overwrites
    // them, so they have to be taken inside the callback to be compared later.
    struct GridReport { int action, bank, program; };

    TEST_F (BankBrowser, APressReportsOnceWithTheSelectionAndTheMenuItAsks)
    {
        StsGrid grid (state);
        makeBrowserGrid (grid);
        // Row 10 becomes the first in view. In a bank view the row index equals the program
        // number, so a press at y 50 means program 10 + 1 = 11 and one at y 100 means 10 + 2 = 12.
        grid.Populate (GridLogic::modeBank, 2);
        grid.SuV_Move (10);

        std::vector<GridReport> seen;
        // Only the count and the copied reports are checked here; the 0 is there because the
        // callback has to return a value.
        ChangeRecorder reports (grid, [&] { seen.push_back ({ grid.action, grid.selectedBank, grid.selectedProgram }); return 0; });

        grid.pressAt (60, 50, false);         // second row in view
        grid.pressAt (60, 100, true);         // third row, name column, right button
        grid.pressAt (200, 0, true);          // first row, on the category word
        grid.pressAt (330, 100, false);       // the scroll bar: no row

        ASSERT_EQ (reports.count, 3) << "one report per press, the scroll bar none";
        // A left press reports '[', while a right press reports the menu letter that menuActionAt
        // gives for its x: 'Z' at 60 and 'X' at 200.
        EXPECT_EQ (seen[0].action, '['); EXPECT_EQ (seen[0].bank, 2); EXPECT_EQ (seen[0].program, 11);
        EXPECT_EQ (seen[1].action, 'Z'); EXPECT_EQ (seen[1].program, 12) << "the row is selected in the same report";
        EXPECT_EQ (seen[2].action, 'X'); EXPECT_EQ (seen[2].program, 10);
        // The selection is still that of the third press, so the press on the scroll bar did not
        // change it.
        EXPECT_EQ (grid.getSelectedRow(), 10);
    }

    TEST_F (BankBrowser, CategoryViewsAndAnEmptyListThatSaysNothing)
    {
        StsGrid grid (state);
        makeBrowserGrid (grid);
        grid.Populate (GridLogic::modeCategory, 27);
        ASSERT_EQ (grid.getRowCount(), 2) << "the factory slot stays out";
        EXPECT_EQ (grid.FormatBANK (0), "U 103");
        EXPECT_EQ (grid.FormatBANK (1), "U 499");

        ChangeRecorder reports (grid);
        // y 200 would be the fifth row, but the list has two, so the press goes to row 1, which is
        // slot 4/99.
        grid.pressAt (40, 200, false);
        EXPECT_EQ (reports.count, 1);
        EXPECT_EQ (grid.selectedBank, 4) << "a press below a short list takes its last row";
        EXPECT_EQ (grid.selectedProgram, 99);

        // A category nobody uses: nothing to select and nothing sent.
        grid.Populate (GridLogic::modeCategory, 26);
        ASSERT_EQ (grid.getRowCount(), 0);
        // The earlier press has been counted, so the recorder starts again from zero before the
        // silent cases.
        reports.clear();
        grid.pressAt (40, 10, false);
        grid.pressAt (40, 10, true);
        grid.returnKey();
        EXPECT_EQ (reports.count, 0);
        EXPECT_EQ (grid.getSelectedRow(), -1);
        // The selected row and the selected slot are separate: the row is gone with the old list,
        // but the slot fields keep their values, so a reader must not take them as proof that a
        // row is selected.
        EXPECT_EQ (grid.selectedProgram, 99) << "the last selection is left as it was";
    }

    TEST_F (BankBrowser, WheelDragAndThumbScroll)
    {
        StsGrid grid (state);
        makeBrowserGrid (grid);
        ASSERT_EQ (grid.getVisibleRows(), 5);

        grid.wheelStep (1.0f);
        EXPECT_EQ (grid.getFirstVisibleRow(), 0) << "a step up at the first row changes nothing";
        // Both steps move by one row although one is five times the other: a step moves the list
        // at least a row, so small wheel movements are not lost.
        grid.wheelStep (-1.0f);
        grid.wheelStep (-0.2f);
        EXPECT_EQ (grid.getFirstVisibleRow(), 2);

        // Grab the thumb 10 pixels below its top and pull it to the end of the track.
        const int top = grid.getThumb().topFor (grid.getFirstVisibleRow());
        // x 335 is on the bar and the y is inside the thumb, so the grid keeps the distance of 10
        // from the thumb's top. Dragging to 209 then puts the top at 199, the end of its travel,
        // which is row 95.
        grid.pressAt (335, top + 10, false);
        grid.dragTo (199 + 10);
        EXPECT_EQ (grid.getFirstVisibleRow(), 95);
        grid.dragTo (-300);
        EXPECT_EQ (grid.getFirstVisibleRow(), 0);
        // Without the release the next press would come in the middle of a thumb drag.
        grid.release();

        // A press on the track away from the thumb brings the thumb's centre there.
        grid.pressAt (335, 200, false);
        // With a thumb 31 high the wanted top is 200 - 15 = 185. That is nearest to row 88, whose
        // own top is 184, so a difference of one pixel comes from the rounding to whole rows.
        EXPECT_NEAR (grid.getThumb().topFor (grid.getFirstVisibleRow()), 200 - StsGrid::thumbHeight / 2, 1);
        grid.release();

        // A row press dragged below the grid scrolls a row per move, up to the end.
        grid.SuV_Move (93);
        // The press sets the kind of drag: because it began on a row, the moves that follow scroll
        // by rows and do not pull the thumb.
        grid.pressAt (40, 10, false);
        // y 260 is below the 230 high grid. Starting from row 93 only two rows are left to scroll,
        // so the third move shows that the list stops at 95.
        grid.dragTo (260);
        grid.dragTo (260);
        grid.dragTo (260);
        EXPECT_EQ (grid.getFirstVisibleRow(), 95);
        grid.dragTo (-10);
        EXPECT_EQ (grid.getFirstVisibleRow(), 94);
    }

    TEST_F (BankBrowser, KeyboardMovesTheHighlightAndReturnSelects)
    {
        StsGrid grid (state);
        makeBrowserGrid (grid);
        // After this nothing is highlighted, which is why the first Down below goes to row 0 and
        // not to row 1.
        grid.Populate (GridLogic::modeBank, 5);
        ChangeRecorder reports (grid, [&] { return grid.selectedProgram; });

        const auto key = [&] (int code) { return grid.keyPressed (juce::KeyPress (code)); };
        EXPECT_TRUE (key (juce::KeyPress::downKey));
        EXPECT_EQ (grid.getSelectedRow(), 0);
        EXPECT_TRUE (key (juce::KeyPress::endKey));
        EXPECT_EQ (grid.getSelectedRow(), 99);
        EXPECT_EQ (grid.getFirstVisibleRow(), 95);
        EXPECT_TRUE (key (juce::KeyPress::pageUpKey));
        // A page is the five rows in view: 99 - 5 = 94. The view started at 95, so it moves up by
        // a single row to show the highlight.
        EXPECT_EQ (grid.getSelectedRow(), 94);
        EXPECT_EQ (grid.getFirstVisibleRow(), 94);
        EXPECT_TRUE (key (juce::KeyPress::upKey));
        EXPECT_TRUE (key (juce::KeyPress::homeKey));
        EXPECT_TRUE (key (juce::KeyPress::pageDownKey));
        // Up went to 93, Home to 0 and Page Down to 0 + 5.
        EXPECT_EQ (grid.getSelectedRow(), 5);
        EXPECT_EQ (reports.count, 0) << "moves only highlight";
        // A key the grid has no use for returns false, and JUCE then offers it to the parent
        // component.
        EXPECT_FALSE (key ('a'));

        EXPECT_TRUE (key (juce::KeyPress::returnKey));
        // Return sends the highlighted row as a left press would, with the same action. The
        // highlight was on row 5 of bank 5, so program and bank are both 5 here.
        ASSERT_EQ (reports.seen, std::vector<int> { 5 });
        EXPECT_EQ (grid.action, '[');
        EXPECT_EQ (grid.selectedBank, 5);
    }

    TEST_F (BankBrowser, SetIndexSelectSlotAndRepopulate)
    {
        StsGrid grid (state);
        makeBrowserGrid (grid);
        ChangeRecorder reports (grid);

        // setIndex scrolls by the firstRowForIndex rule: 99 can only bring the view to 95, while 2
        // can be put on top.
        grid.setIndex (99);
        EXPECT_EQ (grid.getFirstVisibleRow(), 95);
        grid.setIndex (2);
        EXPECT_EQ (grid.getFirstVisibleRow(), 2);
        grid.selectSlot (0, 40);
        EXPECT_EQ (grid.getSelectedRow(), 40);
        // selectSlot looks for the bank and program pair, not the row number. The grid lists bank
        // 0, so slot 3/40 is not found even though there is a row 40, and the highlight is
        // cleared.
        grid.selectSlot (3, 40);
        EXPECT_EQ (grid.getSelectedRow(), -1) << "a slot the list does not hold";

        grid.Populate (GridLogic::modeCategory, 27);
        grid.setIndex (1);
        // The grid holds a list made earlier and does not follow this change by itself. Repopulate
        // builds it again from the kept mode and value, and the two rows become three.
        state.banks[0]->SetCategory (0, 27);
        grid.Repopulate();
        EXPECT_EQ (grid.getRowCount(), 3);
        EXPECT_EQ (grid.mode, GridLogic::modeCategory);
        EXPECT_EQ (grid.modeValue, 27);
        // Calls made by code change the grid without a report; reports belong to presses and to
        // Return. An owner can therefore update the grid while handling one of them without
        // setting off another.
        EXPECT_EQ (reports.count, 0);
    }

    //==============================================================================
    TEST_F (BankBrowser, BankWindowLayout)
    {
        BankComp window (state, resources);
        window.SetPosition (0, 30, 1200, 300);

        // The window's own bounds are in its parent, while those of its children count from its
        // top left corner, so the 30 pixel offset does not appear in any rectangle below.
        EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (0, 30, 1200, 300));
        EXPECT_EQ (window.getGrid().getBounds(), juce::Rectangle<int> (202, 50, 350, 230)) << "300 high: five rows";
        EXPECT_EQ (window.getGrid().getVisibleRows(), 5);
        EXPECT_EQ (window.getGrid().getScrollBarWidth(), 32);
        // The grid starts at y 50 and is cut to whole rows: of the 550 pixels below that, eleven
        // rows take 11 * 46 = 506 and a twelfth would need 552. A window too short for the grid
        // gives 0 and not a negative height.
        EXPECT_EQ (BankComp::gridHeightFor (600), 506);
        EXPECT_EQ (BankComp::gridHeightFor (40), 0);

        // The tabs keep their spacing whatever the height: tab 9 is at 50 + 36 * 9 = 374, below
        // the edge of this 300 high window.
        for (int k = 0; k < BankComp::numTabs; ++k)
            EXPECT_EQ (window.getBankTab (k).getBounds(), juce::Rectangle<int> (62, 50 + 36 * k, 110, 18)) << k;
        EXPECT_EQ (window.getBankTab (0).getCaption(), "BANK U 000-099");
        EXPECT_EQ (window.getBankTab (4).getCaption(), "BANK U 400-499");
        EXPECT_EQ (window.getBankTab (5).getCaption(), "BANK F 500-599");
        EXPECT_EQ (window.getBankTab (9).getCaption(), "BANK F 900-999");

        EXPECT_EQ (window.getFileButton().getBounds(), juce::Rectangle<int> (202, 20, 70, 18));
        EXPECT_EQ (window.getMidiButton().getBounds(), juce::Rectangle<int> (280, 20, 70, 18));
        EXPECT_EQ (window.getPresetsButton().getBounds(), juce::Rectangle<int> (358, 20, 70, 18));

        EXPECT_EQ (window.getCategoryButton (0).getCaption(), "-----");
        EXPECT_EQ (window.getCategoryButton (1).getCaption(), ObjProgramClass::Category (1));
        EXPECT_EQ (window.getCategoryButton (0).getBounds(), juce::Rectangle<int> (582, 50, 70, 18));
        // At this width the categories fill four columns, row by row, 78 pixels apart across and
        // 36 down. Button 7 is column 3 of row 1: 582 + 3 * 78 = 816 and 50 + 36 = 86.
        EXPECT_EQ (window.getCategoryButton (7).getBounds(), juce::Rectangle<int> (816, 86, 70, 18));
        EXPECT_EQ (window.getCategoryButton (25).getBounds(), juce::Rectangle<int> (660, 266, 70, 18));
        EXPECT_TRUE (window.getCategoryButton (25).isVisible());
        // Buttons 26 and 27 exist but are hidden, which leaves 0 to 25 as the categories a user
        // can click.
        EXPECT_FALSE (window.getCategoryButton (26).isVisible());
        EXPECT_FALSE (window.getCategoryButton (27).isVisible());

        EXPECT_EQ (window.getCloseButton().getBounds(), juce::Rectangle<int> (916, 268, 70, 18));
    }

    TEST_F (BankBrowser, NothingShownIsCutAndEveryCategoryReadsWhole)
    {
        const auto m = WindowSizing::metricsFor (true);
        // The keyboard is scaled with the window's width, so its height has to be worked out for
        // the same width before it is taken from the window height.
        const int keyboard = (int) ((float) m.pianoHeight * KeyboardLogic::stripScale (m.minWidth));
        BankComp window (state, resources);
        // The smallest window above the keyboard, a little larger, the 1x picture's.
        for (const auto size : { juce::Point<int> (m.minWidth, m.minHeight - m.titleBar - keyboard), { 520, 300 },
                                 { 1000, 430 } })
        {
            // One window is laid out again for each size, so anything left over from the size
            // before would show up as well.
            window.SetPosition (0, 0, size.x, size.y);
            const auto inside = window.getLocalBounds();
            std::vector<juce::Component*> topRow { &window.getFileButton(), &window.getMidiButton(), &window.getPresetsButton(),
                                                   &window.getUseLoadedData(), &window.getCollectionButton() };
            for (size_t i = 0; i < topRow.size(); ++i)
            {
                EXPECT_TRUE (inside.contains (topRow[i]->getBounds())) << size.toString() << ": " << i;
                // getRight is the first pixel after a button, so a strict comparison asks for a
                // gap of at least one pixel between neighbours.
                if (i > 0)
                    EXPECT_LT (topRow[i - 1]->getRight(), topRow[i]->getX()) << size.toString() << ": " << i;
            }
            // Across, everything stays clear of the edges and of the bar; down,
            // only a browser too short for it scrolls.
            auto* bar = &window.getScrollBar();
            // While the bar shows, its strip is no longer free for buttons, so the right limit
            // moves to the bar's left edge.
            const auto across = bar->isVisible() ? inside.withRight (bar->getX()) : inside;
            for (auto* child : window.getChildren())
                if (child->isVisible() && child != &window.getGrid() && child != bar)
                {
                    // The grid and the bar are left out of this loop, the bar because it stands in
                    // the strip just cut off; the grid's right edge has a check of its own below.
                    EXPECT_TRUE (child->getX() >= 0 && child->getRight() <= across.getRight())
                        << size.toString() << ": " << child->getBounds().toString();
                    if (! bar->isVisible())
                        EXPECT_TRUE (inside.contains (child->getBounds())) << size.toString() << ": " << child->getBounds().toString();
                }
            EXPECT_LE (window.getGrid().getRight(), size.x) << size.toString();

            // The category column holds the widest category name at the grid's font.
            const auto& grid = window.getGrid();
            const auto font = VantorFonts::list ((float) grid.getFontSize());
            EXPECT_GE (grid.getFontSize(), 11) << size.toString();
            const auto& widths = grid.getColumnWidths();
            // A row gives up another 15 pixels besides the bar. With the 350 wide grid that leaves
            // 350 - 32 - 15 = 303, the first width in the fitColumns test.
            const int rowWidth = grid.getWidth() - grid.getScrollBarWidth() - 15;
            EXPECT_LE (widths[0] + widths[1] + widths[2], rowWidth) << size.toString();
            // The 26 names are those of the visible buttons. The text is measured at the font the
            // grid chose, since that may have shrunk to make it fit, and 6 pixels of the column
            // are kept free.
            for (int c = 0; c < 26; ++c)
                EXPECT_LE (font.getStringWidthFloat (ObjProgramClass::Category (c)), (float) (widths[2] - 6))
                    << size.toString() << ": " << ObjProgramClass::Category (c);
        }
    }

    // Every size the window allows, in both styles: the browser's width, and
    // the heights its title bar and keyboard leave at the shortest and tallest.
    TEST (BankLayout, EveryButtonWholeApartAndWithinReachAtEverySize)
    {
        // The layout is pure arithmetic, so this test needs no window, only the font to measure
        // the captions with.
        const auto captionFont = VantorFonts::list (12.0f);
        std::vector<juce::String> categoryCaptions { "-----" };
        for (int c = 1; c < BankLayout::numCategories; ++c)
            categoryCaptions.push_back (ObjProgramClass::Category (c));
        for (const bool horizontal : { true, false })
        {
            const auto m = WindowSizing::metricsFor (horizontal);
            std::vector<int> widths;
            // Widths are tried in steps of three pixels, and the largest is added after the loop
            // because the steps may pass over it.
            for (int w = m.minWidth; w < m.maxWidth; w += 3)
                widths.push_back (w);
            widths.push_back (m.maxWidth);
            for (const int width : widths)
            {
                const int keyboard = (int) ((float) m.pianoHeight * KeyboardLogic::stripScale (width));
                // Only the two extreme heights are tried; for each one the title bar and the
                // keyboard at this width come off first.
                for (const int windowHeight : { m.minHeight, m.maxHeight })
                {
                    const int height = windowHeight - m.titleBar - keyboard;
                    const auto l = BankLayout::arrange (width, height);
                    const auto what = juce::String (horizontal ? "horizontal " : "vertical ") + juce::String (width) + " x "
                                    + juce::String (height);
                    // The bar appears exactly when the content is taller than the browser; content
                    // of just the same height does not scroll.
                    EXPECT_EQ (l.scrolls, l.contentHeight > height) << what;
                    const int right = width - (l.scrolls ? BankLayout::barWidth : 0);
                    // The buttons have to lie within the whole scrollable content, not just the
                    // part in view, so the height is the larger of the two. The bar's width comes
                    // off the right only when it is there.
                    const juce::Rectangle<int> content (0, 0, right, juce::jmax (height, l.contentHeight));

                    std::vector<std::pair<juce::Rectangle<int>, juce::String>> buttons;
                    for (int k = 0; k < BankLayout::numTabs; ++k)
                        buttons.push_back ({ l.tabs[(size_t) k], BankComp::tabCaption (k) });
                    buttons.push_back ({ l.file, "FILE" });
                    buttons.push_back ({ l.midi, "MIDI" });
                    buttons.push_back ({ l.presets, "PRESETS" });
                    // This one has no caption here, so the text check below passes over it, but it
                    // still has to lie inside the content and clear of the others.
                    buttons.push_back ({ l.useLoadedData, {} });
                    buttons.push_back ({ l.collectionButton, "COLLECTION" });
                    for (int j = 0; j < BankLayout::numCategories; ++j)
                        buttons.push_back ({ l.categories[(size_t) j], categoryCaptions[(size_t) j] });
                    buttons.push_back ({ l.ok, "OK" });

                    EXPECT_TRUE (content.contains (l.grid)) << what << " grid " << l.grid.toString();
                    // However short the browser is, the list keeps at least one row, and its
                    // height is a whole number of rows so that none is cut.
                    EXPECT_GE (l.grid.getHeight(), BankLayout::gridRowHeight) << what;
                    EXPECT_EQ (l.grid.getHeight() % BankLayout::gridRowHeight, 0) << what;
                    for (size_t i = 0; i < buttons.size(); ++i)
                    {
                        const auto& [r, caption] = buttons[i];
                        EXPECT_TRUE (content.contains (r)) << what << ": " << caption << " " << r.toString();
                        EXPECT_FALSE (r.intersects (l.grid)) << what << ": " << caption << " " << r.toString();
                        // The caption must leave four pixels of the button's width free.
                        if (caption.isNotEmpty())
                            EXPECT_LE (captionFont.getStringWidthFloat (caption), (float) (r.getWidth() - 4))
                                << what << ": " << caption;
                        // Comparing with the earlier buttons alone covers each pair once and does
                        // not compare a button with itself.
                        for (size_t k = 0; k < i; ++k)
                            EXPECT_FALSE (r.intersects (buttons[k].first))
                                << what << ": " << caption << " " << r.toString() << " over " << buttons[k].second;
                    }
                }
            }
        }
    }

    TEST_F (BankBrowser, AShortBrowserScrollsToItsLastButton)
    {
        BankComp window (state, resources);
        window.SetPosition (0, 0, 454, 123);
        auto& bar = window.getScrollBar();
        ASSERT_TRUE (bar.isVisible());
        // OK has to start out of view, or the scrolling below would prove nothing.
        EXPECT_FALSE (window.getLocalBounds().contains (window.getCloseButton().getBounds()));
        const auto okAt = window.getCloseButton().getBounds();

        // The wheel over the background, then the bar's end.
        window.mouseWheelMove ({ juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &window, &window, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false },
                               { 0.0f, -0.2f, false, false, false });
        // One wheel movement of -0.2 scrolls by 36 pixels, the distance between two tabs in
        // BankWindowLayout, and the children move up by exactly that amount.
        EXPECT_EQ (bar.getPosition(), 36);
        EXPECT_EQ (window.getCloseButton().getBounds(), okAt.translated (0, -36));
        // Down to OK and the last category, then to the end: the last tab.
        const auto& l = window.getLayout();
        // The layout's rectangles are those of the unscrolled content, so they stay usable while
        // the window is scrolled. Its height is 123, and this position puts the lower edge of OK
        // on the window's lower edge.
        bar.SetPosition (l.ok.getBottom() - 123);
        EXPECT_TRUE (window.getLocalBounds().contains (window.getCloseButton().getBounds()));
        EXPECT_TRUE (window.getLocalBounds().contains (window.getCategoryButton (25).getBounds()));
        // A position far past the end is held to the content height less the window height, so no
        // empty space can be scrolled into view.
        bar.SetPosition (1 << 20);
        EXPECT_EQ (bar.getPosition(), l.contentHeight - 123);
        EXPECT_TRUE (window.getLocalBounds().contains (window.getBankTab (9).getBounds()));

        // Tall enough again: no bar, back at the top.
        window.SetPosition (0, 0, 1000, 430);
        EXPECT_FALSE (bar.isVisible());
        // The old scroll position must be dropped with the bar; otherwise the buttons would stay
        // shifted with no means to bring them back.
        EXPECT_EQ (window.getBankTab (0).getY(), 50);
    }

    TEST_F (BankBrowser, BankWindowCommands)
    {
        BankComp window (state, resources);
        window.SetPosition (0, 30, 1200, 600);
        // The recorder takes the command number at each change message, since the next command
        // overwrites the field.
        ChangeRecorder commands (window, [&] { return window.command; });
        ChangeRecorder gridReports (window.getGrid());

        window.getCategoryButton (0).click();
        EXPECT_EQ (commands.count, 0) << "a category button only fills the grid";
        EXPECT_EQ (window.getGrid().mode, GridLogic::modeCategory);
        EXPECT_EQ (window.getGrid().modeValue, 0);
        EXPECT_TRUE (window.getCategoryButton (0).getValue()) << "the lit button names the view";
        EXPECT_FALSE (window.getBankTab (0).getValue());

        // This is set before the click because the tab highlights the current program's number in
        // the newly chosen bank: program 17 becomes row 17 of bank 6.
        state.currentProgram = 17;
        window.getBankTab (6).click();
        EXPECT_EQ (window.chosenBank, 6);
        EXPECT_EQ (window.getGrid().mode, GridLogic::modeBank);
        EXPECT_EQ (window.getGrid().modeValue, 6);
        EXPECT_EQ (window.getGrid().getRow (0), (Row { 6, 0 }));
        EXPECT_EQ (window.getGrid().getSelectedRow(), 17);
        EXPECT_TRUE (window.getBankTab (6).getValue());
        EXPECT_FALSE (window.getBankTab (0).getValue());
        EXPECT_FALSE (window.getCategoryButton (0).getValue());

        window.getFileButton().click();
        window.getMidiButton().click();
        window.getPresetsButton().click();
        window.getUseLoadedData().pressAt (5);
        // In order these come from the bank tab, FILE, MIDI, PRESETS and the loaded data switch.
        // The category click at the start sent nothing, so it has no number here.
        EXPECT_EQ (commands.seen, (std::vector<int> { 200, 890, 891, 201, 206 }));
        EXPECT_TRUE (window.getUseLoadedData().getValue());

        window.getCloseButton().click();
        EXPECT_EQ (commands.count, 5) << "OK is the owner's to hear";
        // Filling the grid and moving its highlight from the window's buttons sends no grid
        // report, so an owner listening to both hears each click once.
        EXPECT_EQ (gridReports.count, 0);
        // The window leaves Return unhandled even though the grid acts on that key when it gets it
        // itself.
        EXPECT_FALSE (window.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    }

    TEST_F (BankBrowser, ShowingTheWindowShowsTheCurrentSlot)
    {
        BankComp window (state, resources);
        window.SetPosition (0, 30, 1200, 600);
        // The grid is first moved to another view, so that showCurrent has to change mode, bank
        // and highlight and cannot pass by finding them already right.
        window.getGrid().Populate (GridLogic::modeCategory, 27);
        state.currentBank = 3;
        state.currentProgram = 64;
        window.showCurrent();
        EXPECT_EQ (window.getGrid().mode, GridLogic::modeBank);
        EXPECT_EQ (window.getGrid().modeValue, 3);
        EXPECT_EQ (window.getGrid().getSelectedRow(), 64);
        // Together with the next line this asks for row 64 to lie within the rows in view, without
        // fixing where in the view it is.
        EXPECT_GE (64, window.getGrid().getFirstVisibleRow());
        EXPECT_LT (64, window.getGrid().getFirstVisibleRow() + window.getGrid().getVisibleRows());
        EXPECT_TRUE (window.getBankTab (3).getValue());
    }

    TEST_F (BankBrowser, Pictures)
    {
        BankComp window (state, resources);
        window.SetPosition (0, 0, 1000, 430);
        state.currentBank = 0;
        state.currentProgram = 2;
        window.showCurrent();
        // The scroll is set by hand so that the picture does not depend on where showCurrent
        // leaves the list; the current program 2 is then the second row.
        window.getGrid().SuV_Move (1);
        EXPECT_TRUE (Snapshot::matches (Snapshot::render (window, 1.0f), "bank_browser_bank_1x"));

        // The Bells view (button 18) with four user programs in it.
        for (auto& bank : state.banks)
            for (int p = 0; p < 100; ++p)
                if (bank->CategoryNo (p) == 18)
                    bank->SetCategory (p, 0);
        // Category 18 was cleared everywhere just before, so the picture shows these four rows and
        // no others. Only the first entry names its type; the remaining ones take theirs from it.
        for (auto slot : { std::pair { 0, 8 }, { 1, 3 }, { 2, 51 }, { 4, 99 } })
            state.banks[(size_t) slot.first]->SetCategory (slot.second, 18);
        window.getCategoryButton (18).click();
        ASSERT_EQ (window.getGrid().getRowCount(), 4);
        window.getGrid().Value_Changed (1, false);
        EXPECT_TRUE (Snapshot::matches (Snapshot::render (window, 1.0f), "bank_browser_category_1x"));
        // The same view at display scale 2 gives an image of 2000 x 860 pixels and is compared
        // with a reference of its own.
        EXPECT_TRUE (Snapshot::matches (Snapshot::render (window, 2.0f), "bank_browser_category_2x"));

        // Too narrow for four columns beside the list: the buttons go under it.
        window.SetPosition (0, 0, 800, 430);
        EXPECT_TRUE (Snapshot::matches (Snapshot::render (window, 1.0f), "bank_browser_category_800"));

        // The smallest window: what its title bar and keyboard leave.
        const auto m = WindowSizing::metricsFor (true);
        const int keyboard = (int) ((float) m.pianoHeight * KeyboardLogic::stripScale (m.minWidth));
        // The grid still shows the category view chosen above, so this picture covers the narrow
        // layout with the same four rows.
        window.SetPosition (0, 0, m.minWidth, m.minHeight - m.titleBar - keyboard);
        EXPECT_TRUE (Snapshot::matches (Snapshot::render (window, 1.0f), "bank_browser_category_min"));
    }
}
