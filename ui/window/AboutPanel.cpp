/*
 * Paints a dimmed overlay with a splash box on it and reports when it should go away. A click and
 * the timer both end the same way: stop the timer, set closedByTimer, then send a synchronous
 * change message, so the owner can read the flag inside its callback. Neither of them hides the
 * panel; CloseMe does that.
 */
#include "ui/window/AboutPanel.h"

#include "ui/panel/Pictures.h"
#include "ui/panel/VantorFonts.h"

AboutPanel::AboutPanel (juce::String version, juce::String text, int W, int H, int closeAfterMs)
    : versionText (std::move (version)), aboutText (std::move (text))
{
    setMidPos (W, H);
    EngageTimer (closeAfterMs);
}

AboutPanel::~AboutPanel()
{
    stopTimer();
}

void AboutPanel::EngageTimer (int ms)
{
    if (ms > 0)
        startTimer (ms);
    else
        stopTimer();
}

void AboutPanel::CloseMe()
{
    stopTimer();
    setVisible (false);
    // The panel may also be shown without a modal state, so only a modal one is told to exit, with
    // 0 as its result.
    if (isCurrentlyModal())
        exitModalState (0);
}

void AboutPanel::setMidPos (int W, int H)
{
    // Only the component's own size is set here; the box is worked out from it in getBox at each
    // call, so a resize leaves nothing stale.
    setBounds (0, 0, W, H);
}

juce::Rectangle<int> AboutPanel::getBox() const
{
    // Centred across, but only a third of the spare height goes above the box. A 1000 x 760 panel
    // puts it at x = 200, y = 100. A panel smaller than the box gives negative offsets.
    return { (getWidth() - boxWidth) / 2, (getHeight() - boxHeight) / 3, boxWidth, boxHeight };
}

void AboutPanel::timeUp()
{
    // JUCE timers repeat until stopped, so this makes the close a single event. The flag must be
    // set before the message, because listeners run inside that call.
    stopTimer();
    closedByTimer = true;
    sendSynchronousChangeMessage();
}

void AboutPanel::mouseDown (const juce::MouseEvent&)
{
    // Stopped first, so a timer still pending cannot report a second close after the click.
    stopTimer();
    closedByTimer = false;
    sendSynchronousChangeMessage();
}

namespace
{
    // A picture fitted into an area, keeping its proportions.
    void drawFitted (juce::Graphics& g, Picture id, juce::Rectangle<float> area)
    {
        const auto size = Pictures::sizeOf (id).toFloat();
        // A picture without a size has no proportions to keep, so nothing is drawn.
        if (size.isEmpty())
            return;
        // The smaller of the two scale factors wins. A 400 x 40 picture in a 260 x 48 area scales
        // by 0.65 to 260 x 26 and sits 11 below the area's top.
        const auto dest = juce::RectanglePlacement (juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid)
                              .appliedTo (size, area);
        Pictures::draw (g, id, dest);
    }
}

void AboutPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x66000000));

    const auto box = getBox().toFloat();
    const float x = box.getX(), y = box.getY();

    // The splash: a dark panel with a lit edge.
    g.setColour (juce::Colour (0x70000000));
    // The shadow goes down before the panel, which then covers all but the part shifted 8 right
    // and 10 down.
    g.fillRoundedRectangle (box.translated (8.0f, 10.0f), 12.0f);
    g.setGradientFill ({ juce::Colour (0xff25272b), x, y, juce::Colour (0xff0d0e10), x, box.getBottom(), false });
    g.fillRoundedRectangle (box, 12.0f);
    g.setColour (juce::Colour (0xff4a4d52));
    // The half-pixel inset keeps the one-pixel outline wholly inside the box.
    g.drawRoundedRectangle (box.reduced (0.5f), 12.0f, 1.0f);

    drawFitted (g, Picture::emblem, { x + 36.0f, y + 28.0f, 64.0f, 64.0f });
    drawFitted (g, Picture::wordmark, { x + 112.0f, y + 36.0f, 260.0f, 48.0f });

    g.setColour (juce::Colours::white);
    g.setFont (VantorFonts::list (15.0f));
    g.drawText ("Version " + versionText, juce::Rectangle<float> (x + 36.0f, y + 100.0f, 200.0f, 30.0f),
                juce::Justification::centredLeft, true);

    // An orange rule under the heading.
    g.setGradientFill ({ juce::Colour (0xffff7a2e), x + 36.0f, 0.0f, juce::Colour (0x00ff7a2e), x + 564.0f, 0.0f, false });
    // The rule ends at 36 + 528 = 564 from the box's left, exactly where the gradient reaches full
    // transparency.
    g.fillRect (juce::Rectangle<float> (x + 36.0f, y + 136.0f, 528.0f, 2.0f));

    g.setColour (juce::Colour (0xfffcf5f5));
    g.setFont (VantorFonts::list (30.0f, juce::Font::bold));
    g.drawText (productName, juce::Rectangle<float> (x + 36.0f, y + 156.0f, 528.0f, 40.0f), juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xffc8c2c2));
    g.setFont (VantorFonts::list (17.0f));
    g.drawText (purpose, juce::Rectangle<float> (x + 36.0f, y + 200.0f, 528.0f, 26.0f), juce::Justification::centredLeft, true);
    if (aboutText.isNotEmpty())
        g.drawText (aboutText, juce::Rectangle<float> (x + 36.0f, y + 230.0f, 528.0f, 24.0f), juce::Justification::centredLeft, true);

    // Six voices: a row of six knobs in the panel's manner.
    for (int i = 0; i < 6; ++i)
    {
        // The centres run from 86 to 516 in steps of 86, which leaves nearly equal margins in the
        // 600-wide box.
        const float cx = x + 86.0f + (float) i * 86.0f, cy = y + 330.0f, r = 24.0f;
        g.setGradientFill ({ juce::Colour (0xff4b4e54), cx - r, cy - r, juce::Colour (0xff17181b), cx + r, cy + r, false });
        g.fillEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);
        g.setColour (juce::Colour (0xff050506));
        g.drawEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r, 1.5f);
        // An angle of 0 points straight up. The knobs step by 54 degrees, from -135 for the first
        // to +135 for the sixth.
        const float angle = juce::MathConstants<float>::pi * (-0.75f + 0.3f * (float) i);
        g.setColour (juce::Colour (0xffff7a2e));
        // The pointer runs from a quarter of the radius to 85 percent of it, 6 to 20.4 pixels from
        // the centre. The cosine is subtracted because y grows downwards.
        g.drawLine (cx + std::sin (angle) * r * 0.25f, cy - std::cos (angle) * r * 0.25f,
                    cx + std::sin (angle) * r * 0.85f, cy - std::cos (angle) * r * 0.85f, 3.0f);
    }

    g.setColour (juce::Colour (0xff77777c));
    g.setFont (VantorFonts::list (12.0f));
    g.drawText ("Click anywhere to close", juce::Rectangle<float> (x, y + 420.0f, (float) boxWidth, 20.0f),
                juce::Justification::centred, false);
}
