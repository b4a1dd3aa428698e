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

#include "bench/BenchPorts.h"
#include "support/EmulatedProphet6.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
    constexpr double msPerByte = 0.32;

    struct FivePinLink
    {
        FivePinLink()
        {
            synth = std::make_unique<EmulatedProphet6> (ports.platform, bench::instrumentOut, bench::instrumentIn);
            synth->setClock (&clock);
            synth->setMidiCablePacing (true);
            state = std::make_unique<MidiCntrState>();
            state->setTransferClock (&clock);
            portProblem = bench::openByName (*state);
        }

        ~FivePinLink()
        {
            state.reset();
            synth.reset();
        }

        void settle()
        {
            for (;;)
            {
                const int before = synth->getNumReceivedMessages() + synth->getNumReplies();
                ports.platform.findOutput (bench::instrumentIn)->waitUntilIdle (5000);
                synth->waitUntilIdleOrWaitingForClock (5000);
                ports.platform.findInput (bench::instrumentOut)->waitUntilDelivered (5000);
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

        bench::InstrumentPorts ports;
        ManualTransferClock clock;
        std::unique_ptr<EmulatedProphet6> synth;
        std::unique_ptr<MidiCntrState> state;
        std::string portProblem;   // empty when both ports are open
    };

    void report (benchmark::State& s, double simMs, double wireMs)
    {
        s.counters["sim_ms"] = simMs;
        s.counters["wire_ms"] = wireMs;
        s.counters["ratio"] = simMs / wireMs;
        s.counters["excess_ms"] = simMs - wireMs;
    }
}

// The error when the link cannot carry the run, else empty.
static std::string openLink (std::unique_ptr<FivePinLink>& owned)
{
    owned = std::make_unique<FivePinLink>();
    return owned->portProblem;
}

static void BM_ReceiveAllUserBanks_5Pin (benchmark::State& s)
{
    double simMs = 0;
    for (auto _ : s)
    {
        s.PauseTiming();
        std::unique_ptr<FivePinLink> owned;
        if (const auto why = openLink (owned); ! why.empty())
        {
            s.SkipWithError (why.c_str());
            break;
        }
        auto& link = *owned;
        s.ResumeTiming();

        const double start = link.clock.nowMs();
        link.state->Receive_All_User_Banks();
        simMs = link.runToEnd (start);
        if (const auto r = link.state->getTransferReport(); r.done != 500)
        {
            s.SkipWithError (("not every program arrived: " + std::to_string (r.done) + " of 500").c_str());
            break;
        }

        s.PauseTiming();
        owned.reset();
        s.ResumeTiming();
    }
    if (! s.error_occurred())
        report (s, simMs, 500 * (7 + 1178) * msPerByte);
}
BENCHMARK (BM_ReceiveAllUserBanks_5Pin)->Unit (benchmark::kMillisecond)->Iterations (3);

static void BM_VerifiedBankTransmission_5Pin (benchmark::State& s)
{
    double simMs = 0;
    for (auto _ : s)
    {
        s.PauseTiming();
        std::unique_ptr<FivePinLink> owned;
        if (const auto why = openLink (owned); ! why.empty())
        {
            s.SkipWithError (why.c_str());
            break;
        }
        auto& link = *owned;
        s.ResumeTiming();

        const double start = link.clock.nowMs();
        link.state->Transmit_Bank_PRG (0, 3);
        simMs = link.runToEnd (start);
        if (const auto r = link.state->getTransferReport(); ! r.verified || r.done != 100)
        {
            s.SkipWithError (("not every program verified: " + std::to_string (r.done) + " of 100"
                              + (r.verified ? "" : ", not read back")).c_str());
            break;
        }

        s.PauseTiming();
        owned.reset();
        s.ResumeTiming();
    }
    if (! s.error_occurred())
        report (s, simMs, 100 * 1178 * msPerByte);
}
BENCHMARK (BM_VerifiedBankTransmission_5Pin)->Unit (benchmark::kMillisecond)->Iterations (3);
