/*
 * Checks the overlays that cover the editor: their centred boxes, button places, clamping, answers
 * to button clicks, closing and drawn look. Most tests build an overlay for a given parent size
 * and read its state directly; where a report matters, Owner or ChangeRecorder listens and the
 * test compares the recorded answers. Owner can also destroy the overlay inside the report, so a
 * button must survive its own overlay vanishing during the callback. The pictures are compared
 * last, with the overlay laid over a striped backdrop of the same size.
 */
#include "support/ChangeRecorder.h"
#include "support/Snapshot.h"
#include "ui/panel/Pictures.h"
#include "ui/window/AboutPanel.h"
#include "ui/window/MsgCont.h"
#include "ui/window/ProgBar.h"
#include "ui/window/UpdHostCont.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // Listens to an overlay's buttons as the editor does, records what each
    // report answers and may delete the overlay from inside the report.
    template <typename Overlay>
    struct Owner : juce::ChangeListener
    {
        // Takes ownership of the overlay; the buttons must belong to that overlay, because the
        // fallback in the callback compares against its cancel button.
        Owner (std::unique_ptr<Overlay> o, std::initializer_list<StsBut*> buttons, bool deleteOnReport = false)
            : overlay (std::move (o)), deleting (deleteOnReport)
        {
            for (auto* b : buttons)
                b->addChangeListener (this);
        }

        // The answer is read first because source is a part of the overlay and the reset destroys
        // both. After a deleting report nothing may touch the overlay or its buttons again, and a
        // second report would dereference a null pointer.
        void changeListenerCallback (juce::ChangeBroadcaster* source) override
        {
            // Chosen at compile time per overlay type: without an answerOf the else branch is
            // built instead, and there anything but the cancel button counts as answerNone.
            if constexpr (requires { overlay->answerOf (source); })
                answers.push_back (overlay->answerOf (source));
            else
                answers.push_back (source == &overlay->getCancelButton() ? OverlayBox::answerCancel : OverlayBox::answerNone);
            if (deleting)
                overlay.reset();
        }

        std::unique_ptr<Overlay> overlay;
        bool deleting;
        std::vector<int> answers;
    };

    template <typename Overlay, typename... Args>
    std::unique_ptr<Overlay> make (Args&&... args) { return std::make_unique<Overlay> (std::forward<Args> (args)...); }

    // A stand-in for the editor under an overlay, so the dimming shows.
    struct Backdrop : juce::Component
    {
        Backdrop() { setSize (800, 500); }
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (0xff6b7078));
            g.setColour (juce::Colour (0xffd8d2c8));
            // Stripes 20 wide every 40 pixels, so light and dark ground both lie under the
            // overlay.
            for (int x = 0; x < getWidth(); x += 40)
                g.fillRect (x, 0, 20, getHeight());
        }
    };

    ::testing::AssertionResult snapshotOver (juce::Component& overlay, const std::string& name)
    {
        Pictures::buildAll();
        Backdrop backdrop;
        overlay.setBounds (backdrop.getLocalBounds());
        backdrop.addAndMakeVisible (overlay);
        auto result = Snapshot::matches (Snapshot::render (backdrop, 1.0f), name);
        // The overlay belongs to the caller and outlives the local backdrop, so it is detached
        // before returning.
        backdrop.removeChildComponent (&overlay);
        return result;
    }
}

TEST (ProgBar, ClampsTheValueAndFillsThreePixelsPerStep)
{
    ProgBar bar (0, 100, 0, 1000, 600);
    // Centred in 1000 x 600: (1000 - 400) / 2 = 300 and (600 - 40) / 2 = 280. The cancel button
    // starts at 320, right at the box's lower edge.
    EXPECT_EQ (bar.getBox(), juce::Rectangle<int> (300, 280, 400, 40));
    EXPECT_EQ (bar.getCancelButton().getBounds(), juce::Rectangle<int> (619, 320, 60, 24));

    struct Case { int given, value, fill; };
    const Case cases[] = { { 0, 0, 0 }, { 50, 50, 150 }, { 100, 100, 300 }, { 150, 100, 300 }, { -5, 0, 0 } };
    for (const auto& c : cases)
    {
        // Only the value is clamped: 150 is held as 100 and fills 300 pixels, while the text stays
        // "U1:150" as handed in.
        bar.ValueChanged (c.given, "U1:" + juce::String (c.given));
        EXPECT_EQ (bar.getValue(), c.value) << c.given;
        EXPECT_EQ (bar.getFillWidth(), c.fill) << c.given;
        EXPECT_EQ (bar.getText(), "U1:" + juce::String (c.given));
    }

    EXPECT_EQ (ProgBar::fillWidthFor (99, 0, 99), 297);
    // 500 steps would need 1500 pixels, so the result stops at 384.
    EXPECT_EQ (ProgBar::fillWidthFor (500, 0, 1000), 384) << "never wider than the track";
    // 15 is 5 * 3; counting from the minimum would have given 0.
    EXPECT_EQ (ProgBar::fillWidthFor (5, 5, 5), 15) << "a range of one value";
    EXPECT_EQ (ProgBar (10, 20, 99, 800, 400).getValue(), 20) << "the start value is clamped too";
}

