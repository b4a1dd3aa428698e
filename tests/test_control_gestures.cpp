// The rules that turn presses, drags, wheel steps and keys on a panel control
// into values or requests, as pure functions.

#include "ui/panel/ControlGestures.h"

#include <gtest/gtest.h>

namespace cg = ControlGestures;

TEST (ControlGestures, KnobDragCountsRightAndUpInStepsByRange)
{
    struct Case { int start, dx, dy; cg::Range range; int expected; };
    const Case cases[] = {
        { 50, 15, -15, { 0, 127 }, 70 },   // 30 pixels at 1.5 per step
        { 5, 15, -15, { 0, 12 }, 7 },      // 15 pixels per step below a maximum of 15
        { 50, 0, 15, { 0, 127 }, 40 },     // down decreases
        { 50, -1, 0, { 0, 127 }, 49 },     // the sum is truncated, not the movement
        { 120, 30, 0, { 0, 127 }, 127 },   // clamped at the top
        { 3, -100, 100, { 0, 12 }, 0 },    // and at the bottom
        { 100, 30, 0, { 30, 250 }, 120 },
        { 100, 40, 0, { 100, 100 }, 100 }, // no range: stays at the minimum
    };

    for (const auto& c : cases)
        EXPECT_EQ (cg::knobDrag (c.start, c.dx, c.dy, c.range), c.expected)
            << c.start << " moved " << c.dx << "," << c.dy << " in " << c.range.minimum << ".." << c.range.maximum;
}

TEST (ControlGestures, WheelAndSliderStayInRange)
{
    EXPECT_EQ (cg::wheel (164, 0.3f, { 0, 164 }), 164);   // at the maximum the clamped value comes back
    EXPECT_EQ (cg::wheel (0, -0.1f, { 0, 164 }), 0);
    EXPECT_EQ (cg::wheel (30, -1.0f, { 30, 250 }), 30);
    EXPECT_EQ (cg::wheel (163, 0.3f, { 0, 164 }), 164);   // a wide step stops at the maximum

    // Step (255 - 0) / 61 = 4 per pixel below y 15.
    EXPECT_EQ (cg::sliderDrag (15, { 0, 255 }), 255);
    EXPECT_EQ (cg::sliderDrag (25, { 0, 255 }), 215);
    EXPECT_EQ (cg::sliderDrag (500, { 0, 255 }), 0);
    EXPECT_EQ (cg::sliderDrag (0, { 0, 255 }), 255);
    // A range narrower than the track still follows the pointer.
    EXPECT_EQ (cg::sliderDrag (20, { 0, 12 }), 7);
    EXPECT_EQ (cg::sliderDrag (40, { 0, 12 }), 0);
}

