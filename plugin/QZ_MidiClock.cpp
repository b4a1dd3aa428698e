#include "plugin/QZ_MidiClock.h"

#include <cmath>

namespace
{
    // Anything beyond this (in samples) is no tempo or position a host can
    // mean, and would overflow the integer sample arithmetic below.
    constexpr double largestSampleCount = 1.0e15;

    double roundHalfUp (double x) { return std::floor (x + 0.5); }

    // The song position is kept in sixteenths, rounded up so that Continue
    // waits for the next sixteenth rather than jumping back to the last.
    double sixteenthsAt (double quarters) { return std::ceil (4.0 * quarters); }
}

void QZ_MidiClock::addSongPosition (juce::MidiBuffer& buffer, double sixteenths, int sample)
{
    // The pointer holds 14 bits; before the song start there is nothing to
    // point at, and past 16383 sixteenths the synth can be sent no further.
    const auto value = (int) juce::jlimit (0.0, (double) maxSongPosition, sixteenths);
    const std::uint8_t message[3] = { songPositionByte,
                                      (std::uint8_t) (value & 0x7F),
                                      (std::uint8_t) ((value >> 7) & 0x7F) };
    buffer.addEvent (message, 3, sample);
}

void QZ_MidiClock::generateMidiclock (const juce::AudioPlayHead::PositionInfo& position,
                                      juce::MidiBuffer& buffer,
                                      int numSamples,
                                      double sampleRate)
{
    // Without a tempo there are no samples per clock, and without a rate or a
    // block there is nothing to place them in. Sending nothing (and keeping
    // the state) lets the clock carry on where it was once the host reports
    // a usable position again.
    if (numSamples <= 0 || ! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
        return;

    const auto bpm = position.getBpm();
    const auto ppq = position.getPpqPosition();

    if (! bpm.hasValue() || ! ppq.hasValue())
        return;

    const double tempo = *bpm;

    if (! (tempo > 0.0) || ! std::isfinite (tempo) || ! std::isfinite (*ppq))
        return;

    // Once per block: none of these depends on the sample.
    const double samplesPerClock = 60.0 * sampleRate / (tempo * 24.0);
    const double samplesPerQuarter = 60.0 / tempo * sampleRate;
    const double qps = tempo / 60.0 / sampleRate;
    const double pos = offsetSamples * qps + *ppq;

    // A tempo so high that clocks would lie less than half a sample apart
    // rounds to no samples per clock either.
    if (! (samplesPerClock >= 0.5) || samplesPerClock > largestSampleCount)
        return;

    const double tol = sampleRate * jumpTolerance * qps;
    const bool jumped = pos < lastPos - tol || pos > lastPos + tol;

    if (! position.getIsPlaying() && ! position.getIsRecording())
    {
        if (wasPlaying || jumped)
        {
            buffer.addEvent (&stopByte, 1, 0);
            addSongPosition (buffer, sixteenthsAt (pos), 0);
        }

        lastPos = pos;
        pending = continueDue;
        wasPlaying = false;
        return;
    }

    // The block start in song samples, which places the ticks.
    const double songSample = roundHalfUp (samplesPerQuarter * pos);

    if (std::abs (songSample) > largestSampleCount)
        return;

    if (wasPlaying)
    {
        if (jumped)
        {
            const double s = sixteenthsAt (pos);
            // The synth cannot be placed before the song start, so it waits there.
            resumeAt = juce::jmax (0.0, s) / 4.0;

            if (pending == 0)
            {
                buffer.addEvent (&stopByte, 1, 0);
                addSongPosition (buffer, s, 0);
                pending = continueDue;
            }
            else if (stopOnLoop)
            {
                // The loop end already had its Stop.
                addSongPosition (buffer, s, 0);
                pending = continueDue;
            }
            else
            {
                pending = 0;
            }
        }
    }
    else
    {
        resumeAt = juce::jmax (0.0, sixteenthsAt (pos)) / 4.0;

        // A transport found running (the first block after loading in a
        // playing host) has no stopped block that armed the Continue: without
        // it the instrument would wait for the next stop and start.
        if (jumped)
        {
            addSongPosition (buffer, sixteenthsAt (resumeAt), 0);
            pending |= continueDue;
        }
    }

    const auto spc = (std::int64_t) std::round (samplesPerClock);

    // (song sample + j) is a multiple of spc exactly when phase reaches 0;
    // counting it up avoids a division per sample.
    auto phase = (std::int64_t) songSample % spc;
    if (phase < 0)
        phase += spc;

    const auto loop = position.getLoopPoints();
    const bool looping = position.getIsLooping() && loop.hasValue() && loop->ppqStart != loop->ppqEnd;
    const double loopEnd = looping ? loop->ppqEnd : 0.0;

    // The loop end only needs watching in a block that comes within a clock
    // of it (a sample more, to be safe); most blocks of a loop are far off.
    const double reach = ((double) spc + 1.0) * qps;
    const bool watchLoopEnd = looping && loopEnd >= pos - reach
                              && loopEnd <= pos + (numSamples - 1) * qps + reach;

    const auto watching = [&] {
        return (pending & continueDue) != 0 || (watchLoopEnd && (pending & stopSentForLoop) == 0);
    };

    // Sample by sample only while a Continue or the loop-end Stop may fall due.
    int j = 0;

    for (; j < numSamples && watching(); ++j)
    {
        const double p = pos + j * qps;

        if (p >= resumeAt)
        {
            if ((pending & continueDue) != 0)
            {
                buffer.addEvent (&continueByte, 1, j);
                pending &= (std::uint8_t) ~continueDue;
            }

            // Stop within one clock of the loop end, so the synth does not run
            // on past it while the host jumps back.
            if (watchLoopEnd && (pending & stopSentForLoop) == 0
                && roundHalfUp (samplesPerQuarter * std::abs (loopEnd - p)) <= (double) spc)
            {
                if (stopOnLoop)
                    buffer.addEvent (&stopByte, 1, j);

                pending |= stopSentForLoop;
            }
        }

        if (enabled && phase == 0)
            buffer.addEvent (&clockByte, 1, j);

        if (++phase == spc)
            phase = 0;
    }

    // The rest of the block holds only ticks, one every spc samples.
    if (enabled)
        for (auto t = j + (phase == 0 ? 0 : spc - phase); t < numSamples; t += spc)
            buffer.addEvent (&clockByte, 1, (int) t);

    lastPos = pos + (numSamples - 1) * qps;
    wasPlaying = true;
}
