// What a host does to the processor: parameter and program calls with any
// index and value, and processBlock with any MIDI and block size against a
// play head with any tempo, position and loop, the MIDI clock running.
//
// Input: operations, each a byte (kind = byte % 13) and its arguments:
//   0  setHostParameter          7  play head: a new position
//   1  getHostParameter          8  switches (clock, thru, monitoring, ...)
//   2  the parameter texts       9  latency settings (SetSyncModes)
//   3  a parameter object        10 prepareToPlay at another rate, or release
//   4  setCurrentProgram         11 a change from the instrument (ParValueChanged)
//   5  program names             12 no play head, or one without a position
//   6  processBlock (1-4096 samples with up to 32 host MIDI events)

#include "FuzzProcessor.h"

using namespace fuzzsupport;

namespace
{
    // One processor serves all inputs: the static local is built on the first call and later calls
    // return the same object. Operations come back here for what the processor reference does not
    // give them, above all the play head whose position they replace.
    ReusedProcessor& fixture()
    {
        static auto* reused = new ReusedProcessor(); // never destroyed, see Environment
        return *reused;
    }

    // Bytes below 0xC0 stay in or close to the range, from -3 up to at most count + 2: with count
    // 100, byte 3 gives 0, byte 2 gives -1 and byte 103 gives 100. Higher bytes read four more for
    // an unrestricted int. Seeds therefore store index + 3.
    int anyIndex (Reader& in, int count)
    {
        const auto b = in.byte();
        if ((b & 0xC0) == 0xC0)
            return (int) in.u32(); // anything, negative and huge too
        return (int) (b % (count + 6)) - 3;
    }

    // The first two cases divide by the largest word or byte and so stay within 0..1, word 32768
    // giving just over 0.5. The other two are not clamped here, so callers must expect values
    // outside that range.
    float anyValue (Reader& in)
    {
        switch (in.byte() & 3)
        {
            case 0: return in.word() / 65535.0f;
            case 1: return in.byte() / 255.0f;
            case 2: return (float) in.hostDouble (4.0);
            default: return in.anyFloat();
        }
    }

    // Up to 39 characters. A zero byte becomes a space because it would otherwise end the string
    // early.
    juce::String anyName (Reader& in)
    {
        juce::String name;
        const int length = in.byte() % 40;
        for (int i = 0; i < length; ++i)
        {
            const auto b = in.byte();
            // Mostly ASCII; sometimes any code point a host could hand over.
            const auto c = (b & 0x80) == 0 ? (juce::juce_wchar) (b == 0 ? ' ' : b)
                                           : (juce::juce_wchar) (1 + (in.u32() % 0x10FFFF));
            // Surrogates are not characters on their own and are left out, although their input
            // bytes are used up. The name can therefore be shorter than length.
            if (c < 0xD800 || c > 0xDFFF)
                name += juce::String::charToString (c);
        }
        return name;
    }

    // NaN fails as well, since both comparisons are false for it.
    void checkValue (float value)
    {
        check (value >= 0.0f && value <= 1.0f, "host parameter value within 0..1");
    }

    // Only fields whose bit is set in present are given a value and read from the input; the rest
    // stay unset, as with a host that does not supply them. HostOps::position in make_corpus.cpp
    // has to write its values in the order they are read here.
    juce::AudioPlayHead::PositionInfo anyPosition (Reader& in)
    {
        juce::AudioPlayHead::PositionInfo position;
        const auto present = in.byte();
        const auto flags = in.byte();

        if ((present & 1) != 0) position.setBpm (in.hostDouble (300.0));
        if ((present & 2) != 0) position.setPpqPosition (in.hostDouble (10000.0));
        if ((present & 4) != 0) position.setLoopPoints (juce::AudioPlayHead::LoopPoints { in.hostDouble (10000.0), in.hostDouble (10000.0) });
        if ((present & 8) != 0) position.setTimeInSamples ((juce::int64) in.u64());
        if ((present & 16) != 0) position.setTimeInSeconds (in.hostDouble (3600.0));
        if ((present & 32) != 0) position.setPpqPositionOfLastBarStart (in.hostDouble (10000.0));
        // Each part ranges from -1 to 254, so zero and negative numerators and denominators occur.
        if ((present & 64) != 0) position.setTimeSignature (juce::AudioPlayHead::TimeSignature { (int) in.byte() - 1, (int) in.byte() - 1 });

        position.setIsPlaying ((flags & 1) != 0);
        position.setIsRecording ((flags & 2) != 0);
        position.setIsLooping ((flags & 4) != 0);
        return position;
    }

