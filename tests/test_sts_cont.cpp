// The panel's parameter control: what a gesture stores, tells the host and
// reports to its section; what a value from outside does; its accessibility;
// one control of every style as drawn.

#include "model/BankFolder.h"
#include "plugin/PluginProcessor.h"
#include "support/Snapshot.h"
#include "support/TempSettingsFolder.h"
#include "ui/panel/Pictures.h"
#include "ui/panel/StsCont.h"
#include "ui/panel/StsResor.h"
#include "ui/panel/jCont.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
    // What the host sees: value changes and gesture brackets by host index.
    struct HostRecorder : juce::AudioProcessorListener
    {
        // The index is the host's, not the parameter's index in the program: cutoff is 19 there
        // and 21 here.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { changes.emplace_back (index, value); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { begun.push_back (index); }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ended.push_back (index); }

        std::vector<std::pair<int, float>> changes;
        std::vector<int> begun, ended;
    };

    // The section's side: the action code of every report, read when it arrives.
    struct SectionRecorder : juce::ChangeListener
    {
        // The cast holds because this listener is added only to StsCont objects. The tests count
        // codes without running the message loop, so a report has to arrive synchronously, and the
        // code must be read now because the next report overwrites it.
        void changeListenerCallback (juce::ChangeBroadcaster* source) override
        {
            codes.push_back (static_cast<StsCont*> (source)->actionCode);
        }
        std::vector<int> codes;
    };

    class Control : public ::testing::Test
    {
    protected:
        // The listener is added once all members exist and removed before any of them is
        // destroyed, so the processor never calls a recorder that is gone.
        Control() { processor.addListener (&host); }
        ~Control() override { processor.removeListener (&host); }

        // The value is stored before the control is built, so the control starts out showing it.
        // The section listens only after InitializeMe, which keeps the set-up itself out of the
        // recorded codes.
        std::unique_ptr<StsCont> make (int parameter, int editValue)
        {
            state.Program_Param_Set (parameter, editValue);
            auto c = std::make_unique<StsCont> (processor, resources);
            c->InitializeMe (parameter);
            c->addChangeListener (&section);
            return c;
        }

        int hostOf (int parameter) { return processor.getState().params.hostOfParamIndex (parameter); }
        // Two scales for one parameter: this one is the host's 0 to 1, while tableValue is in the
        // parameter's own steps. A cutoff of 70 reads as 70/164 here and as 70 there.
        float hostValue (int parameter) { return processor.getHostParameter (hostOf (parameter)); }
        float tableValue (int parameter) { return state.params.getHostValue (parameter); }

        // Declared before the processor so that the temporary folder is in place when the
        // processor is constructed, and outlives it.
        TempSettingsFolder folder;
        VantorAudioProcessor processor;
        MidiCntrState& state = processor.getState();
        StsResor resources;
        HostRecorder host;
        SectionRecorder section;
    };
}

TEST_F (Control, ADragIsOneHostGestureEndingAfterTheRelease)
{
    auto knob = make (19, 50);   // LPF cutoff, 0-164, host 21
    ASSERT_EQ (hostOf (19), 21);
    EXPECT_EQ (knob->getValueText(), "50");

    knob->pressAt ({ 38, 30 });
    EXPECT_EQ (host.begun, std::vector<int> { 21 });
    EXPECT_TRUE (knob->isDragging());

    // Movement to the right and upwards adds up: 15 + 15 = 30 pixels, at 1.5 pixels a step for
    // this range, gives 20 steps from 50 to 70.
    knob->dragTo ({ 53, 15 });   // 15 right, 15 up: +20
    EXPECT_EQ (knob->getValue(), 70);
    EXPECT_EQ (knob->getValueText(), "70");
    EXPECT_FLOAT_EQ (tableValue (19), 70.0f);
    EXPECT_EQ (state.Program_Param_Get (19), 70);
    EXPECT_FLOAT_EQ (hostValue (19), 70.0f / 164.0f);
    EXPECT_EQ (knob->getKnobFrame(), 26);   // round (70 * 60 / 164)

    // A pause in the drag, with the message loop running, keeps the gesture open.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    // The 300 ms wait is longer than the 200 ms end delay, so an end timer started by the drag
    // would have fired by now.
    EXPECT_TRUE (host.ended.empty());

    knob->dragTo ({ 68, 0 });
    knob->dragTo ({ 68, 0 });    // no movement, no change
    EXPECT_EQ (state.Program_Param_Get (19), 90);
    // Three moves but two changes: the repeated position gives the same value and is not sent
    // again.
    ASSERT_EQ (host.changes.size(), 2u);
    EXPECT_EQ (host.begun.size(), 1u);
    EXPECT_TRUE (host.ended.empty());

    // The release only starts the timer; the host hears the end when it fires. The test calls
    // timerCallback itself instead of waiting.
    knob->releaseAt ({ 68, 0 });
    EXPECT_FALSE (knob->isDragging());
    EXPECT_TRUE (knob->isTimerRunning());
    EXPECT_EQ (knob->getTimerInterval(), 200);
    EXPECT_TRUE (host.ended.empty());

    knob->timerCallback();
    EXPECT_EQ (host.ended, std::vector<int> { 21 });
    EXPECT_FALSE (knob->isTimerRunning());
    EXPECT_TRUE (section.codes.empty());   // a cutoff change concerns no other control
}

