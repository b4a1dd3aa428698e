#pragma once

#include "model/Bytes.h"
#include "state/MidiPlatform.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <memory>

// Everything sent to the instrument leaves through this object, which owns
// the output port. Every send does nothing while no port is open; a channel
// outside 1-16 sends nothing either. Safe to call from the message, audio and
// MIDI input threads.
class MIDI_OUT_Control
{
public:
    static constexpr int sysexPieceSize = 256;

    explicit MIDI_OUT_Control (MidiPlatform& platform);
    ~MIDI_OUT_Control();

    // 1-based port number in the platform's output list; 0 or a port that
    // cannot be opened leaves the output closed.
    void Activate_Port (int port);
    void Deactivate_Port();
    bool isOpen() const { return open.load(); }
    // The name the open device had in the platform's list; empty when closed.
    juce::String getDeviceName() const { const juce::ScopedLock sl (portLock); return deviceName; }

    void Send_CC (int channel, int controller, int value);
    void Send_PrCh (int channel, int program);
    void Send_NoteOn (int channel, int note, int velocity);
    void Send_NoteOff (int channel, int note);
    void Send_PitchBend (int channel, int value);
    void Send_AfterTouch (int channel, int note, int value);
    void Send_ChannelPressure (int channel, int value);

    // The buffer through the queue, starting now.
    void SEND_MIDI (const juce::MidiBuffer& buffer);
    // The buffer starting at now + delay, its events spaced by their sample
    // positions at the given rate.
    void Send_BUFFER_AFTER (const juce::MidiBuffer& buffer, double delayMs, double sampleRate);
    // One message at its sample position, delayed when the position is above 0.
    void Send_MESSAGE_AFTER (const juce::MidiMessage& message, int samplePosition, double delayMs, double sampleRate);
    // A message passed through, except the NRPN controllers 6, 38, 98 and 99.
    void Send_THRU (const juce::MidiMessage& message);
    // System Exclusive: up to 256 bytes through the queue, longer blocks in
    // 256-byte pieces sent directly.
    void Send_SYSEX (const ByteArray& block);

private:
    static bool validChannel (int channel) { return channel >= 1 && channel <= 16; }
    void queue (const juce::MidiMessage& message);

    MidiPlatform& platform;
    juce::CriticalSection portLock;
    std::unique_ptr<MidiOutputPort> output;
    std::atomic<bool> open { false };
    juce::String deviceName;
};
