// The envelope editor (handles, drags, the requests it reports) and the rate
// slider (value arithmetic, arrows with their repeat, drag).

#include "support/ChangeRecorder.h"
#include "support/GalleryGround.h"
#include "support/Snapshot.h"

#include "ui/panel/Envelope.h"
#include "ui/panel/Pictures.h"
#include "ui/panel/RateSlider.h"
#include "ui/panel/StsResor.h"

#include <gtest/gtest.h>

namespace
{
    using namespace EnvelopeMath;

    // Corners of the default envelope (30, 30, 30, 30), design units.
    constexpr float peakX = 5.0f + unit * 30.0f;                      // 18.70
    // Stages are laid end to end, so a corner's x is the sum of the stages before it: 18.70 +
    // 13.70 = 32.40 with decay at 30.
    constexpr float decayX = peakX + unit * 30.0f;                    // 32.40
    // y grows downwards, so a higher sustain gives a smaller y; here 68.00 - 13.70 = 54.30.
    constexpr float sustainY = baseline - unit * 30.0f;              // 54.30
    // The plateau between decay and release has a fixed length of 54.80 that depends on none of
    // the four values, so 32.40 + 54.80 + 13.70 = 100.90.
    constexpr float releaseX = decayX + plateau * unit + unit * 30.0f;   // 100.90

    TEST (EnvelopeMath, HandlesScaleWithTheEditor)
    {
        struct Case { float x, y; Handle expected; };
        // The cases bracket the grab distance on each axis: 6.5 units away still hits, 7.5 does
        // not. The area is a square, not a circle, because 6.5 off on both axes is about 9.2 away
        // diagonally and still counts as a hit.
        const Case cases[] = {
            { peakX, top, attackPeak },
            { peakX + 6.5f, top + 6.5f, attackPeak },
            { peakX + 7.5f, top, none },
            { releaseX, baseline, releaseEnd },
            { releaseX, baseline - 6.5f, releaseEnd },
            { releaseX, baseline + 6.5f, releaseEnd },
            { releaseX, baseline - 7.5f, none },
            { releaseX, baseline + 7.5f, none },
            { releaseX + 7.5f, baseline, none },
            { 60.0f, sustainY, decaySustain },          // anywhere along the plateau
            { decayX - 6.5f, sustainY + 6.5f, decaySustain },
            { 60.0f, sustainY - 7.5f, none },
            { 150.0f, 40.0f, none },
        };
        // Both the pointer and the reach shrink with the scale. At 0.5 a pointer 6.5 design units
        // off is 3.25 pixels away and must still grab.
        for (float scale : { 1.0f, 0.7f, 0.5f })
            for (const auto& c : cases)
                EXPECT_EQ (handleAt ({}, c.x * scale, c.y * scale, scale), c.expected)
                    << "scale " << scale << " at " << c.x << "," << c.y;
    }

    TEST (EnvelopeMath, AReleaseEndBeyondTheEditorStaysGrabbableInside)
    {
        // With all values at 127 the release end is computed at about x = 233.8, right of the
        // editor's edge.
        const Values longest { 127.0f, 127.0f, 127.0f, 127.0f };
        // Fatal on purpose: if this corner lay inside the editor, the checks below would prove
        // nothing about a handle beyond the edge.
        ASSERT_GT (cornersOf (longest).releaseEnd.x, (float) designWidth);
        for (float scale : { 1.0f, 0.7f, 0.5f })
        {
            // 198 is more than 35 units left of the computed corner, far outside the normal reach,
            // so the hit test has to use a position held inside the editor.
            EXPECT_EQ (handleAt (longest, 198.0f * scale, baseline * scale, scale), releaseEnd) << scale;
            EXPECT_EQ (handleAt (longest, 201.5f * scale, baseline * scale, scale), releaseEnd) << scale;
        }
    }