TEST_F (Control, EachGestureEndsItsHostGestureAtItsOwnDelay)
{
    struct Case
    {
        const char* what;
        int parameter, start;
        std::function<void (StsCont&)> gesture;
        int expected, delayMs;
    };
    // Expected values include the clamp and the menu's numbering: 300 on the envelope stops at
    // 127, and menu id 6 means value 5, since ids start at 1. The delay is 1 ms for the wheel and
    // envelope edits and 200 ms for the others.
    const Case cases[] = {
        { "toggle", 12, 0, [] (StsCont& c) { c.pressAt ({ 32, 5 }); }, 1, 200 },
        { "wheel at the maximum", 19, 164, [] (StsCont& c) { c.wheelStep (0.25f); }, 164, 1 },
        { "wheel down", 19, 100, [] (StsCont& c) { c.wheelStep (-0.25f); }, 97, 1 },   // 164 / 60: 3 a notch
        { "Shift-wheel down", 19, 100, [] (StsCont& c) { c.wheelStep (-0.25f, true); }, 99, 1 },
        { "key End", 19, 100, [] (StsCont& c) { c.keyPressed (juce::KeyPress (juce::KeyPress::endKey)); }, 164, 200 },
        { "envelope edit", 35, 10, [] (StsCont& c) { c.Action_Change (300, true); }, 127, 1 },
        { "menu choice", 17, 2, [] (StsCont& c) { c.valueMenuChosen (6); }, 5, 200 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const int h = hostOf (c.parameter);
        ASSERT_GE (h, 0);
        auto control = make (c.parameter, c.start);
        // All cases share one recorder, so what the case before left behind is dropped first.
        host.changes.clear();
        host.begun.clear();
        host.ended.clear();

        c.gesture (*control);
        EXPECT_EQ (control->getValue(), c.expected);
        EXPECT_EQ (state.Program_Param_Get (c.parameter), c.expected);
        EXPECT_FLOAT_EQ (hostValue (c.parameter), (float) c.expected / state.params.maxOf (c.parameter));
        EXPECT_EQ (control->getTimerInterval(), c.delayMs);

        // A value that did not move still reaches the host (the host path
        // skips what the edit buffer already holds).
        if (c.expected != c.start)
            EXPECT_EQ (host.begun, std::vector<int> { h });
        EXPECT_TRUE (host.ended.empty());

        control->timerCallback();
        // Compared with the number begun rather than with 1, because the wheel at the maximum is
        // not required to open a gesture at all.
        EXPECT_EQ (host.ended.size(), host.begun.size());
    }
}

TEST_F (Control, AValueFromOutsideIsOnlyShown)
{
    auto knob = make (19, 50);
    const int repaints = knob->getRepaintRequests();

    // The false means the value is not sent on: the control and the parameter table take 99, while
    // the edit buffer and the host stay as they were.
    knob->Set_Value (99, false);
    EXPECT_EQ (knob->getValueText(), "99");
    EXPECT_FLOAT_EQ (tableValue (19), 99.0f);
    EXPECT_EQ (state.Program_Param_Get (19), 50);   // the section's source stored it, not the control
    EXPECT_TRUE (host.changes.empty());
    EXPECT_TRUE (host.begun.empty());
    EXPECT_FALSE (knob->isTimerRunning());
    EXPECT_EQ (knob->getRepaintRequests(), repaints + 1);

    knob->Set_Value (99, false);                   // equal: nothing repaints
    EXPECT_EQ (knob->getRepaintRequests(), repaints + 1);
    knob->reset_Value (99, false);                 // reset always redraws
    EXPECT_EQ (knob->getRepaintRequests(), repaints + 2);

    knob->Set_Value (500, false);                  // clamped before it is shown
    EXPECT_EQ (knob->getValueText(), "164");
    // Frame 60 is the end of the knob's travel: 164 * 60 / 164. Without the clamp, 500 would ask
    // for frame 183.
    EXPECT_EQ (knob->getKnobFrame(), 60);
    EXPECT_TRUE (host.changes.empty());
}

TEST_F (Control, RightClickCtrlAndSmallScaleAskForAFlashOnly)
{
    auto knob = make (19, 50);
    auto button = make (16, 0);

    // The two flags are the right button and Ctrl; either turns the press into a flash request,
    // code 100, instead of a change.
    knob->pressAt ({ 38, 30 }, true, false);
    button->pressAt ({ 30, 10 }, false, true);
    // The press positions below shrink with the control: (30, 10) at 0.534 is about (16, 5), and
    // (38, 30) at one half is (19, 15). So it is the scale, not a missed spot, that prevents the
    // change.
    button->ScaleMe (0.534f);
    button->pressAt ({ 16, 5 });
    knob->ScaleMe (0.5f);
    knob->pressAt ({ 19, 15 });
    knob->dragTo ({ 40, 0 });   // no drag at a small scale

    // One code per press: two at full size and two at the small scales. The attempted drag adds
    // none.
    EXPECT_EQ (section.codes, (std::vector<int> { 100, 100, 100, 100 }));
    EXPECT_EQ (knob->getValue(), 50);
    EXPECT_EQ (button->getValue(), 0);
    EXPECT_FALSE (knob->isDragging());
    EXPECT_TRUE (host.changes.empty());
    EXPECT_TRUE (host.begun.empty());

    // A right-button release does not end anything either.
    knob->releaseAt ({ 19, 15 }, true, false);
    EXPECT_FALSE (knob->isTimerRunning());
}

TEST_F (Control, AValueChangeAfterAFlashRequestReportsAValueCode)
{
    // Effect syncs, envelope stages and effect types report every change to
    // their section; a flash request before must not colour that report.
    struct Case { const char* what; int parameter, start; std::function<void (StsCont&)> gesture; int code; };
    // The last column is the code the section must receive. It is 1 for a value change, except
    // where the section itself sets pendingValue and passes 64 to ControlAction, which then comes
    // back as 64.
    const Case cases[] = {
        { "toggle", 54, 0, [] (StsCont& c) { c.pressAt ({ 17, 5 }); }, 1 },
        { "drag", 35, 10, [] (StsCont& c) { c.pressAt ({ 30, 30 }); c.dragTo ({ 45, 30 }); }, 1 },
        { "wheel", 35, 10, [] (StsCont& c) { c.wheelStep (1.0f); }, 1 },
        { "key", 35, 10, [] (StsCont& c) { c.applyKey (ControlGestures::Key::pageUp); }, 1 },
        { "envelope edit", 35, 10, [] (StsCont& c) { c.Action_Change (20, true); }, 1 },
        { "menu choice", 44, 0, [] (StsCont& c) { c.valueMenuChosen (3); }, 1 },
        { "outside value sent", 44, 0, [] (StsCont& c) { c.Set_Value (4, true); }, 1 },
        { "pending value", 45, 0, [] (StsCont& c) { c.pendingValue = 2; c.ControlAction (64); }, 64 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto control = make (c.parameter, c.start);
        // Only parameters for which this is true report their changes; with cutoff, for instance,
        // the section would hear nothing but the flash.
        ASSERT_TRUE (control->UpdateOtherControls());
        section.codes.clear();

        // A right press leaves 100 as the action code. Each gesture has to replace it before
        // reporting, or the section would take a changed value for a flash request.
        control->pressAt ({ 1, 1 }, true, false);
        c.gesture (*control);

        ASSERT_EQ (section.codes.size(), 2u);
        EXPECT_EQ (section.codes[0], 100);
        EXPECT_EQ (section.codes[1], c.code);
        // Guards against a case that reports without changing anything.
        EXPECT_NE (control->getValue(), c.start);
    }
}

TEST_F (Control, NoRangeOrAPlacePastTheTableNeverDivides)
{
    // The knob pictures have to exist before the painting at the end of the loop.
    Pictures::buildAll();
    resources.MakeKnob();

    // 103 is a parameter that can only be 100, so its range is zero; 300 and -1 lie outside the
    // table and show 0. For all three a division by the range would be a division by zero.
    for (const int parameter : { 103, 300, -1 })
    {
        SCOPED_TRACE (parameter);
        // Built directly rather than with make, which would first store a value under these
        // indices.
        StsCont c (processor, resources);
        c.InitializeMe (parameter);
        // Forces the knob style, so that the knob's frame and drag arithmetic runs whatever style
        // the parameter would have had.
        c.setStyle (3);
        c.setDesignRect (0, 0, 76, 66);

        c.Set_Value (500, false);
        c.wheelStep (1.0f);
        c.pressAt ({ 30, 30 });
        c.dragTo ({ 60, 0 });
        c.applyKey (ControlGestures::Key::pageUp);
        // Called although no gesture was opened; the timer must cope with having nothing to end.
        c.timerCallback();

        EXPECT_EQ (c.getKnobFrame(), 0);
        EXPECT_EQ (c.getValue(), parameter == 103 ? 100 : 0);

        // And it draws.
        juce::Image image (juce::Image::ARGB, 76, 66, true);
        juce::Graphics g (image);
        c.paintEntireComponent (g, false);
    }

    // A place past the table reaches neither the host nor the edit buffer.
    EXPECT_TRUE (host.begun.empty());
}

TEST_F (Control, TwoWaySwitchAndStripThroughTheControl)
{
    // Starts in the middle position. A press goes straight to the value of the LED it hits, 0 on
    // the left and 2 on the right, without stepping through 1.
    auto tracking = make (21, 1);   // LPF keyboard tracking, 0-2
    tracking->pressAt ({ 20, 10 });   // left LED
    EXPECT_EQ (state.Program_Param_Get (21), 0);
    tracking->pressAt ({ 40, 10 });   // right LED
    EXPECT_EQ (state.Program_Param_Get (21), 2);

    auto glide = make (15, 0);        // 80 x 74, four rows
    // With 74 pixels shared by four rows, y = 40 lies in the third row, which is value 2 counted
    // from 0.
    glide->pressAt ({ 10, 40 });
    EXPECT_EQ (state.Program_Param_Get (15), 2);
    EXPECT_EQ (glide->getValueText(), "FixRate A");
}

TEST_F (Control, ValueBoxMenuOpensOnAReleaseInItsTopAndAppliesTheChoice)
{
    auto box = make (17, 2);   // P. B. RANGE, 0-12
    std::vector<ControlGestures::MenuItem> shown;
    int openedWithDelay = 0;
    // Replacing the opener captures the items and the delay, so no real menu window appears during
    // the test.
    box->menuOpener = [&] (const auto& items, int delayMs) { shown = items; openedWithDelay = delayMs; };

    // The press in the top only arms the menu; the release opens it, and only if it is in the top
    // as well. The next two attempts each fail one half of that rule.
    box->pressAt ({ 40, 10 });
    EXPECT_TRUE (box->isMenuPending());
    box->releaseAt ({ 40, 19 });     // moved out of the top: no menu
    EXPECT_TRUE (shown.empty());
    EXPECT_FALSE (box->isMenuPending());

    box->pressAt ({ 40, 19 });       // below the top: not armed
    box->releaseAt ({ 40, 10 });
    EXPECT_TRUE (shown.empty());

    box->pressAt ({ 40, 10 });
    box->releaseAt ({ 40, 12 });
    // One item for each value from 0 to 12, with an id one higher than the value. Ids start at 1
    // because a popup menu answers 0 when it is dismissed, which valueMenuChosen must treat as no
    // choice.
    ASSERT_EQ (shown.size(), 13u);
    EXPECT_EQ (shown.front().id, 1);
    EXPECT_EQ (shown.front().text, "OFF");
    EXPECT_EQ (shown.back().id, 13);
    EXPECT_EQ (shown.back().text, "1 Octave");
    EXPECT_EQ (openedWithDelay, 200);
    EXPECT_TRUE (host.changes.empty());   // opening changes nothing

    box->valueMenuChosen (0, openedWithDelay);   // dismissed
    EXPECT_EQ (state.Program_Param_Get (17), 2);

    box->valueMenuChosen (13, openedWithDelay);
    EXPECT_EQ (state.Program_Param_Get (17), 12);
    EXPECT_EQ (box->getValueText(), "1 Octave");

    // Opens the same menu without a press, and hands the opener 100 ms instead of the 200 ms a
    // click gives.
    box->ControlAction (99);   // the section's own way in: a shorter gesture end
    EXPECT_EQ (openedWithDelay, 100);
}

TEST_F (Control, AccessibleTitleValueAndKeys)
{
    auto knob = make (19, 50);
    EXPECT_EQ (knob->getTitle(), "LOW PASS FILTER CUTOFF");
    EXPECT_TRUE (knob->getWantsKeyboardFocus());

    auto handler = knob->createAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::slider);
    ASSERT_NE (handler->getValueInterface(), nullptr);
    EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(), "50");

    struct Step { int keyCode; int expected; };
    // The steps run in sequence, each starting where the one before ended. Page keys move 16, so
    // 50 becomes 66 and then 50 again, and Up at 164 stays there.
    const Step steps[] = {
        { juce::KeyPress::upKey, 51 },       { juce::KeyPress::downKey, 50 },
        { juce::KeyPress::pageUpKey, 66 },   { juce::KeyPress::pageDownKey, 50 },
        { juce::KeyPress::endKey, 164 },     { juce::KeyPress::upKey, 164 },
        { juce::KeyPress::homeKey, 0 },
    };
    for (const auto& s : steps)
    {
        // True even when the value cannot move, as with Up at the maximum: the key counts as used
        // and is not passed on.
        EXPECT_TRUE (knob->keyPressed (juce::KeyPress (s.keyCode)));
        EXPECT_EQ (state.Program_Param_Get (19), s.expected) << s.keyCode;
        EXPECT_FLOAT_EQ (hostValue (19), (float) s.expected / 164.0f) << s.keyCode;
    }
    EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(), "0");
    // Returning false leaves a key the control has no use for to the components around it.
    EXPECT_FALSE (knob->keyPressed (juce::KeyPress ('a')));

    // A screen reader may type a value text.
    handler->getValueInterface()->setValueAsString ("120");
    EXPECT_EQ (state.Program_Param_Get (19), 120);

    auto tracking = make (21, 2);
    EXPECT_EQ (tracking->getTitle(), "LOW PASS FILTER KEYBOARD");
    auto trackingHandler = tracking->createAccessibilityHandler();
    // Text is looked up among the value names as well as read as a number; Off is value 0 of this
    // switch.
    trackingHandler->getValueInterface()->setValueAsString ("Off");
    EXPECT_EQ (state.Program_Param_Get (21), 0);
    EXPECT_EQ (trackingHandler->getRole(), juce::AccessibilityRole::toggleButton);
}

