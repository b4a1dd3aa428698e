// The output ports' timed queue: order by due time and, for equal times, by
// insertion; what a full queue drops; clearing; stopping and restarting,
// from outside and from inside a send; waking a sleeping sender.

#include "state/TimedMidiQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
    using Bytes = std::vector<juce::uint8>;

    double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }

    // Records what the queue sends, with when and on which thread, and keeps
    // the pending count the queue reports.
    class Recorder : public TimedMidiQueue::Target
    {
    public:
        struct Sent
        {
            Bytes bytes;
            double dueMs;
            double arrivalMs;
            std::thread::id thread;
            int pendingThen;
        };

        void sendDueMessage (const juce::MidiMessage& m) override
        {
            {
                const std::lock_guard<std::mutex> l (lock);
                sent.push_back ({ Bytes (m.getRawData(), m.getRawData() + m.getRawDataSize()),
                                  m.getTimeStamp(), nowMs(), std::this_thread::get_id(), queue->getNumPending() });
            }
            changed.notify_all();
            if (onSend)
                onSend ((int) count() - 1);
        }

        bool dropsLateMessages() const override { return dropsLate; }
        void drained() override { ++drains; }

        std::size_t count() const
        {
            const std::lock_guard<std::mutex> l (lock);
            return sent.size();
        }

        std::vector<Sent> all() const
        {
            const std::lock_guard<std::mutex> l (lock);
            return sent;
        }

        // The first byte after the status of each message sent: the tests
        // number their messages with it.
        std::vector<int> numbers() const
        {
            std::vector<int> n;
            for (const auto& s : all())
                n.push_back (s.bytes.size() > 1 ? s.bytes[1] : -1);
            return n;
        }

        bool waitForCount (std::size_t n, int timeoutMs = 5000)
        {
            std::unique_lock<std::mutex> l (lock);
            return changed.wait_for (l, std::chrono::milliseconds (timeoutMs), [&] { return sent.size() >= n; });
        }

        std::function<void (int index)> onSend;   // on the sender, after recording
        std::atomic<bool> dropsLate { true };
        std::atomic<int> drains { 0 };
        const TimedMidiQueue* queue = nullptr;     // set before the sender starts

    private:
        mutable std::mutex lock;
        std::condition_variable changed;
        std::vector<Sent> sent;
    };

    Bytes cc (int number) { return { 0xB0, (juce::uint8) number, 0x40 }; }

    juce::MidiBuffer bufferOf (const std::vector<std::pair<Bytes, int>>& events)
    {
        juce::MidiBuffer b;
        for (const auto& [bytes, position] : events)
            b.addEvent (bytes.data(), (int) bytes.size(), position);
        return b;
    }

    Bytes sysex (int number, int size)
    {
        Bytes b ((std::size_t) size, 0);
        b.front() = 0xF0;
        b[1] = (juce::uint8) number;
        for (int i = 2; i < size - 1; ++i)
            b[(std::size_t) i] = (juce::uint8) ((i * 7 + number) & 0x7F);
        b.back() = 0xF7;
        return b;
    }

    void settle() { std::this_thread::sleep_for (std::chrono::milliseconds (30)); }
}

TEST (TimedMidiQueue, LeavesInDueOrderEqualTimesInInsertionOrderNeverEarlyFromItsOwnThread)
{
    Recorder recorder;
    TimedMidiQueue queue (recorder);
    recorder.queue = &queue;
    queue.startSending();

    const double start = nowMs() + 40.0;
    // Blocks out of order, equal times within a block, across blocks and
    // across a block's sample rate; long SysEx among short messages.
    queue.addBlock (bufferOf ({ { cc (6), 0 }, { cc (7), 0 } }), start + 30.0, 1000.0);
    queue.addBlock (bufferOf ({ { cc (1), 0 }, { sysex (2, 300), 0 }, { cc (4), 10 } }), start, 1000.0);
    queue.addBlock (bufferOf ({ { cc (3), 0 }, { sysex (5, 20), 441 } }), start, 44100.0);
    queue.addBlock (bufferOf ({ { cc (8), 0 } }), start + 30.0, 48000.0);

    ASSERT_TRUE (recorder.waitForCount (8));
    EXPECT_EQ (recorder.numbers(), (std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 8 }));

    const std::vector<double> due { start, start, start, start + 10.0, start + 10.0, start + 30.0, start + 30.0, start + 30.0 };
    const auto sent = recorder.all();
    for (std::size_t i = 0; i < sent.size(); ++i)
    {
        EXPECT_NEAR (sent[i].dueMs, due[i], 1.0e-6) << "message " << i;
        EXPECT_GE (sent[i].arrivalMs, due[i] - 0.01) << "message " << i << " left early";
        EXPECT_NE (sent[i].thread, std::this_thread::get_id());
        EXPECT_GE (sent[i].pendingThen, 1) << "counted while it was being sent";
    }
    EXPECT_EQ (sent[1].bytes, sysex (2, 300));
    EXPECT_EQ (sent[4].bytes, sysex (5, 20));

    settle();
    EXPECT_EQ (queue.getNumPending(), 0);
    EXPECT_EQ (queue.getNumDropped(), 0u);
}

