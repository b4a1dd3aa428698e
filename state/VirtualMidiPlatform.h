#pragma once

#include "state/MidiPlatform.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// MIDI devices that live inside the process, for tests, benchmarks and tools
// on machines without MIDI hardware. The far end of each device (a test or an
// emulated instrument) feeds an input with deliver() and hears an output
// through its receiver; the system opens them through the MidiPlatform
// interface as it would open real ports.
//
// The same device may be opened more than once; every opened port is an
// object of its own (an input delivers to each started port of it, in the
// order they were opened; an output port has its own timed queue and
// background thread). Devices live as long as the platform, and every port
// opened on a platform must be destroyed before the platform.
//
// Inputs hand everything over on the device's own thread, in delivery order.
// An input port's stop() (and its destruction) waits for its callback in
// progress, unless called from that callback. Output ports behave like
// juce::MidiOutput: sendMessageNow calls the receiver on the caller's thread;
// the timed queue (a TimedMidiQueue: fixed capacity, see there) is sent in
// time order by the port's background thread, keeps what is queued while the
// thread is stopped, discards it when the thread stops, and drops a message
// that comes due more than 200 ms late.

class TimedMidiQueue;
class VirtualInputPort;
class VirtualOutputPort;

class VirtualInputDevice
{
public:
    explicit VirtualInputDevice (const juce::String& deviceName);
    ~VirtualInputDevice();

    const juce::String& getName() const noexcept { return name; }

    // Queues a message for the ports that are open and started; dropped when
    // there is none. Any bytes are allowed (a SysEx piece without F0 too). The
    // message is stamped with the delivery time in seconds of the
    // high-resolution millisecond counter, as a platform input would stamp it.
    void deliver (const juce::MidiMessage& message);

    // Queues a still incomplete SysEx message (handlePartialSysexMessage).
    void deliverPartialSysex (const juce::uint8* data, int size);

    // True once everything delivered before the call has been handed to the
    // callbacks (or dropped because the ports were stopped meanwhile).
    bool waitUntilDelivered (int timeoutMs);

    // Number of ports opened on this device that are started now.
    int getNumStartedPorts() const;

    // An unplugged device: missing from the platform's list, it delivers
    // nothing (what comes meanwhile is lost); ports already open stay.
    void setPresent (bool shouldBePresent) { present = shouldBePresent; }
    bool isPresent() const { return present.load(); }

    VirtualInputDevice (const VirtualInputDevice&) = delete;
    VirtualInputDevice& operator= (const VirtualInputDevice&) = delete;

private:
    friend class VirtualInputPort;

    struct Item
    {
        juce::MidiMessage message;
        std::vector<juce::uint8> partial;
        bool isPartial = false;
    };

    struct PortEntry
    {
        VirtualInputPort* port;
        MidiPortCallback* callback;
        int portId;
        bool started;
    };

    void enqueue (Item item);
    void run();

    void attach (VirtualInputPort* port, MidiPortCallback* callback, int portId);
    void detach (VirtualInputPort* port);
    void setStarted (VirtualInputPort* port, bool shouldBeStarted);

    const juce::String name;

    // One lock for the queue, the ports and the callback in progress.
    mutable std::mutex lock;
    std::condition_variable changed;
    std::vector<PortEntry> ports;
    const VirtualInputPort* portInCallback = nullptr;
    std::deque<Item> queue;
    std::uint64_t numQueued = 0;
    std::uint64_t numHandled = 0;
    int numStarted = 0;
    bool quit = false;
    std::atomic<bool> present { true };

    std::thread thread; // the device's own input thread; last, starts after the rest exists
};

class VirtualOutputDevice
{
public:
    using Receiver = std::function<void (const juce::MidiMessage&)>;

    VirtualOutputDevice (const juce::String& deviceName, Receiver receiver);
    ~VirtualOutputDevice() = default;

    const juce::String& getName() const noexcept { return name; }

    // Replaces the far end. When this returns, no call of the previous
    // receiver is running. Must not be called while holding a lock that the
    // receiver takes.
    void setReceiver (Receiver newReceiver);

    // True once the timed queues of all ports opened on this device are empty
    // and nothing is being sent from them. A queue whose background thread is
    // stopped never empties by itself.
    bool waitUntilIdle (int timeoutMs);

    // Messages of the timed queues of this device's ports not sent yet.
    int getNumPending() const;

    // Messages the timed queues of this device's ports did not take since the
    // device was made: mostly an inbox that filled before its sender looked
    // again. They never count as pending, so waitUntilIdle cannot tell.
    std::uint64_t getNumDropped() const { return numDropped.load(); }

    // An unplugged device: missing from the platform's list, what is sent
    // to it goes nowhere.
    void setPresent (bool shouldBePresent) { present = shouldBePresent; }
    bool isPresent() const { return present.load(); }

    // Like a real output, messages that come due more than 200 ms late are
    // dropped; tests that check content rather than timing on a loaded
    // machine turn that off.
    void setDropsLateMessages (bool drop) { dropsLate = drop; }
    bool dropsLateMessages() const { return dropsLate; }

    VirtualOutputDevice (const VirtualOutputDevice&) = delete;
    VirtualOutputDevice& operator= (const VirtualOutputDevice&) = delete;

private:
    friend class VirtualOutputPort;

    // Hands one message to the receiver. Sends from all ports of the device
    // are serialised, as bytes on one cable would be.
    void send (const juce::MidiMessage& message);

    void attach (const TimedMidiQueue* queue);
    void detach (const TimedMidiQueue* queue);
    void wakeIdleWaiters();
    void countDropped (int count) { numDropped += (std::uint64_t) count; }

    const juce::String name;

    std::recursive_mutex sendLock;
    Receiver receiver;

    // The timed queues of the ports opened on this device.
    mutable std::mutex queuesLock;
    std::vector<const TimedMidiQueue*> queues;

    mutable std::mutex idleLock;   // taken before queuesLock
    std::condition_variable idleChanged;
    std::atomic<bool> dropsLate { true };
    std::atomic<bool> present { true };
    std::atomic<std::uint64_t> numDropped { 0 };
};

class VirtualMidiPlatform : public MidiPlatform
{
public:
    VirtualMidiPlatform();
    ~VirtualMidiPlatform() override;

    // Adds a device at the end of the input (output) list. References stay
    // valid as long as the platform.
    VirtualInputDevice& createInput (const juce::String& name);
    VirtualOutputDevice& createOutput (const juce::String& name, VirtualOutputDevice::Receiver receiver = {});

    // The first device of that name, or nullptr.
    VirtualInputDevice* findInput (const juce::String& name) const;
    VirtualOutputDevice* findOutput (const juce::String& name) const;

    // The devices present, in the order they were created; indexes of the
    // open calls count these.
    juce::StringArray getInputNames() override;
    juce::StringArray getOutputNames() override;

    // Opened ports are not started: start() the input, startBackgroundThread()
    // the output, as with real devices.
    std::unique_ptr<MidiInputPort> openInput (int index, MidiPortCallback& callback, int portId) override;
    std::unique_ptr<MidiOutputPort> openOutput (int index) override;

private:
    mutable std::mutex lock;
    std::vector<std::unique_ptr<VirtualInputDevice>> inputs;
    std::vector<std::unique_ptr<VirtualOutputDevice>> outputs;
};
