#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

// Drives the synthesizer's tempo from the host's transport: MIDI clock (24 per
// quarter note), Continue, Stop and Song Position Pointer, placed on their
// exact samples within each audio block. Start is never sent: the synth is
// always told where it is first and then continued, so it can pick up
// anywhere in the song.
//
// Runs on the audio thread only. It never allocates: the messages go into the
// caller's buffer as raw bytes, and the caller reserves room for them.
class QZ_MidiClock
{
public:
    QZ_MidiClock() = default;

    // Appends the messages of one block of numSamples samples at sample
    // positions 0 ... numSamples - 1. Without a usable tempo, position, sample
    // rate or block length it sends nothing and keeps its state as it was.
    void generateMidiclock (const juce::AudioPlayHead::PositionInfo& position,
                            juce::MidiBuffer& buffer,
                            int numSamples,
                            double sampleRate);

    // Bits of `pending`.
    static constexpr std::uint8_t stopSentForLoop = 1;
    static constexpr std::uint8_t continueDue = 2;

    // The largest Song Position Pointer value: 14 bits of sixteenth notes.
    static constexpr int maxSongPosition = 16383;

    bool enabled = true;                 // clock ticks are generated (follows clockOn)
    bool wasPlaying = false;             // the transport ran in the previous block
    double lastPos = -999.0;             // quarter notes at the last sample handled
    const double jumpTolerance = 0.001;  // seconds within which a position is continuous
    double resumeAt = 0.0;               // sixteenth boundary (in quarters) where Continue is due
    const bool stopOnLoop = true;        // Stop before a loop end, SPP after a jump while playing
    std::uint8_t pending = 0;            // continueDue, stopSentForLoop
    const int offsetSamples = 0;         // shift of the clock position in samples

private:
    static void addSongPosition (juce::MidiBuffer& buffer, double sixteenths, int sample);

    static constexpr std::uint8_t clockByte = 0xF8;
    static constexpr std::uint8_t continueByte = 0xFB;
    static constexpr std::uint8_t stopByte = 0xFC;
    static constexpr std::uint8_t songPositionByte = 0xF2;

    JUCE_DECLARE_NON_COPYABLE (QZ_MidiClock)
};
