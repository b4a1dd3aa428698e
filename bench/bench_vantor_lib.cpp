// vantor-lib from process start to exit, as a script calls it: `list` of the
// whole library (1,000 programs) and `export --all-user` (500 dumps). The
// library is made here from the factory data, in a folder of its own, so the
// run needs nothing but the built program.

#include "persistence/SharedLibrary.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Each benchmark saves a fresh library into a temporary folder, then hands a complete command line
// to one shared timing routine. That routine spawns the program anew for each iteration, waits for
// its exit and feeds the measured wall time back to the benchmark. Making the library stays
// outside the measurement. The folder object lives in the benchmark function, so the files outlast
// the last child process and go on early returns too.
extern char** environ;

namespace
{
    struct Folder
    {
        // createTempFile only picks an unused name; the constructor body makes the directory.
        juce::File path = juce::File::createTempFile ("vantor-lib-bench");
        Folder() { path.createDirectory(); }
        ~Folder() { path.deleteRecursively(); }
    };

    // Runs the program with its output thrown away; the exit status, or -1.
    int runProgram (const std::vector<std::string>& args)
    {
        // These pointers borrow the strings in args, which must stay alive and unchanged until the
        // spawn returns; the list must end in a null pointer.
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back (const_cast<char*> (a.c_str()));
        argv.push_back (nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);

        pid_t pid = 0;
        // Unlike posix_spawnp, this does not search PATH, so argv[0] has to be a path to the
        // program.
        const int spawned = posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy (&actions);
        if (spawned != 0)
            return -1;

        int status = 0;
        // A child ended by a signal has no exit status, so it also yields -1 and counts as a
        // failed run.
        if (waitpid (pid, &status, 0) != pid || ! WIFEXITED (status))
            return -1;
        return WEXITSTATUS (status);
    }

    void timeProgram (benchmark::State& state, const std::vector<std::string>& args, double targetMs)
    {
        if (! juce::File (args.front()).existsAsFile())
        {
            state.SkipWithError ("vantor-lib is not built: cmake --build <build> --target vantor-lib");
            return;
        }

        std::vector<double> times;
        for (auto _ : state)
        {
            const auto start = std::chrono::steady_clock::now();
            const int code = runProgram (args);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            if (code != 0)
            {
                state.SkipWithError ("vantor-lib failed: run the command by hand to see why");
                return;
            }
            // The benchmark expects seconds here, while the list keeps milliseconds: 0.042 s is
            // stored as 42.0.
            state.SetIterationTime (took.count());
            times.push_back (took.count() * 1000.0);
        }

        std::sort (times.begin(), times.end());
        // With 50 runs this is index 25, the upper of the two middle values. Failures return
        // earlier, so the list is not empty here.
        state.counters["median_ms"] = times[times.size() / 2];
        state.counters["max_ms"] = times.back();
        state.counters["target_ms"] = targetMs;
        // The comparison is strict: a median of exactly 50.0 against a 50.0 target is labelled as
        // over.
        state.SetLabel (times[times.size() / 2] < targetMs ? "within target" : "OVER TARGET");
    }

    void BM_VantorLibListWholeLibrary (benchmark::State& state)
    {
        Folder folder;
        const auto library = folder.path.getChildFile ("Ph6_data.dat");
        if (! SharedLibrary (library).save().written)
        {
            state.SkipWithError ("cannot write a library in the temporary folder");
            return;
        }
        timeProgram (state, { VANTOR_LIB_PROGRAM, "list", "--library", library.getFullPathName().toStdString() }, 50.0);
    }

    void BM_VantorLibExportAllUser (benchmark::State& state)
    {
        Folder folder;
        const auto library = folder.path.getChildFile ("Ph6_data.dat");
        if (! SharedLibrary (library).save().written)
        {
            state.SkipWithError ("cannot write a library in the temporary folder");
            return;
        }
        timeProgram (state, { VANTOR_LIB_PROGRAM, "export", library.getFullPathName().toStdString(), "--all-user", "-o",
                              folder.path.getChildFile ("all.syx").getFullPathName().toStdString() }, 100.0);
    }
}

// Manual time makes the reported figure come from SetIterationTime.
BENCHMARK (BM_VantorLibListWholeLibrary)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (50);
BENCHMARK (BM_VantorLibExportAllUser)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (50);

BENCHMARK_MAIN();
