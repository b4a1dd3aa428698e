#include "ui/collection/CollectionReader.h"

#include "persistence/CollectionWriter.h"

CollectionReader::CollectionReader (std::shared_ptr<CollectionWriter> w)
    : collectionWriter (std::move (w)), thread ([this] { threadLoop(); })
{
}

CollectionReader::~CollectionReader()
{
    alive.reset();   // answers still on their way are dropped
    {
        const std::lock_guard<std::mutex> l (lock);
        stopping = true;
        queue.clear();
    }
    wake.notify_all();
    thread.join();
}

void CollectionReader::post (std::function<void (CollectionDatabase&)> job)
{
    {
        const std::lock_guard<std::mutex> l (lock);
        queue.push_back (std::move (job));
    }
    wake.notify_one();
}

void CollectionReader::waitUntilIdle()
{
    std::unique_lock<std::mutex> l (lock);
    idle.wait (l, [this] { return stopping || (queue.empty() && ! running); });
}

void CollectionReader::threadLoop()
{
    // The writer makes the file what a reader can open: created, migrated,
    // or moved aside and started again.
    collectionWriter->run ([] (CollectionDatabase& db) { return db.isOpen(); }).wait();
    CollectionDatabase db (collectionWriter->getFile(), CollectionDatabase::Role::reader);

    // Between the jobs, while none waits, the names for the search are
    // loaded a slice at a time: a job waits for one slice at most, and
    // answers from the file until they are all held. A job may drop them
    // (a change too large to take in), so each one starts the load again.
    bool loadIndex = true;
    std::unique_lock<std::mutex> l (lock);
    for (;;)
    {
        wake.wait (l, [this, &loadIndex] { return stopping || ! queue.empty() || loadIndex; });
        if (stopping)
            break;
        if (queue.empty())
        {
            l.unlock();
            loadIndex = db.loadSearchIndex() == CollectionSearchIndex::Load::more;
            l.lock();
            continue;
        }
        loadIndex = true;
        auto job = std::move (queue.front());
        queue.pop_front();
        running = true;
        l.unlock();
        job (db);
        l.lock();
        running = false;
        if (queue.empty())
            idle.notify_all();
    }
    running = false;
    idle.notify_all();
}