TEST_F (Control, EachKeyPressIsAnUndoStepOfItsOwnAndCtrlArrowsAreTheWindows)
{
    auto knob = make (19, 50);
    auto& history = processor.getUndoHistory();
    const auto before = history.getStack().undoable();

    // Faster than the gesture end: still three steps, three host gestures.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (knob->keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    // Ends the third gesture. The first two were ended by the key press that followed them, as the
    // timer never ran in between.
    knob->timerCallback();
    EXPECT_EQ (state.Program_Param_Get (19), 53);
    EXPECT_EQ (history.getStack().undoable(), before + 3);
    EXPECT_EQ (host.begun, std::vector<int> (3, hostOf (19)));
    EXPECT_EQ (host.ended, host.begun);

    history.undo();
    EXPECT_EQ (state.Program_Param_Get (19), 52);

    // False for the arrows with the command modifier lets the window have them, and the value must
    // not move on the way.
    const auto cmd = juce::ModifierKeys (juce::ModifierKeys::commandModifier);
    EXPECT_FALSE (knob->keyPressed (juce::KeyPress (juce::KeyPress::rightKey, cmd, 0)));
    EXPECT_FALSE (knob->keyPressed (juce::KeyPress (juce::KeyPress::leftKey, cmd, 0)));
    EXPECT_EQ (state.Program_Param_Get (19), 52);
}

