/*
 * Works out where the panel's sections, scroll bars and flash curtains go, and holds the tables
 * that tie parameters and lettering to sections. The functions keep no state: each answer depends
 * on its arguments, the constants and ObjProgramClass. A top from pagedTop or scrolledTop is still
 * in design units; isShown tells whether it lies on the panel, and sectionBounds turns it into
 * pixels below the title bar. Hiding a row works by pushing its top 1000 units up, which isShown
 * then rejects.
 */
#include "ui/panel/PanelLayoutLogic.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace PanelLayout
{
namespace
{
    bool isOneOf (int value, std::initializer_list<int> list)
    {
        return std::find (list.begin(), list.end(), value) != list.end();
    }

    // Page 1 skips two rows because page 0 already shows rows 1 and 2 under the top row. With two
    // rows visible the pages show rows 1-2, 3-4, 4-5 and 5-6. The values must rise from page to
    // page, since pageForTop keeps the last match.
    constexpr int pageShift[numVerticalPages] = { 0, 2, 3, 4 };   // in rows
}

//==============================================================================
bool isBottomRow (int section)      { return isOneOf (section, { 14, 16, 18, 19, 20 }); }
bool isVerticalTopRow (int section) { return isOneOf (section, { 17, 19, 21 }); }
// Numbers outside the table count as never flashing too, so callers need no range check of their
// own.
bool neverFlashes (int section)     { return section < 1 || section >= numSections || isOneOf (section, { 13, 18, 19, 20, 21 }); }

int horizontalOffsetFor (int section, int offset)
{
    return isBottomRow (section) ? 0 : offset;
}

bool isPage (int page) { return page >= 0 && page < numVerticalPages; }

int pagedTop (int section, int designTop, int page)
{
    // The page is checked before it indexes pageShift; an invalid one leaves the section at its
    // design top.
    if (! isPage (page) || isVerticalTopRow (section))
        return designTop;

    auto top = designTop - pageShift[page] * rowHeight;

    // Page 0 keeps every row; the others would leave rows under the top row.
    const auto firstFreeTop = page == 0 ? 0 : rowHeight;
    // On page 1 a section at 300 lands on 100 and stays, while one at 200 lands on 0, behind the
    // top row, and goes on to -1000.
    if (top < firstFreeTop)
        top -= pushedOut;
    return top;
}

juce::Rectangle<int> sectionBounds (int left, int top, int width, int height, float scale, int titleBarHeight)
{
    // The title bar height is already in pixels, so it is added after scaling. Position and size
    // are truncated separately: at scale 0.5, a section at 75 that is 75 wide gets x 37 and width
    // 37.
    return { (int) ((float) left * scale), (int) ((float) top * scale) + titleBarHeight,
             (int) ((float) width * scale), (int) ((float) height * scale) };
}

// Only the left and top edges are tested, because the panel's size is not known here; a section
// beyond the right or bottom edge still counts as shown.
bool isShown (int left, int top, int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    if (-left > width)          // scrolled off to the left
        return false;
    return top + height > 0;    // pushed out above the panel
}

// Keeps the last page that leaves the section at or below 100, which is the one that puts it
// highest. A top of 300 gives page 1 (300 - 200 = 100), 500 gives page 3, and a top below 100 fits
// no page and falls back to 0.
int pageForTop (int designTop)
{
    int best = 0;
    for (int page = 0; page < numVerticalPages; ++page)
        if (designTop - pageShift[page] * rowHeight >= rowHeight)
            best = page;
    return best;
}

bool verticalPagesShowEveryRow (int rowsHeightPixels)
{
    // The deepest page moves four rows up: rows 5 and 6 then need the two
    // rows under the top row, and so do rows 1-2 and 3-4 on the others.
    return rowsHeightPixels >= 3 * rowHeight;
}

int verticalPixelRange (int rowsHeightPixels)
{
    return juce::jmax (0, verticalRowsHeight - rowsHeightPixels);
}

int verticalArrowStep (int rowsHeightPixels, bool pixelRows)
{
    if (! pixelRows)
        return 1;
    // The row minimum is applied before the cap: an area of 250 gives a fifth of 50, raised to
    // 100, while an area of 60 caps the step at 60. The outer limit of 1 keeps the arrow moving
    // when the area is empty.
    return juce::jmax (1, juce::jmin (rowsHeightPixels, juce::jmax (rowsHeightPixels / 5, rowHeight)));
}

int scrolledTop (int section, int designTop, int designHeight, int offset)
{
    // No room for a row under the top row may be left: all seven rows move.
    juce::ignoreUnused (section);
    // A negative offset counts as 0. A row at 0 that is 100 high stays at -99 for offset 99,
    // partly in view, and is pushed out from offset 100 on.
    const auto top = designTop - juce::jmax (0, offset);
    return top + designHeight <= 0 ? top - pushedOut : top;
}

//==============================================================================
int horizontalScrollRange (int panelWidthPixels, float scale, int editWidth)
{
    if (scale <= 0.0f)
        return 0;
    const auto hidden = (float) editWidth - (float) panelWidthPixels / scale;
    // The small deduction absorbs float error: a hidden width of 400.0003 gives 400, not an extra
    // empty unit at the end, while 400.4 still rounds up to 401.
    return hidden > 0.0f ? (int) std::ceil (hidden - 1.0e-3f) : 0;
}

int sidewaysArrowStep (int panelWidthPixels, float scale)
{
    if (scale <= 0.0f)
        return 1;
    // Dividing by the scale turns pixels into design units: 1000 pixels at scale 0.5 show 2000
    // units, so an arrow moves 400.
    return juce::jmax (1, (int) ((float) panelWidthPixels / scale / 5.0f));
}

int wheelScrollStep (float delta, bool reversed, int arrowStep)
{
    const float towardsEnd = reversed ? delta : -delta;
    if (towardsEnd == 0.0f)
        return 0;
    // With an arrow step of 100, a delta of -0.2 gives 50 towards the end. A delta of -0.001
    // rounds to 0, and the next line turns that into 1 so that slow, fine movements still scroll.
    const int step = juce::roundToInt (towardsEnd * 2.5f * (float) arrowStep);
    return step != 0 ? step : (towardsEnd > 0.0f ? 1 : -1);
}

int horizontalThumbLength (int barLengthPixels, int panelWidthPixels, float scale, int editWidth)
{
    // The track is the bar without a 14 pixel square at each end. A bar of 428 has a track of 400;
    // if half of the edit width is visible, the thumb is 200 long. The share is capped at 1 so the
    // thumb never outgrows its track when everything fits.
    const auto track = barLengthPixels - 2 * scrollBarThickness;
    if (track <= 0 || editWidth <= 0 || scale <= 0.0f)
        return 12;
    const auto share = std::min (1.0f, (float) panelWidthPixels / scale / (float) editWidth);
    return std::max (12, (int) ((float) track * share));
}

bool verticalBarNeeded (int panelHeightPixels, int titleBarHeight, float scale, int sidewaysBarPixels)
{
    // An exact fit needs no bar. The sideways bar can tip the balance: at scale 1 with a title bar
    // of 30 the rows need 730, so a panel of 740 has room, but with 14 taken off only 726 is left.
    // Decide on the sideways bar before calling this.
    return panelHeightPixels - sidewaysBarPixels < titleBarHeight + (int) std::ceil ((float) verticalRowsHeight * scale);
}

int verticalStyleSidewaysRange (int panelWidthPixels)
{
    // The vertical bar's width is always counted, so a panel needs 1127 pixels before the range
    // drops to 0.
    return juce::jmax (0, verticalSectionsWidth + scrollBarThickness - panelWidthPixels);
}

//==============================================================================
bool sectionAsksForFlash (int section, float sectionScale, bool rightButton, bool ctrlKey)
{
    // Tested first, so even a right click or the control key cannot make these sections ask.
    if (neverFlashes (section))
        return false;
    return sectionScale < flashRequestBelowScale || rightButton || ctrlKey;
}

bool flashAllowed (bool horizontal, float scale, bool animating, bool flashShown)
{
    if (flashShown || animating)
        return false;
    // The size limit applies to the horizontal style alone; a vertical panel may flash at any
    // scale.
    return ! (horizontal && scale > noFlashAboveScale);
}

FlashLayout flashLayout (int panelWidth, int panelHeight, int sectionWidth, int sectionHeight)
{
    // A section larger than the panel is pinned to the top left corner instead of getting a
    // negative position, which would also make the left and top curtains negative.
    const auto x = std::max (0, (panelWidth - sectionWidth) / 2);
    const auto y = std::max (0, (panelHeight - sectionHeight) / 2);

    FlashLayout f;
    f.target = { x, y, sectionWidth, sectionHeight };
    // The side curtains take the full height and the other two only the section's width, so none
    // overlap. The right and bottom ones take what remains, including an odd pixel: a panel of
    // 1000 and a section of 401 give 299 on the left and 300 on the right.
    f.left = { 0, 0, x, panelHeight };
    f.right = { x + sectionWidth, 0, std::max (0, panelWidth - x - sectionWidth), panelHeight };
    f.top = { x, 0, sectionWidth, y };
    f.bottom = { x, y + sectionHeight, sectionWidth, std::max (0, panelHeight - y - sectionHeight) };
    return f;
}

//==============================================================================
int effectSlotOf (int parameter)
{
    for (int slot = 0; slot < 2; ++slot)
        if (parameter == effectSlots[slot].type || parameter == effectSlots[slot].sync)
            return slot;
    return -1;
}

bool showsSyncedTime (int type, int sync)
{
    return ! (type > 2 || sync < 1);
}

bool hasEnvelope (int section) { return section == 3 || section == 12; }

// The two envelopes interleave, section 3 on even numbers and section 12 on odd ones, hence the
// step of 2: stage 2 is parameter 40 in one and 39 in the other.
int envelopeStageParameter (int section, int stage)
{
    if (stage < 0 || stage > 3)
        return -1;
    if (section == 3)
        return 36 + 2 * stage;
    if (section == 12)
        return 35 + 2 * stage;
    return -1;
}

// Searches the forward mapping instead of repeating its numbers, so a change there carries over
// here.
int envelopeStageOf (int section, int parameter)
{
    for (int stage = 0; stage < 4; ++stage)
        if (envelopeStageParameter (section, stage) == parameter)
            return stage;
    return -1;
}

//==============================================================================
bool hasControl (const ObjProgramClass& table, int index)
{
    // The range check has to come before the table is asked for the group.
    if (index < 0 || index >= table.numParams)
        return false;
    const auto group = table.groupOf (index);
    return group >= 0 && group < numSections;
}

int sectionForUpdate (const ObjProgramClass& table, int index)
{
    if (! hasControl (table, index))
        return -1;
    const auto group = table.groupOf (index);
    // Group 0 gets no updates, although hasControl accepts it and controlParameters will list its
    // parameters.
    return group == 0 ? -1 : group;
}

std::vector<int> controlParameters (const ObjProgramClass& table, int section)
{
    std::vector<int> result;
    for (int i = 0; i < table.numParams; ++i)
        if (hasControl (table, i) && table.groupOf (i) == section)
            result.push_back (i);
    return result;
}

int knobRingOf (int parameter)
{
    if (parameter == 3 || parameter == 4)
        return 2;
    if (isOneOf (parameter, { 2, 70, 77, 78 }))
        return 1;
    return 0;
}

int ledVariantOf (int parameter)
{
    return parameter == ObjProgramClass::seqPlayParam ? 1 : 0;
}

std::vector<int> sectionReadingOrder (bool horizontal)
{
    std::vector<int> order (numSections);
    std::iota (order.begin(), order.end(), 0);
    // Sections with the same top and left keep their numeric order, because the sort is stable and
    // starts from ascending numbers.
    std::stable_sort (order.begin(), order.end(), [horizontal] (int a, int b)
    {
        const auto ra = ObjProgramClass::sectionRectOf (a, horizontal);
        const auto rb = ObjProgramClass::sectionRectOf (b, horizontal);
        if (ra.top != rb.top)
            return ra.top < rb.top;
        return ra.left < rb.left;
    });
    return order;
}

bool controlReadsBefore (const LayoutRect& a, const LayoutRect& b)
{
    // The row comes from the control's middle, not its top, so controls of different heights line
    // up: tops 10 and 30 with heights 60 and 20 both centre on 40, row 0, and are then ordered by
    // left. Identical positions compare false both ways, as a sort requires.
    const auto rowA = (a.top + a.height / 2) / rowHeight;
    const auto rowB = (b.top + b.height / 2) / rowHeight;
    if (rowA != rowB)
        return rowA < rowB;
    if (a.left != b.left)
        return a.left < b.left;
    return a.top < b.top;
}

//==============================================================================
Art artOf (int section)
{
    if ((section >= 1 && section <= 12) || section == 15)
        return Art::outlined;
    if (section == 14 || section == 16)
        return Art::titleOnly;
    if (section == 17)
        return Art::clock;
    if (section == 19)
        return Art::logo;
    return Art::background;
}

juce::String titleOf (int section)
{
    return ObjProgramClass::SectionTitle (section);
}

juce::String shortNameOf (int section)
{
    return ObjProgramClass::GroupNameSmall (section);
}

// The sections with a width here are exactly those artOf calls outlined or titleOnly; keep the two
// in step when a section changes its art.
int titleStripWidth (int section)
{
    switch (section)
    {
        case 1: case 2: case 8: case 14: case 16: return 100;
        case 3:                      return 146;
        case 4:                      return 54;
        case 5: case 6:              return 66;
        case 7:                      return 210;
        case 9:                      return 80;
        case 10: case 11:            return 130;
        case 12:                     return 140;
        case 15:                     return 136;
        default:                     return 0;
    }
}

// Labels with strip set span 1 to 13 and so cross the sub-outlines of sections 1 and 17 that start
// at 8; the FILTER labels start lower, at 16, and need no strip. The text pointers refer to string
// literals, so a Label may outlive this call.
std::vector<Label> labelsOf (int section, bool horizontal)
{
    switch (section)
    {
        case 1:  return { { "SLOP", 398, 1, 65, 12, true } };
        case 6:  return horizontal ? std::vector<Label> { { "EFFECTS", 500, 1, 66, 12, true } }
                                   : std::vector<Label> { { "EFFECTS", 594, 1, 66, 12, true } };
        case 7:  return horizontal ? std::vector<Label> { { "FILTER", 580, 16, 56, 11, false } }
                                   : std::vector<Label> { { "FILTER", 518, 16, 56, 11, false } };
        case 8:  return horizontal ? std::vector<Label> { { "FILTER", 360, 16, 52, 11, false } }
                                   : std::vector<Label> { { "FILTER", 340, 16, 52, 11, false } };
        case 9:  return horizontal ? std::vector<Label> { { "FILTER", 370, 16, 52, 11, false } }
                                   : std::vector<Label> { { "FILTER", 346, 16, 52, 11, false } };
        case 17:
            if (horizontal)
                return { { "CLOCK", 150, 1, 100, 12, true }, { "ARPEGGIATOR", 510, 1, 120, 12, true },
                         { "SEQUENCER", 738, 1, 100, 12, true } };
            return { { "CLOCK", 70, 1, 90, 12, true }, { "ARPEGGIATOR", 290, 1, 110, 12, true },
                     { "SEQUENCER", 462, 1, 92, 12, true } };
        default: return {};
    }
}

std::vector<LayoutRect> subOutlinesOf (int section, bool horizontal)
{
    if (section == 1)
        return { { 390, 8, 82, 84 } };
    if (section == 17)
    {
        // Each box starts where the one before it ends (6 + 404 = 410, 410 + 318 = 728), so a
        // width cannot change alone. The section's three captions in labelsOf sit inside these
        // boxes and have to move with them.
        if (horizontal)
            return { { 6, 8, 404, 84 }, { 410, 8, 318, 84 }, { 728, 8, 130, 84 } };
        return { { 4, 8, 230, 84 }, { 234, 8, 222, 84 }, { 456, 8, 104, 84 } };
    }
    return {};
}

//==============================================================================
std::vector<MenuItem> channelMenu (int currentChannel)
{
    std::vector<MenuItem> items;
    for (int c = 1; c <= 16; ++c)
        items.push_back ({ c, "Channel " + juce::String (c), c == currentChannel });
    return items;
}

juce::String channelCaption (int channel)
{
    return "Channel: " + juce::String (channel);
}
}
