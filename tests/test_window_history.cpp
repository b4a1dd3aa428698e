// The history on screen: the app bar's UNDO, REDO and COMPARE (whole at every
// window width), the compare's dimmed panel that takes no edits, the LCD's
// mark and the list of differences, in a real window on the emulated
// instrument.

#include "model/ProgramDifferences.h"
#include "model/ProgramNames.h"
#include "support/InstrumentOnPorts.h"
#include "support/Snapshot.h"
#include "support/Waiting.h"
#include "ui/panel/PanelLayoutLogic.h"
#include "ui/panel/VantorFonts.h"
#include "ui/window/LibrarianMenus.h"
#include "ui/window/MainComp.h"
#include "ui/window/PluginEditor.h"
#include "ui/window/UndoCommands.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int cutoff = 19;
    // Delivers queued messages, async updates and timers for the given milliseconds. The tests run
    // on the message thread, so nothing posted to it arrives until one of them pumps.
    void pump (int ms = 20) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    // Fixture with one open editor over the emulated instrument. The editor belongs to this class
    // and the instrument setup to the base, so the editor is destroyed first, while the processor
    // it refers to still exists.
    class WindowHistory : public ::testing::Test,
                          public InstrumentOnPorts
    {
    protected:
        WindowHistory()
        {
            // Set before the editor is built, because the first window of an instance would
            // otherwise open the About overlay over the panel.
            state.aboutShownOnce = true;
            editor = std::make_unique<VantorAudioProcessorEditor> (*processor);
            pump();
        }

        MainComp& main() { return editor->getMainComp(); }
        EditorPanel& panel() { return *main().getPanel(); }
        AppBar& bar() { return panel().getAppBar(); }
        StsBut& button (int command) { return *bar().getButton (command); }
        // Finds the section that holds the parameter, then the control inside it. Neither pointer
        // is checked, so the index must have a control on the panel. The reference belongs to the
        // current panel and must be fetched again after a style switch rebuilds it.
        StsCont& control (int index)
        {
            return *panel().getSection (PanelLayout::sectionForUpdate (state.params, index))->findControl (index);
        }

        // Loads a program the way the librarian does. It then lets the MIDI traffic finish and
        // pumps, so the panel shows the new program before the test reads any control.
        void select (int bank, int program)
        {
            main().getLibrarian().Action_Bank ({ '[', bank, program });
            settle();
            pump();
        }

        // A drag up the knob, released, its gesture ended.
        void drag (StsCont& knob, int pixels)
        {
            const auto centre = knob.getLocalBounds().getCentre();
            knob.pressAt (centre);
            // One pixel per step, as a mouse would send it: with 30 pixels the knob gets 30 moves,
            // each measured from the centre, with y falling because up is negative.
            for (int dy = 1; dy <= pixels; ++dy)
                knob.dragTo (centre.translated (0, -dy));
            knob.releaseAt (centre.translated (0, -pixels));
            // Calling the timer by hand closes the gesture at once, so the whole drag becomes one
            // history step and a single UNDO can take it back.
            knob.timerCallback();
            pump();
        }

        // Returns just the messages the action causes. The first settle lets earlier traffic
        // arrive before the record is cleared, and the second waits for the action's own. An
        // action that relies on the message loop has to pump inside itself.
        std::vector<ByteArray> sentDuring (const std::function<void()>& action)
        {
            settle();
            synth.clearReceived();
            action();
            settle();
            return synth.getReceivedMessages();
        }

        std::unique_ptr<VantorAudioProcessorEditor> editor;
    };
}