//==============================================================================
namespace
{
    // One control of every drawn style on the panel's dark ground.
    class Gallery : public juce::Component
    {
    public:
        Gallery (VantorAudioProcessor& processor, StsResor& resources)
        {
            // The style is given separately from the parameter, so one style can appear several
            // times: 101 is drawn with LED variants 0, 1 and 2.
            struct Entry { int parameter; int style; int width, height; int ledVariant; int value; };
            const Entry entries[] = {
                // Each on its own parameter: a control draws its parameter's stored value.
                { 17, 0, 84, 22, 0, 5 },     { 11, 1, 78, 20, 0, 1 },     { 19, 3, 76, 66, 0, 120 },
                { 28, 4, 30, 90, 0, 90 },    { 25, 12, 65, 30, 0, 2 },    { 13, 101, 40, 20, 0, 1 },
                { 128, 101, 40, 20, 1, 1 },  { 54, 101, 34, 20, 2, 1 },   { 21, 102, 65, 44, 0, 1 },
                { 22, 103, 65, 24, 0, 1 },   { 91, 303, 65, 24, 0, 1 },   { 15, 304, 80, 74, 0, 2 },
                { 92, 305, 160, 84, 0, 6 },  { 16, 400, 60, 60, 0, 1 },   { 84, 401, 60, 60, 0, 0 },
            };

            // Places the controls from left to right and starts a new row when one would pass 420.
            // The seventh starts at 377 and just fits, ending at 417; the eighth would start at
            // 425, so it moves to y = 4 + 90 + 6 = 100, below the tallest control of the first
            // row.
            float x = 4.0f, y = 4.0f, rowHeight = 0.0f;
            for (const auto& e : entries)
            {
                if (x + (float) e.width > 420.0f)
                {
                    x = 4.0f;
                    y += rowHeight + 6.0f;
                    rowHeight = 0.0f;
                }

                auto c = std::make_unique<StsCont> (processor, resources);
                c->InitializeMe (e.parameter);
                // Comes after InitializeMe, which gives the control its parameter's own style; the
                // other order would undo this choice.
                c->setStyle (e.style);
                c->ledVariant = e.ledVariant;
                c->knobRing = 1;
                c->setDesignRect (x, y, e.width, e.height);
                // Sets the value without sending it, so building the gallery makes no host
                // changes.
                c->reset_Value (e.value, false);
                addAndMakeVisible (*c);
                controls.push_back (std::move (c));

                x += (float) e.width + 8.0f;
                rowHeight = std::max (rowHeight, (float) e.height);
            }
            designHeight = (int) (y + rowHeight + 4.0f);
            setSize (424, designHeight);
        }

