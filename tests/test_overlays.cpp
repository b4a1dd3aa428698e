/*
 * Tests the overlays that open above the editor: a progress bar, a message box, a host-update
 * dialog and an about panel. They are built directly with a window width and height, without an
 * editor, and checked for box and button positions, shown text and the answer a button press
 * gives. An owner object takes the editor's place as listener and may destroy the overlay in the
 * middle of a report. Finally the overlays are drawn over a striped backdrop and compared with
 * stored images under fixed names.
 */
#include "ui/window/WindowSizing.h"
#include "support/ChangeRecorder.h"
#include "support/Snapshot.h"
#include "ui/panel/Pictures.h"
#include "state/TransferSupervisor.h"
#include "ui/window/AboutPanel.h"
#include "ui/window/Librarian.h"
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
        // Takes ownership of the overlay and listens to the given buttons. Callers must fetch the
        // button references before they move the pointer in; the references stay valid because the
        // overlay itself does not move, just the pointer to it.
        Owner (std::unique_ptr<Overlay> o, std::initializer_list<StsBut*> buttons, bool deleteOnReport = false)
            : overlay (std::move (o)), deleting (deleteOnReport)
        {
            for (auto* b : buttons)
                b->addChangeListener (this);
        }

        // Records the answer first and deletes afterwards, because working out the answer needs
        // the living overlay. The tests read the result straight after a click, so they rely on
        // the report arriving synchronously.
        void changeListenerCallback (juce::ChangeBroadcaster* source) override
        {
            // Overlays with an answerOf member translate the source themselves. ProgBar is used
            // here without one, so for it the source is compared with its cancel button. The check
            // is made at compile time for each overlay type.
            if constexpr (requires { overlay->answerOf (source); })
                answers.push_back (overlay->answerOf (source));
            else
                answers.push_back (source == &overlay->getCancelButton() ? OverlayBox::answerCancel : OverlayBox::answerNone);
            // When the overlay goes, its buttons go too, including the one whose report is still
            // running. Neither source nor the overlay may be used after this line, and the button
            // must not touch its own members once the report returns.
            if (deleting)
                overlay.reset();
        }

        // Null once a deleting report has run; the tests check this to see that the deletion
        // really took place inside the click.
        std::unique_ptr<Overlay> overlay;
        bool deleting;
        std::vector<int> answers;
    };

    // Builds the overlay on the heap, so that its address and those of its buttons survive the
    // move into Owner.
    template <typename Overlay, typename... Args>
    std::unique_ptr<Overlay> make (Args&&... args) { return std::make_unique<Overlay> (std::forward<Args> (args)...); }

    // A stand-in for the editor under an overlay, so the dimming shows.
    struct Backdrop : juce::Component
    {
        explicit Backdrop (int width = 800, int height = 500) { setSize (width, height); }
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (0xff6b7078));
            g.setColour (juce::Colour (0xffd8d2c8));
            // Light stripes 20 pixels wide start at 0, 40, 80 and so on, leaving equally wide dark
            // gaps, so dimming can be seen on both a light and a dark ground.
            for (int x = 0; x < getWidth(); x += 40)
                g.fillRect (x, 0, 20, getHeight());
        }
    };

    ::testing::AssertionResult snapshotOver (juce::Component& overlay, const std::string& name,
                                             juce::Point<int> size = { 800, 500 })
    {
        Pictures::buildAll();
        Backdrop backdrop (size.x, size.y);
        // The overlay is stretched over the whole backdrop. The callers build it with the same
        // width and height as they pass here, so its box is laid out for the area that gets drawn.
        overlay.setBounds (backdrop.getLocalBounds());
        backdrop.addAndMakeVisible (overlay);
        auto result = Snapshot::matches (Snapshot::render (backdrop, 1.0f), name);
        // The overlay belongs to the caller and outlives the local backdrop; adding it as a child
        // passed no ownership, so it is simply detached again.
        backdrop.removeChildComponent (&overlay);
        return result;
    }
}

