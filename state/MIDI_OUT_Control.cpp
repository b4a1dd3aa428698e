/*
 * Sends MIDI to one output port that can be opened, swapped or closed while other threads are
 * sending. Channel messages are range-checked, wrapped in a buffer of one event and handed to
 * SEND_MIDI, which gives the port's queue a start time; the delayed sends add their delay to it.
 * System Exclusive blocks too long for one piece go past the queue. Each send looks for an open
 * port while holding portLock, so the port cannot vanish in the middle.
 */
#include "state/MIDI_OUT_Control.h"

#include <algorithm>

MIDI_OUT_Control::MIDI_OUT_Control (MidiPlatform& p) : platform (p) {}

MIDI_OUT_Control::~MIDI_OUT_Control()
{
    Deactivate_Port();
}

void MIDI_OUT_Control::Activate_Port (int port)
{
    Deactivate_Port();

    if (port < 1)
        return;

    auto device = platform.openOutput (port - 1);
    if (device == nullptr)
        return;

    // The sender runs before the port is put in place under the lock, so the first block another
    // thread sends already finds it started.
    device->startBackgroundThread();
    const auto name = platform.getOutputNames()[port - 1];
    const juce::ScopedLock sl (portLock);
    output = std::move (device);
    deviceName = name;
    open = true;
}

void MIDI_OUT_Control::Deactivate_Port()
{
    // The port is only moved out under the lock. Stopping its thread, which may take time, and
    // destroying it come after the lock is released, so sending threads are not held up.
    std::unique_ptr<MidiOutputPort> closing;
    {
        const juce::ScopedLock sl (portLock);
        open = false;
        closing = std::move (output);
        deviceName = {};
    }

    if (closing != nullptr)
        closing->stopBackgroundThread();
}

void MIDI_OUT_Control::queue (const juce::MidiMessage& message)
{
    juce::MidiBuffer buffer;
    buffer.addEvent (message, 0);
    SEND_MIDI (buffer);
}

void MIDI_OUT_Control::Send_CC (int channel, int controller, int value)
{
    // Masking wraps a number that is too large instead of dropping it: 200 goes out as 72.
    if (validChannel (channel))
        queue (juce::MidiMessage::controllerEvent (channel, controller & 127, value & 127));
}

void MIDI_OUT_Control::Send_PrCh (int channel, int program)
{
    // Unlike the masked values, a program outside 0-127 is dropped, as a wrapped number would
    // select a different program.
    if (validChannel (channel) && program >= 0 && program <= 127)
        queue (juce::MidiMessage::programChange (channel, program));
}

void MIDI_OUT_Control::Send_NoteOn (int channel, int note, int velocity)
{
    if (validChannel (channel))
        queue (juce::MidiMessage::noteOn (channel, note & 127, (juce::uint8) (velocity & 127)));
}

void MIDI_OUT_Control::Send_NoteOff (int channel, int note)
{
    if (validChannel (channel))
        queue (juce::MidiMessage::noteOff (channel, note & 127, (juce::uint8) 0));
}

void MIDI_OUT_Control::Send_PitchBend (int channel, int value)
{
    if (validChannel (channel))
        queue (juce::MidiMessage::pitchWheel (channel, juce::jlimit (0, 16383, value)));
}

void MIDI_OUT_Control::Send_AfterTouch (int channel, int note, int value)
{
    if (validChannel (channel))
        queue (juce::MidiMessage::aftertouchChange (channel, note & 127, value & 127));
}

void MIDI_OUT_Control::Send_ChannelPressure (int channel, int value)
{
    if (validChannel (channel))
        queue (juce::MidiMessage::channelPressureChange (channel, value & 127));
}

void MIDI_OUT_Control::SEND_MIDI (const juce::MidiBuffer& buffer)
{
    const juce::ScopedLock sl (portLock);
    // At 1000 samples per second a sample position counts as a millisecond, so an event at 0 is
    // due at once.
    if (output != nullptr)
        output->sendBlockOfMessages (buffer, juce::Time::getMillisecondCounterHiRes(), 1000.0);
}

void MIDI_OUT_Control::Send_BUFFER_AFTER (const juce::MidiBuffer& buffer, double delayMs, double sampleRate)
{
    const juce::ScopedLock sl (portLock);
    // With a delay of 10 ms at 48000 Hz, an event at sample 480 is due 20 ms from now.
    if (output != nullptr && sampleRate > 0.0)
        output->sendBlockOfMessages (buffer, juce::Time::getMillisecondCounterHiRes() + delayMs, sampleRate);
}

void MIDI_OUT_Control::Send_MESSAGE_AFTER (const juce::MidiMessage& message, int samplePosition, double delayMs, double sampleRate)
{
    juce::MidiBuffer buffer;
    buffer.addEvent (message, std::max (0, samplePosition));

    if (samplePosition > 0)
        Send_BUFFER_AFTER (buffer, delayMs, sampleRate);
    else
        SEND_MIDI (buffer);
}

void MIDI_OUT_Control::Send_THRU (const juce::MidiMessage& message)
{
    if (message.isController())
    {
        const auto number = message.getControllerNumber();
        if (number == 6 || number == 38 || number == 98 || number == 99)
            return;
    }

    queue (message);
}

void MIDI_OUT_Control::Send_SYSEX (const ByteArray& block)
{
    if (block.empty())
        return;

    const juce::ScopedLock sl (portLock);
    if (output == nullptr)
        return;

    if (block.size() <= (size_t) sysexPieceSize)
    {
        juce::MidiBuffer buffer;
        buffer.addEvent (juce::MidiMessage (block.data(), (int) block.size()), 0);
        output->sendBlockOfMessages (buffer, juce::Time::getMillisecondCounterHiRes(), 1000.0);
        return;
    }

    // Long blocks go out directly in pieces; only the first begins with F0.
    output->clearAllPendingMessages();
    // With the sender stopped and portLock held, no other message sent through this object can
    // fall between the pieces; other threads wait until the last is out.
    output->stopBackgroundThread();

    for (size_t start = 0; start < block.size(); start += (size_t) sysexPieceSize)
    {
        // A block of 600 bytes goes out as 256, 256 and 88.
        const auto size = std::min ((size_t) sysexPieceSize, block.size() - start);
        output->sendMessageNow (juce::MidiMessage (block.data() + start, (int) size));
    }

    output->startBackgroundThread();
}
