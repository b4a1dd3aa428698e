#include "ui/keyboard/OctaveKeyClass.h"

#include "state/MidiCntrState.h"
#include "ui/keyboard/KeyboardLogic.h"
#include "ui/panel/Pictures.h"
#include "ui/panel/VantorFonts.h"

using namespace KeyboardLogic;

namespace
{
    constexpr float minNumberedHeight = 6.0f;   // pixels
}

OctaveKeyClass::OctaveKeyClass (MidiCntrState& st) : state (st)
{
    PutValue (state.octaveShift * 12);
    setScale (1.0f);
}

void OctaveKeyClass::PutValue (int start)
{
    start = juce::jlimit (0, maxWindowStart, start - ((start % 12) + 12) % 12);
    state.octaveShift = start / 12;
    if (start == windowStart)
        return;
    windowStart = start;
    repaint();
    // The strip writes the current octave's number left of the selector.
    if (auto* strip = getParentComponent())
        strip->repaint (getBounds().withX (0).withWidth (getX()));
}

void OctaveKeyClass::setScale (float editorScale)
{
    s = selectorScaleFactor * editorScale;
    setSize ((int) ((float) selectorWidth * s), (int) ((float) selectorHeight * s));
}

void OctaveKeyClass::setRowKeys (int count)
{
    if (count == rowKeys)
        return;
    rowKeys = count;
    repaint();
}

void OctaveKeyClass::selectAt (float x)
{
    const int start = octaveWindowStart (x, s);
    if (start == windowStart)
        return;
    PutValue (start);
    sendSynchronousChangeMessage();
}

void OctaveKeyClass::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    Pictures::draw (g, Picture::octaveSelector, area);

    // Dim the notes the key row does not reach.
    const float left = selectorNoteLeft (windowStart) * s;
    const float right = selectorNoteRight (juce::jmin (127, windowStart + rowKeys - 1)) * s;
    g.setColour (juce::Colour (0x66000000));
    g.fillRect (area.withRight (left));
    g.fillRect (area.withLeft (right));

    paintOctaveNumbers (g);
}

void OctaveKeyClass::paintOctaveNumbers (juce::Graphics& g)
{
    // Each octave a window can start on carries its number, near its C; the
    // current one stands out. A light rim keeps a digit readable where it
    // crosses a black key.
    // In a selector too small for a digit to read they would only blur it.
    const float height = (float) getHeight();
    if (height < minNumberedHeight)
        return;
    const auto font = VantorFonts::list (height * 0.9f, juce::Font::bold);
    const float rim = juce::jmax (1.5f, 1.6f * s);

    for (int octave = 0; octave <= maxWindowStart / 12; ++octave)
    {
        const float left = selectorNoteLeft (octave * 12) * s;
        const float right = selectorNoteLeft (octave * 12 + 5) * s;   // C to E: the digit sits over the octave's start

        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (font, juce::String (octave), left, 0.0f, right - left, height,
                              juce::Justification::centred, 1);
        juce::Path digit;
        glyphs.createPath (digit);

        const bool current = octave * 12 == windowStart;
        g.setColour (juce::Colour (current ? 0xff101010 : 0xe0f4f2ec));
        g.strokePath (digit, juce::PathStrokeType (rim, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (juce::Colour (current ? 0xffff8a2a : 0xff2a2b2e));
        g.fillPath (digit);
    }
}

void OctaveKeyClass::mouseDown (const juce::MouseEvent& e) { selectAt (e.position.x); }
void OctaveKeyClass::mouseDrag (const juce::MouseEvent& e) { selectAt (e.position.x); }
