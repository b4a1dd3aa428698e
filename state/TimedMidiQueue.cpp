#include "state/TimedMidiQueue.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
    double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }

    constexpr double infinity = std::numeric_limits<double>::infinity();

    void cpuRelax()
    {
       #if defined (__x86_64__) || defined (__i386__)
        __builtin_ia32_pause();
       #elif defined (__aarch64__)
        asm volatile ("yield");
       #endif
    }

    // The other side holds these locks only for a few moves: spinning a
    // little is cheaper than sleeping in the kernel and being woken.
    std::unique_lock<std::mutex> lockBriefly (std::mutex& m)
    {
        std::unique_lock<std::mutex> l (m, std::try_to_lock);
        for (int i = 0; i < 200 && ! l.owns_lock(); ++i)
        {
            cpuRelax();
            l.try_lock();
        }
        if (! l.owns_lock())
            l.lock();
        return l;
    }
}

TimedMidiQueue::TimedMidiQueue (Target& t) : TimedMidiQueue (t, Limits {}) {}

TimedMidiQueue::TimedMidiQueue (Target& t, Limits l)
    : target (t),
      limits { std::max (1, l.maxMessages), std::max (0, l.longMessageBytes) },
      senderWakesAt (-infinity)
{
    inbox.resize ((std::size_t) limits.maxMessages);
    heap.reserve ((std::size_t) limits.maxMessages);

    const int numChunks = (limits.longMessageBytes + chunkBytes - 1) / chunkBytes;
    chunks.resize ((std::size_t) numChunks * chunkBytes);
    nextChunk.resize ((std::size_t) numChunks);
    for (int i = 0; i < numChunks; ++i)
        nextChunk[(std::size_t) i] = i + 1 < numChunks ? i + 1 : -1;
    firstFreeChunk = numChunks > 0 ? 0 : -1;
    numFreeChunks = numChunks;

    sendBuffer.resize ((std::size_t) std::max (inlineBytes, numChunks * chunkBytes));
}

TimedMidiQueue::~TimedMidiQueue()
{
    stopSending();
    if (thread.joinable())
        thread.join();
    clear();
}

bool TimedMidiQueue::leavesLater (const Entry& a, const Entry& b)
{
    return a.slot.dueMs > b.slot.dueMs || (a.slot.dueMs == b.slot.dueMs && a.order > b.order);
}

std::int32_t TimedMidiQueue::chunkOf (const Slot& slot)
{
    std::int32_t chunk;
    std::memcpy (&chunk, slot.data, sizeof (chunk));
    return chunk;
}

//==============================================================================
int TimedMidiQueue::addBlock (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond)
{
    if (! (samplesPerSecond > 0.0) || buffer.isEmpty())
        return 0;

    const auto msPerSample = 1000.0 / samplesPerSecond;
    const auto capacity = (std::uint64_t) inbox.size();
    int added = 0, dropped = 0;
    double firstDue = infinity;
    {
        const auto l = lockBriefly (producerLock);
        const auto base = produced.load (std::memory_order_relaxed);

        for (const auto metadata : buffer)
        {
            const auto due = startMs + msPerSample * metadata.samplePosition;

            // The sender's count is read only when the inbox looks full, so
            // its cache line is not pulled over for every block.
            if (base + (std::uint64_t) added - consumedSeen >= capacity)
                consumedSeen = consumed.load (std::memory_order_acquire);

            if (base + (std::uint64_t) added - consumedSeen >= capacity || ! write (metadata.data, metadata.numBytes, due))
            {
                ++dropped;
                continue;
            }

            ++added;
            firstDue = std::min (firstDue, due);
        }

        numDropped += (std::uint64_t) dropped;
        if (added > 0)
        {
            // Publishes the slots. Sequentially consistent with the load of
            // senderWakesAt below and the sender's store of it before its
            // look at `produced`: one of the two sees the other.
            produced.store (base + (std::uint64_t) added);
        }
    }

    // The message thread (panel, librarian, transfers) is no real-time
    // thread: there a wake-up is cheap, and a knob's NRPN need not wait for
    // the sender's next look. The audio thread never wakes a polling sender.
    const bool dueNowFromMessageThread = juce::MessageManager::existsAndIsCurrentThread() && firstDue < nowMs() + pollMs;

    if (added > 0 && (dueNowFromMessageThread || firstDue < senderWakesAt.load() - pollMs))
        wakeSender();
    return added;
}

