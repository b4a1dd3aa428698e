#include "ui/keyboard/OctaveKeyClass.h"

#include "state/MidiCntrState.h"
#include "ui/keyboard/KeyboardLogic.h"
#include "ui/panel/Pictures.h"

using namespace KeyboardLogic;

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
}

void OctaveKeyClass::mouseDown (const juce::MouseEvent& e) { selectAt (e.position.x); }
void OctaveKeyClass::mouseDrag (const juce::MouseEvent& e) { selectAt (e.position.x); }
