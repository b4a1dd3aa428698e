// The collection: importing 1,000 files of 10,000 programs, searching as one
// types over 100,000 programs, and what archiving a replaced slot costs the
// message thread.

#include "persistence/CollectionArchive.h"
#include "persistence/CollectionDatabase.h"
#include "persistence/CollectionImport.h"
#include "persistence/CollectionWriter.h"
#include "state/MidiCntrState.h"
#include "support/CollectionFiles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>

namespace
{
    using Clock = std::chrono::steady_clock;

    // A duration of doubles keeps the fraction; whole milliseconds would turn 0.2 ms into 0.
    double ms (Clock::duration d) { return std::chrono::duration<double, std::milli> (d).count(); }

    // Nearest rank, with p from 0 to 1. For 280 times, p99 is index 0.99 * 279 + 0.5 = 276.71, cut
    // to 276, so the three slowest may lie over a limit. For 50 times it is index 49, the slowest
    // itself. The vector is taken by value, so the caller's order survives the sort.
    double percentile (std::vector<double> v, double p)
    {
        std::sort (v.begin(), v.end());
        // The test for empty has to come first: size() - 1 of an empty vector wraps round to a
        // huge index.
        return v.empty() ? 0.0 : v[std::min (v.size() - 1, (size_t) (p * (double) (v.size() - 1) + 0.5))];
    }

    // Empties the folder before use, so files left by a run that returned early cannot be counted
    // in this one.
    juce::File scratch (const char* name)
    {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vantor-bench-collection").getChildFile (name);
        f.deleteRecursively();
        f.createDirectory();
        return f;
    }

    // Defined below, where the unnamed namespace is opened again.
    int commitsOf (sqlite3* db);

    // Program i is named words[i % 10] and i / 10, so 127 is "Sweep 12". Each word begins 10,000
    // of the 100,000 names, and no name comes twice.
    const char* const words[] = { "Brass", "Pad", "Lead", "Bass", "Strings", "Sync", "Poly", "Sweep", "Bell", "Keys" };

    // Its connection closes on return, so each benchmark then opens its own on a finished file.
    bool fill100000 (const juce::File& dbFile)
    {
        CollectionDatabase db (dbFile);
        // One transaction for all the rows, not one for each.
        db.inTransaction ([&]
        {
            for (int i = 0; i < 100000; ++i)
                db.add (collectionfiles::program (i, juce::String (words[i % 10]) + " " + juce::String (i / 10)),
                        { SourceKind::imported, "bench", -1, 1000 + i });
            return true;
        });
        // The results of the adds are not looked at; a program that was not taken shows up here as
        // a lower count.
        return db.programCount() == 100000;
    }
}

// 1,000 bank files of 10 programs each, imported into a new collection.
static void BM_CollectionImport1000Files (benchmark::State& state)
{
    const auto root = scratch ("import");
    const auto files = root.getChildFile ("files");
    collectionfiles::writeFolder (files, 1000, 10, 0);

    double worst = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const auto dbFile = root.getChildFile ("c.db");
        // SQLite's write-ahead log keeps two more files beside the database. All three go, or the
        // next iteration would import into a collection that already holds the 10,000 programs.
        // The previous writer is gone by now, as it lives in the loop body.
        for (const auto* suffix : { "", "-wal", "-shm" })
            root.getChildFile (juce::String ("c.db") + suffix).deleteFile();
        state.ResumeTiming();

        // Timed by hand as well, because the limit is on the worst import. The clock starts before
        // the writer is made, so opening the new file counts too.
        const auto start = Clock::now();
        CollectionWriter writer (dbFile);
        // Commits counted on the writer's own connection.
        writer.run ([] (CollectionDatabase& db) { return commitsOf (db.connection().handle()); }).get();
        const auto report = CollectionImport::importPath (writer, files);
        const int commits = writer.run ([] (CollectionDatabase& db) { return commitsOf (db.connection().handle()); }).get();
        const auto elapsed = ms (Clock::now() - start);
        worst = std::max (worst, elapsed);

        // Checked before the time is judged: an import that skipped files would look fast.
        if (report.imported != 10000 || report.files.size() != 1000u)
        {
            state.SkipWithError (("imported " + std::to_string (report.imported) + " programs from "
                                  + std::to_string (report.files.size()) + " files, not 10,000 from 1,000").c_str());
            return;
        }
        // One transaction per file gives 1.0 here; fewer, larger transactions give less and pass
        // as well.
        state.counters["commits_per_file"] = commits / 1000.0;
        if (commits > 1000)
            state.SkipWithError (("more than one transaction per file: " + std::to_string (commits)).c_str());
    }
    state.counters["worst_ms"] = worst;
    state.counters["limit_ms"] = 3000;
    // One slow import out of the three is enough to fail, and the error makes the whole run exit
    // with status 1.
    if (worst >= 3000)
        state.SkipWithError (("an import took " + std::to_string (worst) + " ms, over 3,000 ms").c_str());
    root.deleteRecursively();
}
// Real time, because the writing happens on the writer's thread and this thread's CPU time would
// leave it out.
BENCHMARK (BM_CollectionImport1000Files)->Unit (benchmark::kMillisecond)->Iterations (3)->UseRealTime();

