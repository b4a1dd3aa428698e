// The system's own cost of receiving a bank, and the time from a parameter
// change to its bytes arriving at the instrument.

#include "bench/BenchPorts.h"
#include "model/DSIProgram.h"
#include "support/EmulatedProphet6.h"
#include "support/UpdateListener.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

// Per program of a bank reception: unpack, store, progress word and the next
// request, with the instrument's reply already there (its own time excluded).
// Fails unless every program of the bank was taken.
static void BM_BankReceptionPerProgram (benchmark::State& s)
{
    TempSettingsFolder settings;
    RecordingMidiPlatform recorder;
    ScopedMidiPlatform installed { recorder };
    MidiCntrState state;
    if (const auto why = bench::openByName (state, {}, "Recorder Out"); ! why.empty())
        return s.SkipWithError (why.c_str());
    const UpdateListener window { state };   // as an open window: the progress words are kept

    std::vector<ByteArray> dumps;
    for (int p = 0; p < 100; ++p)
        dumps.push_back (DSI_Program::Pack_Data (EmulatedProphet6::initialProgram (1, p), true, 1, p));

    for (auto _ : s)
    {
        state.Receive_Bank_PRG (1);
        for (const auto& dump : dumps)
            state.MIDIExclRec (dump);

        s.PauseTiming();
        const auto report = state.getTransferReport();
        if (report.done != 100)
        {
            s.SkipWithError (("the bank was not received: " + std::to_string (report.done) + " of 100 programs").c_str());
            break;
        }
        state.takeUpdates();
        recorder.takeSent();
        s.ResumeTiming();
    }
    if (s.error_occurred())
        return;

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
    std::mutex mutex;
    std::condition_variable arrived;
    double arrivedAt = 0.0;
    bool done = false;

    bench::InstrumentPorts ports ([&] (const juce::MidiMessage& m) {
        if (m.isController() && m.getControllerNumber() == 38)
        {
            const std::lock_guard<std::mutex> g (mutex);
            arrivedAt = juce::Time::getMillisecondCounterHiRes();
            done = true;
            arrived.notify_one();
        }
    });

    MidiCntrState state;
    if (const auto why = bench::openByName (state, {}); ! why.empty())
        return s.SkipWithError (why.c_str());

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
        if (! arrived.wait_for (lock, std::chrono::seconds (5), [&] { return done; }))
        {
            s.SkipWithError ("a parameter change did not reach the instrument's port within 5 s");
            break;
        }
        latenciesUs.push_back ((arrivedAt - start) * 1000.0);
    }
    state.midiOut->Deactivate_Port();
    if (s.error_occurred())
        return;

    std::sort (latenciesUs.begin(), latenciesUs.end());
    s.counters["median_us"] = latenciesUs[latenciesUs.size() / 2];
    s.counters["p99_us"] = latenciesUs[std::min (latenciesUs.size() - 1, latenciesUs.size() * 99 / 100)];
}
BENCHMARK (BM_ParameterChangeToInstrument)->Iterations (10000)->Unit (benchmark::kMicrosecond);
