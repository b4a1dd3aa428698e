// Every reader of outside input, fed a table of damaged inputs: each ends
// with a clean result (false, or the documented partial load) and leaves the
// rest of the state as it was.

#include "model/BankFolder.h"
#include "model/DSIProgram.h"
#include "plugin/PluginProcessor.h"
#include "support/Bytes.h"
#include "support/TempSettingsFolder.h"

#include <gtest/gtest.h>

namespace
{
    // Built on first use and then kept, so both dumps below and the expected result of a good load
    // come from the same 1024 bytes.
    const ByteArray& record() { static const auto r = testbytes::random (1024, 40); return r; }
    const ByteArray& programDump() { static const auto d = DSI_Program::Pack_Data (record(), true, 2, 3); return d; }
    const ByteArray& editDump() { static const auto d = DSI_Program::Pack_Data (record(), false, 0, 0); return d; }

    ByteArray withSecondF0 (ByteArray dump)
    {
        // F0 starts a system exclusive message and can't be a data byte inside one, so the dump is
        // broken in the middle while its length stays right. The parameter is a copy, so the
        // shared dump is untouched.
        dump[dump.size() / 2] = 0xF0;
        return dump;
    }

    ByteArray truncatedByOne (ByteArray bytes)
    {
        // Needs at least one byte, since pop_back on an empty array is undefined.
        bytes.pop_back();
        return bytes;
    }

    // Generated once for all the tests that use the common cases; the table's lambda hands out a
    // copy.
    const ByteArray& noise50MB() { static const auto n = testbytes::random (50u * 1024 * 1024, 99); return n; }

    struct Case
    {
        const char* name;
        // A function rather than the bytes themselves, so a large input exists only while its case
        // runs.
        std::function<ByteArray()> bytes;
    };

    // The shapes every reader gets; readers add their own valid-but-truncated input.
    std::vector<Case> commonCases()
    {
        return {
            { "empty", [] { return ByteArray(); } },
            { "1 byte", [] { return ByteArray { 0xF0 }; } },
            { "9 bytes", [] { return testbytes::filled (9, 0xF0); } },
            { "10 bytes", [] { return ByteArray { 0xF0, 1, 0x2D, 3, 0, 0, 0, 0, 0, 0xF7 }; } },
            { "999 bytes", [] { return testbytes::random (999, 1); } },
            { "1000 bytes", [] { return testbytes::random (1000, 2); } },
            { "1001 bytes", [] { return testbytes::random (1001, 3); } },
            { "second F0 inside a dump", [] { return withSecondF0 (programDump()); } },
            { "random bytes", [] { return testbytes::random (300000, 4); } },
            { "50 MB of noise", [] { return noise50MB(); } },
        };
    }
}

TEST (BadInput, SingleProgramFile)
{
    TempSettingsFolder folder;
    auto cases = commonCases();
    cases.push_back ({ "edit dump truncated by one byte", [] { return truncatedByOne (editDump()); } });
    // Must fail although a complete edit dump follows: the short message in front is not skipped
    // in search of a later one.
    cases.push_back ({ "text then a short message then the dump", [] {
        return testbytes::concat ({ ByteArray (20, 'x'), ByteArray { 0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7 }, editDump() }); } });

    for (const auto& c : cases)
    {
        const auto file = folder.path().getChildFile ("input.p6_p");
        ASSERT_TRUE (testbytes::writeFile (file, c.bytes()));
        // A new object for each case, so a program loaded earlier can't pass for the result of
        // this one.
        FileMan fileMan;
        EXPECT_FALSE (fileMan.Load_Program_Single_From (file)) << c.name;
    }

    // The good ones, with text before and after.
    for (const auto& good : { editDump(), programDump() })
    {
        const auto file = folder.path().getChildFile ("good.syx");
        ASSERT_TRUE (testbytes::writeFile (file, testbytes::concat ({ ByteArray (20, 'x'), good, ByteArray (5, 'y') })));
        FileMan fileMan;
        ASSERT_TRUE (fileMan.Load_Program_Single_From (file));
        // The last two bytes of a record don't survive packing and come back as 0, so the random
        // values there are cleared before comparing.
        auto expected = record();
        expected[1022] = expected[1023] = 0;
        EXPECT_EQ (fileMan.loadedProgram->data, expected);
    }

    FileMan fileMan;
    EXPECT_FALSE (fileMan.Load_Program_Single_From (folder.path().getChildFile ("missing.p6_p")));
}

