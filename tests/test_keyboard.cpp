#include "state/MidiCntrState.h"
#include "state/UpdateWords.h"
#include "support/ChangeRecorder.h"
#include "support/RecordingMidiPlatform.h"
#include "support/Snapshot.h"
#include "support/TempSettingsFolder.h"
#include "ui/keyboard/KeyBrd.h"
#include "ui/keyboard/KeyboardLogic.h"
#include "ui/window/WindowSizing.h"
#include "ui/panel/Pictures.h"
#include "ui/panel/StsResor.h"
#include "ui/window/UpdateWordDecoding.h"

#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include <memory>

namespace
{
    using Bytes = std::vector<juce::uint8>;
    using Messages = std::vector<Bytes>;

    // Channels count from 1 here but from 0 in the low half of the status byte, hence the - 1:
    // channel 5 gives 0x94.
    Bytes noteOn (int channel, int note, int velocity) { return { (juce::uint8) (0x90 + channel - 1), (juce::uint8) note, (juce::uint8) velocity }; }
    Bytes noteOff (int channel, int note) { return { (juce::uint8) (0x80 + channel - 1), (juce::uint8) note, 0 }; }
    // A bend is 14 bits, sent as the low 7 and then the high 7. The centre, 8192, becomes 0 and
    // 64; 10752 becomes 0 and 84.
    Bytes bend (int channel, int value) { return { (juce::uint8) (0xE0 + channel - 1), (juce::uint8) (value & 127), (juce::uint8) (value >> 7) }; }
    Bytes modulation (int channel, int value) { return { (juce::uint8) (0xB0 + channel - 1), 1, (juce::uint8) value }; }

    // The centre of a key in the row, at the given height (row pixels).
    juce::Point<float> keyPoint (int key, float y, float scale = 1.0f)
    {
        const auto b = KeyboardLogic::keyBounds (key, scale);
        return { (float) b.getCentreX(), y };
    }

    // The component is both the target and the origin of the event, and the position is relative
    // to it, so its mouse handlers can be called directly with one click and no movement.
    juce::MouseEvent mouseEventFor (juce::Component& c, juce::Point<float> at)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), at, {}, juce::MouseInputSource::defaultPressure,
                 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false };
    }

    // Members are destroyed in reverse order, so the keyboard goes first, while the state and the
    // recording platform it sends through still exist. It is held by pointer so that a test can
    // close it early with reset and then look at what closing sent.
    class Keyboard : public ::testing::Test
    {
    protected:
        Keyboard()
        {
            Pictures::buildAll();
            state.midiOut->Activate_Port (1);
            // Both outputs are emptied last, so that anything sent while the port was opened does
            // not turn up in a test's first comparison.
            recorder.takeSent();
            takeHost();
        }

        // The copy, the clearing of the buffer and the resetting of its queued flag share one
        // locked section, so nobody else holding the lock can add a message between copy and clear
        // and have it lost.
        Messages takeHost()
        {
            const juce::ScopedLock sl (state.lock);
            Messages m;
            for (const auto e : state.hostOutBuffer)
                m.emplace_back (e.data, e.data + e.numBytes);
            state.hostOutBuffer.clear();
            state.hostOutQueued = false;
            return m;
        }

        KeyOverlay& overlay() { return keys->getPad().getOverlay(); }
        // The default height of 120 is below the black keys, which end at 100, so it suits white
        // keys. A black key needs a smaller height, such as 50, or the press lands on the white
        // key under it.
        void press (int key, float y = 120.0f) { const auto p = keyPoint (key, y); overlay().pressAt (p.x, p.y); }

        TempSettingsFolder folder;
        RecordingMidiPlatform recorder;
        ScopedMidiPlatform installed { recorder };
        MidiCntrState state;
        StsResor resources;
        std::unique_ptr<KeyBrd> keys = std::make_unique<KeyBrd> (state, resources);
    };
}

