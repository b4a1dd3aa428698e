// Opening the editor: the main component built and painted completely once,
// off-screen at design size. The first run in the process is the cold one
// (pictures and fonts are built then); the rest are warm. The processor is
// on the instrument's virtual ports with a settings folder of its own, so the
// machine's MIDI devices and a user's settings play no part.

#include "bench/BenchPorts.h"
#include "plugin/PluginProcessor.h"
#include "ui/window/MainComp.h"

#include <benchmark/benchmark.h>

namespace
{
    // Only the first editor of the process is built cold.
    bool editorOpened = false;

    void openAndPaint (VantorAudioProcessor& processor)
    {
        editorOpened = true;
        MainComp main (processor);
        main.setSize (main.state().design_Width(), main.state().max_Height());
        juce::Image image (juce::Image::ARGB, main.getWidth(), main.getHeight(), true);
        juce::Graphics g (image);
        main.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
}

static void BM_OpenEditorCold (benchmark::State& s)
{
    // A repetition, or another editor benchmark run first, would measure a
    // warm opening under the cold name.
    if (editorOpened)
        return s.SkipWithError ("an editor was opened before in this process: run the cold opening first and once");
    bench::InstrumentPorts ports;
    VantorAudioProcessor processor;
    processor.getState().settingsInitialised = false;
    for (auto _ : s)
        openAndPaint (processor);
}
BENCHMARK (BM_OpenEditorCold)->Iterations (1)->Unit (benchmark::kMillisecond);

static void BM_OpenEditorWarm (benchmark::State& s)
{
    bench::InstrumentPorts ports;
    VantorAudioProcessor processor;
    processor.getState().settingsInitialised = false;
    openAndPaint (processor);
    for (auto _ : s)
        openAndPaint (processor);
}
BENCHMARK (BM_OpenEditorWarm)->Unit (benchmark::kMillisecond);