        // The size is worked out from the unscaled measures, not the current ones, so rounding
        // does not build up. At 0.534 the width is 226, from 226.4.
        void scaleTo (float s)
        {
            for (auto& c : controls)
                c->ScaleMe (s);
            setSize ((int) (424 * s), (int) ((float) designHeight * s));
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1e1c1d)); }

    private:
        // A JUCE component does not own its children, so this vector keeps them alive.
        std::vector<std::unique_ptr<StsCont>> controls;
        int designHeight = 0;
    };
}

TEST_F (Control, EveryStyleAsDrawn)
{
    Pictures::buildAll();
    resources.MakeKnob();
    Gallery gallery (processor, resources);

    EXPECT_TRUE (Snapshot::matches (Snapshot::render (gallery, 1.0f), "control_styles_1x"));
    // The same layout rendered at twice the pixel density. The small picture below is different:
    // there the controls themselves are scaled and the density stays at 1.
    EXPECT_TRUE (Snapshot::matches (Snapshot::render (gallery, 2.0f), "control_styles_display2x"));

    gallery.scaleTo (0.534f);
    EXPECT_TRUE (Snapshot::matches (Snapshot::render (gallery, 1.0f), "control_styles_small"));
}

//==============================================================================
TEST_F (Control, DoubleClickGivesTheBasicProgramsValueAsOneSentUndoableGesture)
{
    const auto basic = BankFolder::basicProgram();
    const int basicCutoff = basic[19];
    // The start value is chosen to differ from the basic one whatever that is; otherwise the reset
    // would change nothing and leave no step to undo.
    auto knob = make (19, basicCutoff == 100 ? 40 : 100);   // LPF cutoff, host 21
    EXPECT_EQ (knob->basicValue(), basicCutoff);
    const auto stepsBefore = processor.getUndoHistory().getStack().undoable();

    // The clicks of a double-click: press, release, press, then the double-click.
    knob->pressAt ({ 38, 30 });
    knob->releaseAt ({ 38, 30 });
    knob->pressAt ({ 38, 30 });
    // Called with the button still down from the second press. The reset has to finish the drag
    // itself, so that the release after it does not alter the value.
    ASSERT_TRUE (knob->resetToBasic());
    knob->releaseAt ({ 38, 30 });

    EXPECT_FALSE (knob->isDragging());
    EXPECT_EQ (state.Program_Param_Get (19), basicCutoff);
    EXPECT_FLOAT_EQ (hostValue (19), (float) basicCutoff / 164.0f);
    // Two presses and a reset, yet one begin: the second press comes before the end timer has
    // fired and carries on with the open gesture.
    EXPECT_EQ (host.begun, std::vector<int> { 21 });
    EXPECT_TRUE (host.ended.empty());
    knob->timerCallback();
    EXPECT_EQ (host.ended, std::vector<int> { 21 });
    EXPECT_EQ (processor.getUndoHistory().getStack().undoable(), stepsBefore + 1);

    processor.getUndoHistory().undo();
    EXPECT_EQ (state.Program_Param_Get (19), basicCutoff == 100 ? 40 : 100);
}

