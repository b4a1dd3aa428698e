// The editing panel as a whole: values shown from outside, whole-program
// refreshes, the dependencies between controls (also inside a flashed
// section), the flash and what ends it, scrolling and paging, the channel
// label, the focus order, the road from the instrument to the screen, and
// the panel as drawn.

#include "plugin/PluginProcessor.h"
#include "state/UpdateWords.h"
#include "support/InstrumentOnPorts.h"
#include "support/Snapshot.h"
#include "support/TempSettingsFolder.h"
#include "support/Waiting.h"
#include "ui/panel/EditorPanel.h"
#include "ui/panel/PanelLayoutLogic.h"
#include "ui/panel/StsResor.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace
{
    constexpr int horizontal = 1, vertical = 0;

    struct Shown { int value; juce::String text; int repaints; bool visible; };

    class Panel : public ::testing::Test
    {
    protected:
        EditorPanel& make (int style, int width, int height, float scale = 1.0f)
        {
            state.set_EditStyle (style);
            panel = std::make_unique<EditorPanel> (processor, resources);
            panel->setSize (width, height);
            panel->timerCallback();       // the layout the resize timer does
            if (scale != 1.0f)
                panel->ScaleEditor (scale);
            return *panel;
        }

        StsCont& control (int parameter)
        {
            auto* c = panel->getSection (state.params.groupOf (parameter))->findControl (parameter);
            EXPECT_NE (c, nullptr) << parameter;
            return *c;
        }

        std::map<int, Shown> everyControl() const
        {
            std::map<int, Shown> result;
            for (int s = 0; s < EditorPanel::numSections; ++s)
                for (const auto& c : panel->getSection (s)->getControls())
                    result[c->getParameter()] = { c->getValue(), c->getValueText(), c->getRepaintRequests(), c->isVisible() };
            return result;
        }

        // Waits for the flash to reach its place (200 ms).
        void letFlashArrive() { ASSERT_TRUE (waitFor ([this] { return ! panel->isFlashMoving(); }, 2000)); }

        TempSettingsFolder folder;
        VantorAudioProcessor processor;
        MidiCntrState& state = processor.getState();
        StsResor resources;
        std::unique_ptr<EditorPanel> panel;
    };

    bool sameShown (const std::map<int, Shown>& a, const std::map<int, Shown>& b, int except = -1)
    {
        for (const auto& [p, s] : a)
        {
            if (p == except)
                continue;
            const auto& t = b.at (p);
            if (s.value != t.value || s.text != t.text || s.repaints != t.repaints || s.visible != t.visible)
                return false;
        }
        return true;
    }

    juce::MouseEvent eventOn (juce::Component& c)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> at { 5.0f, 5.0f };
        return { juce::Desktop::getInstance().getMainMouseSource(), at, {}, juce::MouseInputSource::defaultPressure,
                 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false };
    }

    // One notch of a wheel; down and right scroll on towards the panel's end.
    constexpr juce::MouseWheelDetails notchDown { 0.0f, -0.2f, false, false, false };
    constexpr juce::MouseWheelDetails notchUp { 0.0f, 0.2f, false, false, false };
    constexpr juce::MouseWheelDetails notchRight { -0.2f, 0.0f, false, false, false };
}

//==============================================================================
TEST_F (Panel, AnUpdateChangesOnlyTheControlOfItsParameter)
{
    make (horizontal, 2426, 500);
    const auto before = everyControl();

    // Beyond the table, group 0 (never shown), group 100 (a name character).
    for (const auto& [index, value] : { std::pair { 600, 5 }, { -3, 5 }, { 32, 50 }, { 47, 1 }, { 107, 65 }, { 106, 3 } })
        panel->UpdateControl (index, value, false);
    panel->UpdateControl (600, 5, true);
    EXPECT_TRUE (sameShown (before, everyControl()));

    panel->UpdateControl (19, 99, false);
    const auto after = everyControl();
    EXPECT_EQ (after.at (19).value, 99);
    EXPECT_EQ (after.at (19).text, "99");
    EXPECT_TRUE (sameShown (before, after, 19));

    // The same value again is not drawn again; a refresh always is.
    panel->UpdateControl (19, 99, false);
    EXPECT_EQ (control (19).getRepaintRequests(), after.at (19).repaints);
    panel->UpdateControl (19, 99, true);
    EXPECT_GT (control (19).getRepaintRequests(), after.at (19).repaints);
}

