// The LCD (number text, click areas at every scale) and the application bar
// (its command buttons and the channel label).

#include "ui/window/WindowSizing.h"
#include "support/ChangeRecorder.h"
#include "support/GalleryGround.h"
#include "support/Snapshot.h"

#include "state/MidiCntrState.h"
#include "ui/panel/AppBar.h"
#include "ui/panel/LCD_Comp.h"
#include "ui/panel/Pictures.h"

#include <gtest/gtest.h>

namespace
{
    TEST (LcdMath, NumberTextNamesTheBankKind)
    {
        // The text is a letter, a space and bank * 100 + program padded to three digits. Banks 0
        // to 4 give U and banks 5 to 9 give F, so bank 4, program 99 is "U 499" and the next
        // program, bank 5, program 0, is "F 500".
        struct Case { int bank, program; const char* text; };
        const Case cases[] = { { 0, 12, "U 012" }, { 9, 0, "F 900" }, { 0, 0, "U 000" }, { 0, 7, "U 007" },
                               { 4, 99, "U 499" }, { 5, 0, "F 500" }, { 9, 99, "F 999" } };
        for (const auto& c : cases)
            EXPECT_EQ (LcdMath::numberText (c.bank, c.program), c.text) << c.bank << " " << c.program;
    }

    TEST (LcdMath, ClickAreasScaleWithTheDisplay)
    {
        using namespace LcdMath;
        struct Case { float x, y; int action; };
        // Points are given in unscaled display units, in pairs just inside and just outside an
        // edge. On the name line y 30.5 and 41 hit while 30 and 41.5 miss. On the row above, x 13
        // to 116 selects a program and 117 to 228 a category, so the two areas meet without a gap.
        const Case cases[] = {
            { 50, 35, actionName },
            { 12.5f, 41, actionName },         // the line's last row belongs to it
            { 181, 30.5f, actionName },
            { 50, 30, actionNone },            // just above the name line
            { 50, 41.5f, actionNone },
            { 182, 35, actionNone },
            { 60, 15, actionProgramSelect },   // on the number text
            { 13, 9.5f, actionProgramSelect },
            { 116, 22, actionProgramSelect },
            { 117, 15, actionCategory },       // on the category text
            { 200, 15, actionCategory },
            { 228, 15, actionCategory },
            { 229, 15, actionNone },
            { 12, 15, actionNone },
            { 60, 9, actionNone },
            { 60, 25, actionNone },
        };
        // Point and scale shrink together, so the action must stay the same. At 0.5 the edge pair
        // 41 and 41.5 becomes 20.5 and 20.75, which means the hit test has to work on fractions:
        // cut to whole pixels, both would be 20.
        for (float scale : { 1.0f, 0.7f, 0.5f })
            for (const auto& c : cases)
                EXPECT_EQ (actionAt (c.x * scale, c.y * scale, scale), c.action)
                    << "scale " << scale << " at " << c.x << "," << c.y;
    }

    TEST (LCD_Comp, ReportsTheActionOfAHitAreaOnly)
    {
        LCD_Comp lcd;
        lcd.ScaleMe (10, 20, 0.7f);
        // ScaleMe takes the position as it is and scales the size alone: x and y stay 10 and 20 at
        // scale 0.7.
        EXPECT_EQ (lcd.getBounds(), juce::Rectangle<int> (10, 20, 166, 44));
        ChangeRecorder changes (lcd, [&] { return lcd.action; });
        EXPECT_TRUE (lcd.pressAt (50 * 0.7f, 35 * 0.7f));
        // Below the name line there is no area, so the press returns false and must leave no entry
        // in the recorder. The four presses therefore give three entries: name (2), category (3),
        // program select (1).
        EXPECT_FALSE (lcd.pressAt (50 * 0.7f, 55 * 0.7f));
        EXPECT_TRUE (lcd.pressAt (200 * 0.7f, 15 * 0.7f));
        EXPECT_TRUE (lcd.pressAt (40 * 0.7f, 15 * 0.7f));
        EXPECT_EQ (changes.seen, (std::vector<int> { 2, 3, 1 }));
    }

    TEST (LCD_Comp, SettersKeepTheNumberTextInStep)
    {
        LCD_Comp lcd;
        lcd.Set_LCD (9, 0, 3, "Brass Section", "BRASS", "S-16", "(A)");
        EXPECT_EQ (lcd.getNumberText(), "F 900");
        lcd.Set_Num (0, 12);
        EXPECT_EQ (lcd.getNumberText(), "U 012");
        // Bank and program are checked in one number: 0 * 100 + 12. A bank left over from the 9
        // set before would give 912.
        EXPECT_EQ (lcd.getBank() * 100 + lcd.getProgram(), 12);
        lcd.Set_Cat (5, "LEAD");
        EXPECT_EQ (lcd.getCategory(), 5);
        EXPECT_EQ (lcd.getCategoryText(), "LEAD");
        // Neither Set_Num nor Set_Cat may touch the name given to Set_LCD.
        EXPECT_EQ (lcd.getName(), "Brass Section");
    }