// Puts each button and the channel label into the main component's coordinates, then checks that
// they lie in the title bar, that captions fit and that no two items overlap.
TEST_F (WindowHistory, TheAppBarStaysWholeAtEveryWidthInBothStyles)
{
    for (const bool horizontal : { true, false })
    {
        main().viewStyleChosen (horizontal ? 1 : 2);
        pump();
        // Read after the switch, since the width limits depend on the style now in use.
        const auto m = WindowSizing::metricsOf (state);
        // The minimum, scale 1 (the design width) and the maximum, and a width between.
        for (const int width : { m.minWidth, m.designWidth, m.maxWidth, (m.minWidth + m.maxWidth) / 2 })
        {
            editor->setSize (width, editor->getHeight());
            ASSERT_EQ (main().getWidth(), width);
            ASSERT_TRUE (waitFor ([&] { return bar().getRight() == width; })) << "the panel lays the bar out";

            std::vector<std::pair<juce::String, juce::Rectangle<int>>> items;
            for (auto& b : bar().getButtons())
            {
                // The items may have different parents, so their rectangles are converted to one
                // common component before they are compared.
                items.emplace_back (b->getCaption(), main().getLocalArea (b.get(), b->getLocalBounds()));
                EXPECT_TRUE (b->isVisible()) << b->getCaption();
                // The caption is read whole.
                EXPECT_LE (VantorFonts::list (b->getFontSize()).getStringWidthFloat (b->getCaption()), (float) b->getWidth() - 2.0f)
                    << b->getCaption() << " at " << width;
            }
            auto& label = bar().getChannelLabel();
            items.emplace_back ("channel", main().getLocalArea (&label, label.getLocalBounds()));
            EXPECT_TRUE (label.isVisible());

            const auto title = juce::Rectangle<int> (0, 0, width, m.titleBar);
            for (size_t i = 0; i < items.size(); ++i)
            {
                EXPECT_TRUE (title.contains (items[i].second))
                    << items[i].first << " " << items[i].second.toString() << " outside the title bar at width " << width
                    << (horizontal ? " (horizontal)" : " (vertical)");
                if (horizontal)
                    EXPECT_FALSE (items[i].second.intersects (panel().getLCD().getBounds())) << items[i].first;
                // Starting at i + 1 tests each pair once and never an item against itself.
                for (size_t j = i + 1; j < items.size(); ++j)
                    EXPECT_FALSE (items[i].second.intersects (items[j].second))
                        << items[i].first << " and " << items[j].first << " overlap at width " << width;
            }
        }
    }
}

// Follows one edit through its whole life: made, hidden by COMPARE, brought back, then undone. At
// each stage the edit buffer, the LCD, the buttons and the outgoing messages must agree.
TEST_F (WindowHistory, UndoButtonCompareAndTheLcdMark)
{
    select (0, 5);
    // Taken from the bank memory before the edit; COMPARE must later bring back exactly these
    // bytes.
    const auto stored = state.banks[0]->GetData (5);
    EXPECT_FALSE (button (AppBar::compareCommand).isEnabled()) << "nothing to compare";
    EXPECT_FALSE (panel().getLCD().isModified());

    auto& knob = control (cutoff);
    const int before = knob.getValue();
    drag (knob, 30);
    ASSERT_NE (knob.getValue(), before);
    // The edited bytes are kept so that leaving COMPARE can be checked against the complete
    // program and not just the knob.
    const auto edited = state.editBuffer->Patch_Get();
    // The button is enabled through the message loop, so the condition pumps on every try; waiting
    // without it would never see the change.
    ASSERT_TRUE (waitFor ([&] { pump (5); return button (AppBar::undoCommand).isEnabled(); }));
    EXPECT_EQ (dynamic_cast<AppBar::Button&> (button (AppBar::undoCommand)).getTooltip(), "Undo LPF CUTOFF");
    EXPECT_TRUE (panel().getLCD().isModified());
    EXPECT_TRUE (button (AppBar::compareCommand).isEnabled());

    // COMPARE: the stored program, dimmed, and edits refused.
    auto sent = sentDuring ([&] { button (AppBar::compareCommand).click(); pump(); });
    EXPECT_EQ (sent.size(), 1u) << "one edit-buffer dump";
    EXPECT_EQ (state.editBuffer->Patch_Get(), stored);
    EXPECT_TRUE (panel().getLCD().isComparing());
    EXPECT_FALSE (panel().getLCD().isModified());
    EXPECT_TRUE (panel().isDimmed());
    EXPECT_TRUE (panel().getDimmer().getBounds().contains (panel().getLocalPoint (&knob, knob.getLocalBounds().getCentre())))
        << "the dimmer lies over the controls";
    // The knob was untouched after loading, so its earlier value is also the stored one that
    // COMPARE shows.
    EXPECT_EQ (knob.getValue(), before);
    EXPECT_TRUE (button (AppBar::compareCommand).getValue());

    // Tries the four ways to edit a knob: drag, wheel, key and value menu. The longer pump at the
    // end gives a delayed send time to show up, so an empty list means the edits were refused and
    // not just late.
    sent = sentDuring ([&]
    {
        drag (knob, 30);
        knob.wheelStep (1.0f);
        knob.applyKey (ControlGestures::Key::up);
        knob.valueMenuChosen (3);
        pump (50);
    });
    EXPECT_TRUE (sent.empty()) << sent.size() << " messages sent while comparing";
    EXPECT_EQ (knob.getValue(), before);
    EXPECT_EQ (state.editBuffer->Patch_Get(), stored);

    // Pressed again: the edited program exactly.
    sent = sentDuring ([&] { button (AppBar::compareCommand).click(); pump(); });
    EXPECT_EQ (sent.size(), 1u);
    EXPECT_EQ (state.editBuffer->Patch_Get(), edited);
    EXPECT_FALSE (panel().isDimmed());
    EXPECT_TRUE (panel().getLCD().isModified());

    // UNDO: the knob back, its NRPN sent, the mark gone.
    sent = sentDuring ([&] { button (AppBar::undoCommand).click(); pump(); });
    EXPECT_FALSE (sent.empty());
    ASSERT_TRUE (waitFor ([&] { pump (5); return knob.getValue() == before; }));
    EXPECT_EQ (synth.getEditBuffer()[(size_t) cutoff], before);
    EXPECT_FALSE (panel().getLCD().isModified());
    EXPECT_TRUE (button (AppBar::redoCommand).isEnabled());
    EXPECT_EQ (dynamic_cast<AppBar::Button&> (button (AppBar::redoCommand)).getTooltip(), "Redo LPF CUTOFF");
}

