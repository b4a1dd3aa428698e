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

    std::unique_lock<std::mutex> l (lock);
    for (;;)
    {
        wake.wait (l, [this] { return stopping || ! queue.empty(); });
        if (stopping)
            break;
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
