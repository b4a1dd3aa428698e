/*
 * Checks the arithmetic that turns stored settings, screen size and zoom into window and panel
 * sizes for the two edit styles. Metrics hold the limits and design sizes of one style, and the
 * sizing functions take them as an argument, so the later tests run on plain numbers in tables.
 * The first two tests build a MidiCntrState, to show that it yields the right metrics and default
 * size from its settings. For a zoomed window the order matters: the layout is held to the style's
 * limits, then scaled, then held by the screen.
 */
#include "state/MidiCntrState.h"
#include "support/TempSettingsFolder.h"
#include "ui/window/WindowSizing.h"

#include <gtest/gtest.h>

using namespace WindowSizing;

namespace
{
    // Horizontal windows run from 454 x 298 to 2426 x 672, with a full panel height of 500.
    const Metrics hor = metricsFor (true);
    // Vertical windows share that least size but end at 1190 x 902, with a full panel height of
    // 730.
    const Metrics ver = metricsFor (false);
}

TEST (WindowSizing, MetricsOfTheStateMatchEachStyle)
{
    // Declared before the state, so the folder exists before the state is built and until after it
    // is destroyed.
    TempSettingsFolder folder;
    MidiCntrState state;
    for (const bool horizontal : { true, false })
    {
        // 1 selects the horizontal style and 0 the vertical one; the table of the next test uses
        // the same numbers.
        state.set_EditStyle (horizontal ? 1 : 0);
        const auto a = metricsOf (state), b = metricsFor (horizontal);
        EXPECT_EQ (a.titleBar, b.titleBar);
        EXPECT_EQ (a.editHeight, b.editHeight);
        EXPECT_EQ (a.designWidth, b.designWidth);
        EXPECT_EQ (a.maxWidth, b.maxWidth);
        EXPECT_EQ (a.maxHeight, b.maxHeight);
    }
}

TEST (WindowSizing, DefaultSizeFollowsTheInjectedMonitor)
{
    TempSettingsFolder folder;
    MidiCntrState state;

    // The stored and monitor sides go into the state; defW and defH are the size it must then
    // offer.
    struct Case { int style, storedW, storedH, monitorW, monitorH, defW, defH; };
    const Case cases[] = {
        { 1, 300, 0, 2560, 1440, 2426, 672 },     // too narrow: the design width on a wide screen
        { 1, 300, 0, 1920, 1080, 1000, 672 },     // ... else 1000
        { 1, 1500, 400, 1920, 1080, 1500, 400 },  // stored and within the screen
        { 1, 1920, 1080, 1920, 1080, 1000, 672 }, // as large as the screen: not kept
        { 0, 300, 0, 2560, 1440, 1190, 902 },
        { 0, 455, 299, 1280, 800, 455, 299 },
        { 0, 0, 0, 1280, 600, 1190, 700 },        // a short screen: 700, within the style's maximum
        { 1, 0, 0, 1280, 600, 1000, 672 },
        { 1, 0, 0, 0, 0, 1000, 672 },             // no screen known
    };

    for (const auto& c : cases)
    {
        // One state serves all the cases, so each pass writes the style, both stored sides and the
        // monitor. A value left out would carry over from the row before.
        state.set_EditStyle (c.style);
        state.setINI_int32Val (Keys::windowWidth, c.storedW);
        state.setINI_int32Val (Keys::windowHeight, c.storedH);
        state.monitorArea = { 0, 0, c.monitorW, c.monitorH };
        const auto m = metricsOf (state);
        EXPECT_EQ (state.def_Width(), c.defW) << c.storedW << " on " << c.monitorW;
        EXPECT_EQ (state.def_Height(), c.defH) << c.storedH << " on " << c.monitorH;
        EXPECT_LE (state.def_Height(), m.maxHeight);
    }
}

