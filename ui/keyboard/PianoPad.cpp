/*
 * Handles the mouse for the whole key row through one transparent layer, because the keys take no
 * clicks themselves. The overlay finds the key under the pointer, remembers it and switches its
 * note on or off, so a drag can cross from key to key. Mouse up, mouse exit and focus loss all end
 * in release.
 */
#include "ui/keyboard/PianoPad.h"

#include "ui/keyboard/KeyboardLogic.h"

KeyOverlay::KeyOverlay (PianoPad& p) : pad (p)
{
    // Taking the focus on a press lets a focus change elsewhere end the notes.
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);
}

int KeyOverlay::getKey (float x, float y) const
{
    return KeyboardLogic::getKey (x, y, pad.getScale());
}

void KeyOverlay::pressAt (float x, float y)
{
    // Outside the row this is -1 and nothing plays. y can be passed on unchanged because every key
    // starts at the top of the row.
    remembered = getKey (x, y);
    if (remembered >= 0)
        pad.getKeyObj (remembered).NoteON (y);
}

// Changing key takes two events: dragging from key 10 to key 12 first ends 10 and remembers none,
// and the next drag event starts 12. Movement within the same key does nothing.
void KeyOverlay::dragTo (float x, float y)
{
    const int key = getKey (x, y);
    if (key == remembered)
        return;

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
    // Ends all keys, not only the remembered one; keys that are not sounding ignore it.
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
PianoPad::PianoPad (MidiCntrState& state, StsResor& resources)
{
    keys.reserve (KeyboardLogic::numKeys);
    // Stored in row order, so a key number from the hit test is also the index here.
    for (int k = 0; k < KeyboardLogic::numKeys; ++k)
        keys.push_back (std::make_unique<PianoKey> (state, resources, k));

    // Black keys lie above the white ones, the overlay above all.
    for (auto& key : keys)
        if (! key->isBlack())
            addAndMakeVisible (*key);
    for (auto& key : keys)
        if (key->isBlack())
            addAndMakeVisible (*key);
    addAndMakeVisible (overlay);

    ScaleMe (1.0f);
}

PianoPad::~PianoPad()
{
    releaseAllKeys();
}

void PianoPad::ScaleMe (float newScale)
{
    scale = newScale;
    for (auto& key : keys)
        key->setScale (scale);
    setSize ((int) ((float) (KeyboardLogic::numWhiteKeys * KeyboardLogic::whiteWidth) * scale),
             (int) ((float) KeyboardLogic::whiteHeight * scale));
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
    // Covering the pad exactly makes the overlay's mouse coordinates those of the key row, as the
    // hit test expects.
    overlay.setBounds (getLocalBounds());
}