TEST_F (Panel, AWholeProgramRefreshShowsTheRecordAndLeavesSequencerPlay)
{
    make (horizontal, 2426, 500);
    panel->UpdateControl (128, 0, false);

    auto record = state.editBuffer->Patch_Get();
    record[19] = 77;
    record[44] = 2;
    record[54] = 1;
    record[128] = 1;     // not a program value
    state.editBuffer->Patch_Set (record);
    panel->PROGRAM_EDIT();

    EXPECT_EQ (control (19).getValue(), 77);
    EXPECT_EQ (control (128).getValue(), 0);
    EXPECT_EQ (state.params.getHostValue (128), 0.0f);
    EXPECT_EQ (panel->getLCD().getName(), state.editBuffer->PatchGetName());
    // The refresh carries the dependencies too.
    EXPECT_TRUE (control (56).isVisible());
    EXPECT_FALSE (control (50).isVisible());

    // A press on the sequencer's section does not start it either.
    panel->getSection (17)->pressAt (false, false);
    panel->getSection (17)->pressAt (true, false);
    EXPECT_EQ (control (128).getValue(), 0);
}

TEST_F (Panel, EachEffectSlotSwapsParamOneForTheSyncedTime)
{
    make (horizontal, 2426, 500);
    // Both slots start with PARAM 1.
    EXPECT_TRUE (control (50).isVisible());
    EXPECT_FALSE (control (56).isVisible());
    EXPECT_TRUE (control (51).isVisible());
    EXPECT_FALSE (control (57).isVisible());

    struct Step { int index, value; bool slot1Synced, slot2Synced; };
    const Step steps[] = {
        { 44, 1, false, false },   // a delay, sync still off
        { 54, 1, true, false },
        { 45, 2, true, false },
        { 55, 1, true, true },
        { 44, 3, false, true },    // not a delay: PARAM 1 is back
        { 55, 0, false, false },
    };
    for (const auto& s : steps)
    {
        panel->UpdateControl (s.index, s.value, false);
        EXPECT_EQ (control (56).isVisible(), s.slot1Synced) << s.index << "=" << s.value;
        EXPECT_EQ (control (50).isVisible(), ! s.slot1Synced) << s.index << "=" << s.value;
        EXPECT_EQ (control (57).isVisible(), s.slot2Synced) << s.index << "=" << s.value;
        EXPECT_EQ (control (51).isVisible(), ! s.slot2Synced) << s.index << "=" << s.value;
    }
}

TEST_F (Panel, TheEnvelopeEditorsFollowTheirKnobsAndDriveThem)
{
    make (horizontal, 2426, 500);
    auto* amp = panel->getSection (3)->getEnvelope();
    auto* filter = panel->getSection (12)->getEnvelope();
    ASSERT_NE (amp, nullptr);
    ASSERT_NE (filter, nullptr);

    panel->UpdateControl (36, 100, false);
    panel->UpdateControl (42, 7, true);
    panel->UpdateControl (39, 64, false);
    EXPECT_EQ (amp->getAttack(), 100.0f);
    EXPECT_EQ (amp->getRelease(), 7.0f);
    EXPECT_EQ (filter->getSustain(), 64.0f);
    EXPECT_NE (amp->getSustain(), 64.0f);

    // A drag of the filter envelope's attack peak moves its knob, and only that one.
    panel->PROGRAM_EDIT();
    panel->UpdateControl (35, 40, false);
    const auto decay = control (37).getValue();
    const auto peak = EnvelopeMath::cornersOf ({ filter->getAttack(), filter->getDecay(), filter->getSustain(), filter->getRelease() }).peak;
    filter->pressAt (peak.x, peak.y, false);
    filter->dragTo (peak.x + 15.0f, peak.y, false);
    filter->release (false);
    EXPECT_NE (filter->getAttack(), 40.0f);
    EXPECT_EQ (control (35).getValue(), juce::roundToInt (filter->getAttack()));
    EXPECT_EQ (state.Program_Param_Get (35), control (35).getValue());
    EXPECT_EQ (control (37).getValue(), decay);
    filter->timerCallback();
    control (35).timerCallback();
}