    // numSamples must be at least 1, as the position is taken modulo it. With bit 7 of kind set, a
    // second word replaces that position and is read as signed, giving -32768 to 32767; the first
    // word is consumed either way.
    void addHostEvent (Reader& in, juce::MidiBuffer& midi, int numSamples)
    {
        const auto kind = in.byte();
        int position = (int) (in.word() % (unsigned) numSamples);
        if ((kind & 0x80) != 0)
            position = (int) (std::int16_t) in.word(); // a host's mistake: outside the block

        ByteArray bytes;
        switch (kind & 3)
        {
            case 0:
            {
                // A channel message with proper data bytes.
                const auto status = (std::uint8_t) (0x80 + in.byte() % 0x70);
                // Two data bytes are read for any status, program change and channel pressure
                // included, so a seed has to supply both. Elements of a braced list are evaluated
                // left to right, which fixes the order of the reads.
                bytes = { status, (std::uint8_t) (in.byte() & 0x7F), (std::uint8_t) (in.byte() & 0x7F) };
                break;
            }
            case 1:
                // Any three bytes: data bytes above 127 too.
                bytes = { (std::uint8_t) (0x80 | in.byte()), in.byte(), in.byte() };
                break;
            case 2:
            {
                // Up to 63 unrestricted bytes form the body. The frame is put around them
                // afterwards, so an empty body still gives F0 F7.
                bytes = in.bytes (in.byte() % 64);
                bytes.insert (bytes.begin(), 0xF0);
                bytes.push_back (0xF7);
                break;
            }
            default:
                bytes = { (std::uint8_t) (0xF0 | in.byte()) };
                if ((bytes[0] == 0xF2 || bytes[0] == 0xF3 || bytes[0] == 0xF1))
                    bytes.push_back (in.byte() & 0x7F);
                break;
        }

        midi.addEvent (bytes.data(), (int) bytes.size(), position);
    }

    // Every queued block of MIDI to the instrument has a time it can leave at.
    void checkSent()
    {
        // The rate needs both tests: infinity passes the comparison with zero and is caught by
        // isfinite alone.
        for (const auto& sent : Environment::get().platform().takeSent())
            if (! sent.direct)
                check (std::isfinite (sent.startMs) && sent.rate > 0.0 && std::isfinite (sent.rate),
                       "MIDI to the instrument queued with a finite time and a rate");
    }