TEST_F (Control, DoubleClickResetsOnlyWhereAPressSetsNothing)
{
    // Every placed parameter: the styles that reset take the record's byte.
    for (int p = 0; p < ObjProgramClass::numEditParams; ++p)
    {
        StsCont c (processor, resources);
        c.InitializeMe (p);
        const int before = c.getValue();
        const bool resets = c.resetToBasic();
        // The style alone decides whether a double-click resets. Where a press already sets a
        // value, resetToBasic must refuse and leave the value as it is.
        EXPECT_EQ (resets, ControlGestures::resetsOnDoubleClick (c.getStyle())) << "parameter " << p << " style " << c.getStyle();
        if (resets)
            EXPECT_EQ (c.getValue(), ControlGestures::clampValue (BankFolder::basicValue (p), c.getRange())) << p;
        else
            EXPECT_EQ (c.getValue(), before) << p;
    }

    // A parameter past the program record has no basic value.
    StsCont programNumber (processor, resources);
    programNumber.InitializeMe (ObjProgramClass::programNoParam);
    // -1 stands for no basic value, and resetToBasic then refuses, so callers need to check before
    // using the number.
    EXPECT_EQ (programNumber.basicValue(), -1);
    EXPECT_FALSE (programNumber.resetToBasic());
}

TEST_F (Control, ShiftDuringADragMovesAQuarterAsFastFromWhereTheValueIs)
{
    auto knob = make (19, 50);
    knob->pressAt ({ 40, 40 });
    knob->dragTo ({ 40, 25 });          // 15 up: +10
    EXPECT_EQ (knob->getValue(), 60);
    // The drag is measured anew from here when Shift changes. Without that, the whole 15 pixels
    // would count at 6 a step and the knob would fall back from 60 to about 52.
    knob->dragTo ({ 40, 25 }, true);    // Shift pressed: no jump
    EXPECT_EQ (knob->getValue(), 60);
    knob->dragTo ({ 40, 13 }, true);    // 12 up at 6 pixels a step: +2
    EXPECT_EQ (knob->getValue(), 62);
    // The same in the other direction: 27 pixels from the press at 1.5 a step would make the knob
    // jump from 62 to 68.
    knob->dragTo ({ 40, 13 });          // Shift let go: no jump
    EXPECT_EQ (knob->getValue(), 62);
    knob->dragTo ({ 40, 10 });          // 3 up at 1.5: +2
    EXPECT_EQ (knob->getValue(), 64);
    knob->releaseAt ({ 40, 10 });
}