namespace
{
    // Called inside the writer's jobs, where the commits are made too, so the map needs no lock.
    int commitsOf (sqlite3* db)
    {
        // A commit hook that counts; installed on first call, read after.
        static std::map<sqlite3*, int> counts;
        if (counts.find (db) == counts.end())
        {
            counts[db] = 0;
            // SQLite keeps the pointer to the count. A std::map does not move its elements when
            // others are added, so the pointer stays good. The hook must return 0: any other value
            // turns the commit into a rollback.
            sqlite3_commit_hook (db, [] (void* c) { ++*static_cast<int*> (c); return 0; }, &counts[db]);
        }
        return counts[db];
    }
}

// Typing a name into the search over 100,000 programs: every keystroke's
// query (count and the first page of 100 rows), timed one by one.
static void BM_CollectionSearchKeystroke (benchmark::State& state)
{
    const auto root = scratch ("search");
    const auto dbFile = root.getChildFile ("c.db");
    if (! fill100000 (dbFile))
    {
        state.SkipWithError ("the collection did not take 100,000 programs");
        return;
    }

    CollectionDatabase reader (dbFile, CollectionDatabase::Role::reader);
    // The order matters, as each text follows the one a user would have typed before it. 14 texts
    // in 20 iterations give 280 times.
    const juce::StringArray typed { "s", "sw", "swe", "swee", "sweep", "sweep ", "sweep 1", "sweep 12", "", "b", "br", "bra", "bras", "brass" };
    std::vector<double> times;
    int rows = 0;
    for (auto _ : state)
    {
        for (const auto& text : typed)
        {
            CollectionQuery q;
            q.text = text;
            // Each search is timed alone; the library's own figure is for all 14 together.
            const auto start = Clock::now();
            const auto page = reader.search (q);
            times.push_back (ms (Clock::now() - start));
            rows += (int) page.rows.size();
            benchmark::DoNotOptimize (page);
        }
    }
    const auto median = percentile (times, 0.5), p99 = percentile (times, 0.99);
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["limit_ms"] = 5;
    // Still the first search, since percentile sorted a copy. It is among the 280 times too, but
    // p99 leaves room for three slow ones.
    state.counters["first_ms"] = times.front();   // the reader's first search loads the names
    {
        // Another connection's change: the next search loads them again.
        CollectionDatabase writer (dbFile);
        // The change itself does not matter, only that another connection commits one. The time
        // after it is shown but not held to the limit.
        writer.setFavourite ({ 7 }, true);
        CollectionQuery q;
        q.text = "sweep";
        const auto start = Clock::now();
        benchmark::DoNotOptimize (reader.search (q));
        state.counters["after_change_ms"] = ms (Clock::now() - start);
    }
    // Searches that find nothing would be quick and pass the limit, so this comes first.
    if (rows == 0)
        state.SkipWithError ("the searches found nothing");
    else if (median >= 5 || p99 >= 5)
        state.SkipWithError (("a keystroke's search took " + std::to_string (median) + " ms median, " + std::to_string (p99) + " ms p99; the limit is 5 ms").c_str());
    root.deleteRecursively();
}
BENCHMARK (BM_CollectionSearchKeystroke)->Unit (benchmark::kMillisecond)->Iterations (20)->UseRealTime();