//==============================================================================
TEST_F (Panel, AFullSizeHorizontalPanelNeverFlashesASmallOneDoes)
{
    make (horizontal, 1000, 400);
    panel->getSection (1)->pressAt (true, false);
    control (19).pressAt ({ 5, 5 }, true);
    EXPECT_FALSE (panel->isFlashShown());

    panel->ScaleEditor (0.5f);
    panel->getSection (19)->pressAt (true, false);
    panel->getSection (19)->pressAt (false, false);
    EXPECT_FALSE (panel->isFlashShown());

    // Any press on a small section's background flashes it at full size, centred.
    auto* osc1 = panel->getSection (1);
    const auto placed = osc1->getBounds();
    osc1->pressAt (false, false);
    ASSERT_TRUE (panel->isFlashShown());
    EXPECT_EQ (panel->getFlashedSection(), osc1);
    EXPECT_EQ (osc1->getScale(), 1.0f);
    EXPECT_EQ (panel->getSnapshot().getBounds(), placed);
    letFlashArrive();
    EXPECT_EQ (osc1->getBounds(), PanelLayout::flashLayout (1000, 400, 480, 100).target);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE (panel->getCurtain (i).isShown()) << i;

    // Another request while shown is ignored; a press on a curtain puts it back.
    panel->getSection (2)->pressAt (false, false);
    EXPECT_EQ (panel->getFlashedSection(), osc1);
    panel->getCurtain (2).press();
    EXPECT_FALSE (panel->isFlashShown());
    EXPECT_EQ (osc1->getBounds(), placed);
    EXPECT_EQ (osc1->getScale(), 0.5f);
    EXPECT_FALSE (panel->getCurtain (0).isShown());
    EXPECT_FALSE (panel->getSnapshot().isShown());

    // A right press on a control of a small panel flashes its section.
    control (19).pressAt ({ 5, 5 }, true);
    EXPECT_EQ (panel->getFlashedSection(), panel->getSection (11));
}

TEST_F (Panel, ResizingOrRescalingEndsAMovingFlashAndALaterOneWorks)
{
    make (horizontal, 1000, 400, 0.5f);

    struct Interruption { const char* name; std::function<void (EditorPanel&)> act; float scale; };
    const Interruption interruptions[] = {
        { "resize", [] (EditorPanel& p) { p.setSize (1100, 420); }, 0.5f },
        { "rescale", [] (EditorPanel& p) { p.ScaleEditor (0.55f); }, 0.55f },
        { "style change", [] (EditorPanel& p) { p.endFlash(); }, 0.55f },
    };
    for (const auto& i : interruptions)
    {
        auto* amp = panel->getSection (3);
        amp->pressAt (false, false);
        ASSERT_TRUE (panel->isFlashMoving()) << i.name;

        i.act (*panel);
        EXPECT_FALSE (panel->isFlashMoving()) << i.name;
        EXPECT_FALSE (panel->isFlashShown()) << i.name;
        EXPECT_FALSE (amp->isBeingFlashed()) << i.name;
        EXPECT_EQ (amp->getScale(), i.scale) << i.name;
        const auto r = amp->getDesignRect();
        EXPECT_EQ (amp->getBounds(), PanelLayout::sectionBounds (r.getX(), r.getY(), r.getWidth(), r.getHeight(), i.scale, 74)) << i.name;
        for (int c = 0; c < 5; ++c)
            EXPECT_FALSE (panel->getCurtain (c).isShown()) << i.name << " curtain " << c;

        panel->getSection (2)->pressAt (false, false);
        EXPECT_TRUE (panel->isFlashShown()) << i.name;
        letFlashArrive();
        panel->hideFlash();
        EXPECT_FALSE (panel->isFlashShown()) << i.name;
    }
}

TEST_F (Panel, InsideAFlashedSectionTheDependenciesStillFollow)
{
    make (horizontal, 1000, 400, 0.5f);
    panel->UpdateControl (44, 1, false);
    panel->UpdateControl (54, 0, false);

    // The right press that asks for the flash leaves its request code behind;
    // the next press is still a value change.
    auto& sync = control (54);
    sync.pressAt ({ 5, 5 }, true);
    ASSERT_EQ (panel->getFlashedSection(), panel->getSection (6));
    letFlashArrive();

    sync.pressAt ({ 17, 10 });         // the LED at full size
    sync.releaseAt ({ 17, 10 });
    EXPECT_EQ (sync.getValue(), 1);
    EXPECT_TRUE (control (56).isVisible());
    EXPECT_FALSE (control (50).isVisible());
    sync.timerCallback();

    // And the envelope editor of a flashed envelope section.
    panel->hideFlash();
    panel->getSection (12)->pressAt (false, false);
    letFlashArrive();
    auto* filter = panel->getSection (12)->getEnvelope();
    ASSERT_EQ (filter->getScale(), 1.0f);
    const auto peak = EnvelopeMath::cornersOf ({ filter->getAttack(), filter->getDecay(), filter->getSustain(), filter->getRelease() }).peak;
    filter->pressAt (peak.x, peak.y, false);
    filter->dragTo (peak.x - 6.0f, peak.y, false);
    filter->release (false);
    EXPECT_EQ (control (35).getValue(), juce::roundToInt (filter->getAttack()));
    filter->timerCallback();
    control (35).timerCallback();
}

