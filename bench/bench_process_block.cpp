// processBlock with the clock running and host MIDI in every block: time per
// block against the block's real-time budget, and heap allocations per block,
// with events and when there is nothing to send. Timed with the steady clock:
// JUCE's high-resolution ticks count whole microseconds on Linux.
//
// The blocks run back to back, about a hundred times faster than real time,
// so the output's sender thread is busy all the while. Run so for long, they
// would queue far more MIDI for the instrument than real time ever can (the
// queue would drop what does not fit): after every burst of blocks the
// benchmark waits, untimed, until the output has sent everything. Every note
// passed through must reach the instrument's port (notes_lost): a queue that
// dropped them would make the blocks look cheaper than they are.
//
// The blocks run on a thread of their own, as a host's audio thread: the
// benchmark's thread is JUCE's message thread, which the output treats as
// the panel's (it wakes the sender for it).

#include "bench/BenchAllocations.h"
#include "bench/BenchPorts.h"
#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>

namespace BenchAllocations
{
    thread_local bool counting = false;
    thread_local long count = 0;
}

void* operator new (std::size_t size)
{
    if (BenchAllocations::counting)
        ++BenchAllocations::count;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }

namespace
{
    // A host transport that advances block by block.
    struct Transport : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo p;
            p.setBpm (bpm);
            p.setIsPlaying (playing);
            p.setPpqPosition (ppq);
            p.setTimeInSamples (samples);
            return p;
        }

        void advance (int n, double rate)
        {
            if (! playing)
                return;
            ppq += n * bpm / 60.0 / rate;
            samples += n;
        }

        double bpm = 120.0, ppq = 0.0;
        juce::int64 samples = 0;
        bool playing = true;
    };

    struct Rig
    {
        Rig (double rate, int blockSize, bool playing, bool withMidi)
            : n (blockSize), sampleRate (rate), hostMidi (withMidi)
        {
            processor = std::make_unique<VantorAudioProcessor>();
            auto& state = processor->getState();
            portProblem = bench::openByName (state, {});
            state.clockOn = true;
            transport.playing = playing;
            processor->setPlayHead (&transport);
            processor->setRateAndBufferSizeDetails (rate, blockSize);
            processor->prepareToPlay (rate, blockSize);
            buffer.setSize (2, blockSize);
            midi.ensureSize (4096);
        }

        ~Rig()
        {
            finish();
            processor->releaseResources();
            processor.reset();
        }

        void block (int index)
        {
            midi.clear();
            if (hostMidi)
                for (int e = 0; e < 16; ++e)
                {
                    const int note = (index + e) % 128;
                    midi.addEvent (e % 2 == 0 ? juce::MidiMessage::noteOn (1, note, (juce::uint8) 100)
                                              : juce::MidiMessage::noteOff (1, note), (e * n) / 16);
                }
            processor->processBlock (buffer, midi);
            transport.advance (n, sampleRate);
        }

        // Everything queued for the instrument has been sent.
        void finish() { ports.platform.findOutput (bench::instrumentIn)->waitUntilIdle (5000); }

        const int n;
        const double sampleRate;
        const bool hostMidi;
        std::atomic<long> notesReceived { 0 };
        bench::InstrumentPorts ports { [this] (const juce::MidiMessage& m)
        {
            if (m.isNoteOnOrOff())
                notesReceived.fetch_add (1, std::memory_order_relaxed);
        } };
        std::string portProblem;   // empty when the output is open
        Transport transport;
        std::unique_ptr<VantorAudioProcessor> processor;
        juce::AudioBuffer<float> buffer;
        juce::MidiBuffer midi;
    };
}

