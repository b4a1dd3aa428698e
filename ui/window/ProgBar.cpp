/*
 * Dims the editor and draws a centred progress track with a caption and a cancel button below it.
 * ValueChanged stores the clamped value and its text and asks for a repaint; paint then derives
 * the fill from them. Nothing about the layout is stored: resized and paint both ask getBox, so
 * the button and the drawn parts stay aligned.
 */
#include "ui/window/ProgBar.h"

#include "ui/window/OverlayBox.h"
#include "ui/window/UpdateWordDecoding.h"

// The range may come in either order. The value is limited with minimum and maximum, so those two
// must stay declared before it.
ProgBar::ProgBar (int min, int max, int startValue, int W, int H)
    : minimum (juce::jmin (min, max)), maximum (juce::jmax (min, max)),
      value (juce::jlimit (minimum, maximum, startValue))
{
    addAndMakeVisible (*cancelButton);
    setBounds (0, 0, W, H);
}

int ProgBar::fillWidthFor (int v, int min, int max)
{
    // Widened to 64 bits so that tripling a large value cannot overflow: 100 gives 300, 200 gives
    // 600 and is cut to 384, negative values give 0.
    const auto clamped = (juce::int64) juce::jlimit (juce::jmin (min, max), juce::jmax (min, max), v);
    return (int) juce::jlimit ((juce::int64) 0, (juce::int64) trackWidth, clamped * 3);
}

juce::String ProgBar::captionFor (int bank, int program)
{
    return transferCaption (bank, program);
}

juce::Rectangle<int> ProgBar::getBox() const
{
    return OverlayBox::centred (getWidth(), getHeight(), boxWidth, boxHeight);
}

void ProgBar::ValueChanged (int newValue, juce::String newText)
{
    value = juce::jlimit (minimum, maximum, newValue);
    text = std::move (newText);
    repaint();
}

void ProgBar::CloseMe()
{
    setVisible (false);
    if (isCurrentlyModal())
        exitModalState (0);
}

void ProgBar::resized()
{
    const auto box = getBox();
    cancelButton->InitializeMe (box.getX() + 319, box.getY() + 40, 60, 24, true);
}

void ProgBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xaa000000));

    const auto box = getBox();
    const auto x = (float) box.getX(), y = (float) box.getY();

    // The box behind the parts: track, caption and button.
    g.setColour (juce::Colour (0xff050606));
    g.fillRoundedRectangle (juce::Rectangle<float> (x - 10.0f, y - 10.0f, (float) boxWidth, (float) (boxHeight + barHeight + 20)), 6.0f);

    const juce::Rectangle<float> track (x, y, (float) trackWidth, (float) barHeight);
    g.setGradientFill ({ juce::Colour (0xff767681), x, y, juce::Colour (0xff9b9ba6), x, track.getBottom(), false });
    g.fillRect (track);

    const auto fill = track.withWidth ((float) getFillWidth());
    g.setGradientFill ({ juce::Colour (0xff37a6c8), x, y, juce::Colour (0xff113f48), x, fill.getBottom(), false });
    g.fillRect (fill);

    OverlayBox::drawCaption (g, text, { box.getX(), box.getY() + 40, 88, 24 }, 18.0f, juce::Font::bold);
}