// At scale 1 a white key is 25 pixels wide and the row is 950 by 152. The right and bottom edges
// are outside: x 949 is key 64, x 950 is no key. At scale 2 the limits double, so 1899 is the last
// column.
TEST (KeyboardLogic, HitTestFollowsTheKeysAndTheirGaps)
{
    struct Case { float x, y, scale; int key; };
    const Case cases[] = {
        { 0.0f, 10.0f, 1.0f, 0 },      // C, upper part
        { 15.0f, 10.0f, 1.0f, 1 },     // C# from its left edge
        { 32.0f, 10.0f, 1.0f, 1 },     // the 2 pixels after C# still belong to it
        { 33.0f, 10.0f, 1.0f, 2 },     // D starts 2 after C#'s right edge
        { 20.0f, 110.0f, 1.0f, 0 },    // below a black key: the white key under it
        { 55.0f, 99.0f, 1.0f, 3 },     // D#
        { 55.0f, 100.0f, 1.0f, 4 },    // the black key is 100 high: E (50-75) under it
        { 949.0f, 151.0f, 1.0f, 64 },  // the last E
        { 925.0f, 10.0f, 1.0f, 63 },   // the last D# covers 919-935
        { -1.0f, 10.0f, 1.0f, -1 },    // out of the row: no key
        { -1.0f, 120.0f, 1.0f, -1 },
        { 950.0f, 120.0f, 1.0f, -1 },
        { 10.0f, 152.0f, 1.0f, -1 },
        { 10.0f, -0.5f, 1.0f, -1 },
        { 40.0f, 50.0f, 2.0f, 1 },     // C# is 30-62 at scale 2
        { 65.0f, 50.0f, 2.0f, 1 },     // its gap is 4 pixels at scale 2
        { 66.5f, 50.0f, 2.0f, 2 },
        { 1899.0f, 300.0f, 2.0f, 64 },
        { 1900.0f, 300.0f, 2.0f, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (KeyboardLogic::getKey (c.x, c.y, c.scale), c.key) << c.x << ", " << c.y << " at " << c.scale;
}

// A white key counts from height 52 and a black key from its top, and the product is cut to a
// whole number: 50 x 1.27 = 63.5 gives 63. A white key at height 10 would come out negative and is
// raised to 5, while -1 marks a height outside the key.
TEST (KeyboardLogic, VelocityFromTheClickHeight)
{
    struct Case { float y; bool black; int velocity; };
    const Case cases[] = {
        { 100.0f, false, 60 },   // (100 - 52) x 1.27 = 60.96
        { 10.0f, false, 5 },     // at least 5
        { 152.0f, false, 127 },
        { 153.0f, false, -1 },   // outside the key
        { -1.0f, false, -1 },
        { 50.0f, true, 63 },
        { 100.0f, true, 127 },
        { 120.0f, true, 127 },   // below a black key's end: 127 x 1.27, limited
    };
    for (const auto& c : cases)
        EXPECT_EQ (KeyboardLogic::GetVelocity (c.y, c.black), c.velocity) << c.y << (c.black ? " black" : " white");

    // A note is the key plus 12 for each octave of shift: 64 + 72 = 136 is past MIDI's top note
    // and gives -1, while 55 + 72 = 127 just fits. A missing key stays -1 instead of turning into
    // note 23.
    EXPECT_EQ (KeyboardLogic::noteFor (64, 6), -1) << "note 136";
    EXPECT_EQ (KeyboardLogic::noteFor (55, 6), 127);
    EXPECT_EQ (KeyboardLogic::noteFor (-1, 2), -1);
}

// Seven white keys make an octave of twelve notes, so white key 25 lies in octave 3 and its window
// starts at 36. At x 187 the white key is 69, in octave 9, whose 108 is held at 72. The x values
// 29 and 30 fall on either side of an octave boundary.
TEST (KeyboardLogic, OctaveSelectorWindowStart)
{
    // p = x / s - 25 s; white key p / 3.573; its octave's C, limited to 0..72.
    struct Case { float x, s; int start; };
    const Case cases[] = {
        { 0.0f, 0.7f, 0 },        // p < 0
        { 30.0f, 0.7f, 12 },      // p = 25.36: white key 7
        { 29.0f, 0.7f, 0 },       // p = 23.93: white key 6
        { 75.0f, 0.7f, 36 },      // p = 89.6: white key 25
        { 187.0f, 0.7f, 72 },     // octave 9 is past the highest window
        { 30.0f, 1.4f, 0 },       // at editor scale 2 the offset is 35 units
        { 100.0f, 1.4f, 12 },     // p = 36.4: white key 10
        { 150.0f, 1.4f, 24 },     // p = 72.1: white key 20
    };
    for (const auto& c : cases)
        EXPECT_EQ (KeyboardLogic::octaveWindowStart (c.x, c.s), c.start) << c.x << " at " << c.s;
}

TEST_F (Keyboard, KeysPlayOnTheInstrumentOnly)
{
    // The channel comes from the state, and key 0 at octave shift 2 is note 24. The repeated press
    // and the repeated release below must both stay silent, so that note-ons and note-offs remain
    // in pairs.
    state.synthChannel = 5;
    press (0);
    EXPECT_EQ (recorder.takeBytes(), (Messages { noteOn (5, 24, 100) }));
    EXPECT_TRUE (takeHost().empty()) << "notes never go to the host";
    EXPECT_TRUE (keys->getPad().getKeyObj (0).isSounding());

    press (0);
    EXPECT_TRUE (recorder.takeBytes().empty()) << "a sounding key ignores another press";

    overlay().release();
    EXPECT_EQ (recorder.takeBytes(), (Messages { noteOff (5, 24) }));
    overlay().release();
    EXPECT_TRUE (recorder.takeBytes().empty());
}

TEST_F (Keyboard, VelocityFromTheHeightAtLowSettings)
{
    // A setting below 5 lets the click height decide the velocity. The release inside the loop is
    // needed because a key that still sounds ignores the next press, and its note-off must be
    // taken before the next comparison.
    state.keyVelocity = 3;
    struct Case { int key; float y; Bytes sent; };
    const Case cases[] = {
        { 0, 100.0f, noteOn (1, 24, 60) },
        { 0, 10.0f, noteOn (1, 24, 5) },
        { 1, 50.0f, noteOn (1, 25, 63) },
    };
    for (const auto& c : cases)
    {
        press (c.key, c.y);
        EXPECT_EQ (recorder.takeBytes(), (Messages { c.sent })) << c.key << " at " << c.y;
        overlay().release();
        recorder.takeBytes();
    }

    // A black key is 100 high: at 110 the press plays the white key under it.
    state.keyVelocity = 100;
    overlay().pressAt (keyPoint (1, 0).x, 110.0f);
    EXPECT_EQ (recorder.takeBytes(), (Messages { noteOn (1, 24, 100) }));
}

TEST_F (Keyboard, NotesAbove127AreNotPlayed)
{
    // Window start 72 is shift 6, which puts key 55 on note 127 and keys 56 to 64 on 128 to 136.
    // Releasing one of those must not send a note-off either, since no note was started.
    keys->getOctave().PutValue (72);
    ASSERT_EQ (state.octaveShift, 6);
    for (int key = 56; key <= 64; ++key)
    {
        press (key, KeyboardLogic::isBlack (key) ? 50.0f : 120.0f);
        EXPECT_TRUE (recorder.takeBytes().empty()) << key;
        EXPECT_FALSE (keys->getPad().getKeyObj (key).isSounding()) << key;
        overlay().release();
        EXPECT_TRUE (recorder.takeBytes().empty()) << key;
    }
    press (55, 50.0f);
    EXPECT_EQ (recorder.takeBytes(), (Messages { noteOn (1, 127, 100) }));
}

// Moving from a sounding key to another takes two events: the first ends the old note, and the
// next one on the new key starts its note. That is why D is dragged to twice. With no key held, as
// on coming back into the row, one event is enough to play E.
TEST_F (Keyboard, DraggingPlaysEachKeyInTurnAndLeavingTheRowIsNoKey)
{
    press (0);
    overlay().dragTo (keyPoint (0, 120).x + 3, 120);   // same key
    overlay().dragTo (keyPoint (2, 120).x, 120);       // to D: C ends
    overlay().dragTo (keyPoint (2, 120).x + 1, 120);   // D starts
    EXPECT_EQ (recorder.takeBytes(), (Messages { noteOn (1, 24, 100), noteOff (1, 24), noteOn (1, 26, 100) }));

    overlay().dragTo (keyPoint (2, 120).x, 160.0f);   // below the row: D ends
    overlay().dragTo (-5.0f, 30.0f);                  // left of the row: still nothing
    EXPECT_EQ (recorder.takeBytes(), (Messages { noteOff (1, 26) }));
    EXPECT_EQ (overlay().getRememberedKey(), -1);

    overlay().dragTo (keyPoint (4, 120).x, 120);      // back in: E plays
    overlay().release();
    EXPECT_EQ (recorder.takeBytes(), (Messages { noteOn (1, 28, 100), noteOff (1, 28) }));

    overlay().pressAt (2000.0f, 10.0f);               // a press outside plays nothing
    EXPECT_TRUE (recorder.takeBytes().empty());
}

TEST_F (Keyboard, NoNoteIsLeftHanging)
{
    // Each way of losing the key ends the note that was sent (24), even when
    // the octave moved in between.
    const std::pair<const char*, std::function<void()>> losses[] = {
        { "mouse up", [&] { overlay().mouseUp (mouseEventFor (overlay(), { 5, 120 })); } },
        { "mouse leaves", [&] { overlay().mouseExit (mouseEventFor (overlay(), { -3, 120 })); } },
        { "focus lost", [&] { overlay().focusLost (juce::Component::focusChangedByMouseClick); } },
        { "keyboard hidden", [&] { keys->setVisible (true); keys->setVisible (false); } },
        { "releaseAll", [&] { keys->releaseAll(); } },
        { "editor closed", [&] { keys.reset(); } },
    };

    for (const auto& [what, lose] : losses)
    {
        // Each case gets a new keyboard, since the last one destroys it, and window 24 brings back
        // shift 2 after the previous case left it at 4.
        keys = std::make_unique<KeyBrd> (state, resources);
        keys->getOctave().PutValue (24);
        overlay().mouseDown (mouseEventFor (overlay(), keyPoint (0, 120)));
        ASSERT_EQ (recorder.takeBytes(), (Messages { noteOn (1, 24, 100) })) << what;
        // A note-off worked out again from the key and this shift would be 48, leaving 24
        // sounding. The release has to use the note that was really sent.
        state.octaveShift = 4;

        lose();
        EXPECT_EQ (recorder.takeBytes(), (Messages { noteOff (1, 24) })) << what;
    }
}

TEST_F (Keyboard, ChangingOctaveEndsTheHeldNote)
{
    auto& octave = keys->getOctave();
    EXPECT_EQ (octave.getWindowStart(), 24) << "matches octave shift 2";
    ChangeRecorder reports (octave);

    press (0);
    recorder.takeBytes();
    // At x 75 the white key is 25, so the window is 36 and the shift 36 / 12 = 3. At x 76 it is
    // white key 25 again, which leaves nothing to report.
    octave.selectAt (75.0f);    // window 36 at editor scale 1
    EXPECT_EQ (state.octaveShift, 3);
    EXPECT_EQ (reports.count, 1);
    EXPECT_EQ (recorder.takeBytes(), (Messages { noteOff (1, 24) }));

    octave.selectAt (76.0f);    // the same window: no report
    EXPECT_EQ (reports.count, 1);

    // The held press plays the new octave once the pointer moves.
    overlay().dragTo (keyPoint (0, 120).x + 1, 120);
    EXPECT_EQ (recorder.takeBytes(), (Messages { noteOn (1, 36, 100) }));
}

TEST_F (Keyboard, PitchWheelBendsAndSpringsBack)
{
    auto& wheel = keys->getPitchWheel();
    ASSERT_EQ (wheel.getValue(), 64);
    state.synthChannel = 3;

    wheel.pressAt (100);
    // Going up one pixel adds one to the wheel, from 64 to 65 at y 99 and to 84 at y 80. The bend
    // is that value times 128, so the last one is 84 x 128 = 10752.
    for (int y = 99; y >= 80; --y)
        wheel.dragTo (y);
    auto sent = recorder.takeBytes();
    ASSERT_EQ (sent.size(), 20u) << "one bend per pixel";
    EXPECT_EQ (sent.front(), bend (3, 65 * 128));
    EXPECT_EQ (sent.back(), bend (3, 10752));
    EXPECT_EQ (takeHost(), sent) << "the host gets the same bends";

    wheel.release();
    EXPECT_EQ (recorder.takeBytes(), (Messages { bend (3, 8192) }));
    EXPECT_EQ (takeHost(), (Messages { bend (3, 8192) }));

    // Bent when the editor closes: back to rest.
    wheel.pressAt (50);
    // No release follows, so the wheel is still off its centre when the keyboard is destroyed.
    // Closing has to send the centre bend, or the instrument would stay out of tune.
    wheel.dragTo (10);
    recorder.takeBytes();
    keys.reset();
    EXPECT_EQ (recorder.takeBytes(), (Messages { bend (3, 8192) }));
}

TEST_F (Keyboard, ModulationWheelSendsCc1AndStays)
{
    // The host's copy of a controller goes out on the state's host channel.
    state.hostChannel = 2;
    auto& wheel = keys->getModWheel();
    wheel.pressAt (100);
    wheel.dragTo (99);
    // Two pixels in one move give a single message with the final value, 1 + 2 = 3, and none for
    // the step between.
    wheel.dragTo (97);
    wheel.release();
    EXPECT_EQ (recorder.takeBytes(), (Messages { modulation (1, 1), modulation (1, 3) }));
    EXPECT_EQ (takeHost(), (Messages { modulation (2, 1), modulation (2, 3) }));
    EXPECT_EQ (wheel.getValue(), 3) << "no spring";

    keys->setModWheel (127);
    EXPECT_TRUE (recorder.takeBytes().empty()) << "a received value moves it silently";
    wheel.wheelStep (1);
    EXPECT_TRUE (recorder.takeBytes().empty()) << "already at 127";
    wheel.wheelStep (-1);
    EXPECT_EQ (recorder.takeBytes(), (Messages { modulation (1, 126) }));

    wheel.pressAt (0);
    // From 126, a move of 500 pixels up would reach 626 and is held at 127. The single message
    // found after the reset comes from this drag; closing adds none.
    wheel.dragTo (-500);
    EXPECT_EQ (wheel.getValue(), 127);
    EXPECT_EQ (wheel.getFrame(), 34);
    keys.reset();
    EXPECT_EQ (recorder.takeBytes(), (Messages { modulation (1, 127) })) << "closing leaves the modulation where it is";
}

TEST_F (Keyboard, ReceivedBendMovesThePitchWheelSilently)
{
    // The wheel is first moved off its centre, so that the 64 below shows the received bend really
    // set it. Decoding turns the 14-bit 8192 into 8192 / 128 = 64.
    keys->setPitchWheel (100);
    const auto action = decodeUpdateWord (UpdateWords::pitchBend + UpdateWords::channelBits (1) + 8192);
    ASSERT_EQ (action.kind, WindowAction::Kind::pitchWheel);
    keys->setPitchWheel (action.value);
    EXPECT_EQ (keys->getPitchWheel().getValue(), 64);
    EXPECT_TRUE (recorder.takeBytes().empty());
    EXPECT_TRUE (takeHost().empty());

    keys.reset();
    EXPECT_TRUE (recorder.takeBytes().empty()) << "a wheel at rest sends nothing on closing";
}

TEST_F (Keyboard, VelocityControlArmsInItsSlot)
{
    // The velocity is 127 minus the height in design units: 27 gives 100, 125 gives 2, and -40
    // would give 167 but stops at 127. At scale 2 a height of 54 is 27 units. The place of the
    // press decides whether the drag counts.
    struct Case { float scale, x, y; int velocity; };
    const Case cases[] = {
        { 1.0f, 10.0f, 27.0f, 100 },
        { 1.0f, 10.0f, 125.0f, 2 },     // below 5: keys use the click height
        { 1.0f, 10.0f, -40.0f, 127 },
        { 2.0f, 60.0f, 54.0f, 100 },    // heights in design units
        { 1.0f, 45.0f, 27.0f, 77 },     // outside the slot: not armed, unchanged
    };
    for (const auto& c : cases)
    {
        // No armed case results in 77, so an untouched setting can be told from a changed one.
        state.keyVelocity = 77;
        keys->ScaleMe (c.scale, 0, 0, 1182, 172);
        auto& v = keys->getVelocity();
        v.pressAt (c.x, 0.0f);
        v.dragTo (c.y);
        v.release();
        EXPECT_EQ (state.keyVelocity, c.velocity) << c.scale << ": " << c.x << ", " << c.y;
    }
}

TEST_F (Keyboard, TitleStripMovesBetweenTheLimitsAndReports)
{
    keys->setOnline (true);
    EXPECT_EQ (keys->getCaption(), "DSI:  PROPHET 6 KBD ON-LINE");
    keys->setOnline (false);
    EXPECT_EQ (keys->getCaption(), "OFF-LINE");

    keys->ScaleMe (0.5f, 0, 300, 2426, 172);
    EXPECT_EQ (keys->getBounds(), juce::Rectangle<int> (0, 300, 1213, 86));
    EXPECT_EQ (keys->getPad().getBounds(), juce::Rectangle<int> (116, 10, 1097, 76)) << "the row fills the strip";
    EXPECT_TRUE (keys->isOnTitleStrip (10, 9));
    EXPECT_FALSE (keys->isOnTitleStrip (10, 10));
    EXPECT_FALSE (keys->isOnTitleStrip (1213 - 60, 5)) << "the rightmost 60 pixels";

    ChangeRecorder reports (*keys);

    keys->setDragLimits (74, 300);
    keys->beginTitleDrag (1000);
    keys->dragTitleTo (900);
    EXPECT_EQ (keys->getY(), 200);
    keys->dragTitleTo (0);
    EXPECT_EQ (keys->getY(), 74);
    keys->dragTitleTo (5000);
    EXPECT_EQ (keys->getY(), 300);
    EXPECT_EQ (reports.count, 0);
    keys->endTitleDrag();
    EXPECT_EQ (reports.count, 1);
    keys->endTitleDrag();
    EXPECT_EQ (reports.count, 1) << "a release without a drag";
}

TEST_F (Keyboard, StripSnapshots)
{
    keys->ScaleMe (1.0f, 0, 0, 1182, 172);
    keys->setOnline (true);
    keys->setModWheel (90);
    keys->setPitchWheel (100);
    state.keyVelocity = 100;
    press (12);
    press (13, 50);
    press (31);
    keys->getPad().getKeyObj (12).repaint();
    EXPECT_TRUE (Snapshot::matches (Snapshot::render (*keys, 1.0f), "keyboard_1x"));
    EXPECT_TRUE (Snapshot::matches (Snapshot::render (*keys, 2.0f), "keyboard_2x"));
    keys->getOctave().PutValue (0);
    keys->setOnline (false);
    keys->ScaleMe (0.5f, 0, 0, 1182, 172);
    EXPECT_TRUE (Snapshot::matches (Snapshot::render (*keys, 1.0f), "keyboard_half"));
    // Across the smallest window, at the smallest scale the strip takes.
    const int narrowest = WindowSizing::metricsFor (true).minWidth;
    const float smallest = KeyboardLogic::stripScale (narrowest);
    EXPECT_EQ (smallest, KeyboardLogic::minStripScale);
    keys->ScaleMe (smallest, 0, 0, (int) std::ceil ((float) narrowest / smallest), 172);
    EXPECT_TRUE (Snapshot::matches (Snapshot::render (*keys, 1.0f), "keyboard_min"));
}

// The key row fills the strip right of the wheels at any width: as many keys
// of at least the design width as fit, stretched to the edge, more keys
// (up to 104) in wider strips; the strip never shrinks below a readable scale.
TEST (KeyboardLogic, TheRowFillsItsStripAtAnyWidth)
{
    struct Case { int windowWidth; int keys; };
    const Case cases[] = {
        { 454, 34 },     // the narrowest window: 20 white keys at the least scale
        { 800, 65 },
        { 1182, 65 },    // the design strip
        { 1190, 65 },
        { 1600, 92 },
        { 2426, 104 },   // the widest window: 61 white keys, each wider
    };
    for (const auto& c : cases)
    {
        const float s = KeyboardLogic::stripScale (c.windowWidth);
        EXPECT_GE (s, KeyboardLogic::minStripScale) << c.windowWidth;
        EXPECT_LE (s, 1.0f) << c.windowWidth;
        const float rowWidth = (float) c.windowWidth - 232.0f * s;
        const auto row = KeyboardLogic::rowFor (rowWidth, s);
        EXPECT_EQ (row.numKeys, c.keys) << c.windowWidth;
        EXPECT_NEAR (row.widthPixels(), rowWidth, 0.5f) << "no empty part at " << c.windowWidth;
        EXPECT_GE (row.xScale, s) << "keys never narrower than the design at " << c.windowWidth;
        EXPECT_FALSE (KeyboardLogic::isBlack (row.numKeys - 1)) << "ends on a white key";

        // Every key is hit at its own centre, the last one too, and the
        // right edge of the row is no key.
        for (int k = 0; k < row.numKeys; ++k)
        {
            const auto b = KeyboardLogic::keyBounds (k, row);
            const float y = KeyboardLogic::isBlack (k) ? 50.0f * s : 130.0f * s;
            const float x = KeyboardLogic::isBlack (k) ? (float) b.getCentreX()
                                                      : (float) b.getX() + (float) b.getWidth() * 0.5f;
            if (! KeyboardLogic::isBlack (k))
                EXPECT_EQ (KeyboardLogic::getKey (x, y, row), k) << k << " at " << c.windowWidth;
            else
                EXPECT_EQ (KeyboardLogic::getKey (x, y, row), k) << k << " at " << c.windowWidth;
        }
        EXPECT_EQ (KeyboardLogic::getKey (rowWidth + 1.0f, 130.0f * s, row), -1) << c.windowWidth;
    }
}

TEST_F (Keyboard, AWiderStripPlaysMoreKeysAndEachEndsItsNote)
{
    keys->ScaleMe (1.0f, 0, 0, 2426, 172);
    ASSERT_EQ (keys->getPad().getNumKeys(), 104);
    EXPECT_EQ (keys->getPad().getRight(), 2426);
    const auto row = keys->getPad().getRow();
    const auto top = KeyboardLogic::keyBounds (103, row);
    overlay().pressAt ((float) top.getCentreX(), 130.0f);
    EXPECT_TRUE (keys->getPad().getKeyObj (103).isSounding());
    EXPECT_EQ (recorder.takeBytes(), (Messages { noteOn (1, 24 + 103, 100) }));

    // Narrowing the strip takes the key away, and its note with it.
    keys->ScaleMe (1.0f, 0, 0, 1182, 172);
    EXPECT_EQ (keys->getPad().getNumKeys(), 65);
    EXPECT_EQ (recorder.takeBytes(), (Messages { noteOff (1, 127) }));
}

// Received notes light their keys, following the octave shift; the lit key
// plays as before.
TEST_F (Keyboard, ReceivedNotesLightTheirKeys)
{
    auto& pad = keys->getPad();
    keys->showReceivedNote (24 + 12, true);
    keys->showReceivedNote (5, true);         // below the row at octave 2
    EXPECT_TRUE (pad.getKeyObj (12).isLit());
    EXPECT_FALSE (pad.getKeyObj (5).isLit());
    EXPECT_TRUE (recorder.takeBytes().empty()) << "lighting sends nothing";

    keys->getOctave().PutValue (0);
    pad.refreshLights();
    EXPECT_FALSE (pad.getKeyObj (12).isLit());
    EXPECT_TRUE (pad.getKeyObj (36).isLit());
    EXPECT_TRUE (pad.getKeyObj (5).isLit());

    keys->showReceivedNote (36, false);
    EXPECT_FALSE (pad.getKeyObj (36).isLit());
    EXPECT_TRUE (pad.getKeyObj (5).isLit());
}
