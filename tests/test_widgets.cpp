// The small widgets: scroll bars, switch, check box, label, text button and
// the corner handle, driven through their gesture entry points.

#include "support/ChangeRecorder.h"
#include "support/GalleryGround.h"
#include "support/Snapshot.h"
#include "support/Waiting.h"

#include "ui/panel/Check_But.h"
#include "ui/panel/CorButton.h"
#include "ui/panel/Pictures.h"
#include "ui/panel/ScrollBars.h"
#include "ui/panel/StsBut.h"
#include "ui/panel/StsLabel.h"
#include "ui/panel/SwitchLED.h"
#include "ui/panel/VantorFonts.h"

#include <gtest/gtest.h>

namespace
{
    // ---- scroll arithmetic ------------------------------------------------

    TEST (ScrollMath, TrackFactorIsZeroWithoutRangeOrRoom)
    {
        // Each row gives the length of the bar, the length of the thumb, the maximum and the
        // expected pixels per unit. The 28 taken off the length is the two arrows of 14. With a
        // maximum of 4 the same 132 pixels of room give 33 each. A zero or negative maximum must
        // give 0 and not a division by zero or a negative factor. So must negative room, as in 60
        // - 40 - 28 = -8.
        struct Case { int length, thumb; float maximum; float expected; };
        const Case cases[] = {
            { 200, 40, 100.0f, 1.32f },   // (200 - 40 - 28) / 100
            { 200, 40, 4.0f, 33.0f },
            { 200, 40, 0.0f, 0.0f },      // nothing to scroll
            { 200, 40, -4.0f, 0.0f },
            { 60, 40, 10.0f, 0.0f },      // the thumb fills the track
            { 50, 40, 10.0f, 0.0f },
        };
        // The inputs are streamed into the message because the rows share one expectation, and a
        // failure would not otherwise say which row broke.
        for (const auto& c : cases)
            EXPECT_FLOAT_EQ (ScrollMath::trackFactor (c.length, c.thumb, c.maximum), c.expected)
                << c.length << " " << c.thumb << " " << c.maximum;
    }

    TEST (ScrollMath, ThumbCentrePositionIsLimitedAndNeedsATrack)
    {
        // The arrow and half the thumb come off the coordinate before dividing: (100 - 14 - 20) /
        // 1.32 = 50.
        EXPECT_EQ (ScrollMath::positionForThumbCentre (100, 40, 1.32f, 100.0f, 7), 50);
        // Here 466 / 1.32 is about 353, which is cut back to the maximum of 100. The next check
        // goes below the track, where -34 pixels must give 0 and not a negative position.
        EXPECT_EQ (ScrollMath::positionForThumbCentre (500, 40, 1.32f, 100.0f, 7), 100);
        EXPECT_EQ (ScrollMath::positionForThumbCentre (0, 40, 1.32f, 100.0f, 7), 0);
        // The last argument is the position to keep. A factor of 0 means there is no track to
        // measure on, so 7 comes back without a division.
        EXPECT_EQ (ScrollMath::positionForThumbCentre (100, 40, 0.0f, 100.0f, 7), 7);   // no track: stays
    }

    // ---- horizontal bar ---------------------------------------------------

    struct HorBar : ::testing::Test
    {
        // The bar is declared before the recorder because members are built in order and destroyed
        // in reverse. The recorder takes the bar in its constructor and its callback reads it, so
        // the bar has to exist first and go last.
        HorScrollClass bar { 100, 40 };
        ChangeRecorder changes { bar, [this] { return bar.getPosition(); } };
        // At 200 long with a thumb of 40 the track has 132 pixels of room, or 1.32 per unit for
        // the maximum of 100. The coordinates in the tests on this fixture rest on these sizes.
        void SetUp() override { bar.setSize (200, 14); }
    };

