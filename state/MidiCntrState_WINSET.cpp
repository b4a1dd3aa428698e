/*
 * Answers which editor layout is in use and derives the window, editor and piano sizes from it.
 * The stored style byte is the shared state: set_EditStyle writes it and rebuilds the control and
 * group rectangles, and the size methods read it through is_HOR on each call. Stored window sizes
 * and scale are used only within their limits, with defaults otherwise.
 */
#include "state/MidiCntrState.h"

#include <algorithm>

namespace
{
    constexpr int keyWindowWidth = 20, keyWindowHeight = 24, keyEditScale = 28;
}

void MidiCntrState::set_EditStyle (int style)
{
    // Any style other than 1 is taken as vertical and stored as 0.
    const bool horizontal = style == 1;
    setINI_int8Val (editStyleByte, horizontal ? 1 : 0);

    if (horizontal)
    {
        params.Set_LTWH_Hor();
        InitializeGroups_Hor();
    }
    else
    {
        params.Set_LTWH_Ver();
        InitializeGroups_Ver();
    }
}

bool MidiCntrState::is_HOR() const { return getINI_int8Val (editStyleByte) == 1; }
bool MidiCntrState::is_VER() const { return getINI_int8Val (editStyleByte) == 0; }

float MidiCntrState::get_EditScale() const
{
    if (! is_HOR())
        return 1.0f;
    const auto stored = getINI_int32Val (keyEditScale);
    // The scale is kept in thousandths: 750 gives 0.75, while values outside 100 to 1000, such as
    // an unset 0, give full size.
    return stored >= 100 && stored <= 1000 ? (float) stored / 1000.0f : 1.0f;
}

void MidiCntrState::set_EditScale (float scale)
{
    if (is_HOR())
        setINI_int32Val (keyEditScale, (int) (scale * 1000.0f));
}

int MidiCntrState::TBar_Height() const { return is_HOR() ? 74 : 24; }
int MidiCntrState::edit_Height() const { return is_HOR() ? 500 : 730; }

int MidiCntrState::edit_Width() const
{
    if (! is_HOR())
        return 1150;
    // The editor ends 4 pixels past the right edge of section 3.
    const auto amp = ObjProgramClass::sectionRectOf (3, true);
    return amp.left + amp.width + 4;
}

int MidiCntrState::min_Width() const { return 454; }
int MidiCntrState::min_Height() const { return 298; }
int MidiCntrState::max_Width() const { return is_HOR() ? 2426 : 1190; }
int MidiCntrState::max_Height() const { return is_HOR() ? 672 : 902; }
int MidiCntrState::design_Width() const { return max_Width(); }

int MidiCntrState::def_Width() const
{
    const auto stored = getINI_int32Val (keyWindowWidth);
    const auto monitor = monitorArea[2];
    // The stored width must exceed min_Width and stay below the monitor's. Otherwise a 1920 wide
    // monitor gets 1190 in the vertical style, but 1000 in the horizontal one, whose 2426 does not
    // fit.
    if (stored >= 455 && stored < monitor)
        return stored;
    return monitor > max_Width() ? max_Width() : 1000;
}

int MidiCntrState::def_Height() const
{
    const auto stored = getINI_int32Val (keyWindowHeight);
    const auto monitor = monitorArea[3];
    if (stored >= 299 && stored < monitor)
        return stored;
    // A small screen gets no more than the style's maximum either.
    return monitor > max_Height() ? max_Height() : std::min (700, max_Height());
}

int MidiCntrState::Piano_Height() const { return 172; }
int MidiCntrState::Piano_Top() const { return def_Height() + 18; }

namespace
{
    void fillGroups (MidiCntrState& s, bool horizontal)
    {
        // groupLeft sets the count, so the other group arrays must be at least as long.
        for (int i = 0; i < (int) s.groupLeft.size(); ++i)
        {
            const auto r = ObjProgramClass::sectionRectOf (i, horizontal);
            const auto k = (std::size_t) i;
            s.groupOffset[k] = 0;
            s.groupLeft[k] = r.left;
            s.groupTop[k] = r.top;
            s.groupWidth[k] = r.width;
            s.groupHeight[k] = r.height;
        }
    }
}

void MidiCntrState::InitializeGroups_Hor() { fillGroups (*this, true); }
void MidiCntrState::InitializeGroups_Ver() { fillGroups (*this, false); }