    TEST (EnvelopeMath, DragStepsEveryPixelAndAHalfWithinTheRange)
    {
        const Values v {};
        struct Case { Handle h; float dx, dy; Values expected; };
        // One step is 1.5 pixels of travel from the press point, rounded to the nearest step and
        // then limited to 0..127. For example, -4 pixels is -2.67 steps, so decay goes from 30 to
        // 27, while 400 pixels would be 267 steps and stops at 127.
        const Case cases[] = {
            { attackPeak, 15.0f, 0.0f, { 40, 30, 30, 30 } },
            { attackPeak, 15.0f, -40.0f, { 40, 30, 30, 30 } },   // y moves nothing but sustain
            { attackPeak, 400.0f, 0.0f, { 127, 30, 30, 30 } },
            { attackPeak, -60.0f, 0.0f, { 0, 30, 30, 30 } },
            { decaySustain, 0.0f, -30.0f, { 30, 30, 50, 30 } },   // up raises sustain
            { decaySustain, -4.0f, 30.0f, { 30, 27, 10, 30 } },
            { decaySustain, 0.0f, -300.0f, { 30, 30, 127, 30 } },
            { releaseEnd, 16.0f, 0.0f, { 30, 30, 30, 41 } },     // 10.67 steps round to 11
            { none, 30.0f, 30.0f, { 30, 30, 30, 30 } },
        };
        // The result is worked out from the values at the press and the whole distance moved, so
        // every case can start from the same v without building on an earlier one.
        for (const auto& c : cases)
            EXPECT_EQ (dragged (c.h, v, 50.0f, 40.0f, 50.0f + c.dx, 40.0f + c.dy), c.expected)
                << c.h << " " << c.dx << "," << c.dy;
        // The shared handle shows both of its values, decay first and sustain second.
        EXPECT_EQ (valueText (decaySustain, { 30, 27, 10, 30 }), "27, 10");
    }

    // Member order matters: the envelope is built from resources, and the recorder's lambda reads
    // the envelope, so each must exist before the next. The lambda returns the action code, so
    // changes.seen lists codes: 67 begins a gesture, 1 reports new values, 66 ends it and 100 asks
    // for a flash.
    struct EnvelopeEditor : ::testing::Test
    {
        StsResor resources;
        Envel envelope { resources };
        ChangeRecorder changes { envelope, [this] { return envelope.action; } };
    };

    TEST_F (EnvelopeEditor, AttackDragReportsBeginValuesAndTheDelayedEnd)
    {
        envelope.pressAt (peakX, top, false);
        envelope.dragTo (peakX + 15.0f, top, false);
        // 15.5 / 1.5 = 10.33 rounds to the 10 steps already reported, so this move adds no entry
        // to changes.seen.
        envelope.dragTo (peakX + 15.5f, top, false);    // still 10 steps: nothing new
        envelope.dragTo (peakX + 400.0f, top, false);
        EXPECT_EQ (envelope.getAttack(), 127.0f);
        EXPECT_EQ (envelope.getValueText(), "127");
        envelope.release (false);
        // Releasing the button does not report the end; it starts a timer, and 66 is missing from
        // the list until that timer fires.
        EXPECT_TRUE (envelope.isTimerRunning());
        EXPECT_EQ (changes.seen, (std::vector<int> { 67, 1, 1 }));
        // Called directly, so the test does not have to wait for the real timer.
        envelope.timerCallback();
        EXPECT_EQ (changes.seen, (std::vector<int> { 67, 1, 1, 66 }));
        EXPECT_FALSE (envelope.isTimerRunning());
        EXPECT_EQ (envelope.getDecay(), 30.0f);
    }

    TEST_F (EnvelopeEditor, SustainHandleUpThirtyPixels)
    {
        // x = 60 lies on the plateau, which runs from 32.40 to 87.20, so the press takes the decay
        // and sustain handle away from its corner.
        envelope.pressAt (60.0f, sustainY, false);
        envelope.dragTo (60.0f, sustainY - 30.0f, false);
        // 30 pixels up is 20 steps, from 30 to 50. Decay stays put because x has not moved.
        EXPECT_EQ (envelope.getSustain(), 50.0f);
        EXPECT_EQ (envelope.getDecay(), 30.0f);
        // There is no 66 because the button is still held.
        EXPECT_EQ (changes.seen, (std::vector<int> { 67, 1 }));
    }