TEST (ControlGestures, TwoWaySwitchInValueAndBitModes)
{
    struct Case { bool left; int current; int maximum; int expected; };
    const Case cases[] = {
        // Exclusive LEDs (range 0-2): a keyboard-tracking switch at 1.
        { true, 1, 2, 0 }, { false, 0, 2, 2 }, { true, 0, 2, 1 }, { true, 2, 2, 1 },
        { false, 1, 2, 2 }, { false, 2, 2, 0 },
        // Maximum 3: each side flips its own bit.
        { true, 0, 3, 1 }, { true, 1, 3, 0 }, { true, 2, 3, 3 }, { true, 3, 3, 2 },
        { false, 0, 3, 2 }, { false, 2, 3, 0 }, { false, 1, 3, 3 }, { false, 3, 3, 1 },
        // Range 0-1: the right LED's 2 is clamped.
        { false, 0, 1, 1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (cg::twoWay (c.left, c.current, { 0, c.maximum }), c.expected)
            << (c.left ? "left" : "right") << " at " << c.current << ", maximum " << c.maximum;

    // Clicking left, then right, on the 0-2 switch starting at 1.
    EXPECT_EQ (cg::twoWay (false, cg::twoWay (true, 1, { 0, 2 }), { 0, 2 }), 2);
}

TEST (ControlGestures, StripsMapRowsAndColumns)
{
    EXPECT_EQ (cg::stripRows (15), 4);
    EXPECT_EQ (cg::stripRows (90), 3);
    EXPECT_EQ (cg::stripRows (85), 2);
    EXPECT_EQ (cg::stripRows (89), 5);

    // Glide mode: 74 high, four rows of 18.5.
    EXPECT_EQ (cg::strip (15, 40, 74, 1.0f, { 0, 3 }), 2);
    EXPECT_EQ (cg::strip (15, 18, 74, 1.0f, { 0, 3 }), 0);
    EXPECT_EQ (cg::strip (15, 80, 74, 2.0f, { 0, 3 }), 2);   // scaled with the control
    EXPECT_EQ (cg::strip (15, 200, 74, 1.0f, { 0, 3 }), 3);  // below the strip: clamped
    EXPECT_EQ (cg::strip (15, 40, 0, 1.0f, { 0, 3 }), 0);    // no height, no division

    // Time signature: 160 x 84, rows of 16.8, the right column adds 5.
    EXPECT_EQ (cg::tenStrip (100, 20, 160, 84, 1.0f, { 0, 9 }), 6);
    EXPECT_EQ (cg::tenStrip (80, 20, 160, 84, 1.0f, { 0, 9 }), 1);   // x must be right of the middle
    EXPECT_EQ (cg::tenStrip (200, 40, 160, 84, 2.0f, { 0, 9 }), 6);
    EXPECT_EQ (cg::tenStrip (159, 83, 160, 84, 1.0f, { 0, 9 }), 9);
    EXPECT_EQ (cg::tenStrip (100, 20, 160, 84, 1.0f, { 0, 4 }), 4);  // a shorter range clamps
}

TEST (ControlGestures, PressRulesPerStyle)
{
    using K = cg::PressKind;
    struct Case
    {
        const char* what;
        int style, parameter, x, y, width, height;
        float scale;
        bool right, ctrl;
        int current, maximum;
        K kind;
        int value, code;
    };
    const Case cases[] = {
        { "right button", 3, 19, 30, 30, 76, 66, 1.0f, true, false, 10, 164, K::flash, 0, 100 },
        { "ctrl key", 101, 11, 39, 5, 78, 20, 1.0f, false, true, 0, 1, K::flash, 0, 100 },
        { "small scale", 400, 16, 10, 10, 60, 60, 0.59f, false, false, 0, 1, K::flash, 0, 100 },
        { "scale at the threshold", 400, 16, 10, 10, 60, 60, 0.6f, false, false, 0, 1, K::setValue, 1, 1 },
        { "value box top", 0, 17, 40, 17, 84, 22, 1.0f, false, false, 0, 12, K::armMenu, 0, 0 },
        { "value box below 18", 0, 17, 40, 18, 84, 22, 1.0f, false, false, 0, 12, K::none, 0, 0 },
        { "LED left of 25", 1, 11, 24, 5, 78, 20, 1.0f, false, false, 0, 1, K::setValue, 1, 1 },
        { "LED caption", 1, 11, 25, 5, 78, 20, 1.0f, false, false, 0, 1, K::none, 0, 0 },
        { "knob", 3, 19, 0, 0, 76, 66, 1.0f, false, false, 10, 164, K::startDrag, 0, 0 },
        { "slider", 4, 19, 0, 0, 20, 90, 1.0f, false, false, 10, 164, K::startDrag, 0, 0 },
        { "free drag", 9, 19, 0, 0, 20, 90, 1.0f, false, false, 10, 164, K::startDrag, 0, 0 },
        { "area toggle", 5, 11, 70, 19, 78, 20, 1.0f, false, false, 1, 1, K::setValue, 0, 1 },
        { "split left", 12, 21, 27, 5, 65, 20, 1.0f, false, false, 0, 2, K::setValue, 1, 64 },
        { "split gap", 12, 21, 30, 5, 65, 20, 1.0f, false, false, 0, 2, K::none, 0, 0 },
        { "split right", 12, 21, 36, 5, 65, 20, 1.0f, false, false, 0, 2, K::setValue, 2, 64 },
        { "split right lit", 12, 21, 36, 5, 65, 20, 1.0f, false, false, 2, 2, K::setValue, 0, 64 },
        // 65 wide: the active part is 22 < x < 42.
        { "LED switch centre", 101, 12, 23, 5, 65, 20, 1.0f, false, false, 0, 1, K::setValue, 1, 1 },
        { "LED switch left edge", 101, 12, 22, 5, 65, 20, 1.0f, false, false, 0, 1, K::none, 0, 0 },
        { "LED switch right edge", 101, 12, 42, 5, 65, 20, 1.0f, false, false, 0, 1, K::none, 0, 0 },
        { "LED switch at 2x", 101, 12, 80, 5, 65, 20, 2.0f, false, false, 1, 1, K::setValue, 0, 1 },
        { "small switch", 103, 12, 30, 5, 65, 20, 1.0f, false, false, 0, 1, K::setValue, 1, 1 },
        { "sequencer LED", 303, 128, 30, 5, 65, 20, 1.0f, false, false, 1, 1, K::setValue, 0, 1 },
        { "two-way left", 102, 21, 20, 10, 65, 44, 1.0f, false, false, 1, 2, K::setValue, 0, 1 },
        { "two-way right", 102, 21, 40, 10, 65, 44, 1.0f, false, false, 0, 2, K::setValue, 2, 1 },
        { "two-way legend", 102, 21, 20, 14, 65, 44, 1.0f, false, false, 1, 2, K::none, 0, 0 },
        { "glide strip", 304, 15, 10, 40, 80, 74, 1.0f, false, false, 0, 3, K::setValue, 2, 1 },
        { "time signature", 305, 92, 100, 20, 160, 84, 1.0f, false, false, 0, 9, K::setValue, 6, 64 },
        { "panel button", 400, 16, 30, 33, 60, 60, 1.0f, false, false, 0, 1, K::setValue, 1, 1 },
        { "panel button caption", 400, 16, 30, 34, 60, 60, 1.0f, false, false, 0, 1, K::none, 0, 0 },
        { "grey button at 2x", 401, 16, 30, 67, 60, 60, 2.0f, false, false, 1, 1, K::setValue, 0, 1 },
        { "hidden", 65535, 32, 1, 1, 10, 10, 1.0f, false, false, 0, 1, K::none, 0, 0 },
    };

    for (const auto& c : cases)
    {
        const auto p = cg::pressAt (c.style, c.parameter, c.x, c.y, c.width, c.height, c.scale, c.right, c.ctrl,
                                    c.current, { 0, c.maximum });
        EXPECT_EQ (p.kind, c.kind) << c.what;
        if (c.kind == K::setValue || c.kind == K::flash)
        {
            EXPECT_EQ (p.value, c.value) << c.what;
            EXPECT_EQ (p.actionCode, c.code) << c.what;
        }
    }
}

TEST (ControlGestures, KeysStepTheRange)
{
    using Key = cg::Key;
    struct Case { Key key; int current; cg::Range range; int expected; };
    const Case cases[] = {
        { Key::up, 50, { 0, 127 }, 51 },      { Key::down, 50, { 0, 127 }, 49 },
        { Key::pageUp, 50, { 0, 127 }, 62 },  { Key::pageDown, 50, { 0, 127 }, 38 },
        { Key::home, 50, { 0, 127 }, 0 },     { Key::end, 50, { 0, 127 }, 127 },
        { Key::up, 127, { 0, 127 }, 127 },    { Key::pageDown, 5, { 0, 127 }, 0 },
        { Key::pageUp, 0, { 0, 1 }, 1 },      // a tenth of a switch is still one step
        { Key::home, 120, { 30, 250 }, 30 },  { Key::pageUp, 120, { 30, 250 }, 142 },
        { Key::end, 100, { 100, 100 }, 100 }, { Key::up, 100, { 100, 100 }, 100 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (cg::keyStep (c.key, c.current, c.range), c.expected) << (int) c.key << " at " << c.current;
}

TEST (ControlGestures, KnobFrameNeverDividesByZero)
{
    EXPECT_EQ (cg::knobFrame (0, { 0, 127 }), 0);
    EXPECT_EQ (cg::knobFrame (64, { 0, 127 }), 30);   // round (30.24)
    EXPECT_EQ (cg::knobFrame (127, { 0, 127 }), 60);
    EXPECT_EQ (cg::knobFrame (140, { 30, 250 }), 30);
    EXPECT_EQ (cg::knobFrame (100, { 100, 100 }), 0);
    EXPECT_EQ (cg::knobFrame (5, { 0, 0 }), 0);
    EXPECT_EQ (cg::knobFrame (5, { 10, 0 }), 0);
    EXPECT_EQ (cg::clampValue (5, { 10, 0 }), 10);
}

TEST (ControlGestures, ValueMenuListsMinimumToMaximumWithoutPlaceholders)
{
    // Arpeggiator modes have five texts; 5 and 6 read "*/*" and get no item.
    const auto arp = cg::valueMenu (2, { 0, 6 });
    ASSERT_EQ (arp.size(), 5u);
    EXPECT_EQ (arp.front().id, 1);
    EXPECT_EQ (arp.front().text, "Up");
    EXPECT_EQ (arp.back().id, 5);
    EXPECT_EQ (arp.back().text, "Assign");

    // A range that starts above 0 starts its items there.
    const auto bpm = cg::valueMenu (6, { 30, 250 });
    ASSERT_EQ (bpm.size(), 221u);
    EXPECT_EQ (bpm.front().id, 31);
    EXPECT_EQ (bpm.front().text, "30 bpm");

    EXPECT_TRUE (cg::valueMenu (0, { 100, 99 }).empty());

    EXPECT_EQ (cg::valueOfMenuItem (6), 5);
    EXPECT_EQ (cg::valueOfMenuItem (0), -1);   // dismissed
}

TEST (ControlGestures, WheelNotchIsAboutASixtiethOfTheRangeAndShiftASingleStep)
{
    struct Case { int current; float delta; cg::Range range; bool single; int expected; };
    const Case cases[] = {
        { 10, 0.3f, { 0, 164 }, false, 13 },    // 164 / 60 rounds to 3
        { 10, -0.3f, { 0, 164 }, false, 7 },
        { 10, 0.3f, { 0, 164 }, true, 11 },     // Shift: one step
        { 100, 1.0f, { 0, 254 }, false, 104 },  // 254 / 60 rounds to 4
        { 100, 1.0f, { 0, 1023 }, false, 117 }, // 17 per notch over a wide range
        { 60, 0.1f, { 0, 120 }, false, 62 },
        { 5, 0.1f, { 0, 12 }, false, 6 },       // a narrow range still moves one step
        { 0, 0.1f, { 0, 1 }, false, 1 },
        { 50, 0.1f, { 30, 89 }, false, 51 },    // 59 / 60: at least one
        { 50, 0.0f, { 0, 164 }, false, 50 },    // no movement, no change
        { 7, 1.0f, { 7, 7 }, false, 7 },        // no range
    };

    for (const auto& c : cases)
        EXPECT_EQ (cg::wheel (c.current, c.delta, c.range, c.single), c.expected)
            << c.current << " delta " << c.delta << " in " << c.range.minimum << ".." << c.range.maximum
            << (c.single ? " single" : "");
}

TEST (ControlGestures, FineDragMovesAQuarterAsFar)
{
    struct Case { int style, start, dx, dy, y; cg::Range range; bool fine; int expected; };
    const Case cases[] = {
        { 3, 50, 15, -15, 0, { 0, 127 }, false, 70 },   // plain: 30 pixels at 1.5 per step
        { 3, 50, 15, -15, 0, { 0, 127 }, true, 55 },    // fine: 30 pixels at 6 per step
        { 9, 50, 0, 60, 0, { 0, 127 }, true, 40 },      // down decreases
        { 3, 5, 60, 0, 0, { 0, 12 }, true, 6 },         // narrow range: 60 pixels per step
        { 3, 5, 59, 0, 0, { 0, 12 }, true, 5 },
        { 3, 126, 600, 0, 0, { 0, 127 }, true, 127 },   // clamped
        { 4, 100, 0, -8, 500, { 0, 255 }, true, 108 },  // slider: from its start, 4 / 4 per pixel, not the pointer's y
        { 4, 100, 0, 8, 0, { 0, 255 }, true, 92 },
        { 4, 6, 0, -4, 0, { 0, 12 }, true, 7 },         // step 1: a quarter step per pixel
        { 4, 100, 0, -8, 25, { 0, 255 }, false, 215 },  // plain slider follows the pointer
    };

    for (const auto& c : cases)
        EXPECT_EQ (cg::dragValue (c.style, c.start, c.dx, c.dy, c.y, c.range, 1.5, c.fine), c.expected)
            << "style " << c.style << " from " << c.start << " moved " << c.dx << "," << c.dy
            << (c.fine ? " fine" : "");
}

TEST (ControlGestures, OnlyStylesWhosePressSetsNothingResetOnDoubleClick)
{
    for (int style : { 3, 4, 9 })
        EXPECT_TRUE (cg::resetsOnDoubleClick (style)) << style;
    for (int style : { 0, 1, 5, 12, 101, 102, 103, 303, 304, 305, 400, 401 })
        EXPECT_FALSE (cg::resetsOnDoubleClick (style)) << style;
}
