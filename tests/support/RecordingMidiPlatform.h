#pragma once

#include "state/MidiPlatform.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <mutex>
#include <vector>

// A platform with one output whose sends are recorded at once, in call
// order, with how they were sent; for checking the exact bytes of senders.
class RecordingMidiPlatform : public MidiPlatform
{
public:
    struct Sent
    {
        std::vector<juce::uint8> bytes;
        bool direct = false;      // sendMessageNow rather than the queue
        double startMs = 0.0;     // queue start time
        double rate = 0.0;        // samples per second of the queued block
        int samplePosition = 0;
    };

    juce::StringArray getInputNames() override { return { "Recorder In" }; }
    juce::StringArray getOutputNames() override { return { "Recorder Out" }; }

    std::unique_ptr<MidiInputPort> openInput (int, MidiPortCallback&, int) override { return nullptr; }

    std::unique_ptr<MidiOutputPort> openOutput (int index) override
    {
        if (index != 0)
            return nullptr;
        return std::make_unique<Output> (*this);
    }

    std::vector<Sent> takeSent()
    {
        const std::lock_guard<std::mutex> g (mutex);
        auto taken = std::move (sent);
        sent.clear();
        return taken;
    }

    // Only the bytes, message by message.
    std::vector<std::vector<juce::uint8>> takeBytes()
    {
        std::vector<std::vector<juce::uint8>> bytes;
        for (auto& s : takeSent())
            bytes.push_back (std::move (s.bytes));
        return bytes;
    }

    int clears = 0, threadStops = 0, threadStarts = 0;

private:
    struct Output : MidiOutputPort
    {
        explicit Output (RecordingMidiPlatform& p) : owner (p) {}

        void sendMessageNow (const juce::MidiMessage& m) override
        {
            owner.record ({ std::vector<juce::uint8> (m.getRawData(), m.getRawData() + m.getRawDataSize()), true, 0.0, 0.0, 0 });
        }

        void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startMs, double rate) override
        {
            for (const auto metadata : buffer)
                owner.record ({ std::vector<juce::uint8> (metadata.data, metadata.data + metadata.numBytes), false, startMs, rate, metadata.samplePosition });
        }

        void clearAllPendingMessages() override { ++owner.clears; }
        void startBackgroundThread() override { ++owner.threadStarts; }
        void stopBackgroundThread() override { ++owner.threadStops; }

        RecordingMidiPlatform& owner;
    };

    void record (Sent s)
    {
        const std::lock_guard<std::mutex> g (mutex);
        sent.push_back (std::move (s));
    }

    std::mutex mutex;
    std::vector<Sent> sent;
};

// Installs a platform for the life of a test.
class ScopedMidiPlatform
{
public:
    explicit ScopedMidiPlatform (MidiPlatform& p) { MidiPlatform::install (&p); }
    ~ScopedMidiPlatform() { MidiPlatform::install (nullptr); }
};
