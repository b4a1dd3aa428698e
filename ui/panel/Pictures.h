#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Every picture of the editor, drawn by our own code (paths, gradients,
// shadows) once per process and pixel scale (1 or 2) into a cache shared by
// all instances; each picture is drawn the first time it is needed at a scale.
// paint() only draws cached images: windows build what they draw before they
// paint (buildForDisplay), and a picture nobody built is drawn by the first
// get() or draw() that needs it, once. A picture is drawn into a logical
// rectangle; whenever one of its design pixels covers more than one device
// pixel (a display of scale 2 with the panel above 0.5, or a picture drawn
// larger than its design) the 2x image is used, so HiDPI screens never see a
// stretched 1x bitmap.
enum class Picture
{
    knobStrip,             // 61 frames of 56 x 56; frame f at knobFrameSourceX (f)
    ringBlank,             // rings behind a knob (kinds 0, 1, 2); sizes in PictureGeometry.h
    ringMinusZeroPlus,
    ringShapes,
    envelopeBack,          // 202 x 76
    screenShadow,          // the keyboard strip's shadow
    keyWhiteUp, keyWhiteDown,   // 25 x 152
    keyBlackUp, keyBlackDown,   // 16 x 100
    ledOff, ledOn,         // round panel LED (led_rect / led_lphp / p8_led roles)
    ledSmallOff, ledSmallOn,    // 10 x 10 strip LED
    seqLedOff, seqLedOn,
    buttonBlack, buttonGrey,    // panel buttons (styles 400 / 401), LED drawn separately
    buttonLedOff, buttonLedOn,
    valueBox,              // value-box picture: left 196 px stretch, last 4 px at the right edge
    lcdGlass,              // 238 x 64
    gridRow, gridRowSelected,   // bank grid row
    scrollThumbH, scrollThumbV,
    switchLed,             // 29 x 9: off state at x 0, on state at x 15, each 14 x 9
    checkOff, checkOn, checkPressed,   // 20 x 11
    rateBar,               // 200 x 18
    rateArrowsPressed,     // 200 x 18: both arrows pressed (draw the needed end)
    wheelStrip,            // 35 frames of the wheel, stacked vertically
    octaveSelector,        // 269 x 18
    cornerHandle,          // 52 x 14
    panelTile,             // 100 x 100 texture
    wordmark,              // our own "VANTOR" wordmark
    emblem,                // our own emblem
    textButton16, textButton18, textButton20, textButtonTall,   // StsBut backs by height
    numPictures
};

namespace Pictures
{
    // Builds every picture at scale 1 and 2 (once per process; later calls
    // return at once).
    void buildAll();
    // Builds the pictures of one pixel scale (1 or 2), once.
    void build (int pixelScale);
    // Builds every picture at the primary display's scale, and at scale 2
    // the few that windows draw larger than their design.
    void buildForDisplay();

    // Draws every picture afresh at the pixel scale (1 or 2), bypassing the
    // cache: what buildAll does once, for benchmarks and tests.
    std::array<juce::Image, (size_t) Picture::numPictures> renderAll (int pixelScale);

    // The cached image at pixel scale 1 or 2 (drawn now if nobody built it).
    const juce::Image& get (Picture id, int pixelScale);

    // Design size (at pixel scale 1) of a picture.
    juce::Rectangle<int> sizeOf (Picture id);

    // Draws (part of) a picture into dest with high-quality resampling,
    // choosing the 1x or 2x image from the context's physical pixel scale times
    // the enlargement dest / source. source is in design units of the picture;
    // empty means the whole picture.
    void draw (juce::Graphics& g, Picture id, juce::Rectangle<float> dest,
               juce::Rectangle<float> source = {}, float opacity = 1.0f);

    // Source x of knob frame f (0-60): 60 f minus the number of the thresholds
    // 6, 18, 30, 42 and 54 below f.
    int knobFrameSourceX (int frame);
    constexpr int knobFrames = 61;
    constexpr int knobFrameSize = 56;
    constexpr int wheelFrames = 35;
}
