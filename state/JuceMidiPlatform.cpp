/*
 * Opens the MIDI inputs and outputs that JUCE finds and hands each out as a port object. Callers
 * pick a device by its zero-based place in the list, which is read afresh at each opening.
 * Received data goes from the device's callback straight to the caller's MidiPortCallback, marked
 * with the port's id. On the way out, blocks wait in a timed queue that sends through the device,
 * while sendMessageNow goes past the queue. MidiPlatform::current() chooses between these devices
 * and an installed platform.
 */
#include "state/JuceMidiPlatform.h"

#include "state/TimedMidiQueue.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>

namespace
{
    juce::StringArray namesOf (const juce::Array<juce::MidiDeviceInfo>& devices)
    {
        juce::StringArray names;
        for (const auto& d : devices)
            names.add (d.name);
        return names;
    }

    class JuceInputPort : public MidiInputPort,
                          private juce::MidiInputCallback
    {
    public:
        JuceInputPort (const juce::MidiDeviceInfo& info, MidiPortCallback& cb, int id)
            : callback (cb), portId (id), device (juce::MidiInput::openDevice (info.identifier, this))
        {
        }

        bool isValid() const { return device != nullptr; }

        // These use device unchecked, so they need a valid port; openInput discards the others.
        void start() override { device->start(); }
        void stop() override { device->stop(); }

    private:
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
        {
            callback.handleIncomingMidiMessage (portId, message);
        }

        void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8* data, int numBytes, double timestamp) override
        {
            callback.handlePartialSysexMessage (portId, data, numBytes, timestamp);
        }

        MidiPortCallback& callback;
        const int portId;
        // Declared last so that callback and portId are set before openDevice is given this
        // object, and so that the device is destroyed first, while both are still there.
        std::unique_ptr<juce::MidiInput> device;
    };

    // juce::MidiOutput's own timed queue allocates a node per message under a
    // lock, which the audio thread must not do: the port keeps a queue of our
    // own and uses the device only for immediate sends.
    class JuceOutputPort : public MidiOutputPort
    {
    public:
        // d must not be null, since sink binds to *device here; openOutput checks it first.
        // Members are built in the order of their declaration, so device has to stay above sink.
        explicit JuceOutputPort (std::unique_ptr<juce::MidiOutput> d) : device (std::move (d)), sink (*device) {}

        void sendMessageNow (const juce::MidiMessage& message) override { device->sendMessageNow (message); }

        void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond) override
        {
            queue.addBlock (buffer, startMs, samplesPerSecond);
        }

        void clearAllPendingMessages() override { queue.clear(); }
        void startBackgroundThread() override { queue.startSending(); }
        void stopBackgroundThread() override { queue.stopSending(); }

    private:
        struct Sink : TimedMidiQueue::Target
        {
            explicit Sink (juce::MidiOutput& d) : output (d) {}
            void sendDueMessage (const juce::MidiMessage& message) override { output.sendMessageNow (message); }
            juce::MidiOutput& output;
        };

        std::unique_ptr<juce::MidiOutput> device;
        Sink sink;
        TimedMidiQueue queue { sink }; // last: its sender stops before the device closes
    };

    std::atomic<MidiPlatform*> installedPlatform { nullptr };
}

juce::StringArray JuceMidiPlatform::getInputNames()  { return namesOf (juce::MidiInput::getAvailableDevices()); }
juce::StringArray JuceMidiPlatform::getOutputNames() { return namesOf (juce::MidiOutput::getAvailableDevices()); }

std::unique_ptr<MidiInputPort> JuceMidiPlatform::openInput (int index, MidiPortCallback& callback, int portId)
{
    const auto devices = juce::MidiInput::getAvailableDevices();
    // The list may have changed since the caller read it, so the index is checked against this
    // one: with 3 devices, 0 to 2 pass, and -1 or 3 gives null.
    if (! juce::isPositiveAndBelow (index, devices.size()))
        return nullptr;

    auto port = std::make_unique<JuceInputPort> (devices[index], callback, portId);
    if (! port->isValid())
        return nullptr;
    return port;
}

std::unique_ptr<MidiOutputPort> JuceMidiPlatform::openOutput (int index)
{
    const auto devices = juce::MidiOutput::getAvailableDevices();
    if (! juce::isPositiveAndBelow (index, devices.size()))
        return nullptr;

    auto device = juce::MidiOutput::openDevice (devices[index].identifier);
    if (device == nullptr)
        return nullptr;
    return std::make_unique<JuceOutputPort> (std::move (device));
}

MidiPlatform& MidiPlatform::current()
{
    static JuceMidiPlatform realDevices;
    if (auto* installed = installedPlatform.load())
        return *installed;
    return realDevices;
}

void MidiPlatform::install (MidiPlatform* platform)
{
    // The pointer is not owned, so the platform must outlive its use; null brings back the real
    // devices. MidiCntrState asks current() once, in its constructor, so an install reaches only
    // the states made after it.
    installedPlatform = platform;
}
