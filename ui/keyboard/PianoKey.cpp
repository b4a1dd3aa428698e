/*
 * Plays and draws one key of the row. NoteON turns the press height into a velocity and the key
 * index into a note, then stores that note for NoteOFF to end. Both restart the same timer, whose
 * callback repaints only if the sounding and lit flags disagree with the look that paint last
 * recorded.
 */
#include "ui/keyboard/PianoKey.h"

#include "state/MidiCntrState.h"
#include "ui/keyboard/KeyboardLogic.h"
#include "ui/panel/StsResor.h"

namespace
{
    constexpr int repaintAfterOnMs = 20;
    constexpr int repaintAfterOffMs = 30;
}

PianoKey::PianoKey (MidiCntrState& s, StsResor& r, int keyIndex)
    : state (s), resources (r), index (keyIndex), black (KeyboardLogic::isBlack (keyIndex))
{
    setInterceptsMouseClicks (false, false);
    setOpaque (true);
}

PianoKey::~PianoKey()
{
    NoteOFF();
}

int PianoKey::GetVelocity (float y) const
{
    return KeyboardLogic::GetVelocity (scale > 0.0f ? y / scale : y, black);
}

void PianoKey::NoteON (float y)
{
    // A key already sounding ignores a further press, so each Note On gets one Note Off.
    if (sounding)
        return;

    const int v = KeyboardLogic::velocityFor (state.keyVelocity, scale > 0.0f ? y / scale : y, black);
    if (v < 0)
        return;

    const int note = KeyboardLogic::noteFor (index, state.octaveShift);
    if (note < 0)
        return;

    state.Send_NoteOn_Message (state.synthChannel, note, v, true, false);
    sounding = true;
    sentNote = note;
    velocity = v;
    startTimer (repaintAfterOnMs);
}

void PianoKey::NoteOFF()
{
    if (! sounding)
        return;

    state.Send_NoteOff_Message (state.synthChannel, sentNote, true, false);
    sounding = false;
    sentNote = -1;
    // Replaces a pending 20 ms timer, so a shorter tap may never be drawn down.
    startTimer (repaintAfterOffMs);
}

void PianoKey::setScale (float newScale)
{
    scale = newScale;
    setBounds (KeyboardLogic::keyBounds (index, scale));
}

void PianoKey::placeIn (const KeyboardLogic::Row& row)
{
    scale = row.yScale;
    setBounds (KeyboardLogic::keyBounds (index, row));
}

void PianoKey::setLit (bool on)
{
    if (lit == on)
        return;
    lit = on;
    // Compared with the painted look, not the old flag: lighting a key already drawn down costs no
    // repaint.
    if ((sounding || lit) != paintedDown)
        repaint();
}

void PianoKey::timerCallback()
{
    stopTimer();
    if ((sounding || lit) != paintedDown)
        repaint();
}

void PianoKey::paint (juce::Graphics& g)
{
    paintedDown = sounding || lit;
    resources.Paint_Key (g, getLocalBounds().toFloat(), black, paintedDown);
}
