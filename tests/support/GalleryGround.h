#pragma once

// What the snapshot galleries of the widget tests share: the panel-coloured
// ground (with the pictures built before any widget exists) and one check of
// the gallery at 1x and 2x against <name>_1x and <name>_2x.

#include "support/Snapshot.h"
#include "ui/panel/Pictures.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

struct GalleryGround : juce::Component
{
    GalleryGround() { Pictures::buildAll(); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1e2023)); }
};

// Both scales are always compared (and approved), whichever fails.
inline ::testing::AssertionResult matchesAtOneAndTwoTimes (juce::Component& gallery, const std::string& name)
{
    const auto one = Snapshot::matches (Snapshot::render (gallery, 1.0f), name + "_1x");
    const auto two = Snapshot::matches (Snapshot::render (gallery, 2.0f), name + "_2x");
    if (one && two)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << (one ? "" : one.message()) << (two ? "" : two.message());
}
