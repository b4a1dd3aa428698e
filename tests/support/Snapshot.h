#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

// Off-screen pictures of components compared with reference PNGs committed
// under tests/snapshots. A pixel differs when any channel differs by more than
// maxChannelDelta; the comparison fails when more than maxDifferingPixels
// differ (a count, so one missing LED is not averaged away). On failure the
// actual image and a difference image are written to
// <build>/snapshots/<name>.actual.png / .diff.png. With VANTOR_APPROVE=1 in the
// environment the actual image becomes the reference
// (scripts/approve-snapshots.sh runs the snapshot tests that way).
namespace Snapshot
{
    struct Limits
    {
        int maxChannelDelta = 24;
        int maxDifferingPixels = 40;
    };

    // Renders the component (and its children) as the screen would at the
    // given display scale: the image is width x scale by height x scale.
    juce::Image render (juce::Component& component, float displayScale = 1.0f);

    ::testing::AssertionResult matches (const juce::Image& actual, const std::string& name, Limits limits = {});
}
