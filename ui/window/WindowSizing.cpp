/*
 * Computes window, panel and zoom sizes from a Metrics value and plain integers, keeping no state
 * between calls. Metrics come from fixed numbers per edit style or from the controller state, and
 * the other functions take them as their limits. Stored sizes are checked and clamped on the way
 * in. Zooming works in two units: layout pixels are clamped to the style's limits first, then
 * multiplied by the zoom and held to the screen. A corner drag goes through fitCorner, whose panel
 * height can then be given to fittedWindowHeight.
 */
#include "ui/window/WindowSizing.h"

#include "state/MidiCntrState.h"

#include <algorithm>

namespace WindowSizing
{
    Metrics metricsFor (bool horizontal)
    {
        Metrics m;
        m.horizontal = horizontal;
        m.titleBar = horizontal ? 74 : 24;
        m.editHeight = horizontal ? 500 : 730;
        m.pianoHeight = 172;
        m.designWidth = horizontal ? 2426 : 1190;
        m.minWidth = 454;
        m.minHeight = 298;
        m.maxWidth = horizontal ? 2426 : 1190;
        // Panel plus keyboard at full size: 500 + 172 = 672 or 730 + 172 = 902. Change either
        // height and this has to follow.
        m.maxHeight = horizontal ? 672 : 902;
        return m;
    }

    Metrics metricsOf (const MidiCntrState& state)
    {
        Metrics m;
        m.horizontal = state.is_HOR();
        m.titleBar = state.TBar_Height();
        m.editHeight = state.edit_Height();
        m.pianoHeight = state.Piano_Height();
        m.designWidth = state.design_Width();
        m.minWidth = state.min_Width();
        m.minHeight = state.min_Height();
        m.maxWidth = state.max_Width();
        m.maxHeight = state.max_Height();
        return m;
    }

    juce::Point<int> openingSize (int storedWidth, int storedHeight, int defaultWidth, int defaultHeight,
                                  const Metrics& m)
    {
        // The stored sides are taken as a pair: 1200 x 90 drops both and opens at the default
        // width and height, not at a mix.
        const bool useStored = storedWidth >= 100 && storedHeight >= 100;
        const int w = useStored ? storedWidth : defaultWidth;
        const int h = useStored ? storedHeight : defaultHeight;
        return { std::clamp (w, m.minWidth, m.maxWidth), std::clamp (h, m.minHeight, m.maxHeight) };
    }

    juce::Point<int> withinLimits (juce::Point<int> size, const Metrics& m)
    {
        return { std::clamp (size.x, m.minWidth, m.maxWidth), std::clamp (size.y, m.minHeight, m.maxHeight) };
    }

    int zoomPercent (int stored)
    {
        // A value between steps is not rounded to the nearest one: 110 gives 100, just as 0 does.
        // The result is therefore at least 50, and layoutSizeOf can divide by the factor.
        return std::find (zoomSteps.begin(), zoomSteps.end(), stored) != zoomSteps.end() ? stored : 100;
    }

    float zoomFactor (int percent)
    {
        return (float) zoomPercent (percent) / 100.0f;
    }

    namespace
    {
        int onScreen (int layoutPixels, int percent)
        {
            return juce::roundToInt ((float) layoutPixels * zoomFactor (percent));
        }

        int atMost (int pixels, int screenSide)
        {
            return screenSide > 0 ? std::min (pixels, screenSide) : pixels;
        }
    }

    juce::Point<int> zoomedWindowSize (juce::Point<int> layoutSize, int percent, juce::Point<int> screen,
                                       const Metrics& m)
    {
        const auto limits = zoomedLimits (percent, screen, m);
        // Clamped in layout pixels, then again on the screen. A horizontal 2426 x 672 at 150
        // percent becomes 3639 x 1008, and a 1920 x 1080 screen cuts it to 1920 x 1008.
        const int w = onScreen (std::clamp (layoutSize.x, m.minWidth, m.maxWidth), percent);
        const int h = onScreen (std::clamp (layoutSize.y, m.minHeight, m.maxHeight), percent);
        return { std::clamp (w, limits.minWidth, limits.maxWidth), std::clamp (h, limits.minHeight, limits.maxHeight) };
    }