//==============================================================================
TEST_F (Panel, HorizontalScrollingInDesignUnitsAtAnyScale)
{
    make (horizontal, 1000, 500);
    auto& bar = panel->getHorizontalBar();
    ASSERT_TRUE (bar.isVisible());
    EXPECT_EQ (bar.getMaximum(), 1422);
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 486, 948, 14));

    bar.SetPosition (700);
    EXPECT_EQ (panel->getScrollOffset(), 700);
    for (const int s : { 5, 6, 7, 9, 13 })
        EXPECT_FALSE (panel->getSection (s)->isVisible()) << s;
    EXPECT_EQ (panel->getSection (1)->getX(), -20);
    EXPECT_EQ (panel->getSection (18)->getX(), 0);       // the bottom row stays
    EXPECT_EQ (panel->getSection (19)->getX(), 648);

    // Scrolling a section to the start stops at the end of the range.
    panel->ArrangeByGroup (15);
    EXPECT_EQ (bar.getPosition(), 1422);
    EXPECT_EQ (panel->getSection (15)->getX(), 1848 - 1422);
    panel->ArrangeByGroup (1);
    EXPECT_EQ (panel->getSection (1)->getX(), 0);
    bar.SetPosition (700);

    // The same offset at another scale shows the same part of the panel.
    panel->ScaleEditor (0.534f);
    EXPECT_EQ (panel->getScrollOffset(), 550);            // the range shrank to 550
    EXPECT_EQ (bar.getMaximum(), 550);
    bar.SetPosition (500);
    EXPECT_EQ (panel->getSection (1)->getX(), (int) (180 * 0.534f));

    // While only the title bar shows (the bank browser is open) there is no bar.
    panel->setSize (1000, 74);
    panel->Set_Scroll();
    EXPECT_FALSE (bar.isVisible());
    panel->setSize (1000, 500);
    panel->Set_Scroll();
    EXPECT_TRUE (bar.isVisible());
    EXPECT_EQ (panel->getScrollOffset(), 500);

    // When everything fits the bar goes and the panel is back at its start.
    panel->setSize (2426, 500);
    panel->timerCallback();
    panel->ScaleEditor (1.0f);
    EXPECT_FALSE (bar.isVisible());
    EXPECT_EQ (panel->getScrollOffset(), 0);
    EXPECT_EQ (panel->getSection (1)->getX(), 680);
    EXPECT_TRUE (panel->getSection (5)->isVisible());
}

TEST_F (Panel, TheWheelOverTheBackgroundScrollsAndArrowsMoveAFifthOfTheView)
{
    make (horizontal, 1000, 500);
    auto& bar = panel->getHorizontalBar();
    ASSERT_TRUE (bar.isVisible());
    EXPECT_EQ (bar.getArrowStep(), 200) << "a fifth of the 1000 design units in view";
    bar.pressAt (bar.getWidth() - 1);
    bar.release();
    EXPECT_EQ (panel->getScrollOffset(), 200);

    // Over a section's background and over the bar: half an arrow step a notch.
    auto& background = *panel->getSection (18);
    background.mouseWheelMove (eventOn (background), notchDown);
    EXPECT_EQ (panel->getScrollOffset(), 300);
    bar.mouseWheelMove (eventOn (bar), notchUp);
    EXPECT_EQ (panel->getScrollOffset(), 200);
    panel->getAppBar().mouseWheelMove (eventOn (panel->getAppBar()), notchRight);
    EXPECT_EQ (panel->getScrollOffset(), 300);

    // Over a control the wheel moves the control; only a sideways wheel
    // goes on to the panel.
    StsCont* knob = nullptr;
    for (int section = 0; section < EditorPanel::numSections && knob == nullptr; ++section)
        if (panel->getSection (section)->isVisible())
            for (const auto& c : panel->getSection (section)->getControls())
                if (c->isVisible() && c->getRange().maximum - c->getRange().minimum > 20)
                    knob = c.get();
    ASSERT_NE (knob, nullptr);
    panel->UpdateControl (knob->getParameter(), knob->getRange().minimum + 10, true);
    const int value = knob->getValue();
    knob->mouseWheelMove (eventOn (*knob), notchUp);
    EXPECT_GT (knob->getValue(), value);
    EXPECT_EQ (panel->getScrollOffset(), 300);
    knob->mouseWheelMove (eventOn (*knob), notchRight);
    EXPECT_EQ (panel->getScrollOffset(), 400);

    // A smaller panel shows more design units: a longer step.
    panel->ScaleEditor (0.5f);
    EXPECT_EQ (bar.getArrowStep(), 400);

    // A panel that fits has nothing to scroll.
    panel->setSize (2426, 500);
    panel->timerCallback();
    panel->ScaleEditor (1.0f);
    background.mouseWheelMove (eventOn (background), notchDown);
    EXPECT_EQ (panel->getScrollOffset(), 0);
}

