/*
 * Turns pointer gestures over the key row into notes and shows received notes as lit keys. The
 * overlay finds the key under the pointer from the pad's row, remembers its index and calls that
 * key's NoteON or NoteOFF. The pad owns the keys and rebuilds, places and relights them whenever
 * the row changes. Received notes are kept by note number, not by key, so the lights can be worked
 * out again for another octave shift.
 */
#include "ui/keyboard/PianoPad.h"

#include "state/MidiCntrState.h"
#include "ui/keyboard/KeyboardLogic.h"

#include <cmath>

KeyOverlay::KeyOverlay (PianoPad& p) : pad (p)
{
    // Taking the focus on a press lets a focus change elsewhere end the notes.
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);
}

int KeyOverlay::getKey (float x, float y) const
{
    return KeyboardLogic::getKey (x, y, pad.getRow());
}

void KeyOverlay::pressAt (float x, float y)
{
    remembered = getKey (x, y);
    if (remembered >= 0)
        pad.getKeyObj (remembered).NoteON (y);
}

void KeyOverlay::dragTo (float x, float y)
{
    const int key = getKey (x, y);
    if (key == remembered)
        return;

    // Moving to another key takes two drag events: the first ends the old note and forgets the
    // key, the next starts whichever key is then under the pointer. A press that hit no key can
    // therefore still start one by dragging.
    if (remembered >= 0)
    {
        pad.getKeyObj (remembered).NoteOFF();
        remembered = -1;
    }
    else if (key >= 0)
    {
        remembered = key;
        pad.getKeyObj (key).NoteON (y);
    }
}

void KeyOverlay::release()
{
    remembered = -1;
    // Ends every key, not just the remembered one, so the result does not depend on the index
    // being right.
    pad.releaseAllKeys();
}

void KeyOverlay::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.position.x, e.position.y);
}

void KeyOverlay::mouseDrag (const juce::MouseEvent& e)
{
    dragTo (e.position.x, e.position.y);
}

void KeyOverlay::mouseUp (const juce::MouseEvent&)
{
    release();
}

void KeyOverlay::mouseExit (const juce::MouseEvent&)
{
    release();
}

void KeyOverlay::focusLost (FocusChangeType)
{
    release();
}

//==============================================================================
PianoPad::PianoPad (MidiCntrState& s, StsResor& r) : state (s), resources (r)
{
    addAndMakeVisible (overlay);
    ScaleMe (1.0f);
}

PianoPad::~PianoPad()
{
    releaseAllKeys();
}

void PianoPad::setKeyCount (int count)
{
    count = juce::jlimit (1, KeyboardLogic::maxKeys, count);
    if (count == (int) keys.size())
        return;

    // A key that goes ends its note first.
    overlay.release();
    // The release has also cleared the remembered index, so no later drag can reach a removed key
    // through getKeyObj, which does not check its index.
    while ((int) keys.size() > count)
        keys.pop_back();
    while ((int) keys.size() < count)
    {
        keys.push_back (std::make_unique<PianoKey> (state, resources, (int) keys.size()));
        addAndMakeVisible (*keys.back());
    }

    // Black keys lie above the white ones, the overlay above all.
    for (auto& key : keys)
        if (! key->isBlack())
            key->toFront (false);
    for (auto& key : keys)
        if (key->isBlack())
            key->toFront (false);
    // Children added later lie above earlier ones, so the overlay has to be raised again after new
    // keys.
    overlay.toFront (false);
}

void PianoPad::ScaleMe (float scale)
{
    row = KeyboardLogic::standardRow (scale);
    setKeyCount (row.numKeys);
    for (auto& key : keys)
        key->placeIn (row);
    setSize ((int) row.widthPixels(), (int) row.heightPixels());
    refreshLights();
}

void PianoPad::layoutRow (float widthPixels, float scale)
{
    row = KeyboardLogic::rowFor (widthPixels, scale);
    setKeyCount (row.numKeys);
    for (auto& key : keys)
        key->placeIn (row);
    // Rounded up so that a fractional width keeps its last pixel column: 700.4 gives 701.
    setSize ((int) std::ceil (row.widthPixels()), (int) row.heightPixels());
    refreshLights();
}

void PianoPad::setReceivedNote (int note, bool on)
{
    // The range is tested first because bitset::test throws beyond 127. There is one bit per note,
    // so a repeated on changes nothing and a single off clears it.
    if (note < 0 || note > 127 || received.test ((size_t) note) == on)
        return;
    // Stored even when no key shows the note; refreshLights can light it once the octave shift
    // brings it into the row.
    received.set ((size_t) note, on);
    const int key = KeyboardLogic::keyForNote (note, state.octaveShift, (int) keys.size());
    if (key >= 0)
        keys[(size_t) key]->setLit (on);
}

bool PianoPad::isNoteReceived (int note) const
{
    return note >= 0 && note <= 127 && received.test ((size_t) note);
}

void PianoPad::clearReceivedNotes()
{
    received.reset();
    refreshLights();
}

void PianoPad::refreshLights()
{
    for (auto& key : keys)
    {
        const int note = KeyboardLogic::noteFor (key->getIndex(), state.octaveShift);
        key->setLit (note >= 0 && received.test ((size_t) note));
    }
}

void PianoPad::releaseAllKeys()
{
    for (auto& key : keys)
        key->NoteOFF();
}

bool PianoPad::anySounding() const
{
    for (auto& key : keys)
        if (key->isSounding())
            return true;
    return false;
}

void PianoPad::resized()
{
    overlay.setBounds (getLocalBounds());
}