TEST (WindowSizing, OpeningSizeUsesStoredSidesOfAtLeast100WithinTheLimits)
{
    struct Case { int w, h; juce::Point<int> expected; };
    // 1000 x 672 is the default handed in below, and it replaces both sides as soon as one is
    // under 100. From 100 on, each side is clamped on its own: 100 x 300 becomes 454 x 300, since
    // 300 already exceeds the least height of 298.
    const Case cases[] = {
        { 99, 500, { 1000, 672 } },     // one side below 100: the default
        { 500, 99, { 1000, 672 } },
        { 100, 300, { 454, 300 } },     // used, then held to the minimum width
        { 1200, 400, { 1200, 400 } },
        { 5000, 5000, { 2426, 672 } },  // beyond the maximum
    };
    for (const auto& c : cases)
        EXPECT_EQ (openingSize (c.w, c.h, 1000, 672, hor), c.expected) << c.w << " x " << c.h;

    // The vertical limits decide here, not the default of 1000 x 700 that is passed in.
    EXPECT_EQ (openingSize (5000, 5000, 1000, 700, ver), (juce::Point<int> { 1190, 902 }));
}

TEST (WindowSizing, WindowScaleIsWidthOverTheDesignWidth)
{
    // 1213 / 2426 and, for the vertical style below, 595 / 1190 are both exactly one half.
    EXPECT_FLOAT_EQ (windowScale (1213, hor), 0.5f);
    EXPECT_FLOAT_EQ (windowScale (2426, hor), 1.0f);
    EXPECT_FLOAT_EQ (windowScale (595, ver), 0.5f);

    // The default settings hold 1 (0.001): the width decides instead.
    EXPECT_FLOAT_EQ (restoredWindowScale (1, 1213, hor), 0.5f);
    // The stored scale is in thousandths. 99 is still too small to count, so the width decides:
    // 1190 / 1190 = 1.
    EXPECT_FLOAT_EQ (restoredWindowScale (99, 1190, ver), 1.0f);
    // 100 is the first stored value taken as it stands, 0.1, although the width alone would give
    // 0.5.
    EXPECT_FLOAT_EQ (restoredWindowScale (100, 1213, hor), 0.1f);
    EXPECT_FLOAT_EQ (restoredWindowScale (750, 1213, hor), 0.75f);
}

TEST (WindowSizing, StoredPanelHeightAtMostTitleBarAndHandleCountsAsMissing)
{
    // The title bar and handle take 88, so 89 is the first height that shows any section. A height
    // that counts as missing and one beyond the full panel both end at the full height.
    EXPECT_EQ (restoredPanelHeight (0, hor), 500);
    EXPECT_EQ (restoredPanelHeight (74, hor), 500);
    EXPECT_EQ (restoredPanelHeight (88, hor), 500);
    EXPECT_EQ (restoredPanelHeight (89, hor), 89);
    EXPECT_EQ (restoredPanelHeight (400, hor), 400);
    EXPECT_EQ (restoredPanelHeight (900, hor), 500);
    EXPECT_EQ (restoredPanelHeight (38, ver), 730);

    // The same height of 400 is worth storing or not depending on the second argument, so a
    // covered panel does not replace the stored geometry.
    EXPECT_TRUE (panelGeometryWorthStoring (400, false, hor));
    EXPECT_FALSE (panelGeometryWorthStoring (400, true, hor)) << "covered by the bank browser";
    EXPECT_FALSE (panelGeometryWorthStoring (74, false, hor)) << "only the title bar";
}

