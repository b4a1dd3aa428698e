/*
 * Exercises in-memory MIDI inputs and outputs, then an emulated synthesizer connected to one of
 * each. Bytes sent through an output port reach the synthesizer, and its answers come back through
 * an input device whose own thread hands them to a Recorder. Because the two directions run on
 * different threads, the tests wait for the output, the synthesizer and the input, in that order,
 * before they read results. The first groups of tests cover ordering, timing and shutdown of the
 * ports alone; the fixture tests then rely on those guarantees to check dumps, parameter changes,
 * panel actions and disturbed replies.
 */
#include "model/ProgramPacking.h"
#include "state/VirtualMidiPlatform.h"
#include "support/EmulatedProphet6.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace
{
    // The same clock stamps arrivals and sets the start times of queued blocks, so the two can be
    // compared directly.
    double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }

    // The length is passed explicitly, so a SysEx continuation piece that starts with a data byte
    // keeps its exact bytes. The list must not be empty.
    juce::MidiMessage raw (const ByteArray& bytes) { return juce::MidiMessage (bytes.data(), (int) bytes.size()); }

    ByteArray bytesOf (const juce::MidiMessage& m)
    {
        return ByteArray (m.getRawData(), m.getRawData() + m.getRawDataSize());
    }

    // Channels count from 1, but the status byte holds them from 0: cc (3, 99, 0) gives B2 63 00.
    // Controller and value must be within 0-127 to be valid data bytes.
    ByteArray cc (int channel, int controller, int value)
    {
        return { (std::uint8_t) (0xB0 + channel - 1), (std::uint8_t) controller, (std::uint8_t) value };
    }

    struct Arrival
    {
        int portId;
        ByteArray bytes;
        // True when the bytes came as a notice of an unfinished SysEx, false for an ordinary
        // message.
        bool partial;
        // The thread that ran the callback, which lets tests check who delivers.
        std::thread::id thread;
        double ms;
    };

    // The system's side of an input: records what the port hands over.
    class Recorder : public MidiPortCallback
    {
    public:
        // Runs inside the callback, on the input's thread; set before start().
        std::function<void (const Arrival&)> onArrival;

        void handleIncomingMidiMessage (int portId, const juce::MidiMessage& message) override
        {
            add ({ portId, bytesOf (message), false, std::this_thread::get_id(), nowMs() });
        }

        // Copies the bytes during the call, since the pointer belongs to the caller. The time
        // passed in is ignored in favour of nowMs(), so both callbacks stamp alike.
        void handlePartialSysexMessage (int portId, const juce::uint8* data, int size, double) override
        {
            add ({ portId, ByteArray (data, data + size), true, std::this_thread::get_id(), nowMs() });
        }

        // Returns a copy taken under the lock, so a test can walk it while the input thread keeps
        // adding.
        std::vector<Arrival> arrivals() const
        {
            const std::lock_guard<std::mutex> l (lock);
            return list;
        }

        std::size_t size() const
        {
            const std::lock_guard<std::mutex> l (lock);
            return list.size();
        }

        // The condition is checked before sleeping, so arrivals from before the call count too.
        // Returns false if fewer than count have come when the time is up.
        bool waitFor (std::size_t count, int timeoutMs = 5000) const
        {
            std::unique_lock<std::mutex> l (lock);
            return changed.wait_for (l, std::chrono::milliseconds (timeoutMs), [&] { return list.size() >= count; });
        }

        // Call it when nothing is in flight; a late arrival from the step before would otherwise
        // be counted in the next one.
        void clear()
        {
            const std::lock_guard<std::mutex> l (lock);
            list.clear();
        }

    private:
        // The hook runs first and without the lock, so it may block, send or read the recorder
        // without deadlock. An arrival is listed only once its hook has returned.
        void add (Arrival arrival)
        {
            if (onArrival)
                onArrival (arrival);
            {
                const std::lock_guard<std::mutex> l (lock);
                list.push_back (std::move (arrival));
            }
            // Notifies after the lock's scope has ended, so a woken waiter doesn't run straight
            // into a held mutex.
            changed.notify_all();
        }

        // Mutable because the const readers have to lock as well.
        mutable std::mutex lock;
        mutable std::condition_variable changed;
        std::vector<Arrival> list;
    };

    std::vector<ByteArray> rawBytes (const std::vector<Arrival>& arrivals)
    {
        std::vector<ByteArray> result;
        for (const auto& a : arrivals)
            result.push_back (a.bytes);
        return result;
    }

    // Joins SysEx continuation pieces to their F0 piece; real-time bytes and
    // other messages stay on their own. Partial-SysEx notices are skipped.
    std::vector<ByteArray> assembled (const std::vector<Arrival>& arrivals)
    {
        // Holds messages in the order they were completed: a clock byte that arrives between two
        // pieces of a dump comes before that dump.
        std::vector<ByteArray> result;
        // Empty means that no SysEx is open.
        ByteArray sysex;
        for (const auto& a : arrivals)
        {
            if (a.partial)
                continue;
            // A new F0 replaces whatever was still open, so an abandoned SysEx leaves no trace in
            // the result.
            if (a.bytes.front() == 0xF0)
                sysex = a.bytes;
            else if (! sysex.empty() && a.bytes.front() < 0xF8)
                sysex.insert (sysex.end(), a.bytes.begin(), a.bytes.end());
            else
                result.push_back (a.bytes);

            // Runs after each arrival, so a SysEx that came in one piece is closed here too. The
            // empty check has to come first, as back() needs at least one byte.
            if (! sysex.empty() && sysex.back() == 0xF7)
            {
                result.push_back (sysex);
                sysex.clear();
            }
        }
        // A SysEx still without its F7 at this point is left out, so a truncated reply shows up as
        // a missing message.
        return result;
    }

    // MidiBuffer sorts by sample position and keeps events at the same position in the order they
    // were added, which the timing tests rely on.
    juce::MidiBuffer bufferOf (std::initializer_list<std::pair<ByteArray, int>> events)
    {
        juce::MidiBuffer buffer;
        for (const auto& [bytes, samplePosition] : events)
            buffer.addEvent (raw (bytes), samplePosition);
        return buffer;
    }
}