TEST (TimedMidiQueue, ManyEqualTimesInterleavedWithOthersKeepTheirOrder)
{
    Recorder recorder;
    TimedMidiQueue queue (recorder);
    recorder.queue = &queue;

    // While the sender is stopped everything stays queued, so the heap holds
    // them all at once.
    const double same = nowMs() + 20.0;
    std::vector<int> expected;
    for (int i = 0; i < 100; ++i)
    {
        queue.addBlock (bufferOf ({ { cc (i), 0 } }), same, 1000.0);
        queue.addBlock (bufferOf ({ { { 0x90, (juce::uint8) i, 1 }, 0 } }), same + 5.0, 1000.0);
        queue.addBlock (bufferOf ({ { { 0xE0, (juce::uint8) i, 0 }, 0 } }), same - 5.0, 1000.0);
    }
    EXPECT_EQ (queue.getNumPending(), 300);

    queue.startSending();
    ASSERT_TRUE (recorder.waitForCount (300));

    const auto sent = recorder.all();
    const juce::uint8 statusByDue[] = { 0xE0, 0xB0, 0x90 };
    for (int group = 0; group < 3; ++group)
        for (int i = 0; i < 100; ++i)
        {
            const auto& bytes = sent[(std::size_t) (group * 100 + i)].bytes;
            EXPECT_EQ (bytes[0], statusByDue[group]);
            EXPECT_EQ (bytes[1], i) << "group " << group;
        }
}

TEST (TimedMidiQueue, AFullQueueDropsWhatDoesNotFitAndKeepsTheRest)
{
    Recorder recorder;
    TimedMidiQueue queue (recorder, { 4, 128 });
    recorder.queue = &queue;
    const double due = nowMs();

    // Entries: a block of six keeps its first four.
    EXPECT_EQ (queue.addBlock (bufferOf ({ { cc (1), 0 }, { cc (2), 1 }, { cc (3), 2 }, { cc (4), 3 }, { cc (5), 4 }, { cc (6), 5 } }), due, 1000.0), 4);
    EXPECT_EQ (queue.addBlock (bufferOf ({ { cc (7), 0 } }), due, 1000.0), 0);
    EXPECT_EQ (queue.getNumPending(), 4);
    EXPECT_EQ (queue.getNumDropped(), 3u);

    queue.startSending();
    ASSERT_TRUE (recorder.waitForCount (4));
    EXPECT_EQ (recorder.numbers(), (std::vector<int> { 1, 2, 3, 4 }));
    queue.stopSending();

    // The long-message pool: 128 bytes hold one 100-byte SysEx, not two, nor
    // one larger than the pool; the short message after them still fits.
    EXPECT_EQ (queue.addBlock (bufferOf ({ { sysex (8, 100), 0 }, { sysex (9, 100), 1 }, { sysex (10, 200), 2 }, { cc (11), 3 } }), due, 1000.0), 2);
    EXPECT_EQ (queue.getNumDropped(), 5u);

    // Sending gives the chunks back.
    queue.startSending();
    ASSERT_TRUE (recorder.waitForCount (6));
    settle();
    EXPECT_EQ (queue.addBlock (bufferOf ({ { sysex (12, 120), 0 } }), nowMs(), 1000.0), 1);
    ASSERT_TRUE (recorder.waitForCount (7));
    EXPECT_EQ (recorder.numbers(), (std::vector<int> { 1, 2, 3, 4, 8, 11, 12 }));
    EXPECT_EQ (recorder.all()[6].bytes, sysex (12, 120));
}

