#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The rules that turn a press, drag, wheel step or key on a panel control into
// a new value or a request. Pure functions of position (relative to the
// control, in pixels), scale, current value and range, so they are testable
// without a window. Every result that is a value is already clamped to the
// range; a range with maximum <= minimum yields the minimum.
namespace ControlGestures
{
    // What a press on a control does.
    enum class PressKind
    {
        none,         // nothing (outside the active area)
        flash,        // ask the section for a flash (right button, ctrl, small scale)
        armMenu,      // value box: the release opens the value menu
        startDrag,    // knob / slider / free drag: begin the host gesture
        setValue      // a value right away (toggle, split, two-way, strips)
    };

    struct Press
    {
        PressKind kind = PressKind::none;
        int value = 0;        // for setValue
        int actionCode = 0;   // code the control records: 1 (Set_Value path) or 64 (ControlAction)
    };

    // The range a control works in (the table's minValues/maxValues, truncated).
    struct Range
    {
        int minimum = 0;
        int maximum = 0;
        bool empty() const { return maximum <= minimum; }
    };

    constexpr float flashThreshold = 0.6f;

    int clampValue (int value, Range range);

    // Frame 0-60 of the knob filmstrip: round((v - min) * 60 / (max - min));
    // 0 for an empty range.
    int knobFrame (int value, Range range);

    // The press rule of each style. width/height are design sizes; x, y are
    // pixels relative to the control; parameter selects strip row counts.
    Press pressAt (int style, int parameter, int x, int y, int width, int height, float scale,
                   bool rightButton, bool ctrlKey, int current, Range range);

    // Toggle: 1 when current is 0, else 0 (clamped).
    int toggle (int current, Range range);

    // Knob drag (style 3, 9): dx right and dy up (negative screen y) increase;
    // 15 pixels per step when the maximum is below 15, else finePixelsPerStep
    // (1.5 on the panel's knobs).
    int knobDrag (int startValue, int dx, int dy, Range range, double finePixelsPerStep = 1.5);

    // Slider drag (style 4): maximum - (y - 15) * step, step = (max - min) / 61.
    int sliderDrag (int y, Range range);

    // A fine drag (Shift held) moves at a quarter of the speed.
    constexpr double fineDragFactor = 4.0;

    // The value a drag gives: a slider (style 4) follows the pointer's y, every
    // other style the movement (dx, dy) from the press as a knob. A fine drag
    // moves a quarter as far for the same movement; a slider then moves from
    // startValue by dy (it cannot follow the pointer at a quarter of its speed).
    // The caller restarts the drag (new start value and position) when Shift
    // changes, so the value never jumps.
    int dragValue (int style, int startValue, int dx, int dy, int y, Range range,
                   double finePixelsPerStep = 1.5, bool fine = false);

    // A wheel notch moves about 1/60 of the range (at least one step), so a
    // wide range is crossed in as many notches as a narrow one; single (Shift
    // held) moves one step.
    int wheelStepSize (Range range, bool single);
    // Wheel: up for a positive delta, down for a negative one, by wheelStepSize.
    int wheel (int current, float deltaY, Range range, bool single = false);

    // Double-click resets to the basic program's value; only the styles whose
    // press sets no value (knob, slider, free drag), so the clicks of the
    // double-click change nothing before the reset.
    bool resetsOnDoubleClick (int style);

    // Strip (style 304): rows 4 for parameter 15, 3 for 90, 2 for 85, else 5.
    int stripRows (int parameter);
    int strip (int parameter, int y, int height, float scale, Range range);
    // The rows of a strip end short of its section's outline (at 92 design
    // units in a section 100 high), whatever height the layout gives it, so
    // the last row's lettering stays inside the outline.
    constexpr int stripRowsBottom = 88;
    int stripBandHeight (int top, int height);

    // Ten-strip (style 305): five rows, two columns.
    int tenStrip (int x, int y, int width, int height, float scale, Range range);

    // Two-way switch (style 102): exclusive LEDs, or with maximum 3 the two bits.
    int twoWay (bool leftSide, int current, Range range);

    // Split switch (style 12): left part x < 28 s, right part x > 35 s.
    // Returns false for a press between the parts.
    bool split (int x, float scale, int current, int& result);

    // Keyboard: Up/Down one step, Page Up/Down a tenth of the range (at least
    // one), Home/End minimum/maximum.
    enum class Key { up, down, pageUp, pageDown, home, end };
    int keyStep (Key key, int current, Range range);

    // Value menu of a value box: one item per value from the minimum to the
    // maximum, id = value + 1, leaving out values whose text is "*/*".
    struct MenuItem
    {
        int id = 0;
        juce::String text;
    };
    std::vector<MenuItem> valueMenu (int kind, Range range);
    // The value of a chosen item id; -1 for a dismissed menu (id 0).
    int valueOfMenuItem (int itemId);

    // Which gesture end delay (ms) follows each kind of change.
    constexpr int gestureEndAfterRelease = 200;
    constexpr int gestureEndAfterWheel = 1;
    constexpr int gestureEndAfterMenu = 200;
    constexpr int gestureEndAfterAction99 = 100;
}