//==============================================================================
TEST (VirtualMidiPlatform, ListsDevicesInCreationOrderAndOpensOnlyValidIndices)
{
    VirtualMidiPlatform platform;
    Recorder recorder;
    EXPECT_TRUE (platform.getInputNames().isEmpty());
    EXPECT_EQ (platform.openInput (0, recorder, 1), nullptr);
    EXPECT_EQ (platform.openOutput (0), nullptr);

    // Names are created in reverse alphabetical order, so a list that sorted them would fail the
    // comparison below.
    platform.createInput ("In B");
    platform.createInput ("In A");
    platform.createOutput ("Out Z");
    platform.createOutput ("Out Y");
    platform.createOutput ("Out X");

    EXPECT_EQ (platform.getInputNames(), juce::StringArray ({ "In B", "In A" }));
    EXPECT_EQ (platform.getOutputNames(), juce::StringArray ({ "Out Z", "Out Y", "Out X" }));
    EXPECT_EQ (platform.findInput ("In A")->getName(), "In A");
    EXPECT_EQ (platform.findOutput ("nothing"), nullptr);

    for (const int bad : { -1, 2, 100 })
        EXPECT_EQ (platform.openInput (bad, recorder, 1), nullptr) << bad;
    for (const int bad : { -1, 3 })
        EXPECT_EQ (platform.openOutput (bad), nullptr) << bad;

    // Opens the last valid index of each list, just below the first rejected ones, 2 and 3.
    EXPECT_NE (platform.openInput (1, recorder, 1), nullptr);
    EXPECT_NE (platform.openOutput (2), nullptr);
}

TEST (VirtualMidiInput, HandsEverythingOverInOrderOnOneThreadPerDevice)
{
    VirtualMidiPlatform platform;
    auto& first = platform.createInput ("first");
    auto& second = platform.createInput ("second");
    Recorder a, b;
    auto portA = platform.openInput (0, a, 11);
    auto portB = platform.openInput (1, b, 22);
    portA->start();
    portB->start();

    std::vector<ByteArray> expected;
    // Mixes three forms: a controller message, a bare run of data bytes and a single clock byte.
    // The same stream goes to both devices, so a mix-up between them shows in port numbers and
    // threads, not in bytes.
    for (int i = 0; i < 300; ++i)
    {
        ByteArray bytes;
        if (i % 3 == 0)
            bytes = cc (1, 7, i % 128);
        else if (i % 3 == 1)
            bytes = { (std::uint8_t) (i % 128), 0x11, 0x22, 0x33, 0x44 }; // a SysEx piece without F0
        else
            bytes = { 0xF8 };
        first.deliver (raw (bytes));
        second.deliver (raw (bytes));
        expected.push_back (bytes);
    }
    const ByteArray partial { 0xF0, 0x01, 0x2D, 0x03, 0x00 };
    // Only the first device gets this notice, so its list is one longer. It must come last, which
    // shows that notices share the queue with ordinary messages.
    first.deliverPartialSysex (partial.data(), (int) partial.size());

    // Delivery happens on the device's thread, so the lists are complete only after this wait.
    ASSERT_TRUE (first.waitUntilDelivered (5000));
    ASSERT_TRUE (second.waitUntilDelivered (5000));

    const auto gotA = a.arrivals();
    const auto gotB = b.arrivals();
    ASSERT_EQ (gotA.size(), expected.size() + 1);
    ASSERT_EQ (gotB.size(), expected.size());

    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        ASSERT_EQ (gotA[i].bytes, expected[i]) << i;
        ASSERT_EQ (gotB[i].bytes, expected[i]) << i;
        ASSERT_FALSE (gotA[i].partial);
        ASSERT_EQ (gotA[i].portId, 11);
        ASSERT_EQ (gotB[i].portId, 22);
        ASSERT_EQ (gotA[i].thread, gotA[0].thread);
        ASSERT_EQ (gotB[i].thread, gotB[0].thread);
    }
    EXPECT_TRUE (gotA.back().partial);
    EXPECT_EQ (gotA.back().bytes, partial);
    EXPECT_EQ (gotA.back().thread, gotA[0].thread);

    EXPECT_NE (gotA[0].thread, std::this_thread::get_id());
    EXPECT_NE (gotB[0].thread, std::this_thread::get_id());
    EXPECT_NE (gotA[0].thread, gotB[0].thread);
}

TEST (VirtualMidiInput, DropsDeliveriesWhileNoPortIsOpenAndStarted)
{
    // The controller value numbers the phases. Only 3 and 5 are delivered while the port is
    // started, so only they may arrive; nothing is saved up for a later start.
    VirtualMidiPlatform platform;
    auto& device = platform.createInput ("in");
    Recorder recorder;

    device.deliver (raw (cc (1, 1, 1))); // not open
    auto port = platform.openInput (0, recorder, 1);
    device.deliver (raw (cc (1, 1, 2))); // open, not started
    port->start();
    device.deliver (raw (cc (1, 1, 3)));
    // Needed before stop(), which discards what is still queued: without it message 3 could be
    // lost.
    ASSERT_TRUE (device.waitUntilDelivered (5000));
    port->stop();
    EXPECT_EQ (device.getNumStartedPorts(), 0);
    device.deliver (raw (cc (1, 1, 4))); // stopped
    port->start();
    device.deliver (raw (cc (1, 1, 5)));
    ASSERT_TRUE (device.waitUntilDelivered (5000));
    port.reset();
    device.deliver (raw (cc (1, 1, 6))); // closed again
    ASSERT_TRUE (device.waitUntilDelivered (5000));

    EXPECT_EQ (rawBytes (recorder.arrivals()), (std::vector<ByteArray> { cc (1, 1, 3), cc (1, 1, 5) }));
}

TEST (VirtualMidiInput, EachOpenedPortIsItsOwnAndReceivesWhileStarted)
{
    // Two ports on one device each get their own copy. Closing the first must not disturb the
    // second, which still receives the second message.
    VirtualMidiPlatform platform;
    auto& device = platform.createInput ("in");
    Recorder one, two;
    auto portOne = platform.openInput (0, one, 1);
    auto portTwo = platform.openInput (0, two, 2);
    portOne->start();
    portTwo->start();

    device.deliver (raw (cc (1, 1, 1)));
    ASSERT_TRUE (device.waitUntilDelivered (5000));
    portOne.reset();
    device.deliver (raw (cc (1, 1, 2)));
    ASSERT_TRUE (device.waitUntilDelivered (5000));

    EXPECT_EQ (rawBytes (one.arrivals()), (std::vector<ByteArray> { cc (1, 1, 1) }));
    EXPECT_EQ (rawBytes (two.arrivals()), (std::vector<ByteArray> { cc (1, 1, 1), cc (1, 1, 2) }));
}