TEST (ProgBar, ClampsTheValueAndFillsThreePixelsPerStep)
{
    ProgBar bar (0, 100, 0, 1000, 600);
    // The 400 by 40 box is centred in the window: (1000 - 400) / 2 = 300 and (600 - 40) / 2 = 280.
    // The cancel button hangs below it, starting at the box's bottom edge, 280 + 40 = 320.
    EXPECT_EQ (bar.getBox(), juce::Rectangle<int> (300, 280, 400, 40));
    EXPECT_EQ (bar.getCancelButton().getBounds(), juce::Rectangle<int> (619, 320, 60, 24));

    struct Case { int given, value, fill; };
    // Given 150, the value is held at 100 and the fill at 100 * 3 = 300; -5 becomes 0. The text is
    // not clamped with it: the loop expects "U1:150" to be kept as given.
    const Case cases[] = { { 0, 0, 0 }, { 50, 50, 150 }, { 100, 100, 300 }, { 150, 100, 300 }, { -5, 0, 0 } };
    for (const auto& c : cases)
    {
        bar.ValueChanged (c.given, "U1:" + juce::String (c.given));
        EXPECT_EQ (bar.getValue(), c.value) << c.given;
        EXPECT_EQ (bar.getFillWidth(), c.fill) << c.given;
        EXPECT_EQ (bar.getText(), "U1:" + juce::String (c.given));
    }

    EXPECT_EQ (ProgBar::fillWidthFor (99, 0, 99), 297);
    // 500 steps would need 1500 pixels, so the width stops at 384.
    EXPECT_EQ (ProgBar::fillWidthFor (500, 0, 1000), 384) << "never wider than the track";
    // The fill follows the value itself, 5 * 3 = 15, and is not counted from the lower end of the
    // range, which would give 0.
    EXPECT_EQ (ProgBar::fillWidthFor (5, 5, 5), 15) << "a range of one value";
    EXPECT_EQ (ProgBar (10, 20, 99, 800, 400).getValue(), 20) << "the start value is clamped too";
}

TEST (ProgBar, CaptionsOfTheBanks)
{
    struct Case { int bank, program; const char* caption; };
    // Both numbers count from 0 and are shown from 1. Banks 0 to 4 read U1 to U5 and banks 5 to 9
    // read F1 to F5, so bank 7 with program 41 gives F3:42.
    const Case cases[] = { { 0, 0, "U1:1" }, { 7, 41, "F3:42" }, { 4, 99, "U5:100" }, { 9, 0, "F5:1" }, { 5, 0, "F1:1" } };
    for (const auto& c : cases)
        EXPECT_EQ (ProgBar::captionFor (c.bank, c.program), c.caption);
}

TEST (Overlays, TheOwnerMayDeleteTheOverlayFromAButtonReport)
{
    {
        auto bar = make<ProgBar> (0, 100, 0, 800, 500);
        auto& cancel = bar->getCancelButton();
        Owner<ProgBar> owner (std::move (bar), { &cancel }, true);
        cancel.press();
        // x = -1 lies just left of the button, so this release cancels the press: nothing is
        // reported and the overlay is still alive for the real click below.
        cancel.releaseAt (-1, 5);
        EXPECT_TRUE (owner.answers.empty()) << "released outside the button";
        cancel.click();
        // From here the cancel reference dangles, since the click destroyed the overlay; just the
        // owner may be looked at.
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
        // This owner does not delete on a report, so both buttons can be clicked in turn on the
        // same box.
        Owner<MsgCont> owner (std::move (made), { &ok, &cancel });
        const auto& box = *owner.overlay;
        EXPECT_EQ (box.getBox(), juce::Rectangle<int> (270, 250, 460, 100));
        // The box is centred, (1000 - 460) / 2 = 270 and (600 - 100) / 2 = 250. OK ends at 314 +
        // 24 = 338, which is 12 above the box's bottom edge at 350. Cancel keeps its place even
        // when it is hidden.
        EXPECT_EQ (ok.getBounds(), juce::Rectangle<int> (638, 314, 60, 24));
        EXPECT_EQ (cancel.getBounds(), juce::Rectangle<int> (550, 314, 60, 24));
        EXPECT_EQ (cancel.isVisible(), showCancel);

        // Calling click on the hidden button still produces a report, so it is the box that must
        // answer answerNone for it. That is why two answers are expected in either case.
        cancel.click();
        ok.click();
        const std::vector<int> expected = showCancel ? std::vector<int> { OverlayBox::answerCancel, OverlayBox::answerOk }
                                                     : std::vector<int> { OverlayBox::answerNone, OverlayBox::answerOk };
        EXPECT_EQ (owner.answers, expected) << "cancel shown: " << showCancel;
    }
}