    TEST_F (HorBar, ArrowStepsAtOnceThenRepeatsUntilReleased)
    {
        // Setting the position is itself a change that gets reported, so the recorder is cleared
        // before the part under test.
        bar.SetPosition (10);
        changes.clear();

        // The press alone moves from 10 to 9. Calling the timer's tick by hand then gives an exact
        // number of repeats, here 8 and 7, without waiting for real time.
        bar.pressAt (5);
        EXPECT_TRUE (bar.isRepeating());
        EXPECT_TRUE (bar.isTimerRunning());
        bar.timerCallback();
        bar.timerCallback();
        bar.release();
        EXPECT_FALSE (bar.isTimerRunning());
        bar.timerCallback();   // a late tick after the release moves nothing
        EXPECT_EQ (changes.seen, (std::vector<int> { 9, 8, 7 }));

        changes.clear();
        // 186 is the first pixel of the right arrow. The press goes from 7 to 8 and the single
        // tick to 9, so the direction is taken from the new press and not left over from the
        // earlier one.
        bar.pressAt (200 - 14);
        bar.timerCallback();
        bar.release();
        EXPECT_EQ (changes.seen, (std::vector<int> { 8, 9 }));
    }

    TEST_F (HorBar, ArrowsMoveTheirStepAndRepeatQuicklyAfterAPause)
    {
        bar.setArrowStep (25);
        // The press moves from 0 to 25 and starts the timer with the longer first wait. The first
        // tick switches it to the repeat interval, so a short click does not run on into several
        // steps.
        bar.pressAt (200 - 14);
        EXPECT_EQ (bar.getTimerInterval(), HorScrollClass::repeatDelayMs);
        bar.timerCallback();
        EXPECT_EQ (bar.getTimerInterval(), HorScrollClass::repeatMs);
        bar.timerCallback();
        bar.timerCallback();
        // The press and three ticks have already reached 100. This fourth tick must stay silent,
        // which is why the list below ends with a single 100.
        bar.timerCallback();   // at the end: nothing more to report
        bar.release();
        EXPECT_EQ (changes.seen, (std::vector<int> { 25, 50, 75, 100 }));

        // Held, the real timer takes it back to the start.
        changes.clear();
        // No tick is called by hand here. The press gives 75 at once, and the remaining three
        // steps have to come from the running timer while waitFor polls the position.
        bar.pressAt (0);
        EXPECT_TRUE (waitFor ([this] { return bar.getPosition() == 0; }, 10000));
        bar.release();
        EXPECT_EQ (changes.seen, (std::vector<int> { 75, 50, 25, 0 }));
    }

    TEST_F (HorBar, RepeatStopsReportingAtTheEnds)
    {
        bar.SetPosition (1);
        changes.clear();
        // The press goes from 1 to 0, and both ticks then find the bar at its lower end. Exactly
        // one report shows that a held arrow does not repeat the same value.
        bar.pressAt (0);
        bar.timerCallback();
        bar.timerCallback();
        bar.release();
        EXPECT_EQ (changes.seen, (std::vector<int> { 0 }));
    }

    TEST_F (HorBar, TrackPressCentresTheThumbThenDrags)
    {
        // k = 1.32: a press at x 100 (after the thumb at 14..54) centres it there.
        bar.pressAt (100);
        // The centre of the thumb follows the pointer: (150 - 14 - 20) / 1.32 is 87.9, which is
        // rounded to 88 and not cut to 87. At 1000 the result is limited to 100.
        bar.dragTo (150);
        bar.dragTo (1000);
        bar.dragTo (1000);   // unchanged: no report
        bar.release();
        bar.dragTo (60);     // not dragging any more
        EXPECT_EQ (changes.seen, (std::vector<int> { 50, 88, 100 }));
        // At the maximum the thumb starts after the arrow plus all the room, 100 * 1.32 = 132
        // pixels.
        EXPECT_EQ (bar.getThumbStart(), 14 + 132);
    }

    TEST_F (HorBar, PressOnTheThumbDoesNotJump)
    {
        bar.SetPosition (50);   // thumb 80..120
        changes.clear();
        // 110 is on the thumb but away from its centre at 100. Were this treated as a press on the
        // track, the thumb would centre there and the position would become 58.
        bar.pressAt (110);
        EXPECT_EQ (changes.count, 0);
        EXPECT_EQ (bar.getPosition(), 50);
    }

    TEST_F (HorBar, SetPositionReportsOnlyChanges)
    {
        bar.SetPosition (30);
        bar.SetPosition (30);
        // 500 is limited to 100 before it is compared with the current position. It is therefore
        // reported as 100, and the 100 and the increase that follow are not changes. In the same
        // way -3 is reported as 0.
        bar.SetPosition (500);
        bar.SetPosition (100);
        bar.Increase (1);
        bar.SetPosition (-3);
        EXPECT_EQ (changes.seen, (std::vector<int> { 30, 100, 0 }));
    }