TEST (VirtualMidiInput, StopWaitsForARunningCallbackAndNoneRunsAfterIt)
{
    VirtualMidiPlatform platform;
    auto& device = platform.createInput ("in");
    Recorder recorder;
    std::atomic<bool> entered { false }, left { false }, stopped { false };
    std::atomic<int> callsAfterStop { 0 };

    // Runs on the input's thread. It holds the first callback open for 100 ms so that stop() is
    // called in the middle of it, and counts calls that begin once stop() has returned.
    recorder.onArrival = [&] (const Arrival&)
    {
        if (stopped)
            ++callsAfterStop;
        // exchange returns the former value, so only the first callback sleeps.
        if (! entered.exchange (true))
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
            left = true;
        }
    };

    auto port = platform.openInput (0, recorder, 1);
    port->start();
    // The surplus keeps the queue full while the first callback sleeps; stop() then has something
    // it could wrongly let through.
    for (int i = 0; i < 500; ++i)
        device.deliver (raw (cc (1, 7, i % 128)));

    // Stopping before a callback has begun would prove nothing about waiting for it.
    while (! entered)
        std::this_thread::yield();
    port->stop();
    EXPECT_TRUE (left) << "stop() returned while a callback was still running";
    stopped = true;

    // Succeeds although 499 messages were never handed over: discarded deliveries no longer count
    // as outstanding.
    ASSERT_TRUE (device.waitUntilDelivered (5000));
    EXPECT_EQ (callsAfterStop, 0);
    EXPECT_EQ (recorder.size(), 1u);
}

//==============================================================================
TEST (VirtualMidiOutput, SendMessageNowReachesTheReceiverOnTheCallersThread)
{
    VirtualMidiPlatform platform;
    // Needs no lock, because sendMessageNow runs the receiver before it returns, on this same
    // thread.
    std::vector<std::pair<ByteArray, std::thread::id>> got;
    platform.createOutput ("out", [&] (const juce::MidiMessage& m) { got.emplace_back (bytesOf (m), std::this_thread::get_id()); });

    auto port = platform.openOutput (0);
    port->sendMessageNow (raw (cc (2, 99, 1)));
    port->sendMessageNow (raw ({ 0x12, 0x34, 0xF7 }));

    ASSERT_EQ (got.size(), 2u);
    EXPECT_EQ (got[0].first, cc (2, 99, 1));
    EXPECT_EQ (got[1].first, (ByteArray { 0x12, 0x34, 0xF7 }));
    EXPECT_EQ (got[0].second, std::this_thread::get_id());
}

TEST (VirtualMidiOutput, TimedQueueSendsInTimeOrderFromABackgroundThreadNotBeforeDue)
{
    VirtualMidiPlatform platform;
    // The receiver runs on the port's background thread here, so it and the final checks share
    // this lock.
    std::mutex lock;
    std::vector<std::tuple<int, double, std::thread::id>> got; // value of CC 7, arrival, thread
    auto& device = platform.createOutput ("out", [&] (const juce::MidiMessage& m)
    {
        const std::lock_guard<std::mutex> l (lock);
        got.emplace_back (m.getControllerValue(), nowMs(), std::this_thread::get_id());
    });

    auto port = platform.openOutput (0);
    port->startBackgroundThread();

    const double start = nowMs();
    // Later block first; 4410 samples at 44.1 kHz are 100 ms; equal times keep their order.
    port->sendBlockOfMessages (bufferOf ({ { cc (1, 7, 4), 0 }, { cc (1, 7, 5), 4410 } }), start + 150, 44100);
    // At 1000 samples a second one sample is one millisecond, so position 50 is due at start +
    // 100. The first two share a time and must leave in the order they were added.
    port->sendBlockOfMessages (bufferOf ({ { cc (1, 7, 1), 0 }, { cc (1, 7, 2), 0 }, { cc (1, 7, 3), 50 } }), start + 50, 1000);
    // Due times by controller value, 1 to 5. The last is 150 ms plus 4410 / 44100 s, which makes
    // start + 250.
    const std::vector<double> due { start + 50, start + 50, start + 100, start + 150, start + 250 };

    ASSERT_TRUE (device.waitUntilIdle (5000));
    const std::lock_guard<std::mutex> l (lock);
    ASSERT_EQ (got.size(), 5u);
    for (std::size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_EQ (std::get<0> (got[i]), (int) i + 1);
        // Allows 1 ms for clock rounding. There is no upper limit, as a busy machine may send
        // late.
        EXPECT_GE (std::get<1> (got[i]), due[i] - 1.0) << "message " << i << " left early";
        EXPECT_NE (std::get<2> (got[i]), std::this_thread::get_id());
    }
}