namespace
{
    // The longest texts the message box is given: a transfer that went wrong
    // in every way, confirmations, a path that could not be written.
    juce::StringArray longestMessages()
    {
        TransferReport worst;
        worst.kind = 107;
        worst.outcome = TransferReport::Outcome::notAnswering;
        worst.transmission = true;
        worst.verified = true;
        worst.couldNotVerify = true;
        worst.programs = 500;
        worst.done = 3;
        // Slots 3 to 499 are missing, 497 in all, which agrees with 3 programs done out of 500.
        // The long list is what stretches the notice.
        for (int slot = 3; slot < 500; ++slot)
            worst.missing.push_back (slot);

        TransferReport received;
        received.kind = 7;
        received.outcome = TransferReport::Outcome::instrumentGone;
        received.programs = 500;
        received.done = 12;
        for (int slot = 12; slot < 500; ++slot)
            received.missing.push_back (slot);

        // The order matters: the snapshot test picks entry 0 as the longest notice and entry 2 as
        // the wrapped question by their index.
        return {
            Librarian::transferNotice (worst, { 1, 2, 3, 104, 205, 306, 407 }),
            Librarian::transferNotice (received, { 42 }),
            "Transmit User Bank: (000-099) to the instrument's bank 400-499? Its 100 programs there are replaced.",
            Librarian::offlineMessage ("U 012 is written in the library only, not on the instrument"),
            "Receive All User Banks? The 500 programs 000-499 of the library are replaced by the instrument's.",
            "\"/home/someone/Music/Synthesizers/Prophet-6/Backups/2026/November/the-whole-library-before-the-gig.syx\" could not be written.",
            "Bank received",
        };
    }
}

TEST (MsgCont, EveryMessageIsShownWholeWithAMargin)
{
    for (const auto& text : longestMessages())
        for (const auto window : { juce::Point<int> (1000, 600), juce::Point<int> (800, 500), juce::Point<int> (600, 400) })
        {
            // Cancel is shown for each text, so that both buttons take part in the overlap checks.
            MsgCont message (true, true, text, window.x, window.y);
            const auto& l = message.getLayout();
            const auto why = text.substring (0, 30).toStdString() + "... in " + window.toString().toStdString();
            const auto box = message.getBox(), area = l.textArea();

            // Every character is there, in order.
            EXPECT_EQ (l.lines.joinIntoString ("").removeCharacters (" "), text.removeCharacters (" ")) << why;
            // Measured with the box's own font, so a single word too wide for the text area would
            // fail here as well as a badly broken line.
            for (const auto& line : l.lines)
                EXPECT_LE (MsgCont::font().getStringWidthFloat (line), (float) area.getWidth()) << why << ": " << line;

            EXPECT_TRUE (message.getLocalBounds().contains (box)) << why;
            EXPECT_GE (area.getX() - box.getX(), 16) << why << ": the text touches the box's left edge";
            EXPECT_GE (box.getRight() - area.getRight(), 16) << why;
            EXPECT_LE (area.getBottom(), message.getOkButton().getY()) << why << ": text under the buttons";
            EXPECT_TRUE (box.contains (message.getOkButton().getBounds())) << why;
            EXPECT_TRUE (box.contains (message.getCancelButton().getBounds())) << why;
            EXPECT_FALSE (message.getOkButton().getBounds().intersects (message.getCancelButton().getBounds())) << why;
            // Narrower windows may use more lines; there the checks above still keep the text
            // clear of the buttons and inside the box.
            if (window.x >= 1000)
                EXPECT_LE (l.lines.size(), 4) << why << ": a wide window reads the longest notice in a few lines";
        }
}

