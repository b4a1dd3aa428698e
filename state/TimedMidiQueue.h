#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// The timed queue of an output port, fit for the audio thread: messages wait
// for their due time (milliseconds of juce::Time::getMillisecondCounterHiRes)
// and a background sender thread hands them to the port's immediate send.
//
// Adding a block takes one short lock that only the adding threads share,
// writes the events into a preallocated inbox and allocates nothing; the
// sender moves them into its own time order. The adding thread and the sender
// share as few cache lines as can be: crossing cores costs more than the work.
// While messages wait or flow the sender looks at least every pollMs (half
// a millisecond: a byte and a half on a 5-pin cable), so
// adding on the audio thread makes no system call; only an idle sender
// (nothing queued, nothing sent for lingerMs) is woken, and the message
// thread wakes it for a message due at once.
// A message leaves at most about pollMs after its due time, never before.
// Messages leave in due-time order; equal times leave in the order they were
// added, across blocks and threads.
//
// Bytes of a message up to inlineBytes are kept in its entry; longer messages
// (SysEx) take chunks of a fixed pool until they are sent. The inbox holds
// maxMessages; the sender empties it whenever it looks (at least every pollMs
// while messages wait, and between batches of sends) into its own order,
// which grows as needed on the sender's thread. So what is dropped is what
// finds the inbox or the pool full: more than maxMessages added before the
// sender looks again, or while it is stopped. A dropped message is counted;
// nothing already queued is lost, and the rest of the block is still queued
// as far as it fits.
//
// Like juce::MidiOutput: what is queued while the sender is stopped stays and
// leaves once it starts; stopping the sender discards the queue; a message
// that comes due more than lateLimitMs late is dropped unless the target says
// otherwise. stopSending() may be called by the target from inside a send (the
// sender then ends after that send, dropping what was due with it, and is
// joined later); startSending() from there makes it carry on, unless another
// thread stops or restarts it meanwhile. The queue must not be destroyed from
// its sender.
class TimedMidiQueue
{
public:
    // Where the queue's messages go.
    class Target
    {
    public:
        virtual ~Target() = default;

        // On the sender thread, without the queue's locks held; the message's
        // time stamp is its due time in milliseconds.
        virtual void sendDueMessage (const juce::MidiMessage& message) = 0;

        virtual bool dropsLateMessages() const { return true; }

        // Everything added so far has been sent or discarded. Called by the
        // thread that finished it, without the queue's locks held.
        virtual void drained() {}
    };

    struct Limits
    {
        int maxMessages = 8192;        // in the inbox at once
        int longMessageBytes = 65536;  // pool for the bytes of messages longer than inlineBytes
    };

    static constexpr int inlineBytes = 6;
    static constexpr int chunkBytes = 64;
    static constexpr double lateLimitMs = 200.0;
    static constexpr double pollMs = 0.5;
    static constexpr double lingerMs = 100.0;

    explicit TimedMidiQueue (Target& target);
    TimedMidiQueue (Target& target, Limits limits);
    ~TimedMidiQueue();

    // Queues every event of the buffer at startMs + samplePosition / rate
    // seconds. Returns the number queued; the others did not fit.
    int addBlock (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond);

    // Discards everything queued and not yet being sent.
    void clear();

    void startSending();
    // Discards the queue. Waits for the sender to end, unless called from it.
    void stopSending();

    // Messages queued or being sent. It never reads 0 while a message waits:
    // a message counts from before the sender can take it until it is gone.
    int getNumPending() const;
    // Messages that did not fit since the queue was made.
    std::uint64_t getNumDropped() const;
    // Messages added and not yet taken into the sender's own order.
    int getNumInInbox() const { return (int) (produced.load() - consumed.load()); }

    TimedMidiQueue (const TimedMidiQueue&) = delete;
    TimedMidiQueue& operator= (const TimedMidiQueue&) = delete;

private:
    // A message in the inbox: 16 bytes, four to a cache line.
    struct Slot
    {
        double dueMs;
        std::uint16_t size;
        std::uint8_t data[inlineBytes];   // the bytes, or the first chunk's index for a long message
    };

    // A message in the sender's order.
    struct Entry
    {
        Slot slot;
        std::uint64_t order;   // tie-break for equal times: insertion order
    };

    static bool leavesLater (const Entry& a, const Entry& b);
    static std::int32_t chunkOf (const Slot& slot);

    // Adding threads, under producerLock.
    bool write (const std::uint8_t* data, int size, double dueMs);
    void releaseChunks (std::int32_t first);

    // The sender (or a thread holding senderLock), under senderLock.
    void takeInbox();
    bool inboxWaiting() const;
    Entry takeFirst();
    void copyBytes (const Slot& slot, std::uint8_t* out) const;
    void release (const Slot& slot);   // the chunks of a long message
    int discardAll();
    void wakeSender();
    void retire (std::uint64_t count);

    void run();
    bool onSenderThread() const;

    Target& target;
    const Limits limits;

    std::mutex threadControlLock;   // start/stop from threads other than the sender
    std::atomic<std::thread::id> senderThread {};

    // The adding side.
    alignas (64) mutable std::mutex producerLock;
    std::vector<Slot> inbox;              // ring of maxMessages slots
    std::size_t writePos = 0;
    std::uint64_t consumedSeen = 0;       // the sender's count as last read
    std::vector<std::uint8_t> chunks;     // the long messages' bytes (producerLock)
    std::vector<std::int32_t> nextChunk;
    std::int32_t firstFreeChunk = -1;
    int numFreeChunks = 0;
    std::uint64_t numDropped = 0;

    // Written by the adding side, read by the sender.
    alignas (64) std::atomic<std::uint64_t> produced { 0 };

    // Written by the sender, read by the adding side.
    alignas (64) std::atomic<std::uint64_t> consumed { 0 };
    // Messages sent or discarded so far; the adding side never reads it.
    std::atomic<std::uint64_t> retired { 0 };

    // When the sender looks again unless woken: -infinity while it needs no
    // waking (it is awake or polling), +infinity while it waits for anything.
    // Written only when that changes, so the adding side mostly reads a line
    // that stays in its cache.
    alignas (64) std::atomic<double> senderWakesAt;

    // The sending side.
    alignas (64) mutable std::mutex senderLock;
    std::condition_variable changed;
    std::size_t readPos = 0;
    std::vector<Entry> heap;              // binary heap, earliest first; maxMessages reserved
    std::uint64_t nextOrder = 0;
    std::uint64_t numClears = 0;
    bool running = false;
    bool shouldStop = false;
    bool ending = false;   // another thread is ending the sender: it may not carry on
    // Set by clear and stop, read by the sender between the sends of a batch.
    std::atomic<bool> interrupted { false };
    static constexpr int maxBatch = 64;
    std::array<Entry, maxBatch> batch;    // taken from the heap, being sent
    std::vector<std::uint8_t> sendBuffer; // the sender's copy of the message it sends
    std::thread thread;
};
