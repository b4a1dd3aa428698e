// The two host chunk setters with arbitrary bytes, then the getters, which
// must still return chunks of exactly their size.
//
// Input: a flag byte, a 24-bit length n, then n bytes of the whole-state
// chunk and the rest as the current-program chunk.
//   bit 0  give the whole-state chunk to setStateInformation
//   bit 1  give the current-program chunk to setCurrentProgramStateInformation
//   bit 2  put the right header in front of the whole-state chunk
//   bit 3  put the right header in front of the current-program chunk
//   bit 4  select host program n % 100 between the two
//   bit 5  an empty chunk is handed over as a null pointer
//   bit 6  current-program chunk first

#include "FuzzProcessor.h"

using namespace fuzzsupport;

namespace
{
    const char* const bankHeader = "Ph_6VantorBankVersion100";          // 24 bytes
    const char* const programHeader = "Ph_6VantorSettingsVersion100";   // 28 bytes

    ReusedProcessor& fixture()
    {
        static auto* reused = new ReusedProcessor(); // never destroyed, see Environment
        return *reused;
    }

    ByteArray withHeader (bool add, const char* header, ByteArray bytes)
    {
        if (add)
            bytes.insert (bytes.begin(), header, header + std::strlen (header));
        return bytes;
    }

    const void* pointerTo (const ByteArray& bytes, bool nullWhenEmpty)
    {
        return bytes.empty() && nullWhenEmpty ? nullptr : bytes.data();
    }

    bool startsWith (const ByteArray& bytes, const char* prefix, size_t length)
    {
        return bytes.size() >= length && std::memcmp (bytes.data(), prefix, length) == 0;
    }

    void checkGetters (VantorAudioProcessor& processor)
    {
        juce::MemoryBlock whole, current;
        processor.getStateInformation (whole);
        processor.getCurrentProgramStateInformation (current);
        check (whole.getSize() == (size_t) VantorAudioProcessor::wholeStateSize, "whole state of 103473 bytes");
        check (current.getSize() == (size_t) VantorAudioProcessor::currentProgramStateSize, "current program of 1052 bytes");
        check (std::memcmp (whole.getData(), bankHeader, 24) == 0, "whole state header");
        check (std::memcmp (current.getData(), programHeader, 28) == 0, "current program header");
    }

    void setWhole (VantorAudioProcessor& processor, const ByteArray& chunk, bool nullWhenEmpty)
    {
        processor.setStateInformation (pointerTo (chunk, nullWhenEmpty), (int) chunk.size());

        // A chunk of its kind and size is taken as it is. (Checked before the
        // current-program getter, which stores the edit buffer in its slot.)
        if (startsWith (chunk, bankHeader, 14) && chunk.size() >= (size_t) VantorAudioProcessor::programListSize)
        {
            juce::MemoryBlock whole;
            processor.getStateInformation (whole);
            check (std::memcmp (static_cast<const char*> (whole.getData()) + 24, chunk.data() + 24, 100 * 1024) == 0,
                   "restored programs are the chunk's");

            // A whole edit part with a slot in the list is what the panel shows.
            const auto* edit = chunk.data() + VantorAudioProcessor::programListSize;
            if (chunk.size() >= (size_t) VantorAudioProcessor::wholeStateSize
                && std::memcmp (edit, "Ph_6VantorEdit", 14) == 0 && edit[24] < 100)
            {
                check (processor.getCurrentProgram() == edit[24], "restored host slot is the chunk's");
                check (processor.getState().editBuffer->Patch_Get() == ByteArray (edit + 25, edit + 25 + 1024),
                       "the edit buffer shows the chunk's edit part");
            }
        }

        checkGetters (processor);
    }

    void setCurrent (VantorAudioProcessor& processor, const ByteArray& chunk, bool nullWhenEmpty)
    {
        processor.setCurrentProgramStateInformation (pointerTo (chunk, nullWhenEmpty), (int) chunk.size());
        checkGetters (processor);

        if (startsWith (chunk, programHeader, 18) && chunk.size() >= (size_t) VantorAudioProcessor::currentProgramStateSize)
        {
            juce::MemoryBlock current;
            processor.getCurrentProgramStateInformation (current);
            check (std::memcmp (static_cast<const char*> (current.getData()) + 28, chunk.data() + 28, 1024) == 0,
                   "restored program is the chunk's");
            check (processor.getState().editBuffer->Patch_Get() == ByteArray (chunk.begin() + 28, chunk.begin() + 28 + 1024),
                   "the edit buffer shows the restored program");
        }
    }
}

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

    const auto flags = in.byte();
    const size_t length = in.u24();
    const auto whole = withHeader ((flags & 4) != 0, bankHeader, in.bytes (length));
    const auto current = withHeader ((flags & 8) != 0, programHeader, in.rest());
    const bool nullWhenEmpty = (flags & 32) != 0;

    const auto selectProgram = [&] {
        if ((flags & 16) != 0)
            processor.setCurrentProgram ((int) (length % 100));
    };

    if ((flags & 64) == 0)
    {
        if ((flags & 1) != 0) setWhole (processor, whole, nullWhenEmpty);
        selectProgram();
        if ((flags & 2) != 0) setCurrent (processor, current, nullWhenEmpty);
    }
    else
    {
        if ((flags & 2) != 0) setCurrent (processor, current, nullWhenEmpty);
        selectProgram();
        if ((flags & 1) != 0) setWhole (processor, whole, nullWhenEmpty);
    }

    checkGetters (processor);
    fixture().end();
    return 0;
}
