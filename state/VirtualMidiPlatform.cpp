/*
 * Carries MIDI between in-process devices and the ports opened on them. An input device queues
 * what its far end delivers, and its own thread hands each item to the started ports with the lock
 * released around the callback. An output port either calls the device's receiver directly or goes
 * through its own timed queue, whose sink leads to the same receiver. Ports register with their
 * device on construction and unregister on destruction through raw pointers, so a device must
 * outlive its ports. The platform owns the devices and turns an index among the present ones into
 * a port.
 */
#include "state/VirtualMidiPlatform.h"

#include "state/TimedMidiQueue.h"

#include <algorithm>
#include <chrono>

namespace
{
    double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }
}

//==============================================================================
class VirtualInputPort : public MidiInputPort
{
public:
    VirtualInputPort (VirtualInputDevice& d, MidiPortCallback& callback, int portId)
        : device (d)
    {
        device.attach (this, &callback, portId);
    }

    // Blocks while this port's callback runs on the device thread, so the callback object must
    // stay alive until the destructor returns.
    ~VirtualInputPort() override { device.detach (this); }

    void start() override { device.setStarted (this, true); }
    void stop() override { device.setStarted (this, false); }

private:
    VirtualInputDevice& device;
};

VirtualInputDevice::VirtualInputDevice (const juce::String& deviceName)
    : name (deviceName), thread ([this] { run(); })
{
}

VirtualInputDevice::~VirtualInputDevice()
{
    {
        // The flag is set under the lock so that run() cannot miss it between testing its
        // condition and going to sleep. Items still queued are discarded, because run() tests quit
        // before it takes the next one.
        const std::lock_guard<std::mutex> l (lock);
        quit = true;
    }
    changed.notify_all();
    thread.join();
}

void VirtualInputDevice::deliver (const juce::MidiMessage& message)
{
    if (! present)
        return;

    Item item { message, {}, false };
    // The counter is in milliseconds and the stamp in seconds: 2500 ms becomes 2.5.
    item.message.setTimeStamp (nowMs() * 0.001);
    enqueue (std::move (item));
}

void VirtualInputDevice::deliverPartialSysex (const juce::uint8* data, int size)
{
    if (data == nullptr || size <= 0 || ! present)
        return;

    // The bytes are copied, so the caller may reuse its buffer as soon as this returns.
    Item item { juce::MidiMessage(), std::vector<juce::uint8> (data, data + size), true };
    item.message.setTimeStamp (nowMs() * 0.001);
    enqueue (std::move (item));
}

void VirtualInputDevice::enqueue (Item item)
{
    {
        const std::lock_guard<std::mutex> l (lock);
        // A message nobody listens to is not counted either, so waitUntilDelivered() never waits
        // for it.
        if (numStarted == 0)
            return;
        queue.push_back (std::move (item));
        ++numQueued;
    }
    // Wakes every waiter, because the device thread, waitUntilDelivered() and a stopping port
    // share this condition variable; waking just one could pick the wrong one.
    changed.notify_all();
}

bool VirtualInputDevice::waitUntilDelivered (int timeoutMs)
{
    std::unique_lock<std::mutex> l (lock);
    // The goal is fixed at the time of the call: with 5 queued and 3 handled it waits for 5, even
    // if the queue count grows to 8 meanwhile. Called from an input callback it can only time out,
    // since the item in progress counts as handled after its callbacks return.
    const auto target = numQueued;
    return changed.wait_for (l, std::chrono::milliseconds (timeoutMs), [&] { return numHandled >= target; });
}

int VirtualInputDevice::getNumStartedPorts() const
{
    const std::lock_guard<std::mutex> l (lock);
    return numStarted;
}

void VirtualInputDevice::run()
{
    std::unique_lock<std::mutex> l (lock);

    for (;;)
    {
        changed.wait (l, [this] { return quit || ! queue.empty(); });
        if (quit)
            return;

        // Moved out of the queue, so the item outlives pop_front() and stays valid through the
        // callbacks of all ports. The partial SysEx pointer handed out below points into it and is
        // good only during the callback.
        const auto item = std::move (queue.front());
        queue.pop_front();

        // Callbacks run without the lock, one port at a time; a callback may
        // stop, start, open or destroy ports, so each port is looked up again.
        std::vector<const VirtualInputPort*> targets;
        for (const auto& entry : ports)
            if (entry.started)
                targets.push_back (entry.port);

        for (const auto* target : targets)
        {
            const auto it = std::find_if (ports.begin(), ports.end(),
                                          [target] (const PortEntry& e) { return e.port == target; });
            if (it == ports.end() || ! it->started)
                continue;

            // A copy, because a port opened while the lock is released can reallocate the vector
            // and invalidate the iterator.
            const auto entry = *it;
            // Set before unlocking, so that a stop() arriving from then on sees the callback and
            // waits for it.
            portInCallback = target;
            l.unlock();

            if (item.isPartial)
                entry.callback->handlePartialSysexMessage (entry.portId, item.partial.data(),
                                                           (int) item.partial.size(),
                                                           item.message.getTimeStamp());
            else
                entry.callback->handleIncomingMidiMessage (entry.portId, item.message);

            l.lock();
            portInCallback = nullptr;
            changed.notify_all();
        }

        // Counts items, not callbacks: one item handed to three ports, or to none because they
        // stopped, adds 1.
        ++numHandled;
        changed.notify_all();
    }
}