    juce::Point<int> layoutSizeOf (juce::Point<int> windowSize, int percent)
    {
        const float z = zoomFactor (percent);
        return { juce::roundToInt ((float) windowSize.x / z), juce::roundToInt ((float) windowSize.y / z) };
    }

    Limits zoomedLimits (int percent, juce::Point<int> screen, const Metrics& m)
    {
        // The least size gives way to a screen too small for it.
        const int maxW = atMost (onScreen (m.maxWidth, percent), screen.x);
        const int maxH = atMost (onScreen (m.maxHeight, percent), screen.y);
        // Keeps each minimum at or below its maximum, which std::clamp requires of its bounds. At
        // 200 percent the least width is 908; on a screen 800 wide both limits become 800.
        return { std::min (onScreen (m.minWidth, percent), maxW), std::min (onScreen (m.minHeight, percent), maxH),
                 maxW, maxH };
    }

    float windowScale (int windowWidth, const Metrics& m)
    {
        return m.designWidth > 0 ? (float) windowWidth / (float) m.designWidth : 1.0f;
    }

    float restoredWindowScale (int storedTimes1000, int windowWidth, const Metrics& m)
    {
        const float stored = (float) storedTimes1000 / 1000.0f;
        // An entry of 500 means 0.5; 0 or anything else under 100 falls back to the width's own
        // scale.
        return stored >= 0.1f ? stored : windowScale (windowWidth, m);
    }

    int restoredPanelHeight (int stored, const Metrics& m)
    {
        // With a title bar of 74, a stored 88 or less opens at the full 500, 300 stays 300, and
        // 900 is cut to 500.
        return stored <= m.titleBar + 14 ? m.editHeight : std::min (stored, m.editHeight);
    }

    bool panelGeometryWorthStoring (int panelHeight, bool bankBrowserShown, const Metrics& m)
    {
        return panelHeight > m.titleBar && ! bankBrowserShown;
    }

    CornerFit fitCorner (int proposedHeight, int mode, const Metrics& m, int available)
    {
        // T is the title bar with the handle's strip below it (horizontal) or
        // overlapping it (vertical); b the sections' height, D its full height.
        const int T = m.horizontal ? m.titleBar + 14 : m.titleBar - 14;
        const int D = m.editHeight - T;
        // Horizontal example: T is 88 and D is 412, so a proposed 308 gives b = 220, the least
        // allowed, and e = 0.534, shown as 53%. A vertical panel keeps e at 1.
        const int b = std::clamp (proposedHeight - T, 220, m.editHeight);
        const float e = m.horizontal ? std::min (1.0f, (float) b / (float) D) : 1.0f;

        CornerFit fit;
        fit.scale = e;

        if (mode == Corner::released)
        {
            // Horizontally the released height follows the scale, which is capped at 1, so it ends
            // at 500 at most. Vertically this is the full 730 until the clamp below fits it to the
            // available height, never under 38.
            fit.panelHeight = T + (int) ((float) D * e);
            fit.rescale = m.horizontal;
            // Title bar and handle stay whole, whatever the window.
            if (! m.horizontal)
                fit.panelHeight = std::clamp (available, m.titleBar + 14, fit.panelHeight);
        }
        else
        {
            // Every mode other than released lands here: the height follows the handle and the
            // panel is not rescaled yet.
            fit.panelHeight = T + b;
        }

        fit.percentText = juce::String ((int) (e * 100.0f)) + "%";
        return fit;
    }

    int fittedWindowHeight (int windowHeight, int panelHeight, int keyboardHeight, const Metrics& m)
    {
        // A panel of 308 over a keyboard of 172 gives a window 480 high.
        const int content = std::clamp (panelHeight + keyboardHeight, m.minHeight, m.maxHeight);
        return m.horizontal ? content : windowHeight;
    }
}
