// The value readout beside the pointer: where it goes at the window's edges,
// what each draggable control shows in it and when it goes, and as drawn.

#include "plugin/PluginProcessor.h"
#include "support/GalleryGround.h"
#include "support/TempSettingsFolder.h"
#include "ui/panel/DragReadout.h"
#include "ui/panel/Envelope.h"
#include "ui/panel/RateSlider.h"
#include "ui/panel/StsCont.h"
#include "ui/panel/StsResor.h"

#include <gtest/gtest.h>

TEST (ReadoutPlacement, BesideThePointerAndInsideTheWindowAtEveryEdge)
{
    using juce::Rectangle;
    const Rectangle<int> window (0, 0, 400, 300);
    struct Case { const char* what; juce::Point<int> pointer; Rectangle<int> area; Rectangle<int> expected; };
    const Case cases[] = {
        { "middle: right of and above the tip", { 200, 150 }, window, { 216, 127, 40, 19 } },
        { "right edge: left of the pointer", { 390, 150 }, window, { 342, 127, 40, 19 } },
        { "top edge: below the arrow", { 200, 5 }, window, { 216, 27, 40, 19 } },
        { "top right corner", { 399, 0 }, window, { 351, 22, 40, 19 } },
        { "pointer left of the window", { -30, 150 }, window, { 0, 127, 40, 19 } },
        { "pointer below the window", { 200, 400 }, window, { 216, 281, 40, 19 } },
        { "pointer above the window", { 200, -60 }, window, { 216, 0, 40, 19 } },
        { "bottom left corner", { 0, 299 }, window, { 16, 276, 40, 19 } },
        { "a window not at the origin", { 110, 55 }, { 100, 50, 400, 300 }, { 126, 77, 40, 19 } },
        { "a window smaller than the box keeps its top left", { 10, 5 }, { 0, 0, 30, 10 }, { 0, 0, 40, 19 } },
    };
    for (const auto& c : cases)
    {
        const auto box = ReadoutPlacement::place (c.pointer, 40, 19, c.area);
        EXPECT_EQ (box, c.expected) << c.what << ": " << box.toString();
        if (c.area.getWidth() < 40 || c.area.getHeight() < 19)
            continue;
        EXPECT_TRUE (c.area.contains (box)) << c.what;
        EXPECT_FALSE (box.contains (c.pointer)) << c.what << ": the box hides no tip";
    }
}

namespace
{
    class Readout : public ::testing::Test
    {
    protected:
        Readout()
        {
            ground.setSize (240, 120);
            state.Program_Param_Set (19, 70);
            knob->InitializeMe (19);          // LOW PASS FILTER CUTOFF
            knob->setDesignRect (24, 40, 76, 66);
            ground.addAndMakeVisible (*knob);
            state.Program_Param_Set (12, 0);
            toggle->InitializeMe (12);
            toggle->setDesignRect (140, 60, 65, 30);
            ground.addAndMakeVisible (*toggle);
        }

        juce::Point<int> inGround (const juce::Component& c, juce::Point<int> p) { return ground.getLocalPoint (&c, p); }

        // Pressed at its centre and dragged up by dy, the readout told of each step.
        void dragKnob (int dy)
        {
            const auto centre = knob->getLocalBounds().getCentre();
            knob->pressAt (centre);
            readout.track (*knob, inGround (*knob, centre));
            for (int y = 1; y <= dy; ++y)
            {
                knob->dragTo (centre.translated (0, -y));
                readout.track (*knob, inGround (*knob, centre.translated (0, -y)));
            }
        }

        TempSettingsFolder folder;
        VantorAudioProcessor processor;
        MidiCntrState& state = processor.getState();
        StsResor resources;
        GalleryGround ground;
        std::unique_ptr<StsCont> knob = std::make_unique<StsCont> (processor, resources);
        std::unique_ptr<StsCont> toggle = std::make_unique<StsCont> (processor, resources);
        DragReadout readout { ground };
    };
}