void VirtualInputDevice::attach (VirtualInputPort* port, MidiPortCallback* callback, int portId)
{
    const std::lock_guard<std::mutex> l (lock);
    ports.push_back ({ port, callback, portId, false });
}

void VirtualInputDevice::detach (VirtualInputPort* port)
{
    // Comes before the lock below because setStarted() takes the same non-recursive mutex. It also
    // waits out a running callback before the entry goes.
    setStarted (port, false);

    const std::lock_guard<std::mutex> l (lock);
    ports.erase (std::remove_if (ports.begin(), ports.end(),
                                 [port] (const PortEntry& e) { return e.port == port; }),
                 ports.end());
}

void VirtualInputDevice::setStarted (VirtualInputPort* port, bool shouldBeStarted)
{
    std::unique_lock<std::mutex> l (lock);

    for (auto& entry : ports)
        if (entry.port == port && entry.started != shouldBeStarted)
        {
            // Reached only on a real change, so starting a port twice adds 1 to numStarted, and
            // stopping an idle port subtracts nothing.
            entry.started = shouldBeStarted;
            numStarted += shouldBeStarted ? 1 : -1;
        }

    // Stopping waits for the port's callback in progress, unless it is that
    // callback stopping its own port.
    if (! shouldBeStarted && std::this_thread::get_id() != thread.get_id())
        changed.wait (l, [&] { return portInCallback != port; });
}

//==============================================================================
class VirtualOutputPort : public MidiOutputPort
{
public:
    explicit VirtualOutputPort (VirtualOutputDevice& d) : device (d), sink (d) { device.attach (&queue); }

    ~VirtualOutputPort() override
    {
        // The sender is stopped before the queue is cleared and unregistered. The device reads the
        // queue through a raw pointer in getNumPending(), so detach() has to come before the
        // member is destroyed.
        queue.stopSending();
        queue.clear();
        device.detach (&queue);
    }

    // Bypasses the timed queue, so it can overtake messages still waiting there.
    void sendMessageNow (const juce::MidiMessage& message) override { device.send (message); }

    void sendBlockOfMessages (const juce::MidiBuffer& buffer,
                              double millisecondCounterToStartAt,
                              double samplesPerSecondForBuffer) override
    {
        // The queue may take only part of a block: of 10 events with 7 added, 3 are counted as
        // dropped.
        const int added = queue.addBlock (buffer, millisecondCounterToStartAt, samplesPerSecondForBuffer);
        if (const int missing = buffer.getNumEvents() - added; missing > 0)
            device.countDropped (missing);
    }

    void clearAllPendingMessages() override { queue.clear(); }
    void startBackgroundThread() override { queue.startSending(); }
    void stopBackgroundThread() override { queue.stopSending(); }

private:
    // The queue's far end: an object of its own, so that the sender never
    // calls into the port while the port is being destroyed.
    struct Sink : TimedMidiQueue::Target
    {
        explicit Sink (VirtualOutputDevice& d) : device (d) {}
        void sendDueMessage (const juce::MidiMessage& message) override { device.send (message); }
        bool dropsLateMessages() const override { return device.dropsLateMessages(); }
        void drained() override { device.wakeIdleWaiters(); }
        VirtualOutputDevice& device;
    };

    VirtualOutputDevice& device;
    Sink sink;
    TimedMidiQueue queue { sink }; // last: its sender stops before the rest goes
};

VirtualOutputDevice::VirtualOutputDevice (const juce::String& deviceName, Receiver r)
    : name (deviceName), receiver (std::move (r))
{
}

void VirtualOutputDevice::setReceiver (Receiver newReceiver)
{
    const std::lock_guard<std::recursive_mutex> l (sendLock);
    receiver = std::move (newReceiver);
}

void VirtualOutputDevice::send (const juce::MidiMessage& message)
{
    // Held while the receiver runs, which is what makes setReceiver() wait for it. The mutex is
    // recursive so that a receiver may send to the same device from inside its call.
    const std::lock_guard<std::recursive_mutex> l (sendLock);
    if (receiver && present)
        receiver (message);
}