// Edits one knob, opens the list and takes the stored value back from its only row. Taking a row
// has to send the value, add a history step and empty the list, which stays in step with later
// undos.
TEST_F (WindowHistory, DifferencesListTakesTheStoredValueAsAnUndoableStep)
{
    select (0, 5);
    auto& knob = control (cutoff);
    const int storedValue = knob.getValue();
    drag (knob, 30);
    const auto editedText = knob.getValueText();

    main().getLibrarian().EditMenuChosen (UndoCommands::Ids::differences);
    auto* box = main().getDifferencesBox();
    ASSERT_NE (box, nullptr);
    ASSERT_EQ (box->getDifferences().size(), 1u);
    // A copy, because taking the row later empties the list it comes from.
    const auto row = box->getDifferences()[0];
    EXPECT_EQ (row.section, "LOW PASS FILTER");
    EXPECT_EQ (row.caption, "CUTOFF");
    EXPECT_EQ (row.textA, editedText) << "the panel's text";
    EXPECT_EQ (row.textB, ObjProgramClass::ParamCaption (knob.getKind(), storedValue));

    const auto steps = processor->getUndoHistory().getStack().size();
    const auto sent = sentDuring ([&] { box->takeRow (0); pump(); });
    EXPECT_FALSE (sent.empty()) << "sent to the instrument";
    EXPECT_EQ (synth.getEditBuffer()[(size_t) cutoff], storedValue);
    ASSERT_TRUE (waitFor ([&] { pump (5); return knob.getValue() == storedValue; }));
    EXPECT_EQ (processor->getUndoHistory().getStack().size(), steps + 1);
    ASSERT_TRUE (waitFor ([&] { pump (5); return box->getDifferences().empty(); }));
    EXPECT_TRUE (box->getEmptyText().contains ("Nothing differs"));

    // Undone, the row comes back.
    main().getLibrarian().Undo();
    ASSERT_TRUE (waitFor ([&] { pump (5); return box->getDifferences().size() == 1u; }));
    // The click closes the box, so the pointer must not be used afterwards; the main component is
    // asked instead.
    box->getCloseButton().click();
    EXPECT_EQ (main().getDifferencesBox(), nullptr);
}

