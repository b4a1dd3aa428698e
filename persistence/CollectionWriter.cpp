/*
 * Runs jobs on a collection file one after another on a single thread; forFile shares one such
 * writer among those asking for the same path. post puts a job at the back of the queue and wakes
 * threadLoop, which takes it from the front and runs it on the thread's own connection. The mutex
 * guards the queue, the two flags and the message, and is let go while a job runs.
 */
#include "persistence/CollectionWriter.h"

#include <map>

std::shared_ptr<CollectionWriter> CollectionWriter::forFile (const juce::File& file)
{
    static std::mutex registryLock;
    // Weak pointers, so the registry keeps no writer alive: an expired entry makes the next caller
    // build a new one.
    static std::map<juce::String, std::weak_ptr<CollectionWriter>> registry;

    const std::lock_guard<std::mutex> guard (registryLock);
    auto& slot = registry[file.getFullPathName()];
    if (auto existing = slot.lock())
        return existing;
    auto made = std::make_shared<CollectionWriter> (file);
    slot = made;
    return made;
}

CollectionWriter::CollectionWriter (const juce::File& f) : file (f), thread ([this] { threadLoop(); })
{
}

CollectionWriter::~CollectionWriter()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

void CollectionWriter::post (Job job)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        queue.push_back (std::move (job));
    }
    wake.notify_one();
}

void CollectionWriter::waitUntilIdle()
{
    std::unique_lock<std::mutex> guard (lock);
    // The queue is already empty while its last job runs, so the running flag is needed to wait
    // for that one too.
    idle.wait (guard, [this] { return queue.empty() && ! running; });
}

juce::String CollectionWriter::takeMessage()
{
    const std::lock_guard<std::mutex> guard (lock);
    return std::exchange (message, {});
}

void CollectionWriter::threadLoop()
{
    std::unique_ptr<CollectionDatabase> db;

    std::unique_lock<std::mutex> guard (lock);
    for (;;)
    {
        wake.wait (guard, [this] { return stopping || ! queue.empty(); });
        if (queue.empty())
            break;   // stopping, and nothing left

        auto job = std::move (queue.front());
        queue.pop_front();
        running = true;
        // Callers can post while the job runs, and so can the job itself: the mutex is not
        // recursive, so holding it would block both.
        guard.unlock();

        if (db == nullptr)
        {
            db = std::make_unique<CollectionDatabase> (file, CollectionDatabase::Role::writer);
            if (auto text = db->takeMessage(); text.isNotEmpty())
            {
                const std::lock_guard<std::mutex> g (lock);
                message = text;
            }
        }
        job (*db);
        job = nullptr;   // its captures go on this thread, outside the lock

        guard.lock();
        running = false;
        if (queue.empty())
            idle.notify_all();
    }
    guard.unlock();
    idle.notify_all();
}