void VirtualOutputDevice::attach (const TimedMidiQueue* queue)
{
    const std::lock_guard<std::mutex> l (queuesLock);
    queues.push_back (queue);
}

void VirtualOutputDevice::detach (const TimedMidiQueue* queue)
{
    {
        const std::lock_guard<std::mutex> l (queuesLock);
        queues.erase (std::remove (queues.begin(), queues.end(), queue), queues.end());
    }
    // Removing a queue with messages left can bring the pending total to zero, so waiters must
    // look again. This runs after queuesLock is released: waitUntilIdle() takes idleLock first and
    // then queuesLock, and the reverse order here could deadlock.
    wakeIdleWaiters();
}

void VirtualOutputDevice::wakeIdleWaiters()
{
    // Taking the lock orders this with a waiter between its check and its
    // sleep, so the wake-up cannot be lost.
    {
        const std::lock_guard<std::mutex> l (idleLock);
    }
    idleChanged.notify_all();
}

bool VirtualOutputDevice::waitUntilIdle (int timeoutMs)
{
    std::unique_lock<std::mutex> l (idleLock);
    return idleChanged.wait_for (l, std::chrono::milliseconds (timeoutMs), [this] { return getNumPending() == 0; });
}

int VirtualOutputDevice::getNumPending() const
{
    // Each port's queue counts its own messages, so the audio thread adding
    // to one touches no counter of the device.
    const std::lock_guard<std::mutex> l (queuesLock);
    int pending = 0;
    // The lock held here keeps detach() from returning, so no queue can be destroyed while it is
    // being read.
    for (const auto* queue : queues)
        pending += queue->getNumPending();
    return pending;
}

//==============================================================================
VirtualMidiPlatform::VirtualMidiPlatform() = default;
VirtualMidiPlatform::~VirtualMidiPlatform() = default;

VirtualInputDevice& VirtualMidiPlatform::createInput (const juce::String& name)
{
    const std::lock_guard<std::mutex> l (lock);
    // Each device has its own allocation, so references handed out survive growth of the vector.
    inputs.push_back (std::make_unique<VirtualInputDevice> (name));
    return *inputs.back();
}

VirtualOutputDevice& VirtualMidiPlatform::createOutput (const juce::String& name, VirtualOutputDevice::Receiver receiver)
{
    const std::lock_guard<std::mutex> l (lock);
    outputs.push_back (std::make_unique<VirtualOutputDevice> (name, std::move (receiver)));
    return *outputs.back();
}

VirtualInputDevice* VirtualMidiPlatform::findInput (const juce::String& name) const
{
    const std::lock_guard<std::mutex> l (lock);
    // Unplugged devices are found too, unlike in the name lists, so a caller can plug one back in.
    for (const auto& device : inputs)
        if (device->getName() == name)
            return device.get();
    return nullptr;
}

VirtualOutputDevice* VirtualMidiPlatform::findOutput (const juce::String& name) const
{
    const std::lock_guard<std::mutex> l (lock);
    for (const auto& device : outputs)
        if (device->getName() == name)
            return device.get();
    return nullptr;
}

juce::StringArray VirtualMidiPlatform::getInputNames()
{
    const std::lock_guard<std::mutex> l (lock);
    juce::StringArray names;
    for (const auto& device : inputs)
        if (device->isPresent())
            names.add (device->getName());
    return names;
}

juce::StringArray VirtualMidiPlatform::getOutputNames()
{
    const std::lock_guard<std::mutex> l (lock);
    juce::StringArray names;
    for (const auto& device : outputs)
        if (device->isPresent())
            names.add (device->getName());
    return names;
}

std::unique_ptr<MidiInputPort> VirtualMidiPlatform::openInput (int index, MidiPortCallback& callback, int portId)
{
    VirtualInputDevice* device = nullptr;
    {
        const std::lock_guard<std::mutex> l (lock);
        // The index is decremented only for present devices. With A present, B absent and C
        // present, index 1 drops to 0 at A, skips B and matches C; it is then -1, so nothing later
        // matches. An index past the end leaves the pointer null.
        for (const auto& d : inputs)
            if (d->isPresent() && index-- == 0)
                device = d.get();
        if (device == nullptr)
            return nullptr;
    }
    // Built after the platform lock is released, as attaching takes the device's own lock. The
    // pointer stays valid because devices are never removed from the list.
    return std::make_unique<VirtualInputPort> (*device, callback, portId);
}

std::unique_ptr<MidiOutputPort> VirtualMidiPlatform::openOutput (int index)
{
    VirtualOutputDevice* device = nullptr;
    {
        const std::lock_guard<std::mutex> l (lock);
        for (const auto& d : outputs)
            if (d->isPresent() && index-- == 0)
                device = d.get();
        if (device == nullptr)
            return nullptr;
    }
    return std::make_unique<VirtualOutputPort> (*device);
}