TEST (ProgBar, CaptionsOfTheBanks)
{
    struct Case { int bank, program; const char* caption; };
    // Banks 0 to 4 read U1 to U5 and 5 to 9 read F1 to F5; the program is shown one higher, so
    // bank 7, program 41 gives "F3:42".
    const Case cases[] = { { 0, 0, "U1:1" }, { 7, 41, "F3:42" }, { 4, 99, "U5:100" }, { 9, 0, "F5:1" }, { 5, 0, "F1:1" } };
    for (const auto& c : cases)
        EXPECT_EQ (ProgBar::captionFor (c.bank, c.program), c.caption);
}

TEST (Overlays, TheOwnerMayDeleteTheOverlayFromAButtonReport)
{
    {
        auto bar = make<ProgBar> (0, 100, 0, 800, 500);
        // The reference is taken before the pointer moves into the owner. The move leaves the
        // overlay where it is, so the reference holds until the report deletes it.
        auto& cancel = bar->getCancelButton();
        Owner<ProgBar> owner (std::move (bar), { &cancel }, true);
        cancel.press();
        // x = -1 is just left of the button, so the press is abandoned and the overlay still
        // exists for the click below.
        cancel.releaseAt (-1, 5);
        EXPECT_TRUE (owner.answers.empty()) << "released outside the button";
        cancel.click();
        EXPECT_EQ (owner.answers, (std::vector<int> { OverlayBox::answerCancel }));
        EXPECT_EQ (owner.overlay, nullptr);
    }
    {
        auto box = make<MsgCont> (true, true, "x", 800, 500);
        auto& ok = box->getOkButton();
        auto& cancel = box->getCancelButton();
        Owner<MsgCont> owner (std::move (box), { &ok, &cancel }, true);
        ok.click();
        EXPECT_EQ (owner.answers, (std::vector<int> { OverlayBox::answerOk }));
        EXPECT_EQ (owner.overlay, nullptr);
    }
    {
        auto dialog = make<UpdHostCont> (3, "x", 800, 500);
        auto& ok = dialog->getOkButton();
        auto& cancel = dialog->getCancelButton();
        Owner<UpdHostCont> owner (std::move (dialog), { &ok, &cancel }, true);
        cancel.click();
        EXPECT_EQ (owner.answers, (std::vector<int> { OverlayBox::answerCancel }));
        EXPECT_EQ (owner.overlay, nullptr);
    }
}

TEST (MsgCont, OneOrTwoButtons)
{
    for (const bool showCancel : { false, true })
    {
        auto made = make<MsgCont> (true, showCancel, "Bank received", 1000, 600);
        auto& ok = made->getOkButton();
        auto& cancel = made->getCancelButton();
        Owner<MsgCont> owner (std::move (made), { &ok, &cancel });
        const auto& box = *owner.overlay;
        EXPECT_EQ (box.getBox(), juce::Rectangle<int> (270, 250, 460, 100));
        EXPECT_EQ (ok.getBounds(), juce::Rectangle<int> (638, 314, 60, 24));
        EXPECT_EQ (cancel.getBounds(), juce::Rectangle<int> (550, 314, 60, 24));
        EXPECT_EQ (cancel.isVisible(), showCancel);

        // Called directly, the click reports even from the hidden cancel button; the box then has
        // to answer answerNone rather than answerCancel.
        cancel.click();
        ok.click();
        const std::vector<int> expected = showCancel ? std::vector<int> { OverlayBox::answerCancel, OverlayBox::answerOk }
                                                     : std::vector<int> { OverlayBox::answerNone, OverlayBox::answerOk };
        EXPECT_EQ (owner.answers, expected) << "cancel shown: " << showCancel;
    }
}

TEST (MsgCont, OnlyAModalBoxTakesClicksOutsideItsFrame)
{
    MsgCont modal (true, false, "x", 1000, 600);
    MsgCont modeless (false, false, "x", 1000, 600);
    // The frame starts at (270, 250), so (10, 10) is outside it and (300, 260) inside. A modal box
    // claims the outer point too, keeping clicks from what lies beneath.
    EXPECT_TRUE (modal.hitTest (10, 10));
    EXPECT_FALSE (modeless.hitTest (10, 10));
    EXPECT_TRUE (modeless.hitTest (300, 260));
}

