// The timed output queue under threads: several threads adding blocks (short
// messages and long SysEx), another clearing and stopping and starting the
// sender, and a target that stops and restarts its own sender now and then.
// Built under ThreadSanitizer in CI: every hand-off between the adding side
// and the sender must be ordered.

#include "state/TimedMidiQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
    constexpr int numProducers = 3;
    constexpr int blocksEach = 3000;

    double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }

    // Messages carry their producer and a 14-bit sequence number; every
    // eighth is a SysEx whose body repeats that number.
    std::vector<juce::uint8> messageFor (int producer, int sequence)
    {
        const auto msb = (juce::uint8) ((sequence >> 7) & 0x7F), lsb = (juce::uint8) (sequence & 0x7F);
        if (sequence % 8 != 0)
            return { (juce::uint8) (0xB0 + producer), msb, lsb };

        std::vector<juce::uint8> sysex { 0xF0, (juce::uint8) producer, msb, lsb };
        for (int i = 0; i < 90; ++i)
            sysex.push_back ((juce::uint8) ((sequence + i) & 0x7F));
        sysex.push_back (0xF7);
        return sysex;
    }

    struct Checker : TimedMidiQueue::Target
    {
        void sendDueMessage (const juce::MidiMessage& m) override
        {
            const auto* d = m.getRawData();
            const int size = m.getRawDataSize();
            const bool isSysex = d[0] == 0xF0;
            const int producer = isSysex ? d[1] : d[0] - 0xB0;
            const int sequence = isSysex ? d[2] * 128 + d[3] : d[1] * 128 + d[2];

            const std::vector<juce::uint8> bytes (d, d + size);
            if (producer < 0 || producer >= numProducers || bytes != messageFor (producer, sequence))
                ++corrupt;
            else if (sequence <= last[(std::size_t) producer])
                ++outOfOrder;
            else
                last[(std::size_t) producer] = sequence;

            ++received;
            if (queue != nullptr && received % 997 == 0)
            {
                queue->stopSending();
                queue->startSending();
            }
        }

        bool dropsLateMessages() const override { return false; }

        // Only the sender thread touches these while it runs.
        std::vector<int> last = std::vector<int> ((std::size_t) numProducers, -1);
        int corrupt = 0, outOfOrder = 0, received = 0;

        TimedMidiQueue* queue = nullptr;
    };
}

TEST (TimedMidiQueueStress, ThreadsAddingClearingAndRestartingKeepEachThreadsOrder)
{
    Checker checker;
    TimedMidiQueue queue (checker, { 512, 8192 });
    checker.queue = &queue;
    queue.startSending();

    std::atomic<bool> go { false };
    std::atomic<int> producing { numProducers };
    std::vector<std::thread> threads;

    for (int p = 0; p < numProducers; ++p)
        threads.emplace_back ([&, p]
        {
            while (! go)
                std::this_thread::yield();

            int sequence = 0;
            double due = 0.0;
            juce::MidiBuffer block;
            block.ensureSize (2048);
            for (int b = 0; b < blocksEach; ++b)
            {
                // Due times only grow per thread (past the last event of the
                // previous block too), so its order must survive.
                due = std::max (nowMs(), due + 0.1);
                block.clear();
                for (int e = 0; e < 4; ++e)
                {
                    const auto bytes = messageFor (p, sequence++);
                    block.addEvent (bytes.data(), (int) bytes.size(), e);
                }
                queue.addBlock (block, due, 48000.0);
                if (b % 8 == 0)
                    std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
            --producing;
        });

    // The message thread's part: a clear now and then, a full stop and start.
    threads.emplace_back ([&]
    {
        while (! go)
            std::this_thread::yield();
        for (int i = 0; producing > 0; ++i)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (3));
            if (i % 5 == 0)
            {
                queue.stopSending();
                queue.startSending();
            }
            else if (i % 2 == 0)
            {
                queue.clear();
            }
            (void) queue.getNumPending();
        }
    });

    go = true;
    for (auto& t : threads)
        t.join();

    const auto waitUntilSent = [&]
    {
        for (int i = 0; i < 1000 && queue.getNumPending() > 0; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        return queue.getNumPending() == 0;
    };
    EXPECT_TRUE (waitUntilSent());

    // A last block after all the churn arrives whole.
    const auto bytes = messageFor (0, 16383);
    juce::MidiBuffer last;
    last.addEvent (bytes.data(), (int) bytes.size(), 0);
    queue.addBlock (last, nowMs(), 48000.0);
    EXPECT_TRUE (waitUntilSent());
    queue.stopSending();

    EXPECT_EQ (checker.corrupt, 0);
    EXPECT_EQ (checker.outOfOrder, 0);
    EXPECT_GT (checker.received, 100) << "messages got through the churn";
    EXPECT_EQ (checker.last[0], 16383) << "the last block arrived";
}