TEST (TimedMidiQueue, ClearDiscardsWhatWaitsAndGivesItsRoomBack)
{
    Recorder recorder;
    TimedMidiQueue queue (recorder, { 3, 64 });
    recorder.queue = &queue;
    queue.startSending();

    queue.addBlock (bufferOf ({ { cc (1), 0 }, { sysex (2, 60), 0 }, { cc (3), 0 } }), nowMs() + 60000.0, 1000.0);
    settle();   // the sender has taken them from the inbox into its order
    queue.addBlock (bufferOf ({ { cc (4), 0 } }), nowMs() + 60000.0, 1000.0);
    EXPECT_EQ (queue.getNumPending(), 4);

    const int drainsBefore = recorder.drains;
    queue.clear();
    EXPECT_EQ (queue.getNumPending(), 0);
    EXPECT_EQ (recorder.drains, drainsBefore + 1) << "the target hears the queue is empty";

    // The room is back: a full inbox and the whole pool.
    EXPECT_EQ (queue.addBlock (bufferOf ({ { cc (5), 0 }, { sysex (6, 64), 0 }, { cc (7), 0 } }), nowMs(), 1000.0), 3);
    ASSERT_TRUE (recorder.waitForCount (3));
    EXPECT_EQ (recorder.numbers(), (std::vector<int> { 5, 6, 7 }));
}

TEST (TimedMidiQueue, ClearFromInsideASendStopsTheRestOfWhatWasDue)
{
    Recorder recorder;
    TimedMidiQueue queue (recorder);
    recorder.queue = &queue;
    recorder.onSend = [&] (int index) { if (index == 1) queue.clear(); };

    queue.addBlock (bufferOf ({ { cc (1), 0 }, { cc (2), 0 }, { cc (3), 0 }, { cc (4), 0 } }), nowMs(), 1000.0);
    queue.startSending();
    ASSERT_TRUE (recorder.waitForCount (2));
    settle();
    EXPECT_EQ (recorder.numbers(), (std::vector<int> { 1, 2 }));
    EXPECT_EQ (queue.getNumPending(), 0);
}

TEST (TimedMidiQueue, StoppingDiscardsRestartingSendsWhatCameSince)
{
    Recorder recorder;
    TimedMidiQueue queue (recorder);
    recorder.queue = &queue;

    // Queued before the first start: kept until it starts.
    queue.addBlock (bufferOf ({ { cc (1), 0 } }), nowMs(), 1000.0);
    settle();
    EXPECT_EQ (recorder.count(), 0u);
    queue.startSending();
    queue.startSending();   // a second start changes nothing
    ASSERT_TRUE (recorder.waitForCount (1));

    // Stopping discards what waits.
    queue.addBlock (bufferOf ({ { cc (2), 0 } }), nowMs() + 60000.0, 1000.0);
    queue.stopSending();
    EXPECT_EQ (queue.getNumPending(), 0);

    // Queued while stopped, sent after the restart.
    queue.addBlock (bufferOf ({ { cc (3), 0 } }), nowMs(), 1000.0);
    queue.startSending();
    ASSERT_TRUE (recorder.waitForCount (2));
    EXPECT_EQ (recorder.numbers(), (std::vector<int> { 1, 3 }));
}

TEST (TimedMidiQueue, TheTargetMayStopItsSenderAndStartItAgain)
{
    // Stopping from inside a send: the sender ends after that send and drops
    // what was due with it; another thread can start it again later.
    {
        Recorder recorder;
        TimedMidiQueue queue (recorder);
        recorder.queue = &queue;
        std::atomic<bool> stopOnFirst { true };
        recorder.onSend = [&] (int index) { if (index == 0 && stopOnFirst) queue.stopSending(); };
        queue.addBlock (bufferOf ({ { cc (1), 0 }, { cc (2), 0 }, { cc (3), 0 } }), nowMs(), 1000.0);
        queue.startSending();
        ASSERT_TRUE (recorder.waitForCount (1));
        settle();
        EXPECT_EQ (recorder.numbers(), (std::vector<int> { 1 }));
        EXPECT_EQ (queue.getNumPending(), 0);

        stopOnFirst = false;
        queue.addBlock (bufferOf ({ { cc (4), 0 } }), nowMs(), 1000.0);
        queue.startSending();
        ASSERT_TRUE (recorder.waitForCount (2));
        EXPECT_EQ (recorder.numbers(), (std::vector<int> { 1, 4 }));
    }

    // Stopping and starting inside one send, as a long SysEx goes out: the
    // sender carries on with what is still queued.
    {
        Recorder recorder;
        TimedMidiQueue queue (recorder);
        recorder.queue = &queue;
        recorder.onSend = [&] (int index)
        {
            if (index == 0)
            {
                queue.stopSending();
                queue.startSending();
            }
        };
        queue.addBlock (bufferOf ({ { cc (1), 0 }, { cc (2), 0 }, { cc (3), 0 } }), nowMs(), 1000.0);
        queue.startSending();
        ASSERT_TRUE (recorder.waitForCount (3));
        EXPECT_EQ (recorder.numbers(), (std::vector<int> { 1, 2, 3 }));
    }
}