    // ---- application bar --------------------------------------------------

    TEST (AppBar, CommandButtonsTheChannelLabelThenTheHistoryButtons)
    {
        // The state is declared before the bar built on it, so it is destroyed after the bar.
        MidiCntrState state;
        AppBar bar (74, state);
        EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 0, 1024, 74));

        struct Expected { const char* caption; int command, x, width; };
        // The nine command buttons sit on a 46 pixel grid, so WRITE, the eighth, starts at 7 * 46
        // = 322. The channel label fills 422 to 492, and the history buttons follow from 500 with
        // their own widths.
        const Expected expected[] = { { "BANKS", 99, 0, 46 }, { "FILE", 75, 46, 46 }, { "EDIT", 73, 92, 46 },
                                      { "MIDI", 77, 138, 46 }, { "HOST", 729, 184, 46 }, { "SEND", 701, 230, 46 },
                                      { "RECV", 71, 276, 46 }, { "WRITE", 969, 322, 46 }, { "VIEW", 808, 368, 46 },
                                      { "UNDO", AppBar::undoCommand, 500, 38 }, { "REDO", AppBar::redoCommand, 538, 38 },
                                      { "COMPARE", AppBar::compareCommand, 576, 58 } };
        const auto& buttons = bar.getButtons();
        // The loop below indexes both lists with one counter, so a different count has to stop the
        // test here.
        ASSERT_EQ (buttons.size(), std::size (expected));
        for (size_t i = 0; i < buttons.size(); ++i)
        {
            const auto& b = *buttons[i];
            EXPECT_EQ (b.getCaption(), expected[i].caption);
            EXPECT_EQ (b.command, expected[i].command);
            EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (expected[i].x, 3, expected[i].width, 16)) << b.getCaption();
            EXPECT_EQ (b.getFontSize(), 11.0f);
            EXPECT_EQ (b.getParentComponent(), &bar);
            EXPECT_TRUE (b.isVisible());
        }

        auto& label = bar.getChannelLabel();
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (9 * 46 + 8, 3, 70, 16));
        EXPECT_EQ (label.getStyle(), 2);
        EXPECT_TRUE (label.getText().isEmpty());
        // getButton finds a button by its command number and gives a plain pointer to the one the
        // bar's list owns.
        EXPECT_EQ (bar.getButton (969), buttons[7].get());

        // The argument is the left edge of the whole row. Buttons and label shift together: BANKS
        // from 0 to 100, the label from 422 to 522.
        bar.setAppBar (100);
        EXPECT_EQ (buttons[0]->getX(), 100);
        EXPECT_EQ (label.getX(), 100 + 9 * 46 + 8);
    }

    TEST (AppBar, HistoryButtonsNameTheirStepAndAreDisabledWithNothingToDo)
    {
        MidiCntrState state;
        AppBar bar (74, state);
        auto& undo = *bar.getButton (AppBar::undoCommand);
        auto& redo = *bar.getButton (AppBar::redoCommand);
        auto& compare = *bar.getButton (AppBar::compareCommand);
        // Until the first setHistory call there is no step to take, so all three start disabled.
        EXPECT_FALSE (undo.isEnabled());
        EXPECT_FALSE (redo.isEnabled());
        EXPECT_FALSE (compare.isEnabled());

        // A disabled button takes no click.
        ChangeRecorder changes (undo, [&] { return undo.command; });
        undo.click();
        EXPECT_TRUE (changes.seen.empty());

        // The first two flags enable UNDO and REDO, and the texts become their tooltips. COMPARE
        // depends on the last two: either one enables it, and the second also lights it. Here it
        // is enabled but dark; in the second call below it is enabled and lit although the first
        // of the two is false.
        bar.setHistory ({ true, false, "Undo Cutoff", "Redo", true, false });
        EXPECT_TRUE (undo.isEnabled());
        EXPECT_EQ (undo.getTooltip(), "Undo Cutoff");
        EXPECT_FALSE (redo.isEnabled());
        EXPECT_TRUE (compare.isEnabled());
        EXPECT_FALSE (compare.getValue());
        undo.click();
        // One entry for two clicks: the click on the disabled button was dropped, not kept for
        // later.
        EXPECT_EQ (changes.seen, (std::vector<int> { AppBar::undoCommand }));

        bar.setHistory ({ false, true, "Undo", "Redo Paste into U 012", false, true });
        EXPECT_EQ (redo.getTooltip(), "Redo Paste into U 012");
        EXPECT_TRUE (compare.isEnabled()) << "the way back from a compare";
        EXPECT_TRUE (compare.getValue()) << "lit while comparing";
    }

    TEST (LCD_Comp, TheMarkFollowsTheNameAndStaysInsideAtEveryScale)
    {
        LCD_Comp lcd;
        // The empty name puts the mark at its leftmost place and sixteen wide letters push it to
        // its limit, so both ends of its range are tried at each scale.
        for (const char* name : { "", "Pad", "WWWWWWWWWWWWWWWW" })
            for (float scale : { 0.25f, 0.53f, 1.0f, 2.0f })
            {
                lcd.Set_Name (name);
                lcd.ScaleMe (0, 0, scale);
                // One LCD serves all the rounds, so the flag left by the round before must be
                // cleared first. Without the flag the mark has an empty area.
                lcd.setModified (false);
                EXPECT_TRUE (lcd.getMarkBounds().isEmpty());
                lcd.setModified (true);
                const auto mark = lcd.getMarkBounds(), nameArea = lcd.getNameBounds();
                EXPECT_FALSE (mark.isEmpty());
                EXPECT_TRUE (lcd.getLocalBounds().toFloat().contains (mark)) << name << " at " << scale;
                // The 0.01 allows for float rounding at the fractional scales.
                EXPECT_LE (nameArea.getRight(), mark.getX() + 0.01f) << "the name stops before the mark";
                EXPECT_LE (mark.getRight(), LcdMath::sequencerLeft * scale + 0.01f) << "clear of the sequencer text";
                EXPECT_GE (mark.getX(), LcdMath::nameLeft * scale);
            }
        // A short name has its mark right after it, a long one at the limit.
        EXPECT_LT (LcdMath::markArea (20.0f).getX(), LcdMath::markArea (400.0f).getX());
    }

    TEST (AppBar, AButtonReportsItsOwnCommand)
    {
        MidiCntrState state;
        AppBar bar (74, state);
        auto& write = *bar.getButton (969);
        ChangeRecorder changes (write, [&] { return write.command; });
        write.press();
        // A click counts on release and needs the pointer still inside. The button is 46 wide, so
        // x 50 cancels the first press and x 20 completes the second, which leaves a single 969.
        write.releaseAt (50, 8);   // slid off the button
        write.press();
        write.releaseAt (20, 8);
        EXPECT_EQ (changes.seen, (std::vector<int> { 969 }));
    }

    // ---- gallery ----------------------------------------------------------

    struct TopStrip : GalleryGround
    {
        MidiCntrState state;
        AppBar bar { 74, state };
        LCD_Comp lcd, small;

        TopStrip()
        {
            // The bar covers y 0 to 74 and the LCDs start at y 26, so they overlap. Children added
            // later are painted on top, which is why the bar goes in first.
            addAndMakeVisible (bar);
            addAndMakeVisible (lcd);
            addAndMakeVisible (small);
            bar.setBounds (0, 0, 640, 74);
            bar.getChannelLabel().Caption ("Channel: 1");
            // A press with no release keeps the button drawn as held down in the image.
            bar.getButton (75)->press();   // one button held
            bar.setHistory ({ true, false, "Undo Cutoff", "Redo", true, true });
            lcd.Set_LCD (0, 12, 3, "Velvet Strings", "STRINGS", "S-16", "(A)");
            lcd.ScaleMe (8, 26, 1.0f);
            // The two LCDs show different states, comparing on the large one and the modified mark
            // on the small one, so one image covers both.
            lcd.setComparing (true);
            small.Set_LCD (9, 0, 1, "Big Brass", "BRASS", "S-32", "");
            small.setModified (true);
            small.ScaleMe (260, 26, 0.53f);
            // The LCD is 44 high at 0.7, so about 63 at full size. From y 26 it ends near 89,
            // which fits into 96 but not into the bar's 74.
            setSize (640, 96);
        }
    };

    TEST (LcdAppBarSnapshots, TopStripAtOneAndTwoTimes)
    {
        TopStrip strip;
        EXPECT_TRUE (matchesAtOneAndTwoTimes (strip, "lcd_appbar"));
    }

    TEST (LcdAppBarSnapshots, TopStripInTheSmallestWindow)
    {
        // The horizontal panel's LCD at the left, the bar in what is left of
        // the smallest window's width, wrapped into its rows.
        TopStrip strip;
        const int width = WindowSizing::metricsFor (true).minWidth;
        strip.setSize (width, 74);
        strip.bar.setBounds (250, 0, width - 250, 74);
        strip.lcd.ScaleMe (8, 26, 1.0f);
        // The small LCD stands at x 260 and would cover the bar, which begins at 250 here.
        strip.small.setVisible (false);
        EXPECT_TRUE (Snapshot::matches (Snapshot::render (strip, 1.0f), "lcd_appbar_min"));
    }
}