TEST (VirtualMidiOutput, QueueNeedsTheBackgroundThreadAndCanBeClearedOrDiscarded)
{
    VirtualMidiPlatform platform;
    std::atomic<int> received { 0 };
    std::atomic<int> lastValue { -1 };
    auto& device = platform.createOutput ("out", [&] (const juce::MidiMessage& m) { ++received; lastValue = m.getControllerValue(); });
    auto port = platform.openOutput (0);

    // Queued before the thread runs: kept, sent once it starts.
    port->sendBlockOfMessages (bufferOf ({ { cc (1, 7, 1), 0 }, { cc (1, 7, 2), 1 } }), nowMs(), 1000);
    // This wait is meant to time out: without the background thread the two messages stay queued.
    EXPECT_FALSE (device.waitUntilIdle (50));
    EXPECT_EQ (device.getNumPending(), 2);
    EXPECT_EQ (received, 0);
    port->startBackgroundThread();
    ASSERT_TRUE (device.waitUntilIdle (5000));
    EXPECT_EQ (received, 2);

    // Cleared before due: never sent.
    port->sendBlockOfMessages (bufferOf ({ { cc (1, 7, 3), 0 } }), nowMs() + 10000, 1000);
    // Ten seconds ahead is far beyond the test's run time, so the message can only vanish by being
    // cleared.
    EXPECT_EQ (device.getNumPending(), 1);
    port->clearAllPendingMessages();
    // A timeout of 0 looks at the state as it is, so the queue must already be empty when the
    // clearing call returns.
    EXPECT_TRUE (device.waitUntilIdle (0));

    // Stopping the thread discards what is queued, as juce::MidiOutput does.
    port->sendBlockOfMessages (bufferOf ({ { cc (1, 7, 4), 0 } }), nowMs() + 10000, 1000);
    port->stopBackgroundThread();
    EXPECT_TRUE (device.waitUntilIdle (0));
    port->startBackgroundThread();

    // More than 200 ms late is dropped, a little late is sent.
    port->sendBlockOfMessages (bufferOf ({ { cc (1, 7, 5), 0 } }), nowMs() - 1000, 1000);
    port->sendBlockOfMessages (bufferOf ({ { cc (1, 7, 6), 0 } }), nowMs() - 50, 1000);
    ASSERT_TRUE (device.waitUntilIdle (5000));
    // Two from the first block plus one of the late pair. The last value, 6, tells that the one 50
    // ms late was sent and the one 1000 ms late was dropped.
    EXPECT_EQ (received, 3);
    EXPECT_EQ (lastValue, 6);

    // A port's destruction takes its queue along.
    port->sendBlockOfMessages (bufferOf ({ { cc (1, 7, 7), 0 } }), nowMs() + 10000, 1000);
    port.reset();
    EXPECT_EQ (device.getNumPending(), 0);
    EXPECT_EQ (received, 3);
}

TEST (VirtualMidiOutput, SetReceiverWaitsForACallInProgress)
{
    VirtualMidiPlatform platform;
    std::atomic<bool> inside { false }, finished { false };
    auto& device = platform.createOutput ("out", [&] (const juce::MidiMessage&)
    {
        inside = true;
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        finished = true;
    });
    auto port = platform.openOutput (0);

    // The send blocks inside the receiver for 100 ms, so it needs its own thread while this one
    // replaces the receiver.
    std::thread sender ([&] { port->sendMessageNow (raw (cc (1, 1, 1))); });
    while (! inside)
        std::this_thread::yield();
    // Must not return while the old receiver still runs, since a caller may then destroy what that
    // receiver captured.
    device.setReceiver ({});
    EXPECT_TRUE (finished);
    sender.join();

    port->sendMessageNow (raw (cc (1, 1, 2))); // no receiver: goes nowhere
}

TEST (VirtualMidiOutput, ManyThreadsSendingKeepEachThreadsOrder)
{
    VirtualMidiPlatform platform;
    std::mutex lock;
    // One list per channel. Thread t sends on channel t + 1, so each list holds a single thread's
    // values and its order can be checked alone.
    std::vector<std::vector<int>> perChannel (4);
    auto& device = platform.createOutput ("out", [&] (const juce::MidiMessage& m)
    {
        const std::lock_guard<std::mutex> l (lock);
        perChannel[(std::size_t) m.getChannel() - 1].push_back (m.getControllerValue());
    });
    auto port = platform.openOutput (0);
    auto secondPort = platform.openOutput (0);
    port->startBackgroundThread();
    secondPort->startBackgroundThread();

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&, t]
        {
            // Even threads use the first port and odd ones the second. As threads 0 and 1 send at
            // once and 2 and 3 queue, each port serves both ways of sending at the same time.
            auto& p = t % 2 == 0 ? port : secondPort;
            for (int i = 0; i < 100; ++i)
            {
                if (t < 2)
                    p->sendMessageNow (raw (cc (t + 1, 7, i)));
                else
                    p->sendBlockOfMessages (bufferOf ({ { cc (t + 1, 7, i), 0 } }), nowMs(), 1000);
            }
        });
    // All threads must have queued their last block before idleness means anything.
    for (auto& thread : threads)
        thread.join();

    ASSERT_TRUE (device.waitUntilIdle (5000));
    const std::lock_guard<std::mutex> l (lock);
    std::vector<int> inOrder (100);
    for (int i = 0; i < 100; ++i)
        inOrder[(std::size_t) i] = i;
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ (perChannel[(std::size_t) t], inOrder) << "thread " << t;
}

//==============================================================================
class EmulatedProphet6Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        in = platform.openInput (0, fromSynth, 3);
        // A fatal failure in SetUp keeps the test body from running, so tests can use both ports
        // without checking them.
        ASSERT_NE (in, nullptr);
        in->start();
        out = platform.openOutput (0);
        ASSERT_NE (out, nullptr);
        out->startBackgroundThread();
    }

    void TearDown() override
    {
        in.reset(); // first: callbacks may use the output
        out.reset();
    }

    void send (const ByteArray& bytes) { out->sendMessageNow (raw (bytes)); }

    // As the system sends long SysEx: pieces, only the first with F0.
    void sendInPieces (const ByteArray& bytes, std::size_t pieceSize)
    {
        // The last piece is capped at the end of the data: 1176 bytes in pieces of 256 give four
        // full ones and one of 152.
        for (std::size_t start = 0; start < bytes.size(); start += pieceSize)
            send (ByteArray (bytes.begin() + (std::ptrdiff_t) start,
                             bytes.begin() + (std::ptrdiff_t) std::min (bytes.size(), start + pieceSize)));
    }

    // Everything sent so far handled, and every reply handed to the callback.
    void settle()
    {
        // The order follows the data. Checking the input first could succeed while the synthesizer
        // still had a reply to make.
        ASSERT_TRUE (platform.findOutput ("P6 Out")->waitUntilIdle (5000));
        ASSERT_TRUE (synth->waitUntilIdle (10000));
        ASSERT_TRUE (synth->inputDevice().waitUntilDelivered (5000));
    }

    // Clears first and settles before reading, so an empty result means the request was ignored,
    // not that the answer is slow.
    std::vector<ByteArray> repliesTo (const ByteArray& request)
    {
        fromSynth.clear();
        send (request);
        settle();
        return assembled (fromSynth.arrivals());
    }

    static ByteArray programDump (const ByteArray& record, int bank, int program, std::uint8_t device = 0x2D)
    {
        // A program dump carries bank and program after its four header bytes: 6 + 1171 packed
        // bytes + F7 = 1178. The device byte is at index 2 and is replaced afterwards.
        auto dump = ProgramPacking::makeDump (record, true, bank, program);
        dump[2] = device;
        return dump;
    }

    static ByteArray editDump (const ByteArray& record, std::uint8_t device = 0x2D)
    {
        // An edit buffer dump has no slot bytes, so it is two bytes shorter, 1176.
        auto dump = ProgramPacking::makeDump (record, false, 0, 0);
        dump[2] = device;
        return dump;
    }

    // Members are destroyed in reverse order, so the platform, which the synthesizer and the ports
    // depend on, must stay declared before them.
    VirtualMidiPlatform platform;
    Recorder fromSynth;
    // The names are seen from the system: the synthesizer answers on "P6 In" and listens to what
    // is sent to "P6 Out".
    std::unique_ptr<EmulatedProphet6> synth = std::make_unique<EmulatedProphet6> (platform, "P6 In", "P6 Out");
    std::unique_ptr<MidiInputPort> in;
    std::unique_ptr<MidiOutputPort> out;

    const ByteArray globalRequest { 0xF0, 0x01, 0x2D, 0x0E, 0xF7 };
    const ByteArray editRequest { 0xF0, 0x01, 0x2D, 0x06, 0xF7 };
};