TEST (MsgCont, OnlyAModalBoxTakesClicksOutsideItsFrame)
{
    MsgCont modal (true, false, "x", 1000, 600);
    MsgCont modeless (false, false, "x", 1000, 600);
    EXPECT_TRUE (modal.hitTest (10, 10));
    // A false hit test lets JUCE pass the click on to whatever lies beneath, so the editor stays
    // usable around a modeless box. The box spans 270 to 730 by 250 to 350, which puts (10, 10)
    // outside and (300, 260) inside.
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
    const Step steps[] = {
        { 42, "Warm Pad", "42: Warm Pad", 42 },
        { 99, "Last", "99: Last", 99 },
        { 100, "Beyond", "99: Last", 99 },   // not a host slot: ignored
        { -1, "Before", "99: Last", 99 },
        { 0, "First", "0: First", 0 },
    };
    // The steps run in order on one dialog, because a refused slot must leave the number and the
    // name of the step before: after 100 and -1 the text still reads "99: Last".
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
        // Whatever invalid number comes in, -1 is stored, so there is one value for "no slot".
        EXPECT_EQ (dialog.slot, -1) << slot;
        EXPECT_TRUE (dialog.getSlotText().isEmpty());
        EXPECT_FALSE (dialog.getOkButton().isEnabled()) << "a click cannot reach it";
        // A second guard behind the disabled button: even if a report from OK arrived, it would
        // not count as a confirmation without a slot.
        EXPECT_EQ (dialog.answerOf (&dialog.getOkButton()), OverlayBox::answerNone);
        EXPECT_EQ (dialog.answerOf (&dialog.getCancelButton()), OverlayBox::answerCancel);

        // A valid program from the host brings the same dialog back to life; it need not be
        // reopened.
        dialog.SetPatchIndex (7, "Found");
        EXPECT_TRUE (dialog.getOkButton().isEnabled());
        EXPECT_EQ (dialog.answerOf (&dialog.getOkButton()), OverlayBox::answerOk);
    }
}

TEST (UpdHostCont, TheSlotIsChosenWithItsSelector)
{
    // Supplies the name of a slot reached by the selector. Names sent by the host come through
    // SetPatchIndex instead, so after the first click the text reads "8: Name 8" and no longer
    // "Brass Stab".
    const auto nameOf = [] (int slot) { return "Name " + juce::String (slot); };
    UpdHostCont dialog (7, "Brass Stab", 1000, 600, nameOf);
    const auto box = dialog.getBox();

    // The selector sits on the slot's line inside the box, clear of the buttons.
    for (auto* b : { &dialog.getPreviousButton(), &dialog.getNextButton() })
    {
        EXPECT_TRUE (b->isVisible());
        EXPECT_TRUE (box.contains (b->getBounds()));
        EXPECT_EQ (b->getY(), box.getY() + 50);
        EXPECT_FALSE (b->getBounds().intersects (dialog.getOkButton().getBounds()));
    }

    // Clicks step the slot (round the hundred), and OK writes the slot chosen.
    const struct { StsBut* button; int slot; } clicks[] = {
        { &dialog.getNextButton(), 8 }, { &dialog.getNextButton(), 9 }, { &dialog.getPreviousButton(), 8 },
    };
    // Each click starts from the slot the last one left: 7 to 8, to 9, and back to 8.
    for (const auto& c : clicks)
    {
        c.button->click();
        EXPECT_EQ (dialog.slot, c.slot);
        EXPECT_EQ (dialog.getSlotText(), juce::String (c.slot) + ": Name " + juce::String (c.slot));
    }
    dialog.SetPatchIndex (0, "First");
    dialog.getPreviousButton().click();
    EXPECT_EQ (dialog.slot, 99) << "round from 0 to 99";
    dialog.getNextButton().click();
    EXPECT_EQ (dialog.slot, 0);
    EXPECT_EQ (dialog.answerOf (&dialog.getOkButton()), OverlayBox::answerOk);

    // Opened without a valid slot: the first step picks slot 0 and enables OK.
    UpdHostCont none (-1, {}, 1000, 600, nameOf);
    EXPECT_FALSE (none.getOkButton().isEnabled());
    none.getNextButton().click();
    EXPECT_EQ (none.slot, 0);
    EXPECT_TRUE (none.getOkButton().isEnabled());
}