TEST (BadInput, BankFile)
{
    TempSettingsFolder folder;
    Bank_Program bank ("User Bank 0");
    bank.PreloadFactoryData (0);
    // A copy taken before any input; each case is compared with it, so damage done by one case
    // also shows in those after it.
    const auto before = bank.GetBankData();

    for (const auto& c : commonCases())
    {
        const auto file = folder.path().getChildFile ("input.p6_b");
        ASSERT_TRUE (testbytes::writeFile (file, c.bytes()));
        FileMan fileMan;
        // The loader may accept a damaged file, as long as unpacking it then changes nothing in
        // the bank.
        if (fileMan.Load_Program_Bank_From (file))
            bank.AddPBankPackedData (fileMan.fileBytes);
        EXPECT_EQ (bank.GetBankData(), before) << c.name;
    }

    // A whole bank truncated by one byte: the 99 complete dumps are loaded and
    // program 99 keeps its content.
    Bank_Program source ("User Bank 1");
    // Another factory bank than the one already in the target, so loaded programs can be told from
    // kept ones.
    source.PreloadFactoryData (1);
    const auto file = folder.path().getChildFile ("bank.p6_b");
    // The missing byte belongs to the last of the 100 dumps, so only that one is incomplete.
    ASSERT_TRUE (testbytes::writeFile (file, truncatedByOne (source.PackBank (1))));
    FileMan fileMan;
    ASSERT_TRUE (fileMan.Load_Program_Bank_From (file));
    EXPECT_EQ (fileMan.loadedProgram->count, 99);
    EXPECT_EQ (bank.AddPBankPackedData (fileMan.fileBytes), 99);
    // Programs count from 0: 98 is the last one loaded, and 99 is compared with the final 1024
    // bytes of the old content.
    EXPECT_EQ (bank.GetData (98), source.GetData (98));
    EXPECT_EQ (bank.GetData (99), ByteArray (before.end() - 1024, before.end()));
}

TEST (BadInput, LibraryFile)
{
    auto cases = commonCases();
    cases.push_back ({ "whole library truncated by one byte", [] {
        // The tenth bank ends at 13 + 10 * 102400 = 1024013, so these 1024025 bytes still hold all
        // ten banks and each is expected from the file.
        ByteArray library (1024025, 0x11);
        return library; } });

    for (const auto& c : cases)
    {
        // The folder and its data file must be in place before the state is built, because the
        // state loads its banks on construction.
        TempSettingsFolder folder;
        const auto input = c.bytes();
        ASSERT_TRUE (testbytes::writeFile (folder.dataFile(), input));
        MidiCntrState state;

        for (int j = 0; j < 10; ++j)
        {
            // Where bank j ends in the file, behind 13 leading bytes: 102413 for bank 0, 204813
            // for bank 1. The 300000 random bytes thus fill banks 0 and 1, while bank 2 would need
            // 307213 and gets its factory content whole, not the part that is there.
            const auto end = (std::size_t) 13 + (std::size_t) (j + 1) * 102400;
            const auto bank = state.banks[(size_t) j]->GetBankData();
            // Stops the test on a wrong size, since std::equal below reads as many input bytes as
            // the bank has.
            ASSERT_EQ (bank.size(), 102400u);
            if (input.size() > 1000 && input.size() >= end)
                EXPECT_TRUE (std::equal (bank.begin(), bank.end(), input.begin() + (std::ptrdiff_t) (end - 102400))) << c.name << " bank " << j;
            else
                EXPECT_EQ (bank, BankFolder::factoryBank (j % 5)) << c.name << " bank " << j;
        }
    }
}