TEST (UpdHostCont, FollowsTheHostOnlyWithinItsHundredSlots)
{
    UpdHostCont dialog (5, "Brass Stab", 1000, 600);
    EXPECT_EQ (dialog.getBox(), juce::Rectangle<int> (250, 200, 500, 200));
    EXPECT_EQ (dialog.getOkButton().getBounds(), juce::Rectangle<int> (618, 364, 60, 24));
    EXPECT_EQ (dialog.getCancelButton().getBounds(), juce::Rectangle<int> (530, 364, 60, 24));
    EXPECT_EQ (dialog.getSlotText(), "5: Brass Stab");

    // The host changes its program while the dialog is open.
    struct Step { int slot; const char* name; const char* shown; int kept; };
    // The rows run in order on one dialog: 100 and -1 must leave both slot and text as the row for
    // 99 set them.
    const Step steps[] = {
        { 42, "Warm Pad", "42: Warm Pad", 42 },
        { 99, "Last", "99: Last", 99 },
        { 100, "Beyond", "99: Last", 99 },   // not a host slot: ignored
        { -1, "Before", "99: Last", 99 },
        { 0, "First", "0: First", 0 },
    };
    for (const auto& s : steps)
    {
        dialog.SetPatchIndex (s.slot, s.name);
        EXPECT_EQ (dialog.getSlotText(), s.shown) << s.slot;
        EXPECT_EQ (dialog.slot, s.kept) << s.slot;
    }
    EXPECT_EQ (dialog.answerOf (&dialog.getOkButton()), OverlayBox::answerOk);
    EXPECT_EQ (dialog.answerOf (&dialog.getCancelButton()), OverlayBox::answerCancel);
    EXPECT_EQ (dialog.answerOf (nullptr), OverlayBox::answerNone);
}

TEST (UpdHostCont, OkWithoutAValidSlotDoesNothing)
{
    for (const int slot : { 100, -1, 12345 })
    {
        UpdHostCont dialog (slot, "Nowhere", 1000, 600);
        // Any slot outside 0 to 99 is stored as -1, which also empties the text and disables OK.
        EXPECT_EQ (dialog.slot, -1) << slot;
        EXPECT_TRUE (dialog.getSlotText().isEmpty());
        EXPECT_FALSE (dialog.getOkButton().isEnabled()) << "a click cannot reach it";
        // Asked directly, past the disabled button, the dialog still gives no OK without a slot.
        EXPECT_EQ (dialog.answerOf (&dialog.getOkButton()), OverlayBox::answerNone);
        EXPECT_EQ (dialog.answerOf (&dialog.getCancelButton()), OverlayBox::answerCancel);

        // A valid slot arriving later brings OK back to life.
        dialog.SetPatchIndex (7, "Found");
        EXPECT_TRUE (dialog.getOkButton().isEnabled());
        EXPECT_EQ (dialog.answerOf (&dialog.getOkButton()), OverlayBox::answerOk);
    }
}

TEST (AboutPanel, ClickOrCloseTimerReports)
{
    AboutPanel about ("1.2.2", {}, 1000, 700, 2000);
    // Records 1 for a report caused by the timer and 0 for any other.
    ChangeRecorder reports (about, [&] { return about.closedByTimer ? 1 : 0; });
    // Centred across, (1000 - 600) / 2 = 200, but only a third of the spare height lies above:
    // (700 - 460) / 3 = 80. For 1200 x 800 below, 340 / 3 is cut to 113.
    EXPECT_EQ (about.getBox(), juce::Rectangle<int> (200, 80, 600, 460));
    EXPECT_EQ (about.getVersionText(), "1.2.2");
    EXPECT_TRUE (about.isTimerEngaged());

    // Called by hand, so the test need not wait out the 2000 given as close time.
    about.timeUp();
    EXPECT_FALSE (about.isTimerEngaged());
    // (5, 5) is outside the box: a click anywhere on the overlay reports, and it must clear the
    // timer's mark from before.
    about.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {},
                                       1.0f, 0, 0, 0, 0, &about, &about, juce::Time(), { 5.0f, 5.0f }, juce::Time(), 1, false));
    EXPECT_EQ (reports.seen, (std::vector<int> { 1, 0 })) << "the timer, then a click";

    about.setMidPos (1200, 800);
    EXPECT_EQ (about.getBox(), juce::Rectangle<int> (300, 113, 600, 460));

    // Engaged again so that CloseMe has a running timer to stop as well as a panel to hide.
    about.EngageTimer (500);
    about.CloseMe();
    EXPECT_FALSE (about.isTimerEngaged());
    EXPECT_FALSE (about.isVisible());

    EXPECT_FALSE (AboutPanel ("1.2.2", {}, 1000, 700, 0).isTimerEngaged()) << "no close time, no timer";
}

TEST (Overlays, Snapshots)
{
    // The sizes equal the backdrop's 800 x 500, so the bounds set there agree with those the boxes
    // were centred for.
    ProgBar bar (0, 100, 0, 800, 500);
    bar.ValueChanged (42, ProgBar::captionFor (7, 41));
    EXPECT_TRUE (snapshotOver (bar, "overlay_progress"));

    MsgCont one (true, false, "The bank was received.", 800, 500);
    EXPECT_TRUE (snapshotOver (one, "overlay_message_ok"));
    MsgCont two (true, true, "Replace the program in slot U 012?", 800, 500);
    EXPECT_TRUE (snapshotOver (two, "overlay_message_ok_cancel"));

    UpdHostCont host (7, "Brass Stab", 800, 500);
    EXPECT_TRUE (snapshotOver (host, "overlay_host_update"));

    // A close time of 0 keeps the timer off while the picture is taken.
    AboutPanel about ("1.2.2", {}, 800, 500, 0);
    EXPECT_TRUE (snapshotOver (about, "overlay_about"));
}