// Times blocks of the rig; the counters as described at the top.
static void timeBlocks (benchmark::State& s, Rig& rig)
{
    if (! rig.portProblem.empty())
        return s.SkipWithError (rig.portProblem.c_str());

    constexpr int burstBlocks = 64;   // 1024 notes and the clock: well within the output queue
    const int n = rig.n;
    const double rate = rig.sampleRate;

    std::vector<double> us;
    us.reserve ((std::size_t) s.max_iterations);
    long totalAllocations = 0;
    int index = 0;

    // One block per iteration, handed to the audio thread and awaited
    // (untimed); only processBlock itself is timed, on that thread.
    std::atomic<long> requested { 0 }, completed { 0 };
    std::atomic<bool> quit { false };
    std::thread audio ([&] {
        for (long done = 0;;)
        {
            while (requested.load (std::memory_order_acquire) == done)
                if (quit.load (std::memory_order_acquire))
                    return;

            if (index % burstBlocks == 0)
                rig.finish();

            BenchAllocations::count = 0;
            BenchAllocations::counting = true;
            const auto start = std::chrono::steady_clock::now();
            rig.block (index++);
            const auto end = std::chrono::steady_clock::now();
            BenchAllocations::counting = false;
            totalAllocations += BenchAllocations::count;
            us.push_back (std::chrono::duration<double, std::micro> (end - start).count());
            completed.store (++done, std::memory_order_release);
        }
    });

    for (auto _ : s)
    {
        const auto next = requested.load (std::memory_order_relaxed) + 1;
        requested.store (next, std::memory_order_release);
        while (completed.load (std::memory_order_acquire) != next) {}
    }
    quit.store (true, std::memory_order_release);
    audio.join();
    rig.finish();

    // Blocks whose notes never reached the instrument were cheaper than real
    // ones: the figures would be wrong.
    const long lost = 16 * (long) s.iterations() - rig.notesReceived.load();
    if (lost != 0)
        return s.SkipWithError ((std::to_string (lost) + " notes passed through did not reach the instrument's port").c_str());

    std::sort (us.begin(), us.end());
    const double budgetUs = n / rate * 1.0e6;
    s.counters["median_us"] = us[us.size() / 2];
    s.counters["p99_us"] = us[std::min (us.size() - 1, us.size() * 99 / 100)];
    s.counters["budget_us"] = budgetUs;
    s.counters["median_pct_of_budget"] = 100.0 * us[us.size() / 2] / budgetUs;
    s.counters["p99_pct_of_budget"] = 100.0 * us[std::min (us.size() - 1, us.size() * 99 / 100)] / budgetUs;
    s.counters["allocations_per_block"] = (double) totalAllocations / (double) s.iterations();
    s.counters["notes_lost"] = (double) lost;
}

// As the plug-in starts: the host's MIDI passed through to the instrument,
// host monitoring off.
static void BM_ProcessBlock (benchmark::State& s)
{
    Rig rig ((double) s.range (1), (int) s.range (0), true, true);
    timeBlocks (s, rig);
}
BENCHMARK (BM_ProcessBlock)->Args ({ 64, 48000 })->Args ({ 64, 96000 })->Args ({ 512, 48000 })->Args ({ 512, 96000 })
    ->Iterations (20000)->Unit (benchmark::kMicrosecond);

// With host monitoring switched on too: every event passed through also
// goes back to the host's MIDI output.
static void BM_ProcessBlockWithMonitoring (benchmark::State& s)
{
    Rig rig ((double) s.range (1), (int) s.range (0), true, true);
    rig.processor->getState().hostMonitoring = true;
    timeBlocks (s, rig);
}
BENCHMARK (BM_ProcessBlockWithMonitoring)->Args ({ 64, 96000 })->Iterations (20000)->Unit (benchmark::kMicrosecond);

// Nothing to send: transport stopped, no host MIDI.
static void BM_ProcessBlockIdleAllocations (benchmark::State& s)
{
    Rig rig (96000.0, 64, false, false);
    if (! rig.portProblem.empty())
        return s.SkipWithError (rig.portProblem.c_str());
    for (int i = 0; i < 10; ++i)
        rig.block (i);   // the first stopped block sends Stop and a song position

    long total = 0;
    int index = 0;
    for (auto _ : s)
    {
        BenchAllocations::count = 0;
        BenchAllocations::counting = true;
        rig.block (index++);
        BenchAllocations::counting = false;
        total += BenchAllocations::count;
    }
    s.counters["allocations_per_block"] = (double) total / (double) s.iterations();
}
BENCHMARK (BM_ProcessBlockIdleAllocations)->Iterations (10000);