    // Runs one operation. The numbering and the order in which arguments are read are the input
    // format that HostOps in make_corpus.cpp writes, so a change here has to be made there too.
    void operation (VantorAudioProcessor& processor, Reader& in)
    {
        auto& state = processor.getState();
        const int numParams = processor.getNumHostParameters();

        switch (in.byte() % 13)
        {
            case 0:
            {
                // Read in a statement of its own because C++ leaves the evaluation order of
                // function arguments open; with both reads inside the call, the same input could
                // mean different things under different compilers.
                const int index = anyIndex (in, numParams);
                processor.setHostParameter (index, anyValue (in));
                break;
            }

            case 1:
                checkValue (processor.getHostParameter (anyIndex (in, numParams)));
                break;

            case 2:
            {
                const int index = anyIndex (in, numParams);
                // The texts themselves are not checked; these calls only have to survive the
                // index.
                processor.getHostParameterName (index);
                processor.getHostParameterText (index);
                processor.getHostParameterTextFor (index, anyValue (in));
                break;
            }

            case 3:
            {
                auto& parameters = processor.getParameters();
                auto* parameter = parameters[(int) (in.byte() % (unsigned) parameters.size())];
                switch (in.byte() & 3)
                {
                    case 0: parameter->setValue (anyValue (in)); break;
                    case 1: parameter->setValueNotifyingHost (anyValue (in)); break;
                    case 2:
                    {
                        const auto value = anyValue (in);
                        parameter->getText (value, (int) in.byte() - 2);
                        break;
                    }
                    default: checkValue (parameter->getValueForText (anyName (in))); break;
                }
                // Holds after each of the four calls above, whatever value was set.
                checkValue (parameter->getValue());
                break;
            }

            case 4:
                processor.setCurrentProgram (anyIndex (in, 100));
                break;

            case 5:
            {
                const int index = anyIndex (in, 100);
                // The name is read back whether or not it was changed, so indices outside the list
                // reach both calls.
                if (in.flag())
                    processor.changeProgramName (index, anyName (in));
                processor.getProgramName (index);
                break;
            }

            case 6:
            {
                const int numSamples = 1 + (int) (in.word() % (unsigned) ReusedProcessor::maxBlock);
                juce::MidiBuffer midi;
                const int events = in.byte() % 33;
                for (int e = 0; e < events; ++e)
                    addHostEvent (in, midi, numSamples);
                fixture().processBlock (midi, numSamples);
                checkSent();
                break;
            }

            case 7:
                fixture().playHead.position = anyPosition (in);
                // Set again each time, because kind 12 may have removed the play head.
                processor.setPlayHead (&fixture().playHead);
                break;

            case 8:
            {
                const auto flags = in.byte();
                state.clockOn = (flags & 1) != 0;
                state.thruHostToOut = (flags & 2) != 0;
                state.hostMonitoring = (flags & 4) != 0;
                state.progChangeAutomation = (flags & 8) != 0;
                state.hostUpdateShown = (flags & 16) != 0;
                break;
            }

            case 9:
            {
                std::vector<int> values;
                // Up to seven values, read ahead of the mode. Bytes 2, 50 and 70 as 32-bit
                // numbers, then byte 0, call SetSyncModes with mode 0 and the values 50 and 70.
                for (int i = in.byte() % 8; i > 0; --i)
                    values.push_back ((int) in.u32());
                const int modes[] = { 0, 50, 99, 100, 400, 401, 402, 403, 404 };
                const auto b = in.byte();
                state.SetSyncModes (b < 9 ? modes[b] : (int) in.u32(), values);
                break;
            }

            case 10:
            {
                static constexpr double rates[] = { 44100, 48000, 88200, 96000, 176400, 192000,
                                                    32000, 22050, 8000, 1, 384000, 11025.5 };
                // 0 to 11 pick a rate from the table and 12 releases; higher bytes do nothing.
                const auto b = in.byte();
                if (b < 12)
                    fixture().prepare (rates[b]);
                else if (b == 12)
                    processor.releaseResources();
                break;
            }

            case 11:
            {
                const int index = anyIndex (in, 140);
                // The value runs from -1000 to 64535, so word 1064 stands for 64.
                processor.ParValueChanged (index, (int) in.word() - 1000);
                break;
            }

            default:
                if (in.flag())
                {
                    processor.setPlayHead (nullptr);
                }
                else
                {
                    fixture().playHead.position = {};
                    processor.setPlayHead (&fixture().playHead);
                }
                break;
        }

        // Checked after every operation, not just a program change, so whichever one breaks the
        // range is the one that stops the run.
        check (processor.getCurrentProgram() >= 0 && processor.getCurrentProgram() < processor.getNumPrograms(),
               "current program 0-99");
    }
}

// The fuzzer calls this once before the first input, which keeps the cost of building the
// processor out of the timed runs.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    Environment::get();
    fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    Reader in (data, size);
    auto& processor = fixture().begin();

    // The limit bounds the time one input can take, since a single operation may process a whole
    // block; bytes left over are ignored.
    for (int operations = 0; ! in.empty() && operations < 512; ++operations)
        operation (processor, in);

    // The same range is checked through both routes a host has, by index and through the parameter
    // objects.
    for (int h = 0; h < processor.getNumHostParameters(); ++h)
        checkValue (processor.getHostParameter (h));
    for (auto* parameter : processor.getParameters())
        checkValue (parameter->getValue());

    // An input may have ended with no play head set, so it is put back before the fixture is
    // closed.
    processor.setPlayHead (&fixture().playHead);
    fixture().end();
    return 0;
}