    TEST (ScrollBarRange, EmptyOrNegativeRangeHidesTheBarAndKeepsZero)
    {
        for (int range : { 0, -4 })
        {
            HorScrollClass h (50, 40);
            h.setSize (200, 14);
            h.SetPosition (20);
            // The bar stands at 20 when its range is taken away, so this checks that an old
            // position is pulled back to 0 and does not stay beyond the new maximum.
            h.setMaximum (range);
            // The recorder is attached only after the setup, so the moves made there do not count
            // and the expected number of reports is zero.
            ChangeRecorder hc (h);
            EXPECT_FALSE (h.isVisible()) << range;
            EXPECT_EQ (h.getPosition(), 0) << range;
            h.SetPosition (5);
            h.Increase (1);
            // With the thumb at its start these four places are the first arrow, two points on the
            // track and the last arrow. Each goes through the whole gesture, including a tick,
            // since any of these steps could move a bar that forgot to check its range.
            for (int x : { 0, 60, 120, 199 })
            {
                h.pressAt (x);
                h.dragTo (x + 30);
                h.timerCallback();
                h.release();
            }
            EXPECT_EQ (h.getPosition(), 0) << range;
            EXPECT_EQ (h.getThumbStart(), ScrollMath::arrowSize) << range;
            EXPECT_EQ (hc.count, 0) << range;

            VerScrollClass v (4, 40);
            v.setSize (14, 200);
            v.SetPosition (3);
            // The vertical bar takes its maximum as a float, unlike the horizontal one, hence the
            // cast.
            v.setMaximum ((float) range);
            ChangeRecorder vc (v);
            EXPECT_FALSE (v.isVisible()) << range;
            EXPECT_EQ (v.getPosition(), 0) << range;
            for (int y : { 0, 60, 120, 199 })
            {
                v.pressAt (y);
                v.dragTo (y + 30);
                v.release();
            }
            v.Increase (2);
            EXPECT_EQ (v.getPosition(), 0) << range;
            EXPECT_EQ (vc.count, 0) << range;

            // Given a range again, the bars show and scroll.
            h.setMaximum (10);
            EXPECT_TRUE (h.isVisible());
            h.Increase (3);
            EXPECT_EQ (h.getPosition(), 3);
        }
    }

    // ---- vertical bar -----------------------------------------------------

    TEST (VerBar, ArrowsStepTrackPagesThumbDrags)
    {
        VerScrollClass bar (4, 40);
        bar.setSize (14, 200);
        // A press on the track of this bar moves by the page step and does not centre the thumb as
        // the horizontal bar does. A step of 2 keeps pages apart from the arrow's step of 1 in the
        // reports.
        bar.setPageStep (2);
        ChangeRecorder changes (bar, [&] { return bar.getPosition(); });
        // k = (200 - 40 - 28) / 4 = 33; the thumb starts at 14 + 33 p.

        bar.pressAt (150);   // below the thumb (14..54): a page down
        bar.release();
        bar.pressAt (199);   // bottom arrow
        bar.release();
        bar.pressAt (100);   // above the thumb (113..153): a page up
        bar.release();
        bar.pressAt (60);    // on the thumb (47..87): nothing, then drag
        // 166 is where the centre of the thumb lies at position 4. The next drag goes far above
        // the bar and must be limited to 0.
        bar.dragTo (14 + 20 + 33 * 4);
        bar.dragTo (-50);
        bar.release();
        bar.pressAt (5);     // top arrow at 0: nothing to report
        EXPECT_EQ (changes.seen, (std::vector<int> { 2, 3, 1, 4, 0 }));
    }

    TEST (VerBar, ArrowsMoveTheirStepAndRepeatQuicklyAfterAPause)
    {
        VerScrollClass bar (300, 40);
        bar.setSize (14, 200);
        bar.setArrowStep (100);
        ChangeRecorder changes (bar, [&] { return bar.getPosition(); });
        // The press reports 100 and the first two ticks 200 and 300. The interval is read before
        // and after the first tick because that tick is what shortens it.
        bar.pressAt (199);
        EXPECT_TRUE (bar.isRepeating());
        EXPECT_EQ (bar.getTimerInterval(), VerScrollClass::repeatDelayMs);
        bar.timerCallback();
        EXPECT_EQ (bar.getTimerInterval(), VerScrollClass::repeatMs);
        bar.timerCallback();
        bar.timerCallback();   // at the end: nothing more to report
        bar.release();
        EXPECT_FALSE (bar.isTimerRunning());
        bar.timerCallback();   // a late tick after the release moves nothing
        EXPECT_EQ (changes.seen, (std::vector<int> { 100, 200, 300 }));

        // Held, the real timer takes it back to the top.
        changes.clear();
        // The press gives 200 straight away, and 100 and 0 come from the real timer.
        bar.pressAt (0);
        EXPECT_TRUE (waitFor ([&] { return bar.getPosition() == 0; }, 10000));
        bar.release();
        EXPECT_EQ (changes.seen, (std::vector<int> { 200, 100, 0 }));
    }