// Another process adds 10 programs to 100,000: the reader's first search
// after it (which takes in the changed rows) against the same search with
// nothing changed.
static void BM_CollectionSearchAfterAdding10 (benchmark::State& state)
{
    const auto root = scratch ("search-after-change");
    const auto dbFile = root.getChildFile ("c.db");
    if (! fill100000 (dbFile))
    {
        state.SkipWithError ("the collection did not take 100,000 programs");
        return;
    }

    CollectionDatabase writer (dbFile);
    CollectionDatabase reader (dbFile, CollectionDatabase::Role::reader);
    CollectionQuery q;
    q.text = "sweep";
    const auto loadStart = Clock::now();
    const auto before = reader.search (q).total;
    const auto fullLoad = ms (Clock::now() - loadStart);

    // Goes on where the fill stopped (0 to 99,999), so each added program has a number of its own.
    int next = 100000;
    auto add10 = [&]
    {
        writer.inTransaction ([&]
        {
            // The names contain the searched word, so each call must raise the query's total by
            // 10. That is how the end of the benchmark knows the reader saw the changes.
            for (int k = 0; k < 10; ++k, ++next)
                writer.add (collectionfiles::program (next, "Sweep new " + juce::String (next)), { SourceKind::imported, "bench", -1, next });
            return true;
        });
    };

    // The first commit after the reader opened costs more once (the reader
    // takes up the new write-ahead log, and the index's first merge): shown apart.
    add10();
    const auto firstStart = Clock::now();
    const auto first = reader.search (q).total;
    const auto firstChange = ms (Clock::now() - firstStart);

    std::vector<double> afterChange, unchanged;
    for (auto _ : state)
    {
        state.PauseTiming();
        add10();
        state.ResumeTiming();

        auto start = Clock::now();
        const auto page = reader.search (q);
        afterChange.push_back (ms (Clock::now() - start));
        benchmark::DoNotOptimize (page);

        // The comparison search runs with the timer paused, so the library's figure covers only
        // the search after a change.
        state.PauseTiming();
        start = Clock::now();
        benchmark::DoNotOptimize (reader.search (q));
        unchanged.push_back (ms (Clock::now() - start));
        state.ResumeTiming();
    }
    const auto after = reader.search (q).total;
    const auto median = percentile (afterChange, 0.5), p99 = percentile (afterChange, 0.99);
    state.counters["full_load_ms"] = fullLoad;
    state.counters["first_change_ms"] = firstChange;
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["unchanged_median_ms"] = percentile (unchanged, 0.5);
    state.counters["limit_ms"] = 5;
    // With 50 iterations this is 510 more than before: 10 from the first change, shown apart, and
    // 500 from the loop.
    const auto expected = before + 10 + 10 * (int) afterChange.size();
    // A reader that missed the changes would answer fast from old rows, so the totals are checked
    // before the times.
    if (first != before + 10 || after != expected)
        state.SkipWithError (("the search found " + std::to_string (after) + " programs, not " + std::to_string (expected)).c_str());
    else if (median >= 5 || p99 >= 5)
        state.SkipWithError (("the first search after a change took " + std::to_string (median) + " ms median, " + std::to_string (p99) + " ms p99; the limit is 5 ms").c_str());
    root.deleteRecursively();
}
BENCHMARK (BM_CollectionSearchAfterAdding10)->Unit (benchmark::kMillisecond)->Iterations (50)->UseRealTime();

