#pragma once

#include "persistence/CollectionDatabase.h"

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

// The one writer of a process to one collection file: a thread of its own
// with its own connection, fed through a queue. Whoever has something to
// write (the message thread, a MIDI input, an import) hands a job over and
// goes on; the job runs later on the writer's thread. The connection is
// opened by the first job, so a writer that is never used touches no file.
class CollectionWriter
{
public:
    using Job = std::function<void (CollectionDatabase&)>;

    // The process's writer of this file, made by the first one asking and
    // ended (after its queue) when the last holder lets go.
    static std::shared_ptr<CollectionWriter> forFile (const juce::File& file);

    explicit CollectionWriter (const juce::File& file);
    // Runs every job still queued, then ends the thread.
    ~CollectionWriter();

    CollectionWriter (const CollectionWriter&) = delete;
    CollectionWriter& operator= (const CollectionWriter&) = delete;

    // Hands a job over (any thread); it costs the caller a lock and a move.
    void post (Job job);

    // Hands a job over and gives its result when it has run.
    template <typename Fn>
    auto run (Fn fn) -> std::future<decltype (fn (std::declval<CollectionDatabase&>()))>
    {
        using Result = decltype (fn (std::declval<CollectionDatabase&>()));
        auto task = std::make_shared<std::packaged_task<Result (CollectionDatabase&)>> (std::move (fn));
        auto future = task->get_future();
        post ([task] (CollectionDatabase& db) { (*task) (db); });
        return future;
    }

    // Returns when every job posted before it has run.
    void waitUntilIdle();

    // The database's message for the user (file moved aside), once.
    juce::String takeMessage();

    const juce::File& getFile() const { return file; }

private:
    void threadLoop();

    const juce::File file;
    std::mutex lock;
    std::condition_variable wake, idle;
    std::deque<Job> queue;
    bool running = false;       // a job is running now
    bool stopping = false;
    juce::String message;       // under lock
    std::thread thread;         // last: starts once everything above exists
};
