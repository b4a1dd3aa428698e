/*
 * Draws a vertical level and turns a drag along it into the velocity kept in the shared
 * MidiCntrState. No copy is held here: setValue writes state.keyVelocity, and getValue and paint
 * read it back. A press has to come first, since pressAt decides whether the drags after it count,
 * until release ends the gesture.
 */
#include "ui/keyboard/VelIndClass.h"

#include "state/MidiCntrState.h"
#include "ui/keyboard/KeyboardLogic.h"
#include "ui/panel/VantorFonts.h"

VelIndClass::VelIndClass (MidiCntrState& s) : state (s)
{
    setSize (designWidth, designHeight);
}

void VelIndClass::setValue (int value)
{
    // Clamping comes before the comparison, so dragging on past an end gives the same value again
    // and costs no repaint.
    value = juce::jlimit (0, 127, value);
    if (value == state.keyVelocity)
        return;
    state.keyVelocity = value;
    repaint();
}

int VelIndClass::getValue() const { return state.keyVelocity; }

void VelIndClass::setScale (float newScale)
{
    scale = newScale;
    repaint();
}

void VelIndClass::pressAt (float x, float y)
{
    juce::ignoreUnused (y);
    // Only x decides, and it is not tested again: a drag that starts in the slot goes on working
    // when the pointer slides out sideways.
    armed = x >= 0.0f && x < (float) slotWidth * scale;
}

void VelIndClass::dragTo (float y)
{
    // The pointer's y is divided by the scale to get design pixels; the test on scale keeps that
    // division from meeting 0.
    if (armed && scale > 0.0f)
        setValue (KeyboardLogic::velocityOfDrag (y / scale));
}

void VelIndClass::paint (juce::Graphics& g)
{
    const float s = scale;
    const auto slot = juce::Rectangle<float> (6.0f * s, 4.0f * s, 28.0f * s, ((float) designHeight - 8.0f) * s);
    const int v = state.keyVelocity;

    g.setColour (juce::Colour (0xff0b0c0d));
    g.fillRoundedRectangle (slot, 3.0f * s);
    g.setColour (juce::Colour (0xff3a3c40));
    g.drawRoundedRectangle (slot, 3.0f * s, 1.0f * s);

    // The level: the filled part of the slot grows with the velocity.
    const auto inner = slot.reduced (3.0f * s);
    // At scale 1 the inner slot is 120 - 8 - 6 = 106 high, so a velocity of 64 fills about 53.
    const float level = inner.getHeight() * (float) v / 127.0f;
    const auto fill = inner.withTop (inner.getBottom() - level);
    g.setGradientFill ({ juce::Colour (0xffff7a2e), fill.getX(), fill.getY(),
                         juce::Colour (0xff7a2a08), fill.getX(), fill.getBottom(), false });
    g.fillRect (fill);

    // Tick marks every 16 steps.
    g.setColour (juce::Colour (0x66ffffff));
    for (int t = 1; t < 8; ++t)
    {
        const float ty = inner.getBottom() - inner.getHeight() * (float) (t * 16) / 127.0f;
        g.drawHorizontalLine ((int) ty, slot.getRight() + 2.0f * s, slot.getRight() + 6.0f * s);
    }

    const auto textArea = juce::Rectangle<float> (41.0f * s, 0.0f, 29.0f * s, (float) designHeight * s);
    g.setColour (juce::Colour (0xfff0e5e5));
    g.setFont (VantorFonts::list (VantorFonts::readable (11.0f, s), juce::Font::bold));
    g.drawText ("VEL", textArea.withHeight (18.0f * s).withY (4.0f * s), juce::Justification::centred, false);
    g.setFont (VantorFonts::list (VantorFonts::readable (13.0f, s)));
    if (v <= 5)
        g.setFont (VantorFonts::list (VantorFonts::readable (9.0f, s), juce::Font::bold));
    g.drawText (v > 5 ? juce::String (v) : juce::String ("TOUCH"),
                textArea.withHeight (18.0f * s).withY (22.0f * s), juce::Justification::centred, false);
}

void VelIndClass::mouseDown (const juce::MouseEvent& e) { pressAt (e.position.x, e.position.y); }
void VelIndClass::mouseDrag (const juce::MouseEvent& e) { dragTo (e.position.y); }
void VelIndClass::mouseUp (const juce::MouseEvent&)     { release(); }
