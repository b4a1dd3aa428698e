// The cost the first editor of a process pays: drawing every picture of the
// drawing kit at pixel scale 1 and 2. Each iteration draws them afresh
// (Pictures::renderAll bypasses the process-wide cache).

#include "ui/panel/Pictures.h"

#include <benchmark/benchmark.h>

static void BM_BuildAllPictures (benchmark::State& s)
{
    const int pixelScale = (int) s.range (0);
    for (auto _ : s)
    {
        auto images = Pictures::renderAll (pixelScale);
        benchmark::DoNotOptimize (images);
    }
    s.SetLabel (pixelScale == 1 ? "scale 1" : "scale 2");
}
BENCHMARK (BM_BuildAllPictures)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

// Both scales, as buildAll does them for the first editor.
static void BM_BuildAllPicturesBothScales (benchmark::State& s)
{
    for (auto _ : s)
    {
        auto one = Pictures::renderAll (1);
        auto two = Pictures::renderAll (2);
        benchmark::DoNotOptimize (one);
        benchmark::DoNotOptimize (two);
    }
}
BENCHMARK (BM_BuildAllPicturesBothScales)->Unit (benchmark::kMillisecond);