TEST (TimedMidiQueue, MessagesFarPastDueAreDroppedUnlessTheTargetKeepsThem)
{
    for (const bool drops : { true, false })
    {
        Recorder recorder;
        recorder.dropsLate = drops;
        TimedMidiQueue queue (recorder);
        recorder.queue = &queue;
        queue.startSending();
        queue.addBlock (bufferOf ({ { cc (1), 0 } }), nowMs() - 1000.0, 1000.0);
        queue.addBlock (bufferOf ({ { cc (2), 0 } }), nowMs() - 50.0, 1000.0);
        ASSERT_TRUE (recorder.waitForCount (drops ? 1 : 2));
        settle();
        EXPECT_EQ (recorder.numbers(), (drops ? std::vector<int> { 2 } : std::vector<int> { 1, 2 }));
        EXPECT_EQ (queue.getNumPending(), 0) << "a dropped message is no longer pending";
    }
}

TEST (TimedMidiQueue, AnIdleSenderIsWokenAndAnEarlierMessageOvertakesALaterOne)
{
    Recorder recorder;
    TimedMidiQueue queue (recorder);
    recorder.queue = &queue;
    queue.startSending();
    settle();   // idle: nothing queued, nothing sent

    const double late = nowMs() + 2000.0;
    queue.addBlock (bufferOf ({ { cc (1), 0 } }), late, 1000.0);
    queue.addBlock (bufferOf ({ { cc (2), 0 } }), nowMs(), 1000.0);
    ASSERT_TRUE (recorder.waitForCount (1, 1500)) << "the idle sender was not woken";
    EXPECT_EQ (recorder.numbers(), (std::vector<int> { 2 }));
    EXPECT_LT (recorder.all()[0].arrivalMs, late - 1000.0);

    ASSERT_TRUE (recorder.waitForCount (2));
    EXPECT_GE (recorder.all()[1].arrivalMs, late - 0.01);

    // Idle again once its last message has gone and lingerMs has passed.
    std::this_thread::sleep_for (std::chrono::milliseconds ((int) TimedMidiQueue::lingerMs + 50));
    const double added = nowMs();
    queue.addBlock (bufferOf ({ { cc (3), 0 } }), added, 1000.0);
    ASSERT_TRUE (recorder.waitForCount (3, 1500)) << "the idle sender was not woken";
    EXPECT_LT (recorder.all()[2].arrivalMs, added + 500.0);
}

TEST (TimedMidiQueue, ARunningSenderTakesInMoreThanTheInboxHoldsWithoutLoss)
{
    Recorder recorder;
    TimedMidiQueue queue (recorder, { 8, 0 });
    recorder.queue = &queue;
    queue.startSending();

    // 200 messages, due a millisecond apart from a second on, in blocks
    // of four, each taken in by the sender before the next: the inbox of
    // eight never fills, and the sender's own order holds them all.
    const double due = nowMs() + 1000.0;
    for (int i = 0; i < 200; i += 4)
    {
        EXPECT_EQ (queue.addBlock (bufferOf ({ { cc (i % 128), 0 }, { cc ((i + 1) % 128), 1 }, { cc ((i + 2) % 128), 2 }, { cc ((i + 3) % 128), 3 } }), due + i, 1000.0), 4);
        const auto givenUp = nowMs() + 2000.0;
        while (queue.getNumInInbox() > 0 && nowMs() < givenUp)
            std::this_thread::sleep_for (std::chrono::microseconds (200));
    }
    EXPECT_EQ (queue.getNumPending(), 200);
    EXPECT_EQ (queue.getNumDropped(), 0u);

    ASSERT_TRUE (recorder.waitForCount (200));
    const auto numbers = recorder.numbers();
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ (numbers[(std::size_t) i], i % 128) << i;
}