    TEST_F (EnvelopeEditor, RightClickOrSmallEditorAsksForAFlashAndChangesNothing)
    {
        // The last argument marks the right button. The press lands exactly on the attack handle,
        // so it is the button, not a miss, that keeps the drag from starting.
        envelope.pressAt (peakX, top, true);
        envelope.dragTo (peakX + 30.0f, top, true);
        envelope.release (true);
        EXPECT_EQ (changes.seen, (std::vector<int> { 100 }));
        EXPECT_FALSE (envelope.isTimerRunning());

        envelope.ScaleMe (0.5f);
        // The press point is scaled too and hits the handle at this scale, as the
        // HandlesScaleWithTheEditor cases show. The refusal therefore comes from the editor's
        // size.
        envelope.pressAt (peakX * 0.5f, top * 0.5f, false);
        envelope.dragTo (peakX * 0.5f + 30.0f, top * 0.5f, false);
        EXPECT_EQ (changes.seen, (std::vector<int> { 100, 100 }));
        for (int stage = 0; stage < 4; ++stage)
            EXPECT_EQ (envelope.getValue (stage), 30.0f) << stage;
    }

    TEST_F (EnvelopeEditor, PressBesideEveryHandleDoesNothing)
    {
        // With no handle taken at the press, the later drag and release must do nothing either,
        // including not starting the timer for a delayed end.
        envelope.pressAt (150.0f, 30.0f, false);
        envelope.dragTo (180.0f, 10.0f, false);
        envelope.release (false);
        EXPECT_FALSE (envelope.isTimerRunning());
        EXPECT_EQ (changes.count, 0);
    }

    TEST_F (EnvelopeEditor, ReleaseHandleWorksScaledAndWhenDrawnBeyondTheEdge)
    {
        envelope.ScaleMe (0.7f);
        EXPECT_EQ (envelope.getWidth(), 141);
        envelope.pressAt (releaseX * 0.7f, baseline * 0.7f, false);
        // Drag distance is counted in screen pixels, not design units: 15 pixels are 10 steps at
        // scale 0.7 just as at full size, so release goes from 30 to 40.
        envelope.dragTo (releaseX * 0.7f + 15.0f, baseline * 0.7f, false);
        EXPECT_EQ (envelope.getRelease(), 40.0f);
        envelope.release (false);
        // Finishes the first gesture, so that its pending end cannot run into the next one.
        envelope.timerCallback();

        envelope.ScaleMe (1.0f);
        envelope.SetValueS (127, 127, 127, 127);
        changes.clear();
        envelope.pressAt (198.0f, baseline, false);
        // The drag counts from the value, not from where the handle is drawn: 30 pixels left is 20
        // steps, and 127 - 20 = 107.
        envelope.dragTo (168.0f, baseline, false);
        EXPECT_EQ (envelope.getRelease(), 107.0f);
        EXPECT_EQ (changes.seen, (std::vector<int> { 67, 1 }));
    }

    TEST_F (EnvelopeEditor, APressBeforeTheDelayedEndContinuesTheGesture)
    {
        envelope.pressAt (peakX, top, false);
        envelope.release (false);
        // Pressing again while the end is pending stops the timer and carries on the same gesture.
        // The host of these codes sees a single 67 and a single 66 around both presses.
        envelope.pressAt (peakX, top, false);
        EXPECT_FALSE (envelope.isTimerRunning());
        // 3 pixels are exactly 2 steps, which gives the one value report in the list.
        envelope.dragTo (peakX + 3.0f, top, false);
        envelope.release (false);
        envelope.timerCallback();
        EXPECT_EQ (changes.seen, (std::vector<int> { 67, 1, 66 }));
    }

