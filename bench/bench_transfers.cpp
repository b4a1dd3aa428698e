// Transfers over an emulated 5-pin MIDI cable, on simulated time.
//
// The link model: every byte takes 0.32 ms (10 bits at 31,250 baud) on the
// cable it crosses, in each direction (the system's requests and dumps on
// the way in, the instrument's replies on the way out), one message after
// another per cable; the instrument answers at once. The simulated clock moves
// only by that cable time and by the supervisor's ticks (50 ms each), which
// the loop below gives whenever nothing else moves, exactly as the timer
// would: a design that waited for ticks, or timed out, would show here. The
// system's own processing is not on the simulated clock; the benchmark's
// real time per iteration shows that it is a few milliseconds for the whole
// run.
//
// Counters: sim_ms the simulated run, wire_ms the cable time of what had to
// cross (500 requests and 500 dumps; one bank of dumps for the write), and
// ratio = sim_ms / wire_ms, excess_ms = sim_ms - wire_ms.

#include "state/MidiCntrState.h"
#include "state/VirtualMidiPlatform.h"
#include "support/EmulatedProphet6.h"
#include "support/RecordingMidiPlatform.h"
#include "support/TempSettingsFolder.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double msPerByte = 0.32;

    struct FivePinLink
    {
        FivePinLink()
        {
            platform.createInput ("Prophet 6 Out");
            platform.createOutput ("Prophet 6 In");
            synth = std::make_unique<EmulatedProphet6> (platform, "Prophet 6 Out", "Prophet 6 In");
            synth->setClock (&clock);
            synth->setMidiCablePacing (true);
            installed = std::make_unique<ScopedMidiPlatform> (platform);
            state = std::make_unique<MidiCntrState>();
            state->setTransferClock (&clock);
            state->Activate_MIDI_IN (1);
            state->midiOut->Activate_Port (1);
        }

        ~FivePinLink()
        {
            state.reset();
            installed.reset();
            synth.reset();
        }

        void settle()
        {
            for (;;)
            {
                const int before = synth->getNumReceivedMessages() + synth->getNumReplies();
                platform.findOutput ("Prophet 6 In")->waitUntilIdle (5000);
                synth->waitUntilIdleOrWaitingForClock (5000);
                platform.findInput ("Prophet 6 Out")->waitUntilDelivered (5000);
                if (synth->getNumReceivedMessages() + synth->getNumReplies() == before)
                    return;
            }
        }

        // Simulated ms from `start` to the end of the run.
        double runToEnd (double start)
        {
            for (;;)
            {
                settle();
                if (state->getTransferReport().outcome != TransferReport::Outcome::none && ! state->transferActive)
                    return clock.nowMs() - start;
                clock.advance (TransferSupervisor::tickMs);
                state->Transfer_Tick();
            }
        }

        TempSettingsFolder folder;
        VirtualMidiPlatform platform;
        ManualTransferClock clock;
        std::unique_ptr<EmulatedProphet6> synth;
        std::unique_ptr<ScopedMidiPlatform> installed;
        std::unique_ptr<MidiCntrState> state;
    };

    void report (benchmark::State& s, double simMs, double wireMs)
    {
        s.counters["sim_ms"] = simMs;
        s.counters["wire_ms"] = wireMs;
        s.counters["ratio"] = simMs / wireMs;
        s.counters["excess_ms"] = simMs - wireMs;
    }
}

static void BM_ReceiveAllUserBanks_5Pin (benchmark::State& s)
{
    double simMs = 0;
    for (auto _ : s)
    {
        s.PauseTiming();
        auto owned = std::make_unique<FivePinLink>();
        auto& link = *owned;
        s.ResumeTiming();

        const double start = link.clock.nowMs();
        link.state->Receive_All_User_Banks();
        simMs = link.runToEnd (start);
        if (link.state->getTransferReport().done != 500)
            s.SkipWithError ("not every program arrived");

        s.PauseTiming();
        owned.reset();
        s.ResumeTiming();
    }
    report (s, simMs, 500 * (7 + 1178) * msPerByte);
}
BENCHMARK (BM_ReceiveAllUserBanks_5Pin)->Unit (benchmark::kMillisecond)->Iterations (3);

static void BM_VerifiedBankTransmission_5Pin (benchmark::State& s)
{
    double simMs = 0;
    for (auto _ : s)
    {
        s.PauseTiming();
        auto owned = std::make_unique<FivePinLink>();
        auto& link = *owned;
        s.ResumeTiming();

        const double start = link.clock.nowMs();
        link.state->Transmit_Bank_PRG (0, 3);
        simMs = link.runToEnd (start);
        const auto r = link.state->getTransferReport();
        if (! r.verified || r.done != 100)
            s.SkipWithError ("not every program verified");

        s.PauseTiming();
        owned.reset();
        s.ResumeTiming();
    }
    report (s, simMs, 100 * 1178 * msPerByte);
}
BENCHMARK (BM_VerifiedBankTransmission_5Pin)->Unit (benchmark::kMillisecond)->Iterations (3);
