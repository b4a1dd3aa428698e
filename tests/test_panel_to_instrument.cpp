// A panel control and the host parameters against the emulated instrument
// over virtual ports: what leaves as NRPN, what the host reads, and that a
// value from outside is not sent back.

#include "support/InstrumentOnPorts.h"
#include "support/Waiting.h"
#include "ui/panel/StsCont.h"
#include "ui/panel/StsResor.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    class PanelToInstrument : public ::testing::Test,
                              public InstrumentOnPorts
    {
    protected:
        std::unique_ptr<StsCont> control (int parameter, int editValue)
        {
            state.Program_Param_Set (parameter, editValue);
            auto c = std::make_unique<StsCont> (*processor, resources);
            c->InitializeMe (parameter);
            return c;
        }

        float hostReads (int parameter)
        {
            const int h = state.params.hostOfParamIndex (parameter);
            return processor->getParameters()[h]->getValue();
        }

        StsResor resources;
    };
}

TEST_F (PanelToInstrument, AKnobDragLeavesAsItsNrpnAndTheHostReadsIt)
{
    auto cutoff = control (19, 50);   // NRPN 45, 0-164

    cutoff->pressAt ({ 38, 30 });
    cutoff->dragTo ({ 53, 15 });      // +20
    ASSERT_TRUE (synth.waitForMessages (4, 2000));
    settle();

    EXPECT_EQ (synth.getLastNrpn().number, 45);
    EXPECT_EQ (synth.getLastNrpn().value, 70);
    EXPECT_EQ (synth.getEditBuffer()[19], 70);
    EXPECT_FLOAT_EQ (hostReads (19), 70.0f / 164.0f);

    // The control's own NRPN after the host path's finds it already sent;
    // the next step of the same parameter is one value byte.
    cutoff->dragTo ({ 68, 15 });
    ASSERT_TRUE (synth.waitForMessages (5, 2000));
    settle();
    const auto received = synth.getReceivedMessages();
    ASSERT_EQ (received.size(), 5u);
    EXPECT_EQ (received[4], (ByteArray { 0xB0, 38, 80 }));
    EXPECT_EQ (synth.getEditBuffer()[19], 80);
    EXPECT_FLOAT_EQ (hostReads (19), 80.0f / 164.0f);

    cutoff->releaseAt ({ 68, 15 });
    cutoff->timerCallback();
}

TEST_F (PanelToInstrument, ParametersWithoutAnNrpnNumberAreNotSentAsOscillatorFrequency)
{
    // Host parameters 44, 88 and 89 are such parameters.
    for (const int h : { 44, 88, 89 })
        EXPECT_EQ (state.params.nrpnOf (state.params.paramOfHostIndex (h)), 0) << h;

    const int oscFrequency = synth.getEditBuffer()[0];

    // From the host: stored and read back, nothing sent.
    struct Case { int parameter; float normalised; int stored; };
    const Case fromHost[] = { { 47, 1.0f, 1 }, { 56, 0.5f, 5 }, { 57, 1.0f, 10 } };
    for (const auto& c : fromHost)
    {
        const int h = state.params.hostOfParamIndex (c.parameter);
        ASSERT_GE (h, 0) << c.parameter;
        processor->setHostParameter (h, c.normalised);
        EXPECT_EQ (state.Program_Param_Get (c.parameter), c.stored) << c.parameter;
        EXPECT_FLOAT_EQ (processor->getHostParameter (h), (float) c.stored / state.params.maxOf (c.parameter));
    }

    // From the panel: shown, stored and reported, nothing sent.
    auto fx2 = control (47, 1);
    fx2->pressAt ({ 35, 5 });
    EXPECT_EQ (fx2->getValueText(), "OFF");
    EXPECT_EQ (state.Program_Param_Get (47), 0);
    EXPECT_FLOAT_EQ (hostReads (47), 0.0f);

    auto syncedTime = control (57, 3);
    syncedTime->wheelStep (1.0f);
    EXPECT_EQ (state.Program_Param_Get (57), 4);
    EXPECT_FLOAT_EQ (hostReads (57), 0.4f);

    // Straight to both senders, as the category would go.
    state.hostChannel = 1;
    state.hostOutBuffer.clear();
    state.SEND_NRPN (106, 7, true, true);
    EXPECT_EQ (state.hostOutBuffer.getNumEvents(), 0);

    settle();
    EXPECT_EQ (synth.getNumReceivedMessages(), 0);
    EXPECT_EQ (synth.getEditBuffer()[0], oscFrequency);

    // Parameter 0 is the one that does own NRPN 0.
    processor->setHostParameter (state.params.hostOfParamIndex (0), 30.0f / 60.0f);
    state.SEND_NRPN (0, 30, false, true);
    EXPECT_GT (state.hostOutBuffer.getNumEvents(), 0);
    ASSERT_TRUE (synth.waitForMessages (4, 2000));
    settle();
    EXPECT_EQ (synth.getLastNrpn().number, 0);
    EXPECT_EQ (synth.getEditBuffer()[0], 30);

    fx2->timerCallback();
    syncedTime->timerCallback();
}

TEST_F (PanelToInstrument, AKnobTurnedOnTheInstrumentIsShownAndNotSentBack)
{
    auto cutoff = control (19, 50);

    ASSERT_TRUE (synth.turnKnob (19, 99));
    ASSERT_TRUE (waitFor ([&] { return state.Program_Param_Get (19) == 99; }));
    ASSERT_TRUE (waitFor ([&] { return hostReads (19) == 99.0f / 164.0f; }));

    // What the panel does with the update word.
    cutoff->Set_Value (99, false);
    EXPECT_EQ (cutoff->getValueText(), "99");

    // The processor's gesture end and any message still in flight.
    waitFor ([] { return false; }, 300);
    settle();
    EXPECT_EQ (synth.getNumReceivedMessages(), 0);
}