    // ---- switch, check box, label -----------------------------------------

    TEST (SwitchLED, OnlyTheSwitchFlips)
    {
        SwitchLED sw ("Clock", juce::Colours::white, 13.0f);
        ChangeRecorder changes (sw, [&] { return sw.getValue() ? 1 : 0; });
        // The result tells whether the press hit the switch. The switch ends at x 19, so 20 must
        // return false and leave the value alone.
        EXPECT_FALSE (sw.pressAt (20));   // the caption
        EXPECT_TRUE (sw.pressAt (19));
        EXPECT_TRUE (sw.pressAt (0));
        sw.setValue (true);               // set by the owner: no report
        // The two hits flip the value from off to on and back. The final setValue changes it again
        // without a third entry, so an owner can set the switch without being called back.
        EXPECT_EQ (changes.seen, (std::vector<int> { 1, 0 }));
        EXPECT_TRUE (sw.getValue());
    }

    TEST (Check_But, PressFlipsAndReportsReleaseOnlyClearsThePressedMark)
    {
        Check_But box;
        box.InitializeMe ("Send clock", 10, 20, 200, 15, 12.0f, juce::Colours::white, true);
        EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (10, 20, 200, 15));
        // The value and the pressed mark are packed into one number, the mark counting 10. A
        // report of 11 means on and pressed, 10 means off and still pressed. This shows that both
        // are already up to date when the report goes out, and that the release sends none.
        ChangeRecorder changes (box, [&] { return (box.getValue() ? 1 : 0) + (box.isPressed() ? 10 : 0); });
        box.press();
        box.release();
        box.press();
        box.release();
        box.SetValue (true);
        EXPECT_EQ (changes.seen, (std::vector<int> { 11, 10 }));
        EXPECT_FALSE (box.isPressed());
    }

    TEST (StsLabel, CaptionRepaintsOnlyForNewText)
    {
        StsLabel label;
        label.InitializeMe ("Channel: 1", "Arial", 12.0f, juce::Colours::white);
        // The text given at initialisation already counts as the current caption, so setting it
        // again returns false. True comes back only when the text really differs.
        EXPECT_FALSE (label.Caption ("Channel: 1"));
        EXPECT_TRUE (label.Caption ("Channel: 2"));
        EXPECT_EQ (label.getText(), "Channel: 2");
        EXPECT_FALSE (label.Caption ("Channel: 2"));
    }

    TEST (StsLabel, ClickAreaExcludesTheLeftColumnAndTheEdges)
    {
        struct Case { int x, y; bool inside; };
        // For a label of 70 by 16 both limits are exclusive: x runs from 1 to 69 and y from 1 to
        // 15. The rows test the pixel on either side of these limits.
        const Case cases[] = { { 1, 1, true }, { 69, 15, true }, { 0, 8, false }, { 70, 8, false },
                               { 30, 0, false }, { 30, 16, false }, { -1, 8, false } };
        for (const auto& c : cases)
            EXPECT_EQ (StsLabel::isInside (c.x, c.y, 70, 16), c.inside) << c.x << "," << c.y;
    }

    // ---- text button ------------------------------------------------------

    TEST (StsBut, ReportsOnlyAReleaseInsideAfterAPress)
    {
        StsBut button ("BANKS", 99, 0);
        // The button sits at y 3, but the releases below are measured from its own corner. A
        // release at y 17 is outside although it would fall within 3 to 19 if measured from the
        // parent.
        button.InitializeMe (0, 3, 46, 16, true);
        ChangeRecorder changes (button, [&] { return button.command; });

        struct Case { int x, y; bool reports; };
        // The far limits are inclusive here, unlike those of the label: 46 and 16 still count for
        // a button of 46 by 16, and 47 and 17 do not.
        const Case cases[] = { { 0, 0, true }, { 46, 16, true }, { 23, 8, true },
                               { 47, 8, false }, { -1, 8, false }, { 23, 17, false }, { 23, -1, false } };
        for (const auto& c : cases)
        {
            changes.clear();
            button.press();
            // The mark is set by the press and cleared by the release wherever that lands, so a
            // release outside cancels the click without leaving the button down.
            EXPECT_TRUE (button.isPressed());
            button.releaseAt (c.x, c.y);
            EXPECT_FALSE (button.isPressed());
            EXPECT_EQ (changes.count, c.reports ? 1 : 0) << c.x << "," << c.y;
        }

        changes.clear();
        button.releaseAt (10, 10);   // a release with no press before it
        EXPECT_EQ (changes.count, 0);
    }

    TEST (StsBut, TheFocusFrameWaitsForAKey)
    {
        using C = juce::Component;
        StsBut b ("BANKS", 1);
        b.setSize (70, 18);
        const struct { C::FocusChangeType cause; bool byKey; } causes[] = {
            { C::focusChangedDirectly, false },       // the window gave it (opening, a dialog closing)
            { C::focusChangedByMouseClick, false },
            { C::focusChangedByTabKey, true },
        };
        for (const auto& c : causes)
        {
            b.focusGained (c.cause);
            EXPECT_EQ (b.focusCameByKey(), c.byKey) << "cause " << (int) c.cause;
            // Losing the focus clears the mark, so each row starts fresh and a Tab from earlier
            // cannot show through when the focus later arrives by mouse.
            b.focusLost (C::focusChangedDirectly);
            EXPECT_FALSE (b.focusCameByKey());
        }

        // Focus given without a key, then Space on the button: the keyboard is in use.
        int reports = 0;
        ChangeRecorder recorder (b, [&] { return ++reports; });
        b.focusGained (C::focusChangedDirectly);
        // One key press does two things: it marks the keyboard as in use and clicks the button,
        // which has to report exactly once.
        EXPECT_TRUE (b.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
        EXPECT_TRUE (b.focusCameByKey());
        EXPECT_EQ (reports, 1);
        EXPECT_FALSE (b.showsFocusFrame()) << "not on screen, so no keyboard focus to frame";
    }

    TEST (StsBut, ScreenReadersSeeAButtonNamedByItsCaptionThatClicks)
    {
        StsBut button ("WRITE", 969, 0);
        button.setSize (46, 16);
        ChangeRecorder changes (button, [&] { return button.command; });

        // Without a window JUCE hands out no handler, so make one as a screen reader's would be.
        const auto handler = button.createAccessibilityHandler();
        // An assertion and not an expectation, because the lines below use the pointer and the
        // test must stop if there is none.
        ASSERT_NE (handler, nullptr);
        EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::button);
        EXPECT_EQ (handler->getTitle(), "WRITE");
        // The press action has to end in the same report as a click with the mouse, carrying the
        // button's command.
        ASSERT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::press));
        EXPECT_EQ (changes.seen, (std::vector<int> { 969 }));

        button.setCaption ("SAVE");
        // The handler was made before the caption changed, so its title must be read from the
        // button on each call and not copied when the handler is built.
        EXPECT_EQ (handler->getTitle(), "SAVE");
    }

    // ---- corner handle ----------------------------------------------------

    TEST (CorButton, RightPartProposesHeightsLeftPartDoesNothing)
    {
        CorButton corner;
        corner.setPanelSize (1000, 500);
        std::vector<std::pair<int, int>> reports;
        // Mode and height are stored as a pair at the moment of the report, since both have
        // changed again by the end of the gesture. The returned 0 is only there for the recorder.
        ChangeRecorder changes (corner, [&] { reports.emplace_back (corner.getMode(), corner.getProposedHeight()); return 0; });

        // 38 is the last x of the left part and 39 the first of the right. A whole gesture begun
        // on the left stays without a report, even though it moves by 40.
        corner.pressAt (38);
        EXPECT_EQ (corner.getMode(), CornerGesture::modeLeftPress);
        corner.dragBy (40);
        corner.releaseBy (40);
        EXPECT_EQ (changes.count, 0);

        // The press on the right reports by itself, with mode 320 and the unchanged height of 500.
        corner.pressAt (39);
        corner.dragBy (0);              // no vertical movement yet: nothing new
        EXPECT_EQ (corner.getMode(), CornerGesture::modeDrag);
        corner.dragBy (-30);
        // The proposed height is the height at the press plus the total movement. Although the
        // panel is now 470, a movement of -45 must give 500 - 45 = 455. Counting from the current
        // height would give 425 and let the panel run away from the pointer.
        corner.setPanelSize (1000, 470);   // the panel follows while dragging
        corner.dragBy (-30);            // same movement: no report
        corner.dragBy (-45);
        // The release uses its own movement, so it reports a last height of 440 under mode 322,
        // and the gesture ends there.
        corner.releaseBy (-60);
        corner.dragBy (-80);            // after the release nothing moves
        const std::vector<std::pair<int, int>> expected {
            { 320, 500 }, { 321, 470 }, { 321, 455 }, { 322, 440 } };
        EXPECT_EQ (reports, expected);
    }

    TEST (CorButton, ShowsThePercentage)
    {
        CorButton corner;
        EXPECT_EQ (corner.getPercentText(), "100%");
        corner.setPercent (53);
        EXPECT_EQ (corner.getPercentText(), "53%");
        // This is the size the handle has without any setSize, and a new percentage does not
        // change it. The drawing test below and the gallery both use handles of this size.
        EXPECT_EQ (corner.getBounds().getWidth(), 52);
        EXPECT_EQ (corner.getBounds().getHeight(), 14);
    }

    // The horizontal style's handle is 50 or 52 wide; the vertical style's is
    // a 14 x 14 square, too narrow for "100%", which must then draw nothing.
    TEST (CorButton, DrawsThePercentageOnlyWhereItFits)
    {
        // The rows cover both widths of the horizontal style, that style at double size, the
        // square and an empty handle. An empty text area is the sign that nothing is to be drawn.
        struct Case { int width, height; bool fits; };
        for (const auto c : { Case { 52, 14, true }, Case { 50, 14, true }, Case { 104, 28, true },
                              Case { 14, 14, false }, Case { 0, 0, false } })
        {
            CorButton corner;
            corner.setSize (c.width, c.height);
            const auto area = corner.percentTextArea();
            EXPECT_EQ (! area.isEmpty(), c.fits) << c.width << "x" << c.height;
            // The font grows with the handle, 10 at a height of 14 and 20 at 28. The area must
            // therefore be wide enough for the three-digit text at each scale and not just be
            // non-empty.
            if (c.fits)
                EXPECT_LE (VantorFonts::list (10.0f * (float) c.height / 14.0f).getStringWidthFloat ("100%"),
                           area.getWidth()) << c.width;
        }

        // On screen: the square handle looks the same whatever the percentage.
        CorButton square, squareOther;
        square.setSize (14, 14);
        squareOther.setSize (14, 14);
        squareOther.setPercent (53);
        const auto a = Snapshot::render (square), b = Snapshot::render (squareOther);
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 14; ++x)
                ASSERT_EQ (a.getPixelAt (x, y), b.getPixelAt (x, y)) << x << "," << y;

        // This is the counterpart to the square. With the same two percentages the wide handles
        // must differ in at least one pixel, which proves that the pictures do pick up the text
        // and that equal squares mean something.
        CorButton wide, wideOther;
        wideOther.setPercent (53);
        const auto c = Snapshot::render (wide), d = Snapshot::render (wideOther);
        bool differs = false;
        for (int y = 0; y < 14 && ! differs; ++y)
            for (int x = 0; x < 52 && ! differs; ++x)
                differs = c.getPixelAt (x, y) != d.getPixelAt (x, y);
        EXPECT_TRUE (differs) << "the wide handle shows its percentage";
    }

    // ---- gallery ----------------------------------------------------------

    // Every small widget in its states on a panel-coloured ground.
    struct WidgetGallery : GalleryGround
    {
        // The widgets are plain members and stay owned by the gallery, since addAndMakeVisible
        // with a pointer takes no ownership.
        HorScrollClass barStart { 100, 40 }, barHeld { 100, 40 };
        VerScrollClass vbarStart { 4, 30 }, vbarEnd { 4, 30 };
        SwitchLED switchOff { "MIDI Clock Out", juce::Colour (0xffdddddd), 13.0f };
        SwitchLED switchOn { "Transport", juce::Colour (0xffdddddd), 13.0f };
        Check_But checkOff, checkOn, checkPressed;
        StsLabel plain, filled, framed;
        StsBut text16 { "BANKS", 99, 0 }, pressed16 { "FILE", 75, 0 }, toggleOn { "SYNC", 1, 1 },
               toggleOff { "SYNC", 1, 1 }, text20 { "Cancel", 2, 0 }, tall { "Write", 3, 0 };
        CorButton corner, cornerScaled;

        WidgetGallery()
        {
            for (auto* c : std::initializer_list<juce::Component*> {
                     &barStart, &barHeld, &vbarStart, &vbarEnd, &switchOff, &switchOn, &checkOff, &checkOn,
                     &checkPressed, &plain, &filled, &framed, &text16, &pressed16, &toggleOn, &toggleOff,
                     &text20, &tall, &corner, &cornerScaled })
                addAndMakeVisible (c);

            barStart.setBounds (10, 10, 220, 14);
            barHeld.setBounds (10, 32, 220, 14);
            barHeld.SetPosition (60);
            // The press steps from 60 to 61. No release follows, so the arrow stays held.
            barHeld.pressAt (220 - 5);   // right arrow held
            vbarStart.setBounds (244, 10, 14, 110);
            vbarEnd.setBounds (266, 10, 14, 110);
            // The room is 110 - 30 - 28 = 52 pixels, so at the maximum the thumb lies at 66 to 96
            // and touches the bottom arrow.
            vbarEnd.SetPosition (4);

            switchOff.setBounds (10, 56, 160, 18);
            switchOn.setBounds (10, 78, 160, 18);
            switchOn.setValue (true);

            checkOff.InitializeMe ("Off", 10, 102, 110, 15, 12.0f, juce::Colour (0xffdddddd), true);
            checkOn.InitializeMe ("On", 10, 122, 110, 15, 12.0f, juce::Colour (0xffdddddd), true);
            checkOn.SetValue (true);
            checkPressed.InitializeMe ("Pressed", 120, 102, 110, 15, 12.0f, juce::Colour (0xffdddddd), true);
            // A press also flips the value, so this box is both pressed and on.
            checkPressed.press();

            plain.InitializeMe ("Plain", "Calibri", 13.0f, juce::Colour (0xffdddddd));
            plain.setBounds (300, 10, 90, 16);
            filled.InitializeMe ("Filled", "Arial", 12.0f, juce::Colours::white, juce::Font::plain,
                                 juce::Justification::centred);
            filled.SetStyle (1, juce::Colour (0xff3a3d42), juce::Colour (0xff9f9f9f));
            filled.setBounds (300, 32, 90, 16);
            framed.InitializeMe ("Channel: 1", "Arial", 12.0f, juce::Colours::white, juce::Font::plain,
                                 juce::Justification::centred);
            framed.SetStyle (2, juce::Colour (0xff000000), juce::Colour (0xff9f9f9f));
            framed.setBounds (300, 54, 90, 16);

            text16.setFontSize (11.0f);
            text16.InitializeMe (410, 10, 46, 16, true);
            pressed16.setFontSize (11.0f);
            pressed16.InitializeMe (460, 10, 46, 16, true);
            pressed16.press();
            toggleOn.InitializeMe (410, 32, 46, 18, true);
            // The two SYNC buttons share caption, command and size and differ only in this value,
            // so the picture sets the on and off looks side by side.
            toggleOn.SetValue (true);
            toggleOff.InitializeMe (460, 32, 46, 18, true);
            text20.InitializeMe (410, 56, 96, 20, true);
            tall.InitializeMe (410, 82, 96, 26, true);

            // Only the position is set, so both handles keep their own 52 by 14. The second
            // differs in its percentage, not in its size.
            corner.setTopLeftPosition (300, 82);
            cornerScaled.setTopLeftPosition (300, 102);
            cornerScaled.setPercent (53);

            // The widgets reach to x 506 and y 137, which leaves a small margin. A widget added
            // further out needs a larger size here or it is cut off.
            setSize (520, 146);
        }
    };

    TEST (WidgetSnapshots, GalleryAtOneAndTwoTimes)
    {
        WidgetGallery gallery;
        EXPECT_TRUE (matchesAtOneAndTwoTimes (gallery, "widgets"));
    }
}