TEST (WindowSizing, CornerFitTable)
{
    // The default for available is far above the panel heights in the table, so only the rows that
    // name a value are limited by it.
    struct Case { bool horizontal; int proposed, mode, height; float scale; bool rescale; const char* text; int available = 1 << 20; };
    // The horizontal scale is the height below bar and handle over the full 412 (500 - 88). A
    // height of 400 leaves 312, and 312 / 412 = 0.757 shows as 75%: the text cuts the fraction off
    // instead of rounding to 76. Horizontal rows ask for a rescale on release only; vertical rows
    // keep scale 1 and do not ask for one.
    const Case cases[] = {
        // Below the least height: raised to 220 sections under the 88 of bar and handle.
        { true, 200, Corner::dragging, 308, 220.0f / 412.0f, false, "53%" },
        { true, 200, Corner::released, 308, 220.0f / 412.0f, true, "53%" },
        { true, 500, Corner::released, 500, 1.0f, true, "100%" },
        { true, 400, Corner::dragging, 400, 312.0f / 412.0f, false, "75%" },
        { true, 400, Corner::released, 88 + (int) (412.0f * (312.0f / 412.0f)), 312.0f / 412.0f, true, "75%" },
        { true, 900, Corner::released, 500, 1.0f, true, "100%" },
        // Vertical: dragging scrolls, the release gives the full height where
        // the window has it, else the height above the keyboard (the bar pages).
        { false, 300, Corner::dragging, 300, 1.0f, false, "100%" },
        { false, 300, Corner::released, 730, 1.0f, false, "100%" },
        { false, 100, Corner::released, 730, 1.0f, false, "100%" },
        { false, 730, Corner::released, 500, 1.0f, false, "100%", 500 },
        { false, 730, Corner::released, 730, 1.0f, false, "100%", 800 },
        { false, 730, Corner::released, 38, 1.0f, false, "100%", 10 },
    };

    for (const auto& c : cases)
    {
        const auto fit = fitCorner (c.proposed, c.mode, c.horizontal ? hor : ver, c.available);
        // After a horizontal release the height comes from a float product cast to int, which may
        // fall one short. The table therefore repeats that expression for 400 instead of naming
        // the number.
        EXPECT_EQ (fit.panelHeight, c.height) << c.proposed << " mode " << c.mode;
        EXPECT_NEAR (fit.scale, c.scale, 1e-6) << c.proposed;
        EXPECT_EQ (fit.rescale, c.rescale) << c.proposed;
        EXPECT_EQ (fit.percentText, juce::String (c.text)) << c.proposed;
    }
}

TEST (WindowSizing, OnlyAHorizontalWindowFollowsPanelAndKeyboard)
{
    // A horizontal window is as high as panel plus keyboard, 500 + 172 = 672, whatever it was
    // before. 150 + 103 = 253 is raised to the least height, 298. The vertical call returns its
    // first argument untouched, even 1100, which is above that style's 902.
    EXPECT_EQ (fittedWindowHeight (900, 500, 172, hor), 672);
    EXPECT_EQ (fittedWindowHeight (600, 500, 172, hor), 672) << "a shorter window grows back with its panel";
    EXPECT_EQ (fittedWindowHeight (400, 308, 103, hor), 411);
    EXPECT_EQ (fittedWindowHeight (900, 150, 103, hor), 298) << "within the limits";
    EXPECT_EQ (fittedWindowHeight (1100, 730, 172, ver), 1100);
}