    TEST_F (EnvelopeEditor, SetValuesAreLimitedAndSendNothing)
    {
        // Stages are indexed from 0: 0 is attack and 2 is sustain. Out-of-range values are pulled
        // to 0 or 127, while an index with no stage is ignored.
        envelope.SetValue (0, 200);
        envelope.SetValue (2, -5);
        envelope.SetValue (7, 50);   // no such stage
        EXPECT_EQ (envelope.getAttack(), 127.0f);
        EXPECT_EQ (envelope.getSustain(), 0.0f);
        envelope.Initialize();
        for (int stage = 0; stage < 4; ++stage)
            EXPECT_EQ (envelope.getValue (stage), 30.0f);
        EXPECT_EQ (changes.count, 0);
    }

    // ---- rate slider ------------------------------------------------------

    TEST (RateMath, ValueAtBlackAreaAndArrows)
    {
        struct Case { float x; int value; };
        // The bar runs from x = 18 to 182, so 164 pixels cover 1000 values. For example, 100 gives
        // (100 - 18) / 164 * 1000 = 500, and positions past either end give the limit.
        const Case values[] = { { 18.0f, 0 }, { 0.0f, 0 }, { 100.0f, 500 }, { 182.0f, 1000 },
                                { 183.0f, 1000 }, { 400.0f, 1000 }, { 18.164f, 1 } };
        for (const auto& c : values)
            EXPECT_EQ (RateMath::valueAt (c.x), c.value) << c.x;
        // The second argument is an upper limit, not a new scale: x = 150 would give about 805 and
        // is cut to 300.
        EXPECT_EQ (RateMath::valueAt (150.0f, 300), 300);

        // This is the inverse of valueAt: 18 + 164 * value / 1000 is where the black, unfilled
        // part begins.
        EXPECT_FLOAT_EQ (RateMath::blackFrom (1000), 182.0f);   // nothing left to fill
        EXPECT_FLOAT_EQ (RateMath::blackFrom (500), 100.0f);
        EXPECT_FLOAT_EQ (RateMath::blackFrom (0), 18.0f);

        struct Press { float x; int step; };
        // Pins the borders of the zones: 18 already belongs to the bar and 183 to the right arrow,
        // so a press there steps by 0 and +1.
        const Press presses[] = { { 0.0f, -1 }, { 17.9f, -1 }, { 18.0f, 0 }, { 182.9f, 0 },
                                  { 183.0f, 1 }, { 199.0f, 1 } };
        for (const auto& p : presses)
            EXPECT_EQ (RateMath::pressStep (p.x), p.step) << p.x;
    }

    // Here the recorder notes the slider's value at each report, so changes.seen is the sequence
    // of values sent.
    struct Rate : ::testing::Test
    {
        RateSlider slider;
        ChangeRecorder changes { slider, [this] { return slider.getValue(); } };
    };

    TEST_F (Rate, ArrowsStepAtOnceAndRepeatEveryTickWhileHeld)
    {
        slider.SetValue (500);
        slider.pressAt (5.0f);
        EXPECT_TRUE (slider.isTimerRunning());
        EXPECT_EQ (slider.getTimerInterval(), 100);
        // The press has already stepped to 499, and each tick takes one more.
        slider.timerCallback();
        slider.timerCallback();
        slider.release();
        EXPECT_FALSE (slider.isTimerRunning());
        // A late tick after the release must change nothing, which is why 496 is missing from the
        // list.
        slider.timerCallback();
        EXPECT_EQ (changes.seen, (std::vector<int> { 499, 498, 497 }));

        changes.clear();
        slider.SetValue (999);
        slider.pressAt (190.0f);
        // At the limit the value stays at 1000, yet the ticks still report it, hence three equal
        // entries.
        slider.timerCallback();
        slider.timerCallback();
        slider.release();
        EXPECT_EQ (changes.seen, (std::vector<int> { 1000, 1000, 1000 }));
        EXPECT_EQ (slider.getRepeatStep(), 0);
    }

