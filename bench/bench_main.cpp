// Benchmark entry: JUCE's message manager and a private settings folder, so
// the benchmarks never touch the user's files. A benchmark that could not
// measure (SkipWithError) fails the run: Google Benchmark itself only prints
// its message and still exits 0.

#include "persistence/FileMan.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <iostream>
#include <string>
#include <vector>

namespace
{
    // Reports through the reporter the command line chose and keeps the
    // runs that ended in an error.
    class FailureKeeper : public benchmark::BenchmarkReporter
    {
    public:
        explicit FailureKeeper (benchmark::BenchmarkReporter& shown) : display (shown) {}

        bool ReportContext (const Context& context) override { return display.ReportContext (context); }

        void ReportRuns (const std::vector<Run>& runs) override
        {
            for (const auto& run : runs)
                if (run.error_occurred)
                    failures.push_back (run.benchmark_name() + ": " + run.error_message);
            display.ReportRuns (runs);
        }

        void Finalize() override { display.Finalize(); }

        std::vector<std::string> failures;

    private:
        benchmark::BenchmarkReporter& display;
    };
}

int main (int argc, char** argv)
{
    struct SettingsFolder
    {
        SettingsFolder() { folder.createDirectory(); FileMan::setSettingsFolderOverride (folder); }
        ~SettingsFolder() { folder.deleteRecursively(); }
        const juce::File folder = juce::File::createTempFile ("vantor-bench");
    } settings;

    int status = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize (&argc, argv);
        if (benchmark::ReportUnrecognizedArguments (argc, argv))
            return 2;

        // The library keeps the reporter it makes.
        FailureKeeper keeper (*benchmark::CreateDefaultDisplayReporter());
        const auto ran = benchmark::RunSpecifiedBenchmarks (&keeper);
        benchmark::Shutdown();

        if (ran == 0)
        {
            std::cerr << "no benchmark ran\n";
            status = 1;
        }
        if (! keeper.failures.empty())
        {
            std::cerr << keeper.failures.size() << " benchmark(s) could not measure:\n";
            for (const auto& f : keeper.failures)
                std::cerr << "  " << f << "\n";
            status = 1;
        }
    }
    return status;
}