TEST_F (Control, WheelNotchesAreWideOnAWideRangeAndSingleWithShift)
{
    auto knob = make (19, 50);   // 0-164: 3 a notch
    // The size of the movement does not matter here, only its direction: 0.1 moves a full notch of
    // 3, as 0.25 does in the gesture table above. The 3 is 164 / 60 rounded.
    knob->wheelStep (0.1f);
    EXPECT_EQ (state.Program_Param_Get (19), 53);
    knob->wheelStep (-0.1f, true);
    EXPECT_EQ (state.Program_Param_Get (19), 52);
    knob->timerCallback();
}

TEST (DetachedControl, ReportsEachGestureWithItsCodeAndStoresNothing)
{
    StsResor resources;
    struct Report { int code, pending, shown; };
    struct Owner : juce::ChangeListener
    {
        // One owner listens to all the controls in this test, so the later checks look at the last
        // report only.
        void changeListenerCallback (juce::ChangeBroadcaster* b) override
        {
            auto& c = *static_cast<jCont*> (b);
            reports.push_back ({ c.actionCode, c.pendingValue, c.getValue() });
        }
        std::vector<Report> reports;
    } owner;

    jCont knob (resources);
    // The arguments after the title are position, size, minimum, maximum and style. The control
    // sits 16 above the given top, which is why the controls further down pass 16 to end up at 0.
    knob.InitializeMe (40, "LEVEL", 10, 30, 76, 66, 0, 127, 3, 0);
    knob.addChangeListener (&owner);
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (10, 14, 76, 66));   // 16 above the given top
    EXPECT_EQ (knob.getValueText(), "40");

    knob.pressAt ({ 30, 30 });
    // Ten pixels to the right at one per step ask for 50. Moving back asks for 40, which is still
    // shown because the owner has not accepted the 50, so nothing is reported.
    knob.dragTo ({ 40, 30 });    // one pixel per step here
    knob.dragTo ({ 30, 30 });    // back at the shown value: no report
    knob.releaseAt ({ 30, 30 });
    knob.pressAt ({ 30, 30 }, true);
    ASSERT_EQ (owner.reports.size(), 3u);
    EXPECT_EQ (owner.reports[0].code, 67);
    EXPECT_EQ (owner.reports[1].code, 1);
    EXPECT_EQ (owner.reports[1].pending, 50);
    EXPECT_EQ (owner.reports[1].shown, 40);   // the owner decides what is shown
    EXPECT_EQ (owner.reports[2].code, 100);

    // This is how the owner accepts a value: only now does the control show 50.
    knob.ValueChanged (50, "50");
    EXPECT_EQ (knob.getValue(), 50);

    jCont small (resources);
    small.InitializeMe (2, "", 0, 16, 76, 66, 0, 12, 3, 0);
    small.addChangeListener (&owner);
    small.pressAt ({ 30, 30 });
    // A short range drags more slowly: 15 right and 15 up make 30 pixels, or 2 steps, from 2 to 4.
    small.dragTo ({ 45, 15 });   // 30 pixels at 15 per step
    EXPECT_EQ (owner.reports.back().code, 1);
    EXPECT_EQ (owner.reports.back().pending, 4);

    jCont box (resources);
    box.InitializeMe (0, "MIDI Clock Select", 0, 16, 120, 22, 0, 4, 0, 0);
    box.addChangeListener (&owner);
    // For a value box the press itself reports 99; no value is offered with it in this check.
    box.pressAt ({ 10, 10 });
    EXPECT_EQ (owner.reports.back().code, 99);

    jCont led (resources);
    led.InitializeMe (0, "", 0, 16, 40, 20, 0, 1, 101, 12);
    led.addChangeListener (&owner);
    // The switch offers the opposite value as pending and goes on showing 0 until its owner
    // answers.
    led.pressAt ({ 20, 5 });
    EXPECT_EQ (owner.reports.back().code, 64);
    EXPECT_EQ (owner.reports.back().pending, 1);
    EXPECT_EQ (led.getValue(), 0);
    led.ScaleMe (0.5f);
    led.pressAt ({ 10, 2 });
    EXPECT_EQ (owner.reports.back().code, 100);

    jCont empty (resources);   // no range
    // Minimum and maximum are both 3, so the given 5 is shown as 3 and no drag can move it.
    empty.InitializeMe (5, "", 0, 16, 76, 66, 3, 3, 3, 0);
    empty.addChangeListener (&owner);
    const auto before = owner.reports.size();
    empty.pressAt ({ 30, 30 });
    empty.dragTo ({ 90, 0 });
    EXPECT_EQ (empty.getValue(), 3);
    EXPECT_EQ (owner.reports.size(), before + 1);   // the drag began; it changes nothing
}

TEST_F (Control, TooltipsNameTheValueAndWhatTheGesturesDo)
{
    auto knob = make (19, 70);
    // Built from the same caption function as the panel's texts, so the test holds whatever cutoff
    // the basic program has.
    const auto basicText = ObjProgramClass::ParamCaption (knob->getKind(), knob->basicValue());
    EXPECT_EQ (knob->getTooltip(), "LOW PASS FILTER CUTOFF: 70\nShift-drag or Shift-wheel: fine steps"
                                   "\nDouble-click: basic program's value (" + basicText + ")"
                                   "\nClick, then arrow keys: step; Page Up/Down: large steps; Home/End: minimum/maximum");
    // The tooltip has to follow values that come from outside too, not just the control's own
    // gestures.
    knob->Set_Value (71, false);
    EXPECT_TRUE (knob->getTooltip().startsWith ("LOW PASS FILTER CUTOFF: 71\n"));

    // A switch neither drags nor resets.
    auto toggle = make (12, 0);
    EXPECT_FALSE (toggle->getTooltip().contains ("Double-click"));
    EXPECT_FALSE (toggle->getTooltip().contains ("Shift"));
    EXPECT_TRUE (toggle->getTooltip().startsWith (toggle->getAccessibleTitle()));
}
