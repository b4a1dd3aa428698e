/*
 * Maps presses, drags, wheel turns and keys on a panel control to parameter values, without
 * touching any control or keeping state. pressAt decides from the style and position whether a
 * press sets a value, arms a menu, starts a drag or only flashes. Once a drag has started,
 * dragValue computes the value from the pointer. Results pass through clampValue almost
 * throughout, so the helpers may overshoot the range freely.
 */
#include "ui/panel/ControlGestures.h"

#include "model/ObjProgramClass.h"

#include <algorithm>
#include <cmath>

namespace ControlGestures
{
int clampValue (int value, Range range)
{
    // Answered before std::clamp, whose behaviour is undefined when the bounds are reversed.
    if (range.empty())
        return range.minimum;

    return std::clamp (value, range.minimum, range.maximum);
}

int knobFrame (int value, Range range)
{
    // No range, no division: such a knob always shows its first frame.
    if (range.empty())
        return 0;

    // Scales the range to 61 frames, 0 to 60: value 64 in 0 to 127 gives 30.2, so frame 30.
    const double f = std::round ((double) (value - range.minimum) * 60.0 / (double) (range.maximum - range.minimum));
    return (int) std::clamp (f, 0.0, 60.0);
}

int toggle (int current, Range range)
{
    // Any non-zero value counts as on and goes to 0; the clamp then lifts the result if the range
    // starts higher.
    return clampValue (current == 0 ? 1 : 0, range);
}

int knobDrag (int startValue, int dx, int dy, Range range, double finePixelsPerStep)
{
    // Right and up both raise the value, as y grows downwards. With a maximum below 15 each step
    // takes 15 pixels, so from 3 a move of 20 right and 10 up gives 5.
    const double pixelsPerStep = range.maximum < 15 ? 15.0 : finePixelsPerStep;
    const double moved = (double) (dx - dy) / pixelsPerStep;
    return clampValue ((int) ((double) startValue + moved), range);
}

int sliderDrag (int y, Range range)
{
    // A range narrower than the track still moves a step per pixel, rather
    // than a step of 0 pinning the slider at its maximum.
    const int step = std::max (1, (range.maximum - range.minimum) / 61);
    // The value follows the pointer's position, not its travel. In 0 to 127 the step is 2, so y =
    // 15 gives 127, y = 16 gives 125 and y = 79 is clamped to 0.
    return clampValue (range.maximum - (y - 15) * step, range);
}

int dragValue (int style, int startValue, int dx, int dy, int y, Range range, double finePixelsPerStep, bool fine)
{
    if (style == 4)
    {
        if (! fine)
            return sliderDrag (y, range);

        // A fine slider drag is relative to the start value, unlike the normal one, so the value
        // does not jump to the pointer. Sideways movement is ignored.
        const double step = (double) std::max (1, (range.maximum - range.minimum) / 61);
        return clampValue ((int) ((double) startValue - (double) dy * step / fineDragFactor), range);
    }

    if (! fine)
        return knobDrag (startValue, dx, dy, range, finePixelsPerStep);

    const double pixelsPerStep = (range.maximum < 15 ? 15.0 : finePixelsPerStep) * fineDragFactor;
    return clampValue ((int) ((double) startValue + (double) (dx - dy) / pixelsPerStep), range);
}

int wheelStepSize (Range range, bool single)
{
    if (single || range.empty())
        return 1;
    // About 60 steps cross a wide range: 0 to 127 moves by 2. A narrow one such as 0 to 10 would
    // round to 0 and is raised to 1.
    return std::max (1, (int) std::lround ((double) (range.maximum - range.minimum) / 60.0));
}

int wheel (int current, float deltaY, Range range, bool single)
{
    // Only the sign of deltaY matters, so a fast turn moves no further per event than a slow one.
    const int step = wheelStepSize (range, single);
    if (deltaY > 0.0f)
        return clampValue (current + step, range);
    if (deltaY < 0.0f)
        return clampValue (current - step, range);

    return clampValue (current, range);
}

bool resetsOnDoubleClick (int style)
{
    return style == 3 || style == 4 || style == 9;
}

int stripRows (int parameter)
{
    switch (parameter)
    {
        case 15: return 4;
        case 90: return 3;
        case 85: return 2;
        default: return 5;
    }
}

int stripBandHeight (int top, int height)
{
    // Only a strip that reaches past the outline of its row is shortened
    // (controls placed elsewhere, as in a gallery, keep their height).
    if (top < 0 || top >= stripRowsBottom || top + height <= stripRowsBottom)
        return height;
    return stripRowsBottom - top;
}

int strip (int parameter, int y, int height, float scale, Range range)
{
    const double rowHeight = (double) height * scale / stripRows (parameter);
    if (rowHeight <= 0.0)
        return clampValue (0, range);

    // The row under y is the value: with parameter 90, height 60 and scale 1 the rows are 20
    // pixels high and y = 45 gives 2.
    return clampValue ((int) ((double) y / rowHeight), range);
}

int tenStrip (int x, int y, int width, int height, float scale, Range range)
{
    const double rowHeight = (double) height * scale / 5.0;
    const int row = rowHeight > 0.0 ? (int) ((double) y / rowHeight) : 0;
    // The right half adds 5 to the row. At scale 1, width 40 and height 50, the point (30, 25) is
    // row 2 on the right, so 7.
    const int column = (double) x > (double) (width / 2) * scale ? 5 : 0;
    return clampValue (row + column, range);
}

int twoWay (bool leftSide, int current, Range range)
{
    int result = 0;

    if (range.maximum != 3)
    {
        // Two exclusive LEDs: a lit one goes out, an unlit one lights alone.
        if (leftSide)
            result = (current == 0 || current == 2) ? 1 : 0;
        else
            result = (current == 0 || current == 1) ? 2 : 0;
    }
    else
    {
        // The LEDs are the two bits of the value.
        result = (current & 3) ^ (leftSide ? 1 : 2);
    }

    return clampValue (result, range);
}

bool split (int x, float scale, int current, int& result)
{
    // Between 28 and 35 design pixels neither side is hit and result stays untouched. Unlike
    // twoWay, a press on either side while any value is set goes to 0 first.
    if ((float) x < 28.0f * scale)
        result = current == 0 ? 1 : 0;
    else if ((float) x > 35.0f * scale)
        result = current == 0 ? 2 : 0;
    else
        return false;

    return true;
}

int keyStep (Key key, int current, Range range)
{
    // Page keys move by 12 in 0 to 127, and by at least 1 in a range narrower than 10.
    const int tenth = std::max (1, (range.maximum - range.minimum) / 10);

    switch (key)
    {
        case Key::up:       return clampValue (current + 1, range);
        case Key::down:     return clampValue (current - 1, range);
        case Key::pageUp:   return clampValue (current + tenth, range);
        case Key::pageDown: return clampValue (current - tenth, range);
        case Key::home:     return range.minimum;
        case Key::end:      return clampValue (range.maximum, range);
    }

    return clampValue (current, range);
}

std::vector<MenuItem> valueMenu (int kind, Range range)
{
    std::vector<MenuItem> items;

    for (int v = range.minimum; v <= range.maximum; ++v)
    {
        auto text = ObjProgramClass::ParamCaption (kind, v);
        if (text == "*/*")
            continue;

        // The id comes from the value, not the position, so skipped captions do not shift it. The
        // added 1 keeps value 0 apart from id 0, which JUCE menus return when dismissed;
        // valueOfMenuItem undoes it for values from 0 up.
        items.push_back ({ v + 1, std::move (text) });
    }

    return items;
}

int valueOfMenuItem (int itemId)
{
    return itemId > 0 ? itemId - 1 : -1;
}

Press pressAt (int style, int parameter, int x, int y, int width, int height, float scale,
               bool rightButton, bool ctrlKey, int current, Range range)
{
    // Tested before the style, so such a press never changes the value. Pointer positions are in
    // scaled pixels while width, height and the limits below are design pixels, hence the factor
    // s.
    if (rightButton || ctrlKey || scale < flashThreshold)
        return { PressKind::flash, 0, 100 };

    const float s = scale;
    const auto set = [] (int value, int code) { return Press { PressKind::setValue, value, code }; };

    switch (style)
    {
        case 0:
            if ((float) y < 18.0f * s)
                return { PressKind::armMenu, 0, 0 };
            break;

        case 1:
            if ((float) x < 25.0f * s)
                return set (toggle (current, range), 1);
            break;

        case 3:
        case 4:
        case 9:
            return { PressKind::startDrag, 0, 0 };

        case 5:
            return set (toggle (current, range), 1);

        case 12:
        {
            int result = 0;
            if (split (x, s, current, result))
                return set (clampValue (result, range), 64);
            break;
        }

        case 101:
        case 103:
        case 303:
        {
            // Only a centred zone 20 design pixels wide reacts: width 60 gives 20 to 40, which at
            // scale 2 is 40 to 80 on screen.
            const int f = (width - 20) / 2;
            if ((float) f * s < (float) x && (float) x < (float) (f + 20) * s)
                return set (toggle (current, range), 1);
            break;
        }

        case 102:
            if ((float) y < 14.0f * s)
                return set (twoWay ((float) x < (float) (width / 2) * s, current, range), 1);
            break;

        case 304:
            return set (strip (parameter, y, height, s, range), 1);

        case 305:
            return set (tenStrip (x, y, width, height, s, range), 64);

        case 400:
        case 401:
            if ((float) y < 34.0f * s)
                return set (toggle (current, range), 1);
            break;

        default:
            break;
    }

    // A press outside the active zone of its style, or on a style not handled above, ends here
    // with a default Press.
    return {};
}
}
