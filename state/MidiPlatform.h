#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

// The MIDI ports of the platform, behind a small interface of our own so that
// the controller state works the same over the real devices (JUCE's MIDI on
// CoreMIDI, ALSA or WinMM) and over virtual in-process ports (tests,
// benchmarks, tools).

// Receives what an opened input delivers, on that input's own thread. The
// port id is the one given when the input was opened.
class MidiPortCallback
{
public:
    virtual ~MidiPortCallback() = default;
    virtual void handleIncomingMidiMessage (int portId, const juce::MidiMessage& message) = 0;
    // A System Exclusive message still incomplete.
    virtual void handlePartialSysexMessage (int portId, const juce::uint8* data, int numBytes, double timestamp) = 0;
};

class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default;
    virtual void start() = 0;
    // After stop() returns no callback is running or will run.
    virtual void stop() = 0;
};

class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;

    // Sends at once, bypassing the queue.
    virtual void sendMessageNow (const juce::MidiMessage& message) = 0;

    // The timed queue: events leave at start + sample position / rate seconds,
    // sent by a background thread while it runs. The ports of this code base
    // keep a TimedMidiQueue: no allocation when a block is added, so the
    // audio thread may add to it, and what a full queue cannot hold is
    // dropped.
    virtual void sendBlockOfMessages (const juce::MidiBuffer& buffer,
                                      double millisecondCounterToStartAt,
                                      double samplesPerSecondForBuffer) = 0;
    virtual void clearAllPendingMessages() = 0;
    virtual void startBackgroundThread() = 0;
    virtual void stopBackgroundThread() = 0;
};

class MidiPlatform
{
public:
    virtual ~MidiPlatform() = default;

    virtual juce::StringArray getInputNames() = 0;
    virtual juce::StringArray getOutputNames() = 0;

    // Device index 0.. in the name lists; nullptr when it cannot be opened.
    virtual std::unique_ptr<MidiInputPort> openInput (int index, MidiPortCallback& callback, int portId) = 0;
    virtual std::unique_ptr<MidiOutputPort> openOutput (int index) = 0;

    // The platform every controller state uses: the real devices unless a
    // virtual platform was installed (it must outlive the states using it).
    static MidiPlatform& current();
    static void install (MidiPlatform* platform);
};