TEST (WindowSizing, AStyleSwitchKeepsTheSizeWhereTheNewStyleFitsInIt)
{
    struct Case { juce::Point<int> before; bool toHorizontal; juce::Point<int> after; };
    // Each side is clamped separately, so the proportions may change: 1190 x 902 loses only
    // height.
    const Case cases[] = {
        { { 1000, 672 }, false, { 1000, 672 } },    // fits the vertical limits: kept
        { { 800, 600 }, true, { 800, 600 } },
        { { 1190, 700 }, true, { 1190, 672 } },     // taller than a horizontal window may be
        { { 2426, 672 }, false, { 1190, 672 } },    // wider than a vertical one
        { { 1190, 902 }, true, { 1190, 672 } },
        { { 300, 200 }, false, { 454, 298 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (withinLimits (c.before, c.toHorizontal ? hor : ver), c.after)
            << c.before.x << " x " << c.before.y << (c.toHorizontal ? " to horizontal" : " to vertical");
}

TEST (WindowSizing, ZoomTimesTheLayoutSizeWithinTheStyleAndTheScreen)
{
    // A zoom that is not one of the fixed steps, including zero and negative values, falls back to
    // 100.
    EXPECT_EQ (zoomPercent (0), 100) << "the default settings";
    EXPECT_EQ (zoomPercent (150), 150);
    EXPECT_EQ (zoomPercent (110), 100) << "not a step";
    EXPECT_EQ (zoomPercent (-50), 100);

    // The unknown screen sets no upper bound; it does not shrink the window to nothing.
    const juce::Point<int> wide { 2560, 1440 }, fullHd { 1920, 1080 }, unknown { 0, 0 };
    struct Case { bool horizontal; juce::Point<int> layout; int zoom; juce::Point<int> screen, window; };
    // 5000 x 5000 at 125 is first cut to 2426 x 672, then scaled to 3032.5 x 840. Exact halves go
    // to the even neighbour: 3032.5 gives 3032 and 1487.5 gives 1488. 300 x 100 at 50 is raised to
    // 454 x 298 before it is halved.
    const Case cases[] = {
        { true, { 1000, 672 }, 100, wide, { 1000, 672 } },
        { true, { 1000, 672 }, 50, wide, { 500, 336 } },
        { true, { 1000, 672 }, 75, wide, { 750, 504 } },
        { true, { 1000, 672 }, 125, wide, { 1250, 840 } },
        { true, { 1000, 672 }, 150, wide, { 1500, 1008 } },
        { true, { 1000, 672 }, 200, wide, { 2000, 1344 } },
        { true, { 1000, 672 }, 200, fullHd, { 1920, 1080 } },    // held by the screen
        { true, { 2426, 672 }, 150, wide, { 2560, 1008 } },
        { true, { 5000, 5000 }, 125, unknown, { 3032, 840 } },   // the style's limits first
        { true, { 300, 100 }, 50, wide, { 227, 149 } },
        { false, { 1190, 902 }, 100, wide, { 1190, 902 } },
        { false, { 1190, 902 }, 50, wide, { 595, 451 } },
        { false, { 1190, 902 }, 150, wide, { 1785, 1353 } },
        { false, { 1190, 902 }, 200, wide, { 2380, 1440 } },
        { false, { 1190, 902 }, 125, fullHd, { 1488, 1080 } },
        { false, { 1000, 672 }, 75, fullHd, { 750, 504 } },
        { false, { 600, 400 }, 200, { 800, 500 }, { 800, 500 } }, // a screen smaller than the least size
    };
    for (const auto& c : cases)
    {
        const auto& m = c.horizontal ? hor : ver;
        const auto window = zoomedWindowSize (c.layout, c.zoom, c.screen, m);
        EXPECT_EQ (window, c.window) << (c.horizontal ? "H " : "V ") << c.layout.x << " x " << c.layout.y << " at " << c.zoom;

        // The window is within what it may be resized to at that zoom.
        const auto limits = zoomedLimits (c.zoom, c.screen, m);
        // On the 800 x 500 screen the least size at 200 would be 908 x 596, so the lower limits
        // have to give way to the screen too, or the window could not meet them.
        EXPECT_GE (window.x, limits.minWidth);
        EXPECT_LE (window.x, limits.maxWidth);
        EXPECT_GE (window.y, limits.minHeight);
        EXPECT_LE (window.y, limits.maxHeight);

        // Back to the layout it shows: the same where the screen did not hold
        // it, within a pixel of rounding below 100 %.
        if (window == zoomedWindowSize (c.layout, c.zoom, unknown, m))
        {
            // Compare with the clamped layout, as that is what was scaled. At 125, 3032 / 1.25 =
            // 2425.6 rounds back to 2426. At 50, an odd width such as 455 has no exact half and
            // comes back as 454 or 456.
            const auto clamped = withinLimits (c.layout, m);
            const auto back = layoutSizeOf (window, c.zoom);
            EXPECT_NEAR (back.x, clamped.x, c.zoom < 100 ? 1 : 0) << c.zoom;
            EXPECT_NEAR (back.y, clamped.y, c.zoom < 100 ? 1 : 0) << c.zoom;
        }
    }

    // 454, 298 and 672 times 1.5 give 681, 447 and 1008, while 2426 times 1.5 is 3639 and stops at
    // the screen's 2560.
    EXPECT_EQ (zoomedLimits (150, wide, hor), (Limits { 681, 447, 2560, 1008 }));
    EXPECT_EQ (zoomedLimits (200, unknown, ver), (Limits { 908, 596, 2380, 1804 }));
    EXPECT_EQ (zoomedLimits (50, fullHd, ver), (Limits { 227, 149, 595, 451 }));
}
