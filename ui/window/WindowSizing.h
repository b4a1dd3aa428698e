#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

class MidiCntrState;

// The window arithmetic of both edit styles, free of components: the main
// component and the editor call these with the state's metrics and stored
// geometry, and the tests call them with any monitor they like.
namespace WindowSizing
{
    // The metrics of one edit style.
    struct Metrics
    {
        bool horizontal = true;
        int titleBar = 74;          // the panel's title bar (app bar and LCD)
        int editHeight = 500;       // full panel height at scale 1
        int pianoHeight = 172;      // keyboard height at window scale 1
        int designWidth = 2426;     // the window width at window scale 1
        int minWidth = 454, minHeight = 298, maxWidth = 2426, maxHeight = 672;
    };

    Metrics metricsFor (bool horizontal);
    Metrics metricsOf (const MidiCntrState& state);

    // Settings keys (32-bit) of the stored geometry.
    namespace Keys
    {
        constexpr int windowWidth = 20, windowHeight = 24, editScale = 28;
        constexpr int panelWidth = 36, panelHeight = 40;
        constexpr int keyboardX = 44, keyboardY = 48, keyboardWidth = 52, keyboardHeight = 56;
        constexpr int windowScale = 60;
        constexpr int zoom = 32;    // percent; anything but a zoom step is 100
    }

    // The zooms of the VIEW menu, in percent. The whole window is drawn at
    // the zoom: its layout keeps working in design pixels (the size before
    // the zoom), within the style's limits, and the screen holds the product.
    constexpr std::array<int, 6> zoomSteps { 50, 75, 100, 125, 150, 200 };
    int zoomPercent (int stored);
    float zoomFactor (int percent);

    // The window's size on the screen for a layout size at a zoom: the size
    // within the style's limits, times the zoom, at most the screen (a screen
    // side of 0: unknown).
    juce::Point<int> zoomedWindowSize (juce::Point<int> layoutSize, int percent, juce::Point<int> screen,
                                       const Metrics& m);
    // The layout size of a window of that size on the screen.
    juce::Point<int> layoutSizeOf (juce::Point<int> windowSize, int percent);
    // What the window may be resized to on the screen at a zoom.
    struct Limits
    {
        int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
        bool operator== (const Limits&) const = default;
    };
    Limits zoomedLimits (int percent, juce::Point<int> screen, const Metrics& m);

    // The size a new window opens at: the stored size when both sides are at
    // least 100, else the default; either way within the style's limits.
    juce::Point<int> openingSize (int storedWidth, int storedHeight, int defaultWidth, int defaultHeight,
                                  const Metrics& m);

    // A size as far as the style's limits allow it: also the size after a
    // switch of edit style, which keeps the size the window had where the
    // new style fits in it.
    juce::Point<int> withinLimits (juce::Point<int> size, const Metrics& m);

    // The window scale: window width over the style's design width.
    float windowScale (int windowWidth, const Metrics& m);

    // The scale stored under key 60 (times 1000) when it is a usable one,
    // else the one the window width gives.
    float restoredWindowScale (int storedTimes1000, int windowWidth, const Metrics& m);

    // The panel height to open with: the stored one, unless it is no taller
    // than the title bar and the corner handle (then the full height).
    int restoredPanelHeight (int stored, const Metrics& m);

    // The panel's height and scale are worth keeping only while the whole
    // panel shows: taller than its title bar and not covered by the browser.
    bool panelGeometryWorthStoring (int panelHeight, bool bankBrowserShown, const Metrics& m);

    // Corner handle modes.
    namespace Corner
    {
        constexpr int pressed = 320, dragging = 321, released = 322, pressedLeft = 97;
    }

    // What the corner handle's proposed height makes of the panel.
    struct CornerFit
    {
        int panelHeight = 0;
        float scale = 1.0f;         // the panel scale (horizontal style on release)
        bool rescale = false;       // apply scale to the panel (ScaleEditor)
        juce::String percentText;   // "53%"
    };

    // available: the height above the keyboard in the window. A released
    // vertical panel takes its full height where that fits, else what there
    // is (its bar then pages it), so the keyboard stays in the window.
    CornerFit fitCorner (int proposedHeight, int mode, const Metrics& m, int available = 1 << 20);

    // The window height after a corner fit: a horizontal window follows
    // panel and keyboard, shrinking and growing within its limits; a
    // vertical one stays.
    int fittedWindowHeight (int windowHeight, int panelHeight, int keyboardHeight, const Metrics& m);
}