TEST_F (Panel, VerticalStyleWheelGoesSidewaysOnlyWhenTurnedSideways)
{
    make (vertical, 700, 900);
    auto& bar = panel->getHorizontalBar();
    ASSERT_TRUE (bar.isVisible());
    EXPECT_EQ (bar.getArrowStep(), (700 - 14) / 5);
    auto& background = *panel->getSection (18);
    background.mouseWheelMove (eventOn (background), notchDown);
    EXPECT_EQ (panel->getScrollOffset(), 0) << "up and down are the rows' own";
    background.mouseWheelMove (eventOn (background), notchRight);
    EXPECT_EQ (panel->getScrollOffset(), (700 - 14) / 5 / 2);
}

TEST_F (Panel, VerticalPagingAlwaysAtScaleOne)
{
    make (vertical, 1150, 700);
    EXPECT_EQ (panel->getScale(), 1.0f);
    panel->ScaleEditor (0.5f);
    EXPECT_EQ (panel->getScale(), 1.0f);

    auto& bar = panel->getVerticalBar();
    ASSERT_TRUE (bar.isVisible());
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (1136, 24, 14, 661));

    bar.SetPosition (2);
    EXPECT_EQ (panel->getSection (7)->getY(), 24 + 300);
    EXPECT_EQ (panel->getSection (3)->getY(), 24 + 100);
    EXPECT_EQ (panel->getSection (17)->getY(), 24);
    for (const int s : { 1, 2, 4, 10, 11, 12, 9 })
        EXPECT_FALSE (panel->getSection (s)->isVisible()) << s;
    EXPECT_TRUE (panel->getSection (21)->isVisible());

    // Position 4 leaves the sections where they are.
    bar.SetPosition (4);
    EXPECT_EQ (panel->getSection (7)->getY(), 24 + 300);

    // A panel tall enough for all seven rows needs no bar and shows page 0.
    bar.SetPosition (1);
    panel->setSize (1150, 730);
    panel->timerCallback();
    EXPECT_FALSE (bar.isVisible());
    EXPECT_EQ (panel->getPage(), 0);
    EXPECT_EQ (panel->getSection (1)->getY(), 24 + 100);
    EXPECT_TRUE (panel->getSection (1)->isVisible());
}

TEST_F (Panel, ShortVerticalPanelArrowsMoveARowAndRepeat)
{
    make (vertical, 1150, 250);
    ASSERT_TRUE (panel->scrollsRowsByPixels());
    auto& bar = panel->getVerticalBar();
    EXPECT_EQ (bar.getArrowStep(), PanelLayout::verticalArrowStep (250 - 24, true));
    const int before = panel->getSection (7)->getY();
    bar.pressAt (bar.getHeight() - 1);
    EXPECT_EQ (panel->getSection (7)->getY(), before - 100);
    EXPECT_TRUE (bar.isTimerRunning());
    bar.release();
}

TEST_F (Panel, TheChannelLabelShowsAndSetsTheChannel)
{
    make (horizontal, 2426, 500);
    EXPECT_EQ (panel->getAppBar().getChannelLabel().getText(), "Channel: " + juce::String (state.synthChannel.load()));
    panel->channelChosen (5);
    EXPECT_EQ (state.synthChannel.load(), 5);
    EXPECT_EQ (panel->getAppBar().getChannelLabel().getText(), "Channel: 5");
    panel->channelChosen (0);          // dismissed
    EXPECT_EQ (state.synthChannel.load(), 5);
}

