// The editing panel's arithmetic without components: scrolling, paging,
// visibility, scroll bars, flash rules and geometry, control dependencies,
// update routing and reading order.

#include "model/ObjProgramClass.h"
#include "ui/panel/PanelLayoutLogic.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    // The sections a horizontal panel shows after scrolling to offset.
    std::set<int> hiddenAfterScroll (int offset)
    {
        std::set<int> hidden;
        for (int s = 0; s < PanelLayout::numSections; ++s)
        {
            const auto r = ObjProgramClass::sectionRectOf (s, true);
            if (! PanelLayout::isShown (r.left - PanelLayout::horizontalOffsetFor (s, offset), r.top, r.width, r.height))
                hidden.insert (s);
        }
        return hidden;
    }
}

TEST (PanelLayout, HorizontalScrollingHidesWhatLeftThePanelAndKeepsTheBottomRow)
{
    EXPECT_EQ (hiddenAfterScroll (0), (std::set<int> { 0 }));
    // 13 and 5 end at 94, 7 at 680, 6 at 680, 9 at 552; 1 and 17 still show a part.
    EXPECT_EQ (hiddenAfterScroll (700), (std::set<int> { 0, 5, 6, 7, 9, 13 }));

    for (const int s : { 14, 16, 18, 19, 20 })
        EXPECT_EQ (PanelLayout::horizontalOffsetFor (s, 700), 0) << s;
    for (const int s : { 1, 3, 5, 13, 17, 21 })
        EXPECT_EQ (PanelLayout::horizontalOffsetFor (s, 700), 700) << s;

    // x = (left - offset) * scale, y = top * scale + title bar, all truncated.
    struct Case { int left, top, width, height; float scale; juce::Rectangle<int> bounds; };
    const Case cases[] = {
        { 680 - 700, 100, 480, 100, 1.0f,   { -20, 174, 480, 100 } },
        { 680 - 700, 100, 480, 100, 0.534f, { -10, 127, 256, 53 } },
        { 1738, 200, 680, 100, 0.5f,        { 869, 174, 340, 50 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PanelLayout::sectionBounds (c.left, c.top, c.width, c.height, c.scale, 74), c.bounds) << c.scale;
}

TEST (PanelLayout, VerticalPagesMoveAllButTheTopRowAndPushOutWhatFallsBehindIt)
{
    struct Case { int section, page, top; };
    const Case cases[] = {
        { 7, 2, 300 },           // 600 - 300
        { 5, 2, 300 },
        { 3, 2, 100 },           // 400 - 300: the first row under the top row
        { 12, 2, 0 - 1000 },     // 300 - 300 falls behind the top row
        { 1, 2, -200 - 1000 },
        { 17, 2, 0 }, { 19, 2, 0 }, { 21, 2, 0 },
        { 1, 0, 100 }, { 7, 0, 600 },
        { 7, 1, 400 }, { 2, 1, 0 - 1000 },
        { 7, 3, 200 }, { 3, 3, 0 - 1000 },
        { 7, 4, 600 }, { 7, -1, 600 },     // no page: where the design puts it
    };
    for (const auto& c : cases)
    {
        const auto designTop = ObjProgramClass::sectionRectOf (c.section, false).top;
        EXPECT_EQ (PanelLayout::pagedTop (c.section, designTop, c.page), c.top) << c.section << " page " << c.page;
    }

    // Pushed-out sections are off the panel, the rest stays on it.
    EXPECT_FALSE (PanelLayout::isShown (0, -1200, 480, 100));
    EXPECT_TRUE (PanelLayout::isShown (0, 100, 480, 100));
    // The sections parked at left -2000 never show.
    for (const int s : { 13, 18, 20 })
    {
        const auto r = ObjProgramClass::sectionRectOf (s, false);
        EXPECT_FALSE (PanelLayout::isShown (r.left, r.top, r.width, r.height)) << s;
    }

    // Scrolling a section into view picks the page that puts it highest below the top row.
    EXPECT_EQ (PanelLayout::pageForTop (100), 0);
    EXPECT_EQ (PanelLayout::pageForTop (300), 1);
    EXPECT_EQ (PanelLayout::pageForTop (600), 3);
}

TEST (PanelLayout, ScrollBarsShowWhileSomethingDoesNotFit)
{
    // Horizontal: what of the 2422 design units does not fit, in design units.
    struct Case { int width; float scale; int range; };
    const Case cases[] = {
        { 1000, 1.0f, 1422 }, { 2426, 1.0f, 0 }, { 2422, 1.0f, 0 }, { 2421, 1.0f, 1 },
        { 1000, 0.534f, 550 },       // 2422 - 1872.7
        { 1294, 0.534f, 0 },
        { 1000, 0.0f, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PanelLayout::horizontalScrollRange (c.width, c.scale, 2422), c.range) << c.width << " at " << c.scale;

    // Vertical, always at scale 1: the bar goes once the seven rows fit under the title bar.
    EXPECT_TRUE (PanelLayout::verticalBarNeeded (700, 24, 1.0f));
    EXPECT_TRUE (PanelLayout::verticalBarNeeded (723, 24, 1.0f));
    EXPECT_FALSE (PanelLayout::verticalBarNeeded (724, 24, 1.0f));
    EXPECT_FALSE (PanelLayout::verticalBarNeeded (730, 24, 1.0f));

    // A vertical arrow: a page while pages show every row; else a fifth of
    // the rows' area, at least a row, at most the area.
    struct Step { int rowsHeight; bool pixelRows; int step; };
    const Step steps[] = {
        { 686, false, 1 }, { 300, false, 1 },
        { 299, true, 100 }, { 120, true, 100 }, { 100, true, 100 }, { 60, true, 60 }, { 1, true, 1 }, { 0, true, 1 },
        { 600, true, 120 },   // pixels over a tall area (not reached by the panel, kept sane)
    };
    for (const auto& c : steps)
        EXPECT_EQ (PanelLayout::verticalArrowStep (c.rowsHeight, c.pixelRows), c.step) << c.rowsHeight << " " << c.pixelRows;

    // The thumb shows the visible share of the track and never vanishes.
    EXPECT_EQ (PanelLayout::horizontalThumbLength (948 + 28, 1000, 1.0f, 2422), (int) (948 * 1000.0f / 2422.0f));
    EXPECT_EQ (PanelLayout::horizontalThumbLength (20, 1000, 1.0f, 2422), 12);
}

TEST (PanelLayout, FlashRequestsAndGrants)
{
    struct Ask { int section; float scale; bool right, ctrl, asks; };
    const Ask asks[] = {
        { 1, 1.0f, false, false, false }, { 1, 1.0f, true, false, true }, { 1, 1.0f, false, true, true },
        { 1, 0.5f, false, false, true },  { 1, 0.6f, false, false, false }, { 15, 0.59f, false, false, true },
        { 19, 0.5f, true, true, false },  { 13, 0.5f, true, false, false }, { 18, 0.3f, false, false, false },
        { 20, 0.5f, true, false, false }, { 21, 0.5f, true, false, false }, { 0, 0.5f, true, false, false },
    };
    for (const auto& a : asks)
        EXPECT_EQ (PanelLayout::sectionAsksForFlash (a.section, a.scale, a.right, a.ctrl), a.asks)
            << a.section << " at " << a.scale << " right " << a.right << " ctrl " << a.ctrl;

    struct Grant { bool horizontal; float scale; bool animating, shown, granted; };
    const Grant grants[] = {
        { true, 1.0f, false, false, false }, { true, 0.99f, false, false, false }, { true, 0.98f, false, false, true },
        { true, 0.5f, false, false, true },  { true, 0.5f, true, false, false },   { true, 0.5f, false, true, false },
        { false, 1.0f, false, false, true }, { false, 1.0f, true, false, false },
    };
    for (const auto& g : grants)
        EXPECT_EQ (PanelLayout::flashAllowed (g.horizontal, g.scale, g.animating, g.shown), g.granted)
            << g.horizontal << " " << g.scale << " " << g.animating << " " << g.shown;
}

TEST (PanelLayout, TheFlashIsCentredAndTheCurtainsCoverTheRestOnce)
{
    const auto f = PanelLayout::flashLayout (1000, 400, 480, 100);
    EXPECT_EQ (f.target, juce::Rectangle<int> (260, 150, 480, 100));

    // Every pixel of the panel is under exactly one of target and curtains.
    const juce::Rectangle<int> parts[] = { f.target, f.left, f.right, f.top, f.bottom };
    for (const auto& p : { juce::Point<int> (0, 0), juce::Point<int> (999, 399), juce::Point<int> (260, 149),
                           juce::Point<int> (739, 250), juce::Point<int> (740, 150), juce::Point<int> (500, 399) })
    {
        int covered = 0;
        for (const auto& r : parts)
            covered += r.contains (p) ? 1 : 0;
        EXPECT_EQ (covered, 1) << p.toString();
    }

    // A section larger than the panel starts at its corner.
    const auto big = PanelLayout::flashLayout (400, 80, 680, 100);
    EXPECT_EQ (big.target, juce::Rectangle<int> (0, 0, 680, 100));
    EXPECT_TRUE (big.left.isEmpty());
    EXPECT_TRUE (big.right.isEmpty());
}

TEST (PanelLayout, EffectSlotsAndEnvelopeStages)
{
    // PARAM 1 gives way to the synced time for the delays (types 1 and 2) with sync on.
    struct Case { int type, sync; bool synced; };
    const Case cases[] = { { 1, 1, true }, { 2, 1, true }, { 0, 1, true }, { 3, 1, false }, { 1, 0, false },
                           { 9, 1, false }, { -1, -1, false } };
    for (const auto& c : cases)
        EXPECT_EQ (PanelLayout::showsSyncedTime (c.type, c.sync), c.synced) << c.type << "/" << c.sync;

    EXPECT_EQ (PanelLayout::effectSlotOf (44), 0);
    EXPECT_EQ (PanelLayout::effectSlotOf (54), 0);
    EXPECT_EQ (PanelLayout::effectSlotOf (45), 1);
    EXPECT_EQ (PanelLayout::effectSlotOf (55), 1);
    EXPECT_EQ (PanelLayout::effectSlotOf (50), -1);

    for (int stage = 0; stage < 4; ++stage)
    {
        EXPECT_EQ (PanelLayout::envelopeStageOf (3, 36 + 2 * stage), stage);
        EXPECT_EQ (PanelLayout::envelopeStageOf (12, 35 + 2 * stage), stage);
        EXPECT_EQ (PanelLayout::envelopeStageOf (3, 35 + 2 * stage), -1);
        EXPECT_EQ (PanelLayout::envelopeStageOf (12, 36 + 2 * stage), -1);
    }
    EXPECT_EQ (PanelLayout::envelopeStageOf (6, 36), -1);
    EXPECT_EQ (PanelLayout::envelopeStageParameter (3, 4), -1);
}

TEST (PanelLayout, UpdatesGoToTheSectionOfTheParametersGroupOnly)
{
    const ObjProgramClass table;
    struct Case { int index, section; };
    const Case cases[] = {
        { 19, 11 }, { 0, 1 }, { 128, 17 }, { 56, 6 }, { 92, 17 },
        { 600, -1 }, { -1, -1 }, { 135, -1 },
        { 32, -1 }, { 47, -1 },          // group 0: a control that is never shown
        { 107, -1 }, { 106, -1 }, { 127, -1 }, { 130, -1 },   // groups 100, 101, 29, 22
    };
    for (const auto& c : cases)
        EXPECT_EQ (PanelLayout::sectionForUpdate (table, c.index), c.section) << c.index;

    // Every parameter of groups 0-21 is held by exactly its own section.
    int held = 0;
    for (int s = 0; s < PanelLayout::numSections; ++s)
        for (const int p : PanelLayout::controlParameters (table, s))
        {
            EXPECT_EQ (table.groupOf (p), s) << p;
            ++held;
        }
    int expected = 0;
    for (int i = 0; i < table.numParams; ++i)
        expected += table.groupOf (i) >= 0 && table.groupOf (i) <= 21 ? 1 : 0;
    EXPECT_EQ (held, expected);
}

TEST (PanelLayout, ReadingOrderGoesRowByRowLeftToRight)
{
    const std::vector<int> horizontal = { 0, 13, 9, 17, 8, 15, 21, 5, 6, 1, 4, 10, 12, 7, 2, 11, 3, 18, 14, 16, 19, 20 };
    EXPECT_EQ (PanelLayout::sectionReadingOrder (true), horizontal);
    // 13, 18 and 20 sit at left -2000 in this style and are never seen.
    const std::vector<int> vertical = { 13, 0, 21, 17, 19, 1, 4, 10, 2, 11, 18, 20, 12, 9, 3, 8, 6, 15, 7, 5, 14, 16 };
    EXPECT_EQ (PanelLayout::sectionReadingOrder (false), vertical);

    // The mixer's second row comes after its first; a switch above a box
    // at the same left comes first; otherwise left to right.
    EXPECT_TRUE (PanelLayout::controlReadsBefore ({ 94, 14, 65, 66 }, { 22, 116, 65, 66 }));
    EXPECT_TRUE (PanelLayout::controlReadsBefore ({ 12, 18, 70, 20 }, { 12, 58, 70, 22 }));
    EXPECT_TRUE (PanelLayout::controlReadsBefore ({ 82, 14, 54, 66 }, { 136, 40, 34, 20 }));
    EXPECT_FALSE (PanelLayout::controlReadsBefore ({ 136, 40, 34, 20 }, { 82, 14, 54, 66 }));
}

TEST (PanelLayout, ChannelMenuAndCaption)
{
    const auto items = PanelLayout::channelMenu (3);
    ASSERT_EQ (items.size(), 16u);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (items[(size_t) i].id, i + 1);
        EXPECT_EQ (items[(size_t) i].text, "Channel " + juce::String (i + 1));
        EXPECT_EQ (items[(size_t) i].ticked, i + 1 == 3);
    }
    EXPECT_EQ (PanelLayout::channelCaption (16), "Channel: 16");
}