    TEST_F (Rate, DragFollowsThePointerAndIsLimited)
    {
        slider.pressAt (100.0f);
        // (59 - 18) / 164 * 1000 = 250.
        slider.dragTo (59.0f);
        // The pointer is now over the right arrow's range, but a drag begun on the bar goes on as
        // a drag: the value is limited and no repeat starts.
        slider.dragTo (500.0f);
        slider.dragTo (-20.0f);
        slider.release();
        slider.dragTo (100.0f);   // released: ignored
        EXPECT_EQ (changes.seen, (std::vector<int> { 500, 250, 1000, 0 }));
        EXPECT_FALSE (slider.isTimerRunning());
    }

    TEST_F (Rate, SetValueIsLimitedAndSilent)
    {
        slider.SetValue (1500);
        EXPECT_EQ (slider.getValue(), 1000);
        slider.SetValue (-1);
        EXPECT_EQ (slider.getValue(), 0);
        EXPECT_EQ (changes.count, 0);
        // Unlike SetValue, this call reports the change, and it reports the limited value rather
        // than the 2000 passed in.
        slider.ValueChanging (2000);
        EXPECT_EQ (changes.seen, (std::vector<int> { 1000 }));
    }

    TEST (RateSliderPaint, TheFullValueLeavesNoBlackOnTheBar)
    {
        Pictures::buildAll();
        RateSlider slider;
        slider.SetValue (1000);
        const auto full = Snapshot::render (slider, 1.0f);
        slider.SetValue (0);
        const auto empty = Snapshot::render (slider, 1.0f);
        // The three columns lie near both ends and inside the bar's 18..182. At 1000 the black
        // begins at 182, past them all; at 0 it begins at 18 and covers them all.
        for (int x : { 22, 120, 178 })
        {
            EXPECT_NE (full.getPixelAt (x, 4).getBrightness(), 0.0f) << x;
            EXPECT_EQ (empty.getPixelAt (x, 4), juce::Colours::black) << x;
        }
    }

    // ---- gallery ----------------------------------------------------------

    struct EditorGallery : GalleryGround
    {
        // Declared before the envelopes because each of them is constructed from it.
        StsResor resources;
        Envel standard { resources }, longest { resources }, dragging { resources };
        RateSlider zero, half, full, leftHeld, rightHeld;

        EditorGallery()
        {
            resources.MakeEnvelope();
            for (auto* c : std::initializer_list<juce::Component*> { &standard, &longest, &dragging, &zero, &half,
                                                                     &full, &leftHeld, &rightHeld })
                addAndMakeVisible (c);
            standard.setTopLeftPosition (8, 8);
            longest.SetValueS (127, 127, 100, 127);   // release end beyond the edge: clipped
            longest.setTopLeftPosition (218, 8);
            dragging.setTopLeftPosition (428, 8);
            dragging.SetValueS (10, 40, 90, 60);
            // The height of the plateau for sustain 90. With attack 10 and decay 40 it spans about
            // x = 27.8 to 82.6, so a press at x = 70 takes the handle.
            const float y = baseline - unit * 90.0f;
            dragging.pressAt (70.0f, y, false);
            // 15 pixels down lowers sustain by 10, to 80. The button is not released, so the
            // picture shows the editor in the middle of a drag.
            dragging.dragTo (70.0f, y + 15.0f, false);

            int top = 96;
            for (auto* s : { &zero, &half, &full })
            {
                s->setTopLeftPosition (8, top);
                top += 24;
            }
            half.SetValue (500);
            full.SetValue (1000);
            leftHeld.setTopLeftPosition (218, 96);
            leftHeld.SetValue (240);
            // Puts the slider into its held-arrow state without a pointer press; -1 is the left
            // arrow and 1 the right.
            leftHeld.EngageTimer (-1);
            rightHeld.setTopLeftPosition (218, 120);
            rightHeld.SetValue (760);
            rightHeld.EngageTimer (1);
            setSize (638, 172);
        }
    };

    TEST (EnvelopeRateSnapshots, GalleryAtOneAndTwoTimes)
    {
        EditorGallery gallery;
        EXPECT_TRUE (matchesAtOneAndTwoTimes (gallery, "envelope_rate"));
    }
}