TEST_F (EmulatedProphet6Test, StartsWithDistinctReadableProgramsThatSurvivePacking)
{
    std::set<std::string> distinct;
    for (int bank = 0; bank < 10; ++bank)
        for (int program = 0; program < 100; ++program)
        {
            const auto record = synth->getProgram (bank, program);
            ASSERT_EQ (record, EmulatedProphet6::initialProgram (bank, program));
            ASSERT_EQ (record.size(), 1024u);
            // Skips the six bytes up to and including the program number, so only the packed
            // record is unpacked.
            ASSERT_EQ (ProgramPacking::unpack (programDump (record, bank, program).data() + 6, 1171), record);
            // Distinct contents matter for the later tests: a reply taken from the wrong slot
            // can't pass by having the same bytes.
            distinct.insert (std::string (record.begin(), record.end()));
        }
    EXPECT_EQ (distinct.size(), 1000u);

    const auto record = synth->getProgram (3, 42);
    // The name fills 20 bytes from offset 107 and is padded with spaces; 342 stands for bank 3,
    // program 42.
    EXPECT_EQ (juce::String ((const char*) record.data() + 107, 20), "Emu Prog 342        ");
    EXPECT_EQ (synth->getEditBuffer(), synth->getProgram (0, 0));
    EXPECT_TRUE (synth->getProgram (10, 0).empty());
    EXPECT_TRUE (synth->getProgram (0, 100).empty());

    const auto globals = synth->getGlobalBlock();
    ASSERT_GE (globals.size(), 8u);
    // Byte 2 is where setChannel stores its channel. With the starting value 0, messages on
    // channel 1 are accepted.
    EXPECT_EQ (globals[2], 0);
    EXPECT_EQ (globals[5], 2);
    EXPECT_EQ (globals[6], 2);
    EXPECT_EQ (globals[7], 1);
}