bool TimedMidiQueue::write (const std::uint8_t* data, int size, double dueMs)
{
    if (size <= 0 || size > std::numeric_limits<std::uint16_t>::max() || ! std::isfinite (dueMs))
        return false;

    auto& slot = inbox[writePos];

    if (size <= inlineBytes)
    {
        // A few bytes: neither a library call nor a vectorised loop.
        static_assert (inlineBytes == 6, "one case per inline byte");
        switch (size)
        {
            case 6: slot.data[5] = data[5]; [[fallthrough]];
            case 5: slot.data[4] = data[4]; [[fallthrough]];
            case 4: slot.data[3] = data[3]; [[fallthrough]];
            case 3: slot.data[2] = data[2]; [[fallthrough]];
            case 2: slot.data[1] = data[1]; [[fallthrough]];
            default: slot.data[0] = data[0]; break;
        }
    }
    else
    {
        const int needed = (size + chunkBytes - 1) / chunkBytes;
        if (needed > numFreeChunks)
            return false;

        // The chunks are taken from the front of the free list, so the
        // message's chain is its first `needed` links.
        const auto first = firstFreeChunk;
        std::int32_t chunk = first, last = -1;
        for (int copied = 0; copied < size; copied += chunkBytes)
        {
            std::memcpy (&chunks[(std::size_t) chunk * chunkBytes], data + copied,
                         (std::size_t) std::min (chunkBytes, size - copied));
            last = chunk;
            chunk = nextChunk[(std::size_t) chunk];
        }
        firstFreeChunk = chunk;
        nextChunk[(std::size_t) last] = -1;
        numFreeChunks -= needed;
        std::memcpy (slot.data, &first, sizeof (first));
    }

    slot.dueMs = dueMs;
    slot.size = (std::uint16_t) size;
    writePos = writePos + 1 == inbox.size() ? 0 : writePos + 1;
    return true;
}

void TimedMidiQueue::releaseChunks (std::int32_t first)
{
    std::int32_t last = first;
    int count = 1;
    while (nextChunk[(std::size_t) last] >= 0)
    {
        last = nextChunk[(std::size_t) last];
        ++count;
    }

    nextChunk[(std::size_t) last] = firstFreeChunk;
    firstFreeChunk = first;
    numFreeChunks += count;
}

void TimedMidiQueue::wakeSender()
{
    // Taking the lock orders this with a sender between its last look at the
    // inbox and its sleep, so the wake-up cannot be lost.
    {
        const auto l = lockBriefly (senderLock);
    }
    changed.notify_one();
}

//==============================================================================
void TimedMidiQueue::takeInbox()
{
    const auto available = produced.load (std::memory_order_acquire);
    auto taken = consumed.load (std::memory_order_relaxed);
    if (taken == available)
        return;

    while (taken < available)
    {
        // Past the reserved capacity the heap grows: on the sender, never on
        // the adding side, and so a running sender loses nothing.
        heap.push_back ({ inbox[readPos], nextOrder++ });
        std::push_heap (heap.begin(), heap.end(), leavesLater);
        readPos = readPos + 1 == inbox.size() ? 0 : readPos + 1;
        ++taken;
    }

    // The slots may be written again once the adding side sees this.
    consumed.store (taken, std::memory_order_release);
}

bool TimedMidiQueue::inboxWaiting() const
{
    return produced.load() != consumed.load (std::memory_order_relaxed);
}

TimedMidiQueue::Entry TimedMidiQueue::takeFirst()
{
    std::pop_heap (heap.begin(), heap.end(), leavesLater);
    const auto entry = heap.back();
    heap.pop_back();
    return entry;
}

void TimedMidiQueue::copyBytes (const Slot& slot, std::uint8_t* out) const
{
    if (slot.size <= inlineBytes)
    {
        std::memcpy (out, slot.data, slot.size);
        return;
    }

    // The chunks belong to the message until they are released: no lock.
    auto chunk = chunkOf (slot);
    for (int copied = 0; copied < slot.size; copied += chunkBytes)
    {
        std::memcpy (out + copied, &chunks[(std::size_t) chunk * chunkBytes],
                     (std::size_t) std::min (chunkBytes, slot.size - copied));
        chunk = nextChunk[(std::size_t) chunk];
    }
}

void TimedMidiQueue::release (const Slot& slot)
{
    if (slot.size > inlineBytes)
    {
        const std::lock_guard<std::mutex> p (producerLock);
        releaseChunks (chunkOf (slot));
    }
}

int TimedMidiQueue::discardAll()
{
    const std::lock_guard<std::mutex> p (producerLock);

    for (const auto& entry : heap)
        if (entry.slot.size > inlineBytes)
            releaseChunks (chunkOf (entry.slot));

    const auto available = produced.load (std::memory_order_relaxed);
    const auto waiting = available - consumed.load (std::memory_order_relaxed);
    for (std::uint64_t i = 0; i < waiting; ++i)
    {
        const auto& slot = inbox[(readPos + i) % inbox.size()];
        if (slot.size > inlineBytes)
            releaseChunks (chunkOf (slot));
    }

    const auto removed = (int) (heap.size() + waiting);
    heap.clear();
    readPos = writePos;
    consumed.store (available, std::memory_order_release);
    consumedSeen = available;
    return removed;
}

void TimedMidiQueue::clear()
{
    int removed = 0;
    {
        const std::lock_guard<std::mutex> l (senderLock);
        removed = discardAll();
        ++numClears;
        interrupted.store (true, std::memory_order_relaxed);
    }
    retire ((std::uint64_t) removed);
}

void TimedMidiQueue::retire (std::uint64_t count)
{
    if (count == 0)
        return;

    // `produced` grows before the sender can take a message, `retired` only
    // after it is gone: equal, nothing waits.
    if (retired.fetch_add (count) + count == produced.load())
        target.drained();
}

