#pragma once

#include <juce_graphics/juce_graphics.h>

// The picture behind every section: the panel texture tiled over the panel
// (one tile is 100 design units, so it scales with the panel) under a
// diagonal gradient from a faint light top-left to a deep dark bottom-right.
// Built when the panel's size or scale changes, never while painting; the
// panel and each section draw their part of it.
class PanelBackground
{
public:
    static constexpr juce::uint32 gradientFrom = 0x1ac3c3c3;
    static constexpr juce::uint32 gradientTo = 0xbb030403;
    static constexpr int tileSize = 100;

    // Rebuilds for a panel of width x height pixels at the panel scale, with
    // pixelScale image pixels per pixel (2 on a HiDPI display). Does nothing
    // when nothing changed; returns whether it built.
    bool build (int width, int height, float scale, float pixelScale = 1.0f);

    const juce::Image& getImage() const { return image; }
    bool isValid() const { return image.isValid(); }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getBuildCount() const { return builds; }

    // Draws the part of the picture under area (panel pixels) into dest
    // (pixels of the context); nothing before the first build.
    void drawPart (juce::Graphics& g, juce::Rectangle<int> area, juce::Rectangle<int> dest) const;

private:
    juce::Image image;
    int width = 0, height = 0;
    float scale = 0.0f, pixelScale = 0.0f;
    int builds = 0;
};
