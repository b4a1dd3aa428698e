/*
 * Keeps one program record in `data` and moves it between its raw and packed forms. UnPack_Data
 * and DataFilter fill the record through ProgramPacking, and Pack_Data wraps a record handed in by
 * the caller. CopyFrom, UnPack_Data and InitializeMe leave `name` as it was, so GetName must run
 * before `name` is read. SortSysexData uses the same `data` for a run of whole messages, after
 * which it no longer holds a single record.
 */
#include "model/DSIProgram.h"

#include "model/BankFolder.h"
#include "model/ProgramNames.h"
#include "model/ProgramPacking.h"

#include <algorithm>

DSI_Program::DSI_Program()
{
    InitializeMe();
}

void DSI_Program::InitializeMe()
{
    data = BankFolder::basicProgram();
}

juce::String DSI_Program::GetName()
{
    juce::String result;

    // An index past the end reads as 0 and so shows as "A": a short or empty record still gives a
    // name of full length.
    for (int j = 0; j < ProgramNames::nameLength; ++j)
    {
        const auto index = ProgramNames::nameOffset + (std::size_t) j;
        const auto c = index < data.size() ? data[index] : 0;
        result += c > 31 ? juce::String::charToString ((juce::juce_wchar) c) : juce::String ("A");
    }

    name = result;
    return result;
}

int DSI_Program::fromASC (const juce::String& c)
{
    for (int n = 20; n < 160; ++n)
        if (juce::String::charToString ((juce::juce_wchar) n) == c)
            return n;

    return 32;
}

void DSI_Program::CopyFrom (const ByteArray& record)
{
    data = record;
}

ByteArray DSI_Program::Pack_Data (const ByteArray& record, bool toBank, int bank, int program)
{
    return ProgramPacking::makeDump (record, toBank, bank, program);
}

void DSI_Program::UnPack_Data (const ByteArray& packed, int offset)
{
    // A negative or too large offset becomes the end of the input, so the length passed on is 0
    // and cannot wrap around.
    if (offset < 0 || (std::size_t) offset > packed.size())
        offset = (int) packed.size();

    data = ProgramPacking::unpack (packed.data() + offset, packed.size() - (std::size_t) offset);
}

bool DSI_Program::DataFilter (const ByteArray& input)
{
    switch (input.size())
    {
        // Length alone picks the format. After the 4 or 6 header bytes either dump has 1172 bytes
        // left (1176 - 4, 1178 - 6).
        case ProgramPacking::recordSize:
            CopyFrom (input);
            break;
        case ProgramPacking::editBufferDumpSize:
            data = ProgramPacking::unpack (input.data() + 4, ProgramPacking::packedSize);
            break;
        case ProgramPacking::programDumpSize:
            data = ProgramPacking::unpack (input.data() + 6, ProgramPacking::packedSize);
            break;
        default:
            return false;
    }

    GetName();
    return true;
}

int DSI_Program::SortSysexData (const ByteArray& input)
{
    // The input must not be this object's own `data`, which is emptied before the scan.
    data.clear();
    count = 0;

    constexpr auto span = ProgramPacking::programDumpSize;
    std::size_t j = 0;

    while (j + span <= input.size())
    {
        const auto body = input.begin() + (std::ptrdiff_t) j + 1;
        // A status byte inside the frame (a second F0, say) means the dump
        // was cut short: it is not taken.
        if (input[j] == ProgramPacking::sysexStart && input[j + span - 1] == ProgramPacking::sysexEnd
            && std::all_of (body, body + (std::ptrdiff_t) span - 2, [] (std::uint8_t b) { return b < 0x80; }))
        {
            data.insert (data.end(), input.begin() + (std::ptrdiff_t) j, input.begin() + (std::ptrdiff_t) (j + span));
            ++count;
            // A match skips the whole message, a miss one byte, so the scan finds the next start
            // after stray bytes. Two messages back to back (2356 bytes) match at 0 and 1178.
            j += span;
        }
        else
        {
            ++j;
        }
    }

    return count;
}