// The grouped views over 100,000 programs, 1,000 of them sounds kept under
// a second name: the reader's thread on the first page after a change of
// the file (the groups found again) and on a page scrolled to after it.
static void BM_CollectionGroupedPage (benchmark::State& state)
{
    const auto root = scratch ("grouped");
    const auto dbFile = root.getChildFile ("c.db");
    if (! fill100000 (dbFile))
    {
        state.SkipWithError ("the collection did not take 100,000 programs");
        return;
    }
    CollectionDatabase writer (dbFile);
    writer.inTransaction ([&]
    {
        for (int i = 0; i < 1000; ++i)
        {
            // Multiples of 97 up to 999 * 97 = 96,903: all different and all below 100,000, so
            // each one makes a stored program again, which then goes in under a second name.
            const int n = i * 97;
            writer.add (collectionfiles::renamed (collectionfiles::program (n, juce::String (words[n % 10]) + " " + juce::String (n / 10)),
                                                  "Other " + juce::String (i)),
                        { SourceKind::imported, "bench", -1, 1 });
        }
        return true;
    });

    CollectionDatabase reader (dbFile, CollectionDatabase::Role::reader);
    std::vector<double> first, next;
    int groups = 0, rows = 0;
    bool on = false;
    for (auto _ : state)
        for (auto grouping : { CollectionQuery::Grouping::sameSoundOtherNames, CollectionQuery::Grouping::sameNameOtherSound })
        {
            state.PauseTiming();
            // The value flips on each call, so every one is a real change of the file and the
            // groups must be found again.
            writer.setFavourite ({ 5 }, on = ! on);
            state.ResumeTiming();

            CollectionQuery q;
            q.grouping = grouping;
            q.limit = 64;
            auto start = Clock::now();
            const auto page = reader.search (q);
            first.push_back (ms (Clock::now() - start));
            // No two names are the same in this data, so the 1,000 groups come from the grouping
            // by sound. The maximum keeps the other grouping from overwriting them.
            groups = std::max (groups, page.groups);

            // Nothing has changed since the first page, so this times scrolling alone.
            q.offset = 64;
            start = Clock::now();
            rows += (int) reader.search (q).rows.size();
            next.push_back (ms (Clock::now() - start));
        }
    state.counters["first_page_median_ms"] = percentile (first, 0.5);
    // With p = 1.0 this is the slowest of the ten first pages. No limit is set on these times;
    // only wrong results fail.
    state.counters["first_page_max_ms"] = percentile (first, 1.0);
    state.counters["next_page_median_ms"] = percentile (next, 0.5);
    state.counters["groups"] = groups;
    if (groups != 1000 || rows == 0)
        state.SkipWithError (("found " + std::to_string (groups) + " groups, not 1,000").c_str());
    root.deleteRecursively();
}
BENCHMARK (BM_CollectionGroupedPage)->Unit (benchmark::kMillisecond)->Iterations (5)->UseRealTime();

// A paste into a slot: what the message thread spends handing the replaced
// program to the collection (the write runs on the writer's thread).
static void BM_CollectionArchiveReplacedSlot (benchmark::State& state)
{
    MidiCntrState controller;
    std::vector<double> times;
    int n = 0;
    for (auto _ : state)
    {
        // A new number each time, so a slot never receives the program it already holds.
        const auto incoming = collectionfiles::program (n++);
        const auto start = Clock::now();
        controller.archiveSlot (2, 7, incoming, SlotCause::paste);
        times.push_back (ms (Clock::now() - start));
        state.PauseTiming();
        // Only after archiveSlot, which is given the incoming program and not the replaced one:
        // that must still be in the bank when it is called.
        controller.banks[2]->SetData (7, incoming);
        if (n % 64 == 0)
            controller.collection().writer().waitUntilIdle();   // keep the queue short, as a user's pace would
        state.ResumeTiming();
    }
    // The reader below has its own connection and sees only what has been committed.
    controller.collection().writer().waitUntilIdle();
    const auto median = percentile (times, 0.5), p99 = percentile (times, 0.99);
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["limit_ms"] = 0.2;
    CollectionDatabase reader (CollectionDatabase::defaultFile(), CollectionDatabase::Role::reader);
    // 207 is bank 2, program 7 (2 * 100 + 7), the slot archived above.
    if (reader.historyOfSlot (207).empty())
        state.SkipWithError ("nothing reached the collection");
    else if (median >= 0.2 || p99 >= 0.2)
        state.SkipWithError (("archiving a slot cost the caller " + std::to_string (median) + " ms median, " + std::to_string (p99) + " ms p99; the limit is 0.2 ms").c_str());
}
// Over 2,000 times p99 is index 1,979, so the 20 slowest may exceed the limit.
BENCHMARK (BM_CollectionArchiveReplacedSlot)->Iterations (2000)->UseRealTime();
