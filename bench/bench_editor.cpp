// Opening the editor: the main component built and painted completely once,
// off-screen at design size. The first run in the process is the cold one
// (pictures and fonts are built then); the rest are warm.

#include "plugin/PluginProcessor.h"
#include "support/TempSettingsFolder.h"
#include "ui/window/MainComp.h"

#include <benchmark/benchmark.h>

namespace
{
    void openAndPaint (VantorAudioProcessor& processor)
    {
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
    TempSettingsFolder folder;
    VantorAudioProcessor processor;
    processor.getState().settingsInitialised = false;
    bool first = true;
    for (auto _ : s)
    {
        // Only the first opening in the process is cold; later iterations of
        // this run measure what the first one left.
        if (! first)
            s.SkipWithError ("cold runs once");
        openAndPaint (processor);
        first = false;
    }
}
BENCHMARK (BM_OpenEditorCold)->Iterations (1)->Unit (benchmark::kMillisecond);

static void BM_OpenEditorWarm (benchmark::State& s)
{
    TempSettingsFolder folder;
    VantorAudioProcessor processor;
    processor.getState().settingsInitialised = false;
    openAndPaint (processor);
    for (auto _ : s)
        openAndPaint (processor);
}
BENCHMARK (BM_OpenEditorWarm)->Unit (benchmark::kMillisecond);