TEST (BadInput, SettingsFile)
{
    for (const auto& c : commonCases())
    {
        TempSettingsFolder folder;
        const auto input = c.bytes();
        ASSERT_TRUE (testbytes::writeFile (folder.settingsFile(), input));
        MidiCntrState state;

        // A file under 400 bytes is dropped for a fresh 400 byte default block; a longer one is
        // kept at its full length, even the 50 MB one.
        if (input.size() < 400)
        {
            EXPECT_TRUE (state.settingsInitialised) << c.name;
            EXPECT_EQ (state.settingsBytes.getSize(), 400u) << c.name;
            EXPECT_EQ (state.getINI_int8Val (3), 100) << c.name;
        }
        else
        {
            EXPECT_FALSE (state.settingsInitialised) << c.name;
            EXPECT_EQ (state.settingsBytes.getSize(), input.size()) << c.name;
        }
        // Holds for kept noise as well as for defaults: whatever the file says, the channel ends
        // up within 1 to 16.
        EXPECT_GE (state.synthChannel, 1) << c.name;
        EXPECT_LE (state.synthChannel, 16) << c.name;
    }
}

TEST (BadInput, HostChunks)
{
    TempSettingsFolder folder;
    VantorAudioProcessor processor;
    auto& state = processor.getState();
    // Copies of all slots and of the edit buffer, taken once; the processor is not reset between
    // cases, so they must hold through all of them.
    const auto slots = state.editBuffer->GetBankData();
    const auto shown = state.editBuffer->Patch_Get();

    // The total must be at least the header's length, or the copy runs past the end. Bytes behind
    // the header stay random.
    const auto withHeader = [] (const char* header, std::size_t total) {
        auto bytes = testbytes::random (total, 50);
        std::copy (header, header + std::strlen (header), bytes.begin());
        return bytes;
    };

    auto cases = commonCases();
    // A header of 24 bytes and 100 records of 1024 make 102424, so this is one byte short of it.
    cases.push_back ({ "whole state truncated by one byte", [&] { return withHeader ("Ph_6VantorBank", 102423); } });
    cases.push_back ({ "program state truncated by one byte", [&] { return withHeader ("Ph_6VantorSettings", 1051); } });
    cases.push_back ({ "header alone", [&] { return withHeader ("Ph_6VantorBank", 14); } });
    cases.push_back ({ "header prefix", [] { return ByteArray { 'P', 'h', '_', '6' }; } });

    for (const auto& c : cases)
    {
        const auto input = c.bytes();
        // Each input goes through both entry points, so a chunk headed for one is also tried on
        // the other.
        processor.setStateInformation (input.data(), (int) input.size());
        processor.setCurrentProgramStateInformation (input.data(), (int) input.size());
        EXPECT_EQ (state.editBuffer->GetBankData(), slots) << c.name;
        EXPECT_EQ (state.editBuffer->Patch_Get(), shown) << c.name;
    }

    // A null pointer with the exact sizes of valid chunks, so the length alone can't be what turns
    // it away.
    processor.setStateInformation (nullptr, 103473);
    processor.setCurrentProgramStateInformation (nullptr, 1052);
    EXPECT_EQ (state.editBuffer->GetBankData(), slots);

    // After all the rejected input the processor still writes full chunks: 24 + 102400 for the
    // programs and 24 + 1 + 1024 for the edit part make 103473.
    juce::MemoryBlock whole, program;
    processor.getStateInformation (whole);
    processor.getCurrentProgramStateInformation (program);
    EXPECT_EQ (whole.getSize(), 103473u);
    EXPECT_EQ (program.getSize(), 1052u);
}
