// Opening the COLLECTION view over 100,000 programs: from the view's making
// until its first rows are there to draw (read off the message thread and
// handed back), on a collection file the benchmark makes.

#include "persistence/CollectionDatabase.h"
#include "persistence/CollectionWriter.h"
#include "support/CollectionFiles.h"
#include "ui/collection/CollectionBrowser.h"
#include "ui/collection/CollectionReader.h"

#include <benchmark/benchmark.h>

#include <chrono>

// Fills a file with 100,000 programs, puts a writer and a reader on it, then opens ten views one
// after another on that same reader. Each view's rows come back through the message loop, so the
// loop is run until the view has settled. The slowest opening, the rows counted and the rows held
// decide the result.
static void BM_CollectionViewOpen100k (benchmark::State& state)
{
    auto root = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vantor-bench-collection-view");
    root.deleteRecursively();
    root.createDirectory();
    const auto file = root.getChildFile ("c.db");
    {
        // Closed at the end of this block, before the writer opens the file.
        CollectionDatabase db (file);
        db.inTransaction ([&]
        {
            for (int i = 0; i < 100000; ++i)
                db.add (collectionfiles::program (i, "Prog " + juce::String (i)), { SourceKind::imported, "bench", -1, 1000 + i });
            return true;
        });
        if (db.programCount() != 100000)
        {
            state.SkipWithError ("the collection did not take 100,000 programs");
            return;
        }
    }
    auto writer = std::make_shared<CollectionWriter> (file);
    CollectionReader reader (writer);
    // The count is thrown away; the read is there to get the connection opened.
    reader.read ([] (CollectionDatabase& db) { return db.programCount(); }, [] (std::int64_t) {});
    reader.waitUntilIdle();   // the connection is open, as for a view opened a second time

    double worst = 0;
    int rows = 0, held = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        CollectionBrowser view (reader);
        view.setVisibleRows (20);
        // The rows are handed back on this thread, so waiting without dispatching would never end.
        while (! view.isSettled())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        // Taken before the view is destroyed, which the library's own time includes.
        worst = std::max (worst, std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count());
        rows = view.rowCount();
        held = view.rowsHeld();
    }
    state.counters["worst_ms"] = worst;
    state.counters["rows_held"] = held;
    state.counters["limit_ms"] = 50;
    if (rows != 100000)
        state.SkipWithError (("the view counted " + std::to_string (rows) + " rows, not 100,000").c_str());
    else if (held > 2 * CollectionBrowser::pageSize)
        state.SkipWithError (("the view holds " + std::to_string (held) + " rows, more than the pages in sight").c_str());
    else if (worst >= 50)
        state.SkipWithError (("opening the view took " + std::to_string (worst) + " ms, over 50 ms").c_str());
    root.deleteRecursively();
}
BENCHMARK (BM_CollectionViewOpen100k)->Unit (benchmark::kMillisecond)->Iterations (10)->UseRealTime();