int TimedMidiQueue::getNumPending() const
{
    const auto gone = retired.load();   // first: it never passes `produced`
    return (int) (produced.load() - gone);
}

std::uint64_t TimedMidiQueue::getNumDropped() const
{
    const std::lock_guard<std::mutex> p (producerLock);
    return numDropped;
}

//==============================================================================
bool TimedMidiQueue::onSenderThread() const
{
    return senderThread.load() == std::this_thread::get_id();
}

void TimedMidiQueue::startSending()
{
    // From inside a send (a target restarting its sender): it carries on,
    // unless another thread is ending it meanwhile.
    if (onSenderThread())
    {
        const std::lock_guard<std::mutex> l (senderLock);
        if (! ending)
            shouldStop = false;
        return;
    }

    const std::lock_guard<std::mutex> s (threadControlLock);
    {
        const std::lock_guard<std::mutex> l (senderLock);
        if (running && ! shouldStop)
            return;

        // A sender that stopped itself ends now, whatever it asks next.
        ending = true;
        shouldStop = true;
    }
    changed.notify_all();

    if (thread.joinable())
        thread.join();

    {
        const std::lock_guard<std::mutex> l (senderLock);
        running = true;
        shouldStop = false;
        ending = false;
    }
    thread = std::thread ([this] { run(); });
}

void TimedMidiQueue::stopSending()
{
    // From inside a send (a target stopping its sender): the thread ends on
    // its own after that send and is joined later. It takes no control lock,
    // so another thread may be joining it meanwhile.
    if (onSenderThread())
    {
        const std::lock_guard<std::mutex> l (senderLock);
        shouldStop = true;
        interrupted.store (true, std::memory_order_relaxed);
        return;
    }

    const std::lock_guard<std::mutex> s (threadControlLock);
    {
        const std::lock_guard<std::mutex> l (senderLock);
        shouldStop = true;
        ending = true;
        interrupted.store (true, std::memory_order_relaxed);
    }
    changed.notify_all();

    if (thread.joinable())
        thread.join();
}

void TimedMidiQueue::run()
{
    senderThread = std::this_thread::get_id();
    std::unique_lock<std::mutex> l (senderLock);
    double lastSentMs = -infinity;

    const auto tell = [this] (double wakeAt)
    {
        if (senderWakesAt.load (std::memory_order_relaxed) != wakeAt)
            senderWakesAt.store (wakeAt);
    };

    while (! shouldStop)
    {
        takeInbox();
        const auto now = nowMs();

        if (! heap.empty() && heap.front().slot.dueMs <= now)
        {
            // What is due leaves in one go, the lock released meanwhile.
            int numTaken = 0;
            while (numTaken < maxBatch && ! heap.empty() && heap.front().slot.dueMs <= now)
                batch[(std::size_t) numTaken++] = takeFirst();

            const auto clearsBefore = numClears;
            if (interrupted.load (std::memory_order_relaxed))
                interrupted.store (false, std::memory_order_relaxed);
            l.unlock();

            int numSent = 0;
            while (numSent < numTaken)
            {
                const auto& slot = batch[(std::size_t) numSent++].slot;
                if (slot.dueMs > now - lateLimitMs || ! target.dropsLateMessages())
                {
                    copyBytes (slot, sendBuffer.data());
                    target.sendDueMessage (juce::MidiMessage (sendBuffer.data(), slot.size, slot.dueMs));
                }
                release (slot);

                // Cleared or stopped meanwhile (by the target too): the rest
                // is treated as if it had still been queued.
                if (interrupted.load (std::memory_order_relaxed))
                    break;
            }
            retire ((std::uint64_t) numSent);
            lastSentMs = now;

            l.lock();
            if (numSent < numTaken)
            {
                const bool cleared = numClears != clearsBefore;
                for (int i = numSent; i < numTaken; ++i)
                {
                    if (cleared)
                    {
                        release (batch[(std::size_t) i].slot);
                    }
                    else
                    {
                        // Stopped: back in the queue, which the loop's end
                        // discards unless the sender was started again.
                        heap.push_back (batch[(std::size_t) i]);
                        std::push_heap (heap.begin(), heap.end(), leavesLater);
                    }
                }
                if (cleared)
                    retire ((std::uint64_t) (numTaken - numSent));
            }
            continue;
        }

        // Until the first message is due; while messages wait or flow, no
        // longer than pollMs, and then the adding side need not wake it.
        const bool polling = ! heap.empty() || now - lastSentMs < lingerMs;
        auto wakeAt = heap.empty() ? infinity : heap.front().slot.dueMs;
        if (polling)
            wakeAt = std::min (wakeAt, now + pollMs);

        tell (polling ? -infinity : wakeAt);
        if (inboxWaiting())
            continue;

        if (wakeAt == infinity)
            changed.wait (l);
        else
            changed.wait_for (l, std::chrono::duration<double, std::milli> (wakeAt - now));
    }

    tell (-infinity);

    // As with juce::MidiOutput, stopping the sender discards what is still queued.
    const int removed = discardAll();
    running = false;
    l.unlock();

    retire ((std::uint64_t) removed);
    senderThread = std::thread::id();
}
