#pragma once

#include "model/ObjProgramClass.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// The editing panel's arithmetic, free of components: where sections go when
// the panel scrolls, pages or scales, which of them are on screen, when the
// scroll bars show, where a flashed section and its curtains go, the
// dependencies between controls and which section an update is for. All
// positions are design units unless a name says pixels; a section at design
// left l with scroll offset o sits at x = (l - o) * scale.
namespace PanelLayout
{
    constexpr int numSections = ObjProgramClass::numSections;
    constexpr int rowHeight = 100;
    constexpr int verticalRowsHeight = 700;        // seven rows of the vertical style
    constexpr int scrollBarThickness = 14;
    constexpr int horizontalCornerWidth = 50;      // the corner handle in the horizontal style
    constexpr int horizontalBarEndGap = 52;        // the scroll bar stops short of the handle
    constexpr int verticalSectionsWidth = 1113;    // the widest row of the vertical style
    constexpr int numVerticalPages = 4;            // bar positions 0-3; 4 leaves the sections
    constexpr float flashRequestBelowScale = 0.6f; // smaller sections flash on any press
    constexpr float noFlashAboveScale = 0.98f;     // a horizontal panel this large never flashes
    constexpr int flashMs = 200;
    constexpr int pushedOut = 1000;                // how far a section behind the top row is moved up

    //==========================================================================
    // Sections.
    bool isBottomRow (int section);        // horizontal: 14, 16, 18, 19, 20 never scroll
    bool isVerticalTopRow (int section);   // vertical: 17, 19, 21 never page
    bool neverFlashes (int section);       // 0, 13, 18, 19, 20, 21

    // The offset a section takes when the horizontal panel scrolls to offset.
    int horizontalOffsetFor (int section, int offset);

    // The top a section takes on a vertical page (0-3), from its design top.
    // Pages move the sections up by 0, 200, 300, 400; a moving section that
    // would end behind the top row (above 100; above 0 on page 0) is pushed a
    // further 1000 up, out of sight.
    int pagedTop (int section, int designTop, int page);
    bool isPage (int page);                // 0-3

    // Pixel bounds of a section placed at (left, top) in design units, below
    // the title bar: each value times scale, truncated.
    juce::Rectangle<int> sectionBounds (int left, int top, int width, int height, float scale, int titleBarHeight);

    // Whether a placed section is on the panel at all: it has a size, it is
    // not entirely scrolled off to the left, and it is not pushed out above.
    bool isShown (int left, int top, int width, int height);

    // The page that brings a section's design top to the first row below the
    // top row (used to scroll a section into view in the vertical style).
    int pageForTop (int designTop);

    // The pages show every row while two rows fit under the top row; a
    // shorter panel (rowsHeightPixels: from the title bar to the sideways
    // bar) scrolls all seven rows by pixels instead (too short, at the
    // smallest windows, to keep the top row and a row under it).
    bool verticalPagesShowEveryRow (int rowsHeightPixels);
    // The pixel scroll's range: what of the seven rows does not fit.
    int verticalPixelRange (int rowsHeightPixels);
    // The top a section takes at a pixel offset; one wholly above the rows'
    // area is pushed out of sight.
    int scrolledTop (int section, int designTop, int designHeight, int offset);
    // What a vertical arrow moves: a page while the pages show every row (a
    // page is at least a row), else a fifth of the rows' area in pixels, at
    // least a row but never more than the area, so nothing is stepped over.
    int verticalArrowStep (int rowsHeightPixels, bool pixelRows);

    //==========================================================================
    // Scroll bars.
    // Highest horizontal offset: what of the edit width does not fit,
    // max (0, editWidth - width / scale), rounded up so the end is reachable.
    int horizontalScrollRange (int panelWidthPixels, float scale, int editWidth);
    // The thumb's share of the track for what is visible (pixels).
    int horizontalThumbLength (int barLengthPixels, int panelWidthPixels, float scale, int editWidth);
    // The vertical bar is needed while the seven rows do not fit between the
    // title bar and the sideways bar (sidewaysBarPixels: its height, 0 when hidden).
    bool verticalBarNeeded (int panelHeightPixels, int titleBarHeight, float scale, int sidewaysBarPixels = 0);
    // The vertical style's sideways range: what of its rows and its vertical
    // bar does not fit a narrow window (design units = pixels, scale 1).
    int verticalStyleSidewaysRange (int panelWidthPixels);
    // A sideways arrow moves a fifth of what is visible (design units).
    int sidewaysArrowStep (int panelWidthPixels, float scale);
    // The sideways offset a wheel movement asks for: a notch (0.2 or so)
    // moves half an arrow step, and any movement at least one unit. Down and
    // left scroll on towards the end.
    int wheelScrollStep (float delta, bool reversed, int arrowStep);