TEST_F (Readout, EachDraggedControlShowsItsOwnTextUntilTheRelease)
{
    EXPECT_FALSE (readout.isShown());
    dragKnob (30);
    ASSERT_TRUE (readout.isShown());
    EXPECT_EQ (knob->getValue(), 90);
    EXPECT_EQ (readout.getText(), knob->getValueText());
    EXPECT_EQ (readout.getText(), "90");
    const auto pointer = inGround (*knob, knob->getLocalBounds().getCentre().translated (0, -30));
    EXPECT_GT (readout.getX(), pointer.x);
    EXPECT_LT (readout.getBottom(), pointer.y);

    // Dragged out of the window: the box stays inside it.
    knob->dragTo ({ 400, -200 });
    readout.track (*knob, { 400 + knob->getX(), -200 + knob->getY() });
    EXPECT_TRUE (ground.getLocalBounds().contains (readout.getBounds())) << readout.getBounds().toString();
    EXPECT_EQ (readout.getText(), knob->getValueText());

    knob->releaseAt ({ 400, -200 });
    readout.end();
    EXPECT_FALSE (readout.isShown());
    // A press that sets a value at once is no drag.
    toggle->pressAt ({ 32, 5 });
    readout.track (*toggle, inGround (*toggle, { 32, 5 }));
    EXPECT_FALSE (readout.isShown());
    readout.track (*knob, { 50, 50 });     // released: nothing to show
    EXPECT_FALSE (readout.isShown());
    readout.track (ground, { 50, 50 });    // not a control
    EXPECT_FALSE (readout.isShown());

    // An envelope handle: its editor's own text while the handle moves.
    Envel envelope (resources);
    ground.addAndMakeVisible (envelope);
    const auto peak = EnvelopeMath::cornersOf ({}).peak;
    envelope.pressAt (peak.x, peak.y, false);
    envelope.dragTo (peak.x + 15.0f, peak.y, false);
    readout.track (envelope, { 60, 60 });
    ASSERT_TRUE (readout.isShown());
    EXPECT_EQ (readout.getText(), envelope.getValueText());
    EXPECT_EQ (readout.getText(), "40");
    envelope.release (false);
    readout.track (envelope, { 60, 60 });
    EXPECT_FALSE (readout.isShown());

    // The rate slider: its caption while the bar is dragged, not while an arrow repeats.
    RateSlider rate;
    rate.setSize (RateMath::width, RateMath::height);
    ground.addAndMakeVisible (rate);
    rate.pressAt (100.0f);
    rate.dragTo (120.0f);
    readout.track (rate, { 120, 10 });
    ASSERT_TRUE (readout.isShown());
    EXPECT_EQ (readout.getText(), RateMath::caption (rate.getValue()));
    EXPECT_TRUE (readout.getText().endsWith (" ms"));
    rate.release();
    rate.pressAt (190.0f);
    readout.track (rate, { 190, 10 });
    EXPECT_FALSE (readout.isShown());
    rate.release();
}

TEST_F (Readout, AsDrawnBesideAKnob)
{
    resources.MakeKnob();
    dragKnob (30);
    ASSERT_TRUE (readout.isShown());
    EXPECT_TRUE (matchesAtOneAndTwoTimes (ground, "drag_readout"));
    knob->releaseAt ({ 38, 3 });
    knob->timerCallback();
}

namespace
{
    // Stands in for the window's image buffer: records what is asked to be repainted.
    struct RepaintRecorder : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { all = true; return true; }
        bool invalidate (const juce::Rectangle<int>& area) override { areas.push_back (area); return true; }
        void releaseResources() override {}
        bool all = false;
        std::vector<juce::Rectangle<int>> areas;
    };
}

// A move repaints through setBounds, which asks only for the old and the new
// box, and only on a screen; a new text in the same place and the end ask
// for the box alone.
TEST_F (Readout, ANewTextAndTheEndRepaintOnlyTheBox)
{
    auto* recorder = new RepaintRecorder();
    ground.setVisible (true);
    ground.setCachedComponentImage (recorder);   // the ground owns it

    readout.show ("90", { 60, 60 });
    const auto box = readout.getBounds();
    recorder->areas.clear();
    recorder->all = false;

    readout.show ("91", { 60, 60 });
    ASSERT_EQ (readout.getBounds(), box) << "as wide as before";
    EXPECT_EQ (recorder->areas, std::vector<juce::Rectangle<int>> { box });

    recorder->areas.clear();
    readout.show ("91", { 60, 60 });
    EXPECT_TRUE (recorder->areas.empty()) << "nothing changed";

    readout.end();
    EXPECT_EQ (recorder->areas, std::vector<juce::Rectangle<int>> { box });
    EXPECT_FALSE (recorder->all);
}
