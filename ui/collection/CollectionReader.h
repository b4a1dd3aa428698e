#pragma once

#include "persistence/CollectionDatabase.h"

#include <juce_events/juce_events.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class CollectionWriter;

// The screen's reads of the collection, on a thread of their own with a
// reader connection. A search over 100,000 programs takes a few
// milliseconds, but another process's import, a checkpoint or a cold disk
// can make one take far longer, and the message thread must go on drawing
// and taking keys meanwhile; so every read runs here and its answer comes
// back to the message thread as one callAsync, which is dropped when the
// reader has gone.
//
// The thread first asks the process's writer to open the file (the writer
// creates, migrates or moves aside a damaged file; a reader only reads).
class CollectionReader
{
public:
    explicit CollectionReader (std::shared_ptr<CollectionWriter> writer);
    ~CollectionReader();

    CollectionReader (const CollectionReader&) = delete;
    CollectionReader& operator= (const CollectionReader&) = delete;

    // Runs `read` on the reader's thread, then `done` with its result on the
    // message thread (never after this object is destroyed).
    template <typename Read, typename Done>
    void read (Read readFn, Done doneFn)
    {
        using Result = decltype (readFn (std::declval<CollectionDatabase&>()));
        post ([readFn = std::move (readFn), doneFn = std::move (doneFn), alive = std::weak_ptr<bool> (alive)] (CollectionDatabase& db) mutable
        {
            auto result = std::make_shared<Result> (readFn (db));
            juce::MessageManager::callAsync ([alive, doneFn = std::move (doneFn), result]() mutable
            {
                if (alive.lock() != nullptr)
                    doneFn (std::move (*result));
            });
        });
    }

    // Runs a job on the reader's thread (no answer).
    void post (std::function<void (CollectionDatabase&)> job);

    // Returns when every job posted before has run (its answer may still be
    // on its way to the message thread).
    void waitUntilIdle();

    CollectionWriter& writer() { return *collectionWriter; }
    const std::shared_ptr<CollectionWriter>& sharedWriter() const { return collectionWriter; }

private:
    void threadLoop();

    std::shared_ptr<CollectionWriter> collectionWriter;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
    std::mutex lock;
    std::condition_variable wake, idle;
    std::deque<std::function<void (CollectionDatabase&)>> queue;
    bool running = false;
    bool stopping = false;
    std::thread thread;   // last: starts once everything above exists
};