    //==========================================================================
    // The flash.
    // A section asks for a flash on a press with the right button or the
    // control key, or on any press while it is small.
    bool sectionAsksForFlash (int section, float sectionScale, bool rightButton, bool ctrlKey);
    // The panel grants it unless a flash is shown or still moving, or the
    // horizontal panel is (nearly) full size.
    bool flashAllowed (bool horizontal, float scale, bool animating, bool flashShown);

    struct FlashLayout
    {
        juce::Rectangle<int> target;                 // the section at full size, centred
        juce::Rectangle<int> left, right, top, bottom; // curtains around it
    };
    FlashLayout flashLayout (int panelWidth, int panelHeight, int sectionWidth, int sectionHeight);

    //==========================================================================
    // Dependencies between controls.
    // Effect slots: slot 0 is type 44 / sync 54 / PARAM 1 50 / synced time 56,
    // slot 1 is 45 / 55 / 51 / 57.
    struct EffectSlot { int type, sync, param1, syncedTime; };
    constexpr EffectSlot effectSlots[2] = { { 44, 54, 50, 56 }, { 45, 55, 51, 57 } };
    int effectSlotOf (int parameter);      // -1 for parameters other than type and sync
    // Delays (type 1 or 2) with sync on show the synced time instead of PARAM 1.
    bool showsSyncedTime (int type, int sync);

    // Envelope editors: section 3 (36, 38, 40, 42) and 12 (35, 37, 39, 41).
    bool hasEnvelope (int section);
    int envelopeStageOf (int section, int parameter);    // 0-3, -1 for none
    int envelopeStageParameter (int section, int stage); // -1 for none

    //==========================================================================
    // Controls.
    // The section an update of a parameter is for; -1 when none shows it
    // (outside the table, group 0, or a group past 21).
    int sectionForUpdate (const ObjProgramClass& table, int index);
    // The parameters a section holds a control for, in parameter order.
    std::vector<int> controlParameters (const ObjProgramClass& table, int section);
    // A section's controls among a table's parameters (group 0-21).
    bool hasControl (const ObjProgramClass& table, int index);

    int knobRingOf (int parameter);        // 2 shapes, 1 minus-zero-plus, 0 blank
    int ledVariantOf (int parameter);      // 1 play triangle for sequencer play

    // Reading order: sections by row then left; controls by row of the
    // section (the mixer has two), then left, then top.
    std::vector<int> sectionReadingOrder (bool horizontal);
    bool controlReadsBefore (const LayoutRect& a, const LayoutRect& b);

    //==========================================================================
    // Section art.
    enum class Art { background, outlined, titleOnly, clock, logo };
    Art artOf (int section);
    juce::String titleOf (int section);    // "MISC PARAMETERS" for 15
    juce::String shortNameOf (int section);
    int titleStripWidth (int section);     // design units, 0 for none

    // The extra captions drawn in a section (design units, without scaling).
    struct Label
    {
        const char* text;
        int left, top, width, height;
        bool strip;          // drawn on a strip of background over an outline
    };
    std::vector<Label> labelsOf (int section, bool horizontal);
    // Sub-outlines inside a section (section 1's SLOP box, the clock's three groups).
    std::vector<LayoutRect> subOutlinesOf (int section, bool horizontal);

    //==========================================================================
    // The channel menu: "Channel 1" ... "Channel 16", ids 1-16.
    struct MenuItem { int id; juce::String text; bool ticked; };
    std::vector<MenuItem> channelMenu (int currentChannel);
    juce::String channelCaption (int channel);   // "Channel: 3"
}
