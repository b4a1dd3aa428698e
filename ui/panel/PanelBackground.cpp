/*
 * Paints the panel's backdrop once into an image and then copies parts of it on request. The build
 * works in panel pixels under a transform, and drawPart converts to image pixels itself.
 */
#include "ui/panel/PanelBackground.h"

#include "ui/panel/Pictures.h"

bool PanelBackground::build (int w, int h, float s, float ps)
{
    w = juce::jmax (1, w);
    h = juce::jmax (1, h);
    ps = juce::jlimit (1.0f, 4.0f, ps);
    // Compared after clamping, so a repeated width of 0 counts as the stored 1 and builds nothing.
    if (image.isValid() && w == width && h == height && s == scale && ps == pixelScale)
        return false;

    width = w; height = h; scale = s; pixelScale = ps;
    image = juce::Image (juce::Image::RGB, juce::roundToInt ((float) w * ps), juce::roundToInt ((float) h * ps), false);

    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (ps));
    g.fillAll (juce::Colour (0xff141414));

    Pictures::buildForDisplay();
    // The floor of 8 also keeps the loops moving at scale 0.
    const auto tile = juce::jmax (8.0f, (float) tileSize * s);
    for (float y = 0.0f; y < (float) h; y += tile)
        for (float x = 0.0f; x < (float) w; x += tile)
            Pictures::draw (g, Picture::panelTile, { x, y, tile, tile });

    g.setGradientFill (juce::ColourGradient (juce::Colour (gradientFrom), 0.0f, 0.0f,
                                             juce::Colour (gradientTo), (float) w, (float) h, false));
    g.fillRect (0, 0, w, h);
    ++builds;
    return true;
}

void PanelBackground::drawPart (juce::Graphics& g, juce::Rectangle<int> area, juce::Rectangle<int> dest) const
{
    // area and dest have the same size; what lies outside the picture stays undrawn.
    const auto clipped = area.getIntersection ({ 0, 0, width, height });
    if (! image.isValid() || clipped.isEmpty())
        return;
    // Moves the target by what was cut off: an area starting at x = -10 is drawn 10 pixels further
    // right.
    const auto to = dest.getPosition() + (clipped.getPosition() - area.getPosition());
    const auto source = clipped.toFloat() * pixelScale;
    g.drawImage (image, to.x, to.y, clipped.getWidth(), clipped.getHeight(),
                 (int) source.getX(), (int) source.getY(), (int) source.getWidth(), (int) source.getHeight());
}