TEST (AboutPanel, ClickOrCloseTimerReports)
{
    AboutPanel about ("1.2.2", {}, 1000, 700, 2000);
    // The recorder evaluates the function when a report arrives, so it notes 1 for a close by the
    // timer and 0 for a click.
    ChangeRecorder reports (about, [&] { return about.closedByTimer ? 1 : 0; });
    // Centred across, (1000 - 600) / 2 = 200, but a third of the free height from the top: (700 -
    // 460) / 3 = 80. At 1200 by 800 further down, 340 / 3 truncates to 113.
    EXPECT_EQ (about.getBox(), juce::Rectangle<int> (200, 80, 600, 460));
    EXPECT_EQ (about.getVersionText(), "1.2.2");
    EXPECT_TRUE (about.isTimerEngaged());

    // Called directly, so the test need not wait for the timer. The expiry also stops the timer,
    // so it reports once.
    about.timeUp();
    EXPECT_FALSE (about.isTimerEngaged());
    // The point (5, 5) is outside the box, so a click beside it reports too. It must also clear
    // closedByTimer, or the second entry would be 1 again.
    about.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {},
                                       1.0f, 0, 0, 0, 0, &about, &about, juce::Time(), { 5.0f, 5.0f }, juce::Time(), 1, false));
    EXPECT_EQ (reports.seen, (std::vector<int> { 1, 0 })) << "the timer, then a click";

    about.setMidPos (1200, 800);
    EXPECT_EQ (about.getBox(), juce::Rectangle<int> (300, 113, 600, 460));

    about.EngageTimer (500);
    // Closing stops a running timer and hides the panel but does not delete it; that is left to
    // its owner.
    about.CloseMe();
    EXPECT_FALSE (about.isTimerEngaged());
    EXPECT_FALSE (about.isVisible());

    EXPECT_FALSE (AboutPanel ("1.2.2", {}, 1000, 700, 0).isTimerEngaged()) << "no close time, no timer";
}

TEST (Overlays, Snapshots)
{
    ProgBar bar (0, 100, 0, 800, 500);
    bar.ValueChanged (42, ProgBar::captionFor (7, 41));
    EXPECT_TRUE (snapshotOver (bar, "overlay_progress"));

    MsgCont one (true, false, "The bank was received.", 800, 500);
    EXPECT_TRUE (snapshotOver (one, "overlay_message_ok"));
    MsgCont two (true, true, "Replace the program in slot U 012?", 800, 500);
    EXPECT_TRUE (snapshotOver (two, "overlay_message_ok_cancel"));
    MsgCont wrapped (true, true, longestMessages()[2], 800, 500);
    EXPECT_TRUE (snapshotOver (wrapped, "overlay_message_wrapped"));
    MsgCont longest (true, false, longestMessages()[0], 800, 500);
    EXPECT_TRUE (snapshotOver (longest, "overlay_message_longest"));

    // The smallest window: the longest texts still wrap inside the box.
    const auto m = WindowSizing::metricsFor (true);
    // The same minimum size goes to the constructors and to the backdrop, so the layout is
    // computed for the area that is drawn.
    const juce::Point<int> smallest { m.minWidth, m.minHeight };
    MsgCont wrappedSmall (true, true, longestMessages()[2], m.minWidth, m.minHeight);
    EXPECT_TRUE (snapshotOver (wrappedSmall, "overlay_message_wrapped_min", smallest));
    MsgCont longestSmall (true, false, longestMessages()[0], m.minWidth, m.minHeight);
    EXPECT_TRUE (snapshotOver (longestSmall, "overlay_message_longest_min", smallest));

    UpdHostCont host (7, "Brass Stab", 800, 500, [] (int) { return juce::String(); });
    EXPECT_TRUE (snapshotOver (host, "overlay_host_update"));

    // A close time of 0 starts no timer, so none is running while the picture is taken.
    AboutPanel about ("1.2.2", {}, 800, 500, 0);
    EXPECT_TRUE (snapshotOver (about, "overlay_about"));
}
