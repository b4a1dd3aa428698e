// Undo and redo of a 100-program bank load (one iteration is one undo and one redo), and the memory the history holds
// for 1,000 panel steps and 20 bank-sized steps (bytes_held, against 32 MB).

#include "plugin/PluginProcessor.h"
#include "support/EmulatedProphet6.h"
#include "bench/BenchPorts.h"

#include <benchmark/benchmark.h>

namespace
{
    void loadBank (VantorAudioProcessor& processor, int bank, int seed)
    {
        auto& state = processor.getState();
        const UndoHistory::LibraryChange step (processor.getUndoHistory(), "Load Bank File", UndoHistory::bankSlots (bank));
        for (int p = 0; p < 100; ++p)
            state.banks[(size_t) bank]->SetData (p, EmulatedProphet6::initialProgram (5 + seed % 4, (p + seed) % 100));
    }
}

static void BM_UndoRedoOfABankLoad (benchmark::State& run)
{
    bench::InstrumentPorts ports;   // no real MIDI device, a fresh settings folder
    VantorAudioProcessor processor;
    auto& history = processor.getUndoHistory();
    loadBank (processor, 2, 1);
    if (! history.canUndo())
        return run.SkipWithError ("the bank load made no step");

    for (auto _ : run)
    {
        benchmark::DoNotOptimize (history.undo());
        benchmark::DoNotOptimize (history.redo());
    }
}
BENCHMARK (BM_UndoRedoOfABankLoad)->Unit (benchmark::kMicrosecond);

static void BM_HistoryMemory (benchmark::State& run)
{
    bench::InstrumentPorts ports;   // no real MIDI device, a fresh settings folder
    VantorAudioProcessor processor;
    auto& history = processor.getUndoHistory();
    auto& state = processor.getState();
    const int h = state.params.hostOfParamIndex (19);

    for (auto _ : run)
    {
        for (int k = 0; k < 1000; ++k)
        {
            processor.Start_Gesture (h);
            processor.getParameters()[h]->setValueNotifyingHost ((float) (k % 160) / 164.0f);
            processor.Stop_Gesture (h);
        }
        for (int k = 0; k < 20; ++k)
            loadBank (processor, k % 5, k + 2);
    }
    if (history.getStack().totalBytes() > UndoStack::defaultMaxBytes)
        run.SkipWithError ("the history holds more than its bound");
    run.counters["steps"] = (double) history.getStack().size();
    run.counters["bytes_held"] = (double) history.getStack().totalBytes();
    run.counters["limit_bytes"] = (double) UndoStack::defaultMaxBytes;
}
BENCHMARK (BM_HistoryMemory)->Iterations (1)->Unit (benchmark::kMillisecond);