TEST_F (EmulatedProphet6Test, AnswersEachRequestWithTheRightBytesAndIgnoresOthers)
{
    ByteArray customGlobals { 9, 8, 5, 1, 0, 2, 2, 1, 44 };
    synth->setGlobalBlock (customGlobals);
    auto globalReply = ByteArray { 0xF0, 0x01, 0x2D, 0x0F };
    globalReply.insert (globalReply.end(), customGlobals.begin(), customGlobals.end());
    globalReply.push_back (0xF7);

    // An empty expected list means that no reply may come. The refused requests each differ from a
    // valid one in a single respect, such as the bank, the maker or the length.
    const struct { const char* what; ByteArray request; std::vector<ByteArray> expected; } cases[] = {
        { "global", globalRequest, { globalReply } },
        { "edit buffer", editRequest, { editDump (synth->getEditBuffer()) } },
        { "program 3/42", { 0xF0, 0x01, 0x2D, 0x05, 3, 42, 0xF7 }, { programDump (synth->getProgram (3, 42), 3, 42) } },
        { "program 9/99", { 0xF0, 0x01, 0x2D, 0x05, 9, 99, 0xF7 }, { programDump (synth->getProgram (9, 99), 9, 99) } },
        { "bank 10", { 0xF0, 0x01, 0x2D, 0x05, 10, 0, 0xF7 }, {} },
        { "program 100", { 0xF0, 0x01, 0x2D, 0x05, 0, 100, 0xF7 }, {} },
        { "other maker", { 0xF0, 0x02, 0x2D, 0x0E, 0xF7 }, {} },
        { "other instrument", { 0xF0, 0x01, 0x2E, 0x0E, 0xF7 }, {} },
        { "unknown command", { 0xF0, 0x01, 0x2D, 0x7A, 0xF7 }, {} },
        { "too long", { 0xF0, 0x01, 0x2D, 0x0E, 0x00, 0xF7 }, {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (repliesTo (c.request), c.expected) << c.what;

    // The program reply unpacks to the slot's record.
    const auto reply = repliesTo ({ 0xF0, 0x01, 0x2D, 0x05, 5, 7, 0xF7 });
    ASSERT_EQ (reply.size(), 1u);
    ASSERT_EQ (reply[0].size(), 1178u);
    EXPECT_EQ (ProgramPacking::unpack (reply[0].data() + 6, 1171), EmulatedProphet6::initialProgram (5, 7));
    // The four answered rows of the table plus the request for 5/7; ignored requests are not
    // counted as replies.
    EXPECT_EQ (synth->getNumReplies(), 5);
}

TEST_F (EmulatedProphet6Test, StoresDumpsWholeOrInPiecesAndRecordsWhatArrived)
{
    const auto recordA = EmulatedProphet6::initialProgram (8, 8); // any content that survives packing
    auto recordB = recordA;
    // Gives a second record from the same byte values, so both dumps can be told apart. The last
    // two bytes stay in place.
    std::reverse (recordB.begin(), recordB.begin() + 1022);

    send (programDump (recordA, 7, 13));
    sendInPieces (programDump (recordB, 0, 99), 256);
    sendInPieces (editDump (recordB), 256);
    send (programDump (recordB, 10, 0)); // no such bank
    send ({ 0xF0, 0x01, 0x4C, 0x0E, 0xF7 }); // the module's device byte is not ours: ignored, but recorded
    settle();

    EXPECT_EQ (synth->getProgram (7, 13), recordA);
    EXPECT_EQ (synth->getProgram (0, 99), recordB);
    EXPECT_EQ (synth->getEditBuffer(), recordB);
    // The dump for bank 10 must not spill into an existing slot, so the last one is checked.
    EXPECT_EQ (synth->getProgram (9, 99), EmulatedProphet6::initialProgram (9, 99));

    const auto messages = synth->getReceivedMessages();
    // Complete messages are recorded whether or not they are acted on, which includes the dump for
    // bank 10 and the foreign device byte.
    ASSERT_EQ (messages.size(), 5u);
    EXPECT_EQ (messages[1], programDump (recordB, 0, 99));
    EXPECT_EQ (messages[2], editDump (recordB));
    EXPECT_EQ (synth->getReceivedPieces().size(), 1u + 5u + 5u + 1u + 1u);
    // Piece 0 is the whole first dump and piece 1 opens the second, so piece 2 is the first
    // continuation.
    EXPECT_LT (synth->getReceivedPieces()[2].front(), 0x80); // a continuation piece: no status byte
    // Storing a dump is silent: the synthesizer sends no confirmation.
    EXPECT_TRUE (fromSynth.arrivals().empty());

    // A stored program is what the next request returns.
    EXPECT_EQ (repliesTo ({ 0xF0, 0x01, 0x2D, 0x05, 7, 13, 0xF7 }), (std::vector<ByteArray> { programDump (recordA, 7, 13) }));

    synth->clearReceived();
    EXPECT_EQ (synth->getNumReceivedMessages(), 0);
    EXPECT_TRUE (synth->getReceivedPieces().empty());
}

TEST_F (EmulatedProphet6Test, ReassemblesSysexAroundRealtimeBytesAndAfterAnAbandonedOne)
{
    const auto dump = editDump (EmulatedProphet6::initialProgram (4, 4));
    send ({ 0xF0, 0x01, 0x2D, 0x03, 0x11, 0x22 }); // cut short by the next F0
    // The dump is split at byte 600 with a clock byte in the gap, which must neither end the SysEx
    // nor get into its data.
    send (ByteArray (dump.begin(), dump.begin() + 600));
    send ({ 0xF8 });
    send (ByteArray (dump.begin() + 600, dump.end()));
    settle();

    // The clock byte is listed first because it was complete before the dump was. The six bytes
    // cut short never became a message.
    EXPECT_EQ (synth->getReceivedMessages(), (std::vector<ByteArray> { { 0xF8 }, dump }));
    EXPECT_EQ (synth->getEditBuffer(), EmulatedProphet6::initialProgram (4, 4));
}

TEST_F (EmulatedProphet6Test, AppliesNrpnChangesAsTheSystemSendsThem)
{
    // A full copy, changed by one byte per step. Comparing whole buffers also catches a write to
    // some other parameter.
    auto expected = synth->getEditBuffer();
    // All messages share position 0 and so depend on the queue keeping their order; a data byte
    // ahead of its parameter number would change the wrong one.
    auto sendBlock = [&] (std::vector<ByteArray> messages)
    {
        juce::MidiBuffer buffer;
        for (const auto& m : messages)
            buffer.addEvent (raw (m), 0);
        out->sendBlockOfMessages (buffer, nowMs(), 1000);
        settle();
    };

    // Parameter 20 (resonance) is NRPN 46: 200 = 1 * 128 + 72.
    sendBlock ({ cc (1, 99, 0), cc (1, 98, 46), cc (1, 6, 1), cc (1, 38, 72) });
    expected[20] = 200;
    EXPECT_EQ (synth->getEditBuffer(), expected);

    // Number and high part are remembered from the block before, so the value is 1 * 128 + 10 =
    // 138.
    sendBlock ({ cc (1, 38, 10) }); // the abbreviated form: LSB only
    expected[20] = 138;
    EXPECT_EQ (synth->getEditBuffer(), expected);

    // CC 6 only stores the high part. The change takes effect with CC 38, which then gives 0 * 128
    // + 3 = 3.
    sendBlock ({ cc (1, 6, 0) }); // nothing until CC 38
    EXPECT_EQ (synth->getEditBuffer(), expected);
    sendBlock ({ cc (1, 38, 3) });
    expected[20] = 3;
    EXPECT_EQ (synth->getEditBuffer(), expected);

    sendBlock ({ cc (1, 99, 0), cc (1, 98, 0), cc (1, 6, 0), cc (1, 38, 5) }); // NRPN 0 is parameter 0
    expected[0] = 5;
    EXPECT_EQ (synth->getEditBuffer(), expected);

    sendBlock ({ cc (1, 99, 3), cc (1, 98, 116), cc (1, 6, 0), cc (1, 38, 9) }); // NRPN 500: no parameter
    EXPECT_EQ (synth->getEditBuffer(), expected);
    // 3 * 128 + 116 = 500. A number without a parameter is still reported, though it changes
    // nothing in the buffer.
    EXPECT_EQ (synth->getLastNrpn().number, 500);
    EXPECT_EQ (synth->getLastNrpn().value, 9);

    // 8 * 128 + 3 = 1027. Numbers from 1024 address the global block, so this writes its byte 3
    // and leaves the edit buffer alone.
    sendBlock ({ cc (1, 99, 8), cc (1, 98, 3), cc (1, 6, 0), cc (1, 38, 2) }); // NRPN 1027: global 3
    EXPECT_EQ (synth->getGlobalBlock()[3], 2);
    EXPECT_EQ (synth->getEditBuffer(), expected);

    // Listening on channel 5 only.
    synth->setChannel (5);
    sendBlock ({ cc (1, 99, 0), cc (1, 98, 46), cc (1, 6, 0), cc (1, 38, 77) });
    EXPECT_EQ (synth->getEditBuffer(), expected);
    sendBlock ({ cc (5, 99, 0), cc (5, 98, 46), cc (5, 6, 0), cc (5, 38, 77) });
    expected[20] = 77;
    EXPECT_EQ (synth->getEditBuffer(), expected);
    EXPECT_EQ (synth->getGlobalBlock()[2], 5);
}

TEST_F (EmulatedProphet6Test, LoadsTheSelectedProgramOnItsChannel)
{
    // CC 32 only selects the bank; the edit buffer is loaded by the program change that follows.
    send (cc (1, 32, 4));
    send ({ 0xC0, 17 });
    settle();
    EXPECT_EQ (synth->getCurrentBank(), 4);
    EXPECT_EQ (synth->getEditBuffer(), synth->getProgram (4, 17));

    send ({ 0xC0, 18 }); // the bank stays selected
    settle();
    EXPECT_EQ (synth->getEditBuffer(), synth->getProgram (4, 18));

    synth->setChannel (2);
    send ({ 0xC0, 19 }); // channel 1: not ours
    send (cc (2, 32, 12)); // no bank 12
    send ({ 0xC1, 19 });
    settle();
    // Still 4/18: the change on channel 1 is ignored, and the one on channel 2 loads nothing after
    // bank 12 was chosen, not even 4/19.
    EXPECT_EQ (synth->getEditBuffer(), synth->getProgram (4, 18));
}

TEST_F (EmulatedProphet6Test, PanelActionsSendTheirMessagesAndChangeTheEditBuffer)
{
    synth->setChannel (3);
    // The cases run in order on one synthesizer, so later ones see the effects of earlier ones.
    // Channel 3 appears as 2 in the status bytes, hence 0x92 for note on. The pitch bend value is
    // split with the low seven bits first: 8192 = 64 * 128 + 0 gives 00 40.
    const struct { const char* what; std::function<void()> action; std::vector<ByteArray> expected; } cases[] = {
        // Parameter 19 (LPF cutoff) is NRPN 45; 164 = 1 * 128 + 36.
        { "knob", [&] { EXPECT_TRUE (synth->turnKnob (19, 164)); },
          { cc (3, 99, 0), cc (3, 98, 45), cc (3, 6, 1), cc (3, 38, 36) } },
        // Name character 1 (parameter 107) is NRPN 343 = 2 * 128 + 87.
        { "name character", [&] { EXPECT_TRUE (synth->turnKnob (107, 65)); },
          { cc (3, 99, 2), cc (3, 98, 87), cc (3, 6, 0), cc (3, 38, 65) } },
        { "parameter without NRPN", [&] { EXPECT_FALSE (synth->turnKnob (106, 3)); }, {} },
        { "program button", [&] { synth->pressProgramButton (6, 50); }, { cc (3, 32, 6), { 0xC2, 50 } } },
        { "note on", [&] { synth->sendNoteOn (60, 100); }, { { 0x92, 60, 100 } } },
        { "note off", [&] { synth->sendNoteOff (60); }, { { 0x82, 60, 0 } } },
        { "pitch bend", [&] { synth->sendPitchBend (8192); }, { { 0xE2, 0x00, 0x40 } } },
        { "mod wheel", [&] { synth->sendModWheel (64); }, { cc (3, 1, 64) } },
    };

    for (const auto& c : cases)
    {
        fromSynth.clear();
        c.action();
        settle();
        EXPECT_EQ (rawBytes (fromSynth.arrivals()), c.expected) << c.what;
    }

    // Pressing the program button replaced the edits of the knob cases, so the buffer must equal
    // the stored program again.
    auto expected = synth->getProgram (6, 50);
    EXPECT_EQ (synth->getEditBuffer(), expected);
    EXPECT_EQ (synth->getCurrentBank(), 6);

    synth->turnKnob (19, 100);
    EXPECT_EQ (synth->getEditBuffer()[19], 100);

    // The dumps sent from the panel.
    settle();
    fromSynth.clear();
    synth->sendProgramDump (2, 3);
    synth->sendEditBufferDump();
    settle();
    expected[19] = 100;
    // Raw bytes are compared, which also shows that dumps leave in one piece as long as no piece
    // size is set.
    EXPECT_EQ (rawBytes (fromSynth.arrivals()),
               (std::vector<ByteArray> { programDump (synth->getProgram (2, 3), 2, 3), editDump (expected) }));
}

TEST_F (EmulatedProphet6Test, AnswersABankReceptionDrivenFromTheInputThread)
{
    // Like the system: each program dump that arrives asks for the next one,
    // from the input thread.
    std::atomic<int> nextProgram { 1 };
    fromSynth.onArrival = [&] (const Arrival& a)
    {
        // Only the last piece of a dump ends in F7, so each dump triggers one request. The counter
        // runs from 1 to 99, and with the request for program 0 below that makes 100.
        if (! a.bytes.empty() && a.bytes.back() == 0xF7 && nextProgram < 100)
            out->sendMessageNow (raw ({ 0xF0, 0x01, 0x2D, 0x05, 2, (std::uint8_t) nextProgram++, 0xF7 }));
    };
    synth->setSysexPieces (256);

    send ({ 0xF0, 0x01, 0x2D, 0x05, 2, 0, 0xF7 });
    // Settling alone could catch a quiet moment between a dump and the next request. Waiting for
    // all 100 requests first leaves only the last reply outstanding.
    ASSERT_TRUE (synth->waitForMessages (100, 10000));
    settle();

    const auto dumps = assembled (fromSynth.arrivals());
    ASSERT_EQ (dumps.size(), 100u);
    for (int p = 0; p < 100; ++p)
        ASSERT_EQ (dumps[(std::size_t) p], programDump (synth->getProgram (2, p), 2, p)) << p;
}

//==============================================================================
TEST_F (EmulatedProphet6Test, DelaysEachReply)
{
    synth->setReplyDelayMs (150);
    // Taken before sending, so the measured span can't be shorter than the delay itself; 1 ms is
    // allowed for rounding.
    const auto start = nowMs();
    send (globalRequest);
    ASSERT_TRUE (fromSynth.waitFor (1));
    EXPECT_GE (fromSynth.arrivals()[0].ms - start, 149.0);
}

TEST_F (EmulatedProphet6Test, PacesOutputAtMidiCableSpeed)
{
    synth->setMidiCablePacing (true);
    synth->setSysexPieces (256);
    const auto start = nowMs();
    send (editRequest);
    settle();

    const auto arrivals = fromSynth.arrivals();
    ASSERT_EQ (arrivals.size(), 5u);
    // 320 us a byte: no piece arrives before all its bytes could have crossed
    // the cable, so the whole dump takes at least 1176 * 0.32 = 376 ms.
    std::size_t bytesSoFar = 0;
    for (const auto& a : arrivals)
    {
        bytesSoFar += a.bytes.size();
        // The bound grows with each piece: the first 256 bytes need 81.92 ms, less 1 ms for
        // rounding. A delay applied only once for the whole dump would not spread the pieces like
        // this.
        EXPECT_GE (a.ms - start, (double) bytesSoFar * 0.32 - 1.0) << bytesSoFar;
    }
    EXPECT_EQ (bytesSoFar, 1176u);
    EXPECT_EQ (assembled (arrivals), (std::vector<ByteArray> { editDump (synth->getEditBuffer()) }));
}

TEST_F (EmulatedProphet6Test, DropsChosenReplies)
{
    // Three requests, of which the first two go unanswered, leave one reply. A dropped reply is
    // counted apart and not as sent.
    synth->dropNextReplies (2);
    for (int i = 0; i < 3; ++i)
        send (globalRequest);
    settle();
    EXPECT_EQ (fromSynth.size(), 1u);
    EXPECT_EQ (synth->getNumDroppedReplies(), 2);

    // The predicate sees the request. Seven bytes mark a program request, and index 4 then holds
    // the bank, so this drops bank 1 only.
    synth->setDropPredicate ([] (const ByteArray& request) { return request.size() == 7 && request[4] == 1; });
    EXPECT_TRUE (repliesTo ({ 0xF0, 0x01, 0x2D, 0x05, 1, 5, 0xF7 }).empty());
    EXPECT_EQ (repliesTo ({ 0xF0, 0x01, 0x2D, 0x05, 2, 5, 0xF7 }).size(), 1u);
    EXPECT_EQ (synth->getNumDroppedReplies(), 3);
    EXPECT_EQ (synth->getNumReplies(), 2);
}

TEST_F (EmulatedProphet6Test, DeliversLongSysexInPiecesEitherWay)
{
    const auto dump = editDump (synth->getEditBuffer());

    synth->setSysexPieces (256, EmulatedProphet6::PieceMode::rawMessages);
    send (editRequest);
    settle();
    auto arrivals = fromSynth.arrivals();
    ASSERT_EQ (arrivals.size(), 5u);
    for (std::size_t i = 0; i < arrivals.size(); ++i)
    {
        EXPECT_FALSE (arrivals[i].partial);
        // Each piece holds only its own bytes, and the last one is the remaining 152 of 1176.
        EXPECT_EQ (arrivals[i].bytes, ByteArray (dump.begin() + (std::ptrdiff_t) (256 * i),
                                                 dump.begin() + (std::ptrdiff_t) std::min<std::size_t> (dump.size(), 256 * (i + 1))));
    }

    // JUCE's way: the bytes so far as partial SysEx, then the whole message.
    synth->setSysexPieces (256, EmulatedProphet6::PieceMode::partialSysex);
    fromSynth.clear();
    send (editRequest);
    settle();
    arrivals = fromSynth.arrivals();
    ASSERT_EQ (arrivals.size(), 5u);
    // These notices are cumulative: 256, 512, 768 and 1024 bytes, each starting at F0. The fifth
    // arrival is the complete message, not the rest.
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_TRUE (arrivals[i].partial);
        EXPECT_EQ (arrivals[i].bytes, ByteArray (dump.begin(), dump.begin() + (std::ptrdiff_t) (256 * (i + 1))));
    }
    EXPECT_FALSE (arrivals[4].partial);
    EXPECT_EQ (arrivals[4].bytes, dump);

    // Short SysEx stays whole.
    EXPECT_EQ (repliesTo (globalRequest).size(), 1u);
    // Counts raw arrivals, because the joined list leaves out notices and would hide an extra one.
    EXPECT_EQ (fromSynth.size(), 1u);
}

TEST_F (EmulatedProphet6Test, InsertsRealtimeBytesBetweenPieces)
{
    const auto dump = programDump (synth->getProgram (0, 1), 0, 1);
    synth->setSysexPieces (500);
    synth->setRealtimeBytesInSysex ({ 0xF8, 0xFE });
    send ({ 0xF0, 0x01, 0x2D, 0x05, 0, 1, 0xF7 });
    settle();

    // Takes the end as exclusive. 1178 bytes in pieces of 500 leave two gaps, and both bytes
    // appear in each gap but not after the last piece.
    const auto piece = [&] (std::size_t from, std::size_t to)
    { return ByteArray (dump.begin() + (std::ptrdiff_t) from, dump.begin() + (std::ptrdiff_t) to); };
    EXPECT_EQ (rawBytes (fromSynth.arrivals()),
               (std::vector<ByteArray> { piece (0, 500), { 0xF8 }, { 0xFE }, piece (500, 1000), { 0xF8 }, { 0xFE }, piece (1000, 1178) }));
}

TEST_F (EmulatedProphet6Test, AnswersWithTheDeviceByteItIsGiven)
{
    for (const std::uint8_t device : { std::uint8_t (0x4C), std::uint8_t (0x2E), std::uint8_t (0x2D) })
    {
        synth->setDeviceByte (device);
        fromSynth.clear();
        send (globalRequest);
        send (editRequest);
        // The requests keep device byte 0x2D while the synthesizer's own byte changes, so it must
        // accept 0x2D and still answer with its own.
        send ({ 0xF0, 0x01, 0x2D, 0x05, 1, 2, 0xF7 });
        settle();
        synth->sendProgramDump (1, 3);
        settle();

        const auto got = assembled (fromSynth.arrivals());
        // Three replies in the order of the requests, then the dump sent from the panel, which
        // must carry the same device byte.
        ASSERT_EQ (got.size(), 4u) << (int) device;
        for (const auto& message : got)
            EXPECT_EQ (message[2], device);
        EXPECT_EQ (got[1], editDump (synth->getEditBuffer(), device));
        EXPECT_EQ (got[2], programDump (synth->getProgram (1, 2), 1, 2, device));
    }

    // Requests carrying its own device byte are answered as well.
    synth->setDeviceByte (0x4C);
    EXPECT_EQ (repliesTo ({ 0xF0, 0x01, 0x4C, 0x0E, 0xF7 }).size(), 1u);
}
