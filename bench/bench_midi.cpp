// The system's own cost of receiving a bank, and the time from a parameter
// change to its bytes arriving at the instrument.

#include "model/DSIProgram.h"
#include "state/MidiCntrState.h"
#include "state/VirtualMidiPlatform.h"
#include "support/EmulatedProphet6.h"
#include "support/RecordingMidiPlatform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

// Per program of a bank reception: unpack, store, progress word and the next
// request, with the instrument's reply already there (its own time excluded).
static void BM_BankReceptionPerProgram (benchmark::State& s)
{
    RecordingMidiPlatform recorder;
    ScopedMidiPlatform installed { recorder };
    MidiCntrState state;
    state.midiOut->Activate_Port (1);

    std::vector<ByteArray> dumps;
    for (int p = 0; p < 100; ++p)
        dumps.push_back (DSI_Program::Pack_Data (EmulatedProphet6::initialProgram (1, p), true, 1, p));

    for (auto _ : s)
    {
        state.Receive_Bank_PRG (1);
        for (const auto& dump : dumps)
            state.MIDIExclRec (dump);

        s.PauseTiming();
        state.takeUpdates();
        recorder.takeSent();
        s.ResumeTiming();
    }

    s.SetItemsProcessed (s.iterations() * 100);
    // Seconds per program.
    s.counters["per_program"] = benchmark::Counter ((double) s.iterations() * 100,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_BankReceptionPerProgram)->Unit (benchmark::kMicrosecond);

// From Send_PARAM to the last byte (CC 38) reaching the instrument's port,
// through the output's timed queue, with no latency setting.
static void BM_ParameterChangeToInstrument (benchmark::State& s)
{
    VirtualMidiPlatform platform;
    std::mutex mutex;
    std::condition_variable arrived;
    double arrivedAt = 0.0;
    bool done = false;

    platform.createOutput ("Prophet 6 In", [&] (const juce::MidiMessage& m) {
        if (m.isController() && m.getControllerNumber() == 38)
        {
            const std::lock_guard<std::mutex> g (mutex);
            arrivedAt = juce::Time::getMillisecondCounterHiRes();
            done = true;
            arrived.notify_one();
        }
    });
    ScopedMidiPlatform installed { platform };

    MidiCntrState state;
    state.midiOut->Activate_Port (1);

    std::vector<double> latenciesUs;
    latenciesUs.reserve (10000);
    int value = 0;

    for (auto _ : s)
    {
        {
            const std::lock_guard<std::mutex> g (mutex);
            done = false;
        }
        value = (value + 1) % 128;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        state.Send_PARAM (19, value, 0.0, 44100.0);

        std::unique_lock<std::mutex> lock (mutex);
        arrived.wait (lock, [&] { return done; });
        latenciesUs.push_back ((arrivedAt - start) * 1000.0);
    }

    std::sort (latenciesUs.begin(), latenciesUs.end());
    s.counters["median_us"] = latenciesUs[latenciesUs.size() / 2];
    s.counters["p99_us"] = latenciesUs[std::min (latenciesUs.size() - 1, latenciesUs.size() * 99 / 100)];
    state.midiOut->Deactivate_Port();
}
BENCHMARK (BM_ParameterChangeToInstrument)->Iterations (10000)->Unit (benchmark::kMicrosecond);
