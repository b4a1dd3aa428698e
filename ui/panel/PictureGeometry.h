#pragma once

#include "ui/panel/Pictures.h"

#include <array>

// Design sizes (pixel scale 1) of every picture, and the geometry the knob
// pictures share with StsResor's placement. Nothing else in the code base
// repeats these numbers.
namespace PictureGeometry
{
    struct Size
    {
        int width, height;
    };

    // The knob strip: frames of 56 x 56, 60 apart except at the five
    // thresholds, where the next frame starts one pixel earlier.
    constexpr int knobStripWidth = 3595 + Pictures::knobFrameSize;

    // Inside a knob frame the cap sits up and to the left of the frame's
    // centre, so that placed at ((W - 38) / 2, 10) it is concentric with its
    // ring drawn at ((W - 50) / 2, 0).
    constexpr float knobCapX = 20.0f, knobCapY = 19.0f, knobCapRadius = 14.0f;
    constexpr float knobSweepDegrees = 300.0f;

    // Ring pictures: the centre lies at (42, 39), so all three source
    // rectangles ((16, 10) 50 x 50, (16, 10) 50 x 48, (6, 10) 70 x 60) are
    // centred on it horizontally.
    constexpr int ringWidth = 84, ringHeight = 78;
    constexpr float ringCentreX = 42.0f, ringCentreY = 39.0f;

    // The icons around the OSC SHAPE ring, at the knob angle (degrees from 12
    // o'clock, clockwise) of the value whose text names them: TRI at the
    // start of the sweep (0), SAW at the top (127), PLS at the end (254).
    enum class ShapeIcon { triangle, saw, pulse };
    struct RingIcon
    {
        ShapeIcon shape;
        float degrees;
        float radius;
    };
    inline constexpr std::array<RingIcon, 3> shapeRingIcons { {
        { ShapeIcon::triangle, -132.0f, 27.0f },
        { ShapeIcon::saw, 0.0f, 25.0f },
        { ShapeIcon::pulse, 132.0f, 27.0f },
    } };

    constexpr int wheelFrameWidth = 31, wheelFrameHeight = 112;

    constexpr int octaveWhiteKeys = 75;          // 128 notes, C-1 to G9
    constexpr float octaveUnitsPerOctave = 25.0f;

    constexpr int cornerGripLeft = 39;           // the resize grip; the percentage sits left of it
    constexpr int rateArrowWidth = 18;

    inline constexpr std::array<Size, (size_t) Picture::numPictures> sizes { {
        { knobStripWidth, Pictures::knobFrameSize },   // knobStrip
        { ringWidth, ringHeight },                     // ringBlank
        { ringWidth, ringHeight },                     // ringMinusZeroPlus
        { ringWidth, ringHeight },                     // ringShapes
        { 202, 76 },                                   // envelopeBack
        { 64, 16 },                                    // screenShadow (stretched along the strip)
        { 25, 152 }, { 25, 152 },                      // keyWhiteUp, keyWhiteDown
        { 16, 100 }, { 16, 100 },                      // keyBlackUp, keyBlackDown
        { 14, 14 }, { 14, 14 },                        // ledOff, ledOn
        { 10, 10 }, { 10, 10 },                        // ledSmallOff, ledSmallOn
        { 14, 14 }, { 14, 14 },                        // seqLedOff, seqLedOn
        { 40, 28 }, { 40, 28 },                        // buttonBlack, buttonGrey
        { 14, 6 }, { 14, 6 },                          // buttonLedOff, buttonLedOn
        { 200, 18 },                                   // valueBox
        { 238, 64 },                                   // lcdGlass
        { 300, 46 }, { 300, 46 },                      // gridRow, gridRowSelected
        { 40, 12 }, { 12, 40 },                        // scrollThumbH, scrollThumbV
        { 29, 9 },                                     // switchLed
        { 20, 11 }, { 20, 11 }, { 20, 11 },            // checkOff, checkOn, checkPressed
        { 200, 18 }, { 200, 18 },                      // rateBar, rateArrowsPressed
        { wheelFrameWidth, wheelFrameHeight * Pictures::wheelFrames },   // wheelStrip
        { 269, 18 },                                   // octaveSelector
        { 52, 14 },                                    // cornerHandle
        { 100, 100 },                                  // panelTile
        { 180, 36 },                                   // wordmark
        { 48, 48 },                                    // emblem
        { 46, 16 }, { 70, 18 }, { 80, 20 }, { 80, 26 } // textButton16, 18, 20, Tall
    } };

    constexpr Size sizeOf (Picture id) { return sizes[(size_t) id]; }
}