TEST_F (WindowHistory, TheRowMenuComparesASlotWithEveryParameterChangedAndTheListScrolls)
{
    select (0, 5);
    // A copy of the loaded program, in which every captioned parameter, the category and the name
    // are changed before it is stored in another slot.
    auto other = state.editBuffer->Patch_Get();
    // Each value goes up by one and wraps past its maximum: with a maximum of 127, 127 becomes 0.
    // The modulus is at least 2, so a parameter whose maximum is 0 still changes, from 0 to 1.
    for (int i = 0; i < (int) ProgramNames::categoryOffset; ++i)
        if (state.params.captionOf (i).isNotEmpty())
            other[(size_t) i] = (std::uint8_t) ((other[(size_t) i] + 1) % juce::jmax (2, (int) state.params.maxOf (i) + 1));
    other[ProgramNames::categoryOffset] = (std::uint8_t) ((other[ProgramNames::categoryOffset] + 1) % 20);
    ProgramNames::writeName (other, 0, "Every Change");
    state.banks[2]->SetData (40, other);

    main().getLibrarian().BankRowChosen (2, 40, LibrarianMenus::Ids::rowCompare);
    auto* box = main().getDifferencesBox();
    ASSERT_NE (box, nullptr);
    const auto expected = programDifferences (state.params, state.editBuffer->Patch_Get(), other);
    // Ensures the list is long enough for the scrolling checks below to mean something.
    ASSERT_GT (expected.size(), 100u);
    ASSERT_EQ (box->getDifferences().size(), expected.size());
    EXPECT_EQ (box->getDifferences().back().caption, "NAME");
    EXPECT_EQ (box->getDifferences().back().textB, "Every Change");

    auto& list = box->getList();
    EXPECT_EQ (list.getNumRowsOnScreen() < (int) expected.size(), true);
    list.scrollToEnsureRowIsOnscreen ((int) expected.size() - 1);
    EXPECT_GT (list.getViewport()->getViewPositionY(), 0) << "scrolls to the last row";

    // The name row takes the slot's name, by one edit-buffer dump.
    const auto sent = sentDuring ([&] { box->takeRow ((int) expected.size() - 1); pump(); });
    EXPECT_EQ (sent.size(), 1u);
    // The name is trimmed at the end before comparing, since the stored field may carry trailing
    // blanks.
    EXPECT_EQ (state.editBuffer->PatchGetName().trimEnd(), "Every Change");
    EXPECT_EQ (processor->getUndoHistory().undoText(), "Undo Take Name");
}

TEST_F (WindowHistory, ComparingAndDifferencesAsDrawn)
{
    // A size where the seven rows fit, reached before the picture is taken:
    // the style switch resizes the window on its own, later.
    main().viewStyleChosen (2);
    pump();
    editor->setSize (1150, 902);
    // All three sizes are awaited, because the window can reach its size before the panel has been
    // laid out.
    ASSERT_TRUE (waitFor ([&] { return editor->getWidth() == 1150 && editor->getHeight() == 902 && panel().getHeight() >= 730; }))
        << editor->getWidth() << " x " << editor->getHeight() << ", panel " << panel().getHeight();
    select (0, 5);
    drag (control (cutoff), 30);
    button (AppBar::compareCommand).click();
    pump (50);
    ASSERT_TRUE (panel().isDimmed());
    EXPECT_TRUE (Snapshot::matches (Snapshot::render (panel()), "panel_comparing"));

    // A plain opaque background, so the overlay's picture depends on nothing but the overlay.
    struct Ground : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff505050)); }
    } ground;
    ground.setSize (680, 520);
    // The box lives on the stack and its parent does not own it. Being declared after the ground,
    // it is destroyed first and takes itself out of the parent.
    DifferencesBox box (0, 5, "U 005", 680, 520);
    ground.addAndMakeVisible (box);
    // COMPARE is still on, so the edit buffer holds the stored program and the list is built from
    // that, without the knob's edit.
    auto other = state.editBuffer->Patch_Get();
    for (const int i : { 0, 3, 19, 20, 24, 30, 44, 60, 50, 62, 63, 64, 70, 80, 90 })
        other[(size_t) i] = (std::uint8_t) ((other[(size_t) i] + 1) % juce::jmax (2, (int) state.params.maxOf (i) + 1));
    ProgramNames::writeName (other, 0, "Brighter Pad");
    box.setDifferences (programDifferences (state.params, state.editBuffer->Patch_Get(), other));
    EXPECT_TRUE (Snapshot::matches (Snapshot::render (ground), "differences_overlay"));

    DifferencesBox none (0, 5, "U 005", 680, 520);
    // The filled box is taken out first, so that the second picture shows the empty one alone.
    ground.removeChildComponent (&box);
    ground.addAndMakeVisible (none);
    none.setDifferences ({});
    EXPECT_TRUE (Snapshot::matches (Snapshot::render (ground), "differences_overlay_none"));
}