TEST_F (Panel, FocusFollowsTheReadingOrder)
{
    make (horizontal, 2426, 500);
    const auto traverser = panel->createKeyboardFocusTraverser();
    std::vector<int> parameters;
    for (auto* c : traverser->getAllComponents (panel.get()))
        if (auto* control = dynamic_cast<StsCont*> (c))
            parameters.push_back (control->getParameter());

    // Poly mod first (the first row's first section with controls), left to right.
    ASSERT_GE (parameters.size(), 7u);
    EXPECT_EQ (std::vector<int> (parameters.begin(), parameters.begin() + 7), (std::vector<int> { 77, 78, 79, 80, 81, 82, 83 }));

    // Section by section in reading order, and the first effect's controls
    // row by row, left to right (PARAM 1 shown, the synced time hidden).
    std::vector<int> sectionsSeen;
    std::vector<int> effects;
    for (const auto p : parameters)
    {
        const auto s = state.params.groupOf (p);
        if (sectionsSeen.empty() || sectionsSeen.back() != s)
            sectionsSeen.push_back (s);
        if (s == 6)
            effects.push_back (p);
    }
    EXPECT_EQ (sectionsSeen, (std::vector<int> { 9, 17, 8, 15, 5, 6, 1, 4, 10, 12, 7, 2, 11, 3, 14, 16 }));
    EXPECT_EQ (effects, (std::vector<int> { 46, 44, 48, 54, 50, 52, 45, 49, 55, 51, 53 }));
}

//==============================================================================
namespace
{
    // What the main component does with the state's update words: on the
    // message thread, each parameter word shown on the panel.
    class UpdateDriver : public MidiCntrStateListener, private juce::AsyncUpdater
    {
    public:
        UpdateDriver (MidiCntrState& s, EditorPanel& p) : state (s), panel (p) { state.addListener (this); }
        ~UpdateDriver() override { state.removeListener (this); cancelPendingUpdate(); }
        void handle_Update (MidiCntrState*) override { triggerAsyncUpdate(); }

    private:
        void handleAsyncUpdate() override
        {
            for (const auto word : state.takeUpdates())
                if ((word & 0xFF000000u) == UpdateWords::parameter)
                    panel.UpdateControl ((int) ((word >> 8) & 0x7FFu), (int) (word & 0xFFu), false);
        }
        MidiCntrState& state;
        EditorPanel& panel;
    };
}

namespace
{
    struct PanelFromTheInstrument : ::testing::Test, InstrumentOnPorts {};
}

TEST_F (PanelFromTheInstrument, AKnobTurnedOnTheInstrumentMovesItsControlAndNothingGoesBack)
{
    StsResor resources;
    EditorPanel panel (*processor, resources);
    UpdateDriver driver (state, panel);
    auto* cutoff = panel.getSection (11)->findControl (19);
    auto* type = panel.getSection (6)->findControl (44);

    ASSERT_TRUE (synth.turnKnob (19, 123));
    ASSERT_TRUE (synth.turnKnob (44, 1));
    ASSERT_TRUE (synth.turnKnob (54, 1));
    EXPECT_TRUE (waitFor ([&] { return cutoff->getValue() == 123 && type->getValue() == 1; }));
    EXPECT_EQ (cutoff->getValueText(), "123");
    EXPECT_TRUE (waitFor ([&] { return panel.getSection (6)->findControl (56)->isVisible(); }));

    // Let the processor's gesture end and anything still in flight arrive.
    waitFor ([] { return false; }, 300);
    settle();
    EXPECT_EQ (synth.getNumReceivedMessages(), 0);
}

//==============================================================================
TEST_F (Panel, AsDrawn)
{
    struct Picture { const char* name; int style, width, height; float scale, displayScale; bool flash; };
    const Picture pictures[] = {
        { "panel_horizontal_100", horizontal, 2426, 500, 1.0f, 1.0f, false },
        { "panel_horizontal_534", horizontal, 1296, 308, 0.534f, 1.0f, false },
        { "panel_vertical_100", vertical, 1150, 730, 1.0f, 1.0f, false },
        { "panel_horizontal_534_flash", horizontal, 1296, 308, 0.534f, 1.0f, true },
        { "panel_horizontal_534_display2", horizontal, 1296, 308, 0.534f, 2.0f, false },
    };
    for (const auto& p : pictures)
    {
        make (p.style, p.width, p.height, p.scale);
        panel->PROGRAM_EDIT();
        if (p.flash)
        {
            panel->getSection (12)->pressAt (false, false);
            letFlashArrive();
        }
        EXPECT_TRUE (Snapshot::matches (Snapshot::render (*panel, p.displayScale), p.name)) << p.name;
    }
}
