// Benchmark entry: JUCE's message manager and a private settings folder, so
// the benchmarks never touch the user's files.

#include "persistence/FileMan.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    const auto folder = juce::File::createTempFile ("vantor-bench");
    folder.createDirectory();
    FileMan::setSettingsFolderOverride (folder);

    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    folder.deleteRecursively();
    return 0;
}
