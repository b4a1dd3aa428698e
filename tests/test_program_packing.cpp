/*
 * Checks how a 1024-byte program record is turned into MIDI data bytes and back, and how incoming
 * bytes are told apart and collected. Packing makes 146 full groups of 8 bytes and a last one of
 * 3, 1171 in all; a program dump adds 7 frame bytes and an edit dump 5. Unpacking reads full
 * groups only, so record bytes 1022 and 1023 do not survive the way through a dump, and the round
 * trips compare with that in mind.
 */
#include "model/BankFolder.h"
#include "model/DSIProgram.h"
#include "model/ProgramPacking.h"
#include "support/Bytes.h"

#include <gtest/gtest.h>

namespace
{
    // Packs by the frame definition, written independently of the packer:
    // groups of 7 record bytes become a high-bit byte and 7 low-bit bytes; the
    // final group carries bytes 1022 and 1023 only.
    ByteArray packByHand (const ByteArray& record, bool toBank, int bank, int program)
    {
        // A program dump names its bank and program, an edit dump does not; that is the difference
        // between 1178 and 1176 bytes.
        ByteArray message = toBank ? ByteArray { 0xF0, 0x01, 0x2D, 0x02, (std::uint8_t) bank, (std::uint8_t) program }
                                   : ByteArray { 0xF0, 0x01, 0x2D, 0x03 };

        for (std::size_t start = 0; start < 1024; start += 7)
        {
            // 7 for each start up to 1015, then 2 at start 1022.
            const auto count = std::min<std::size_t> (7, 1024 - start);
            std::uint8_t high = 0;
            // Bit i of the group byte is the top bit of the i-th record byte in the group.
            for (std::size_t i = 0; i < count; ++i)
                if (record[start + i] & 0x80)
                    high |= (std::uint8_t) (1u << i);

            message.push_back (high);
            for (std::size_t i = 0; i < count; ++i)
                message.push_back (record[start + i] & 0x7F);
        }

        message.push_back (0xF7);
        return message;
    }

    // What a record looks like after a dump has been unpacked: bytes 1022 and 1023 are 0, whatever
    // was packed.
    ByteArray withoutLastTwo (ByteArray record)
    {
        record[1022] = record[1023] = 0;
        return record;
    }
}

class PackingRoundTrip : public ::testing::TestWithParam<ByteArray> {};

std::string packingCaseName (const ::testing::TestParamInfo<ByteArray>& info)
{
    // Chosen by position, so the names must stand in the order of the values in the instantiation
    // below. A value added there without a name here would read past the end of the table.
    static const char* const names[] = { "All00", "All7F", "All80", "AllFF", "Random1", "Random2", "BasicProgram" };
    return names[info.index];
}

TEST_P (PackingRoundTrip, PacksLikeTheFrameAndUnpacksBackExceptTheLastTwoBytes)
{
    const auto& record = GetParam();

    const auto programDump = DSI_Program::Pack_Data (record, true, 9, 99);
    const auto editDump = DSI_Program::Pack_Data (record, false, 0, 0);
    ASSERT_EQ (programDump.size(), 1178u);
    ASSERT_EQ (editDump.size(), 1176u);
    EXPECT_EQ (programDump, packByHand (record, true, 9, 99));
    EXPECT_EQ (editDump, packByHand (record, false, 0, 0));

    // Starts after the six header bytes and stops before the closing 0xF7 at 1177. A byte of 0x80
    // or more in between would be taken for a status byte and break the message.
    for (std::size_t i = 6; i < 1177; ++i)
        ASSERT_LT (programDump[i], 0x80) << "packed byte " << i << " must be a MIDI data byte";

    DSI_Program fromProgramDump, fromEditDump, fromHandMade;
    ASSERT_TRUE (fromProgramDump.DataFilter (programDump));
    ASSERT_TRUE (fromEditDump.DataFilter (editDump));
    // Bank 3 and program 7 instead of 9 and 99: the slot in the header must not influence the
    // decoded record.
    ASSERT_TRUE (fromHandMade.DataFilter (packByHand (record, true, 3, 7)));

    // The last group of three packed bytes is never decoded.
    EXPECT_EQ (fromProgramDump.data, withoutLastTwo (record));
    EXPECT_EQ (fromEditDump.data, withoutLastTwo (record));
    EXPECT_EQ (fromHandMade.data, fromProgramDump.data);
}

// The fills separate the two halves of the packing: 0x7F has only low bits, 0x80 only high bits,
// 0xFF both.
INSTANTIATE_TEST_SUITE_P (EveryByteSet, PackingRoundTrip,
    ::testing::Values (testbytes::filled (1024, 0x00),
                       testbytes::filled (1024, 0x7F),
                       testbytes::filled (1024, 0x80),
                       testbytes::filled (1024, 0xFF),
                       testbytes::random (1024, 1),
                       testbytes::random (1024, 2),
                       BankFolder::basicProgram()),
    packingCaseName);

TEST (Packing, HighBitsLandInTheirGroupByte)
{
    ByteArray record (1024, 0);
    record[0] = 0x80;
    record[1023] = 0xFF;

    // Byte 0 is the first of its group, so its top bit becomes bit 0 of packed[0]. Byte 1023 is
    // the second in the last group, which starts at 146 * 8 = 1168: its top bit becomes 0x02
    // there, and its low bits 0x7F land at 1170.
    const auto packed = ProgramPacking::pack (record);
    ASSERT_EQ (packed.size(), 1171u);
    EXPECT_EQ (packed[0], 0x01);
    EXPECT_EQ (packed[1], 0x00);
    EXPECT_EQ (packed[1170], 0x7F);
    EXPECT_EQ (packed[1168] & 0x02, 0x02);
}

TEST (Packing, RecordOfOnlySevenBitBytesHasZeroHighBitBytes)
{
    auto record = testbytes::random (1024, 7);
    for (auto& b : record)
        b &= 0x7F;

    const auto packed = ProgramPacking::pack (record);
    // The group bytes stand at every eighth place; the last of the 147, at 1168, belongs to the
    // short group.
    for (std::size_t g = 0; g < 147; ++g)
        EXPECT_EQ (packed[8 * g], 0) << "group " << g;
}

TEST (Packing, ShortRecordPacksAsIfPaddedWithZeros)
{
    const ByteArray shortRecord (100, 0xFF);
    ByteArray padded (1024, 0);
    std::fill_n (padded.begin(), 100, 0xFF);
    EXPECT_EQ (ProgramPacking::pack (shortRecord), ProgramPacking::pack (padded));
}

TEST (Packing, UnpackDecodesOnlyCompleteGroups)
{
    // 15 bytes are one full group and seven bytes of the next. A group byte of 0x7F sets all seven
    // top bits, so each 0x7F decodes to 0xFF.
    ByteArray packed (15, 0x7F);
    packed[0] = 0x7F;
    packed[8] = 0x7F;
    const auto record = ProgramPacking::unpack (packed.data(), packed.size());
    ASSERT_EQ (record.size(), 1024u);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (record[(std::size_t) i], 0xFF);
    // The second group lacks its last byte: not decoded.
    for (int i = 7; i < 14; ++i)
        EXPECT_EQ (record[(std::size_t) i], 0);

    // 5000 bytes hold 625 full groups, enough for 4375 record bytes, but the result stays at 1024.
    const auto fromLong = ProgramPacking::unpack (testbytes::filled (5000, 0x7F).data(), 5000);
    EXPECT_EQ (fromLong.size(), 1024u);
}

TEST (DataFilter, TakesRecordsAndDumpsByLengthOnly)
{
    const auto record = testbytes::random (1024, 3);
    const auto dump = DSI_Program::Pack_Data (record, true, 0, 0);
    auto otherSlot = dump;
    otherSlot[4] = 9;
    otherSlot[5] = 99;

    DSI_Program a, b, raw;
    ASSERT_TRUE (a.DataFilter (dump));
    ASSERT_TRUE (b.DataFilter (otherSlot));
    EXPECT_EQ (a.data, b.data);

    ASSERT_TRUE (raw.DataFilter (record));
    EXPECT_EQ (raw.data, record);

    // The lengths lie around the three accepted ones, 1024, 1176 and 1178. A refused input must
    // leave the data as it was.
    for (std::size_t length : { 0u, 1u, 1023u, 1025u, 1175u, 1177u, 1179u })
    {
        DSI_Program p;
        const auto before = p.data;
        EXPECT_FALSE (p.DataFilter (ByteArray (length, 0x11))) << length;
        EXPECT_EQ (p.data, before) << length;
    }
}

TEST (ProgramName, DisplayNameAndCharacterCodes)
{
    DSI_Program p;
    EXPECT_EQ (p.GetName(), "Basic Program   ");
    EXPECT_EQ (p.name, "Basic Program   ");

    // Byte 107 holds the first character of the name as a code of its own, not as ASCII: 10 shows
    // as "A".
    p.data[107] = 10;
    EXPECT_EQ (p.GetName().substring (0, 1), "A");

    EXPECT_EQ (DSI_Program::fromASC ("A"), 65);
    EXPECT_EQ (DSI_Program::fromASC (" "), 32);
    // Character 233 and an empty string become a space, while 150 is passed through.
    EXPECT_EQ (DSI_Program::fromASC (juce::String::charToString ((juce::juce_wchar) 233)), 32);
    EXPECT_EQ (DSI_Program::fromASC (juce::String::charToString ((juce::juce_wchar) 150)), 150);
    EXPECT_EQ (DSI_Program::fromASC (""), 32);
}

TEST (SortSysexData, CollectsOnlyComplete1178ByteDumps)
{
    const auto dump = DSI_Program::Pack_Data (testbytes::random (1024, 4), true, 1, 2);
    const auto stream = testbytes::concat ({ dump, ByteArray (5, 0x42), dump });

    DSI_Program p;
    // The five stray bytes between the dumps are skipped, and the data keeps the dumps alone: 2 *
    // 1178 = 2356 bytes.
    EXPECT_EQ (p.SortSysexData (stream), 2);
    EXPECT_EQ (p.count, 2);
    EXPECT_EQ (p.data.size(), 2356u);

    const ByteArray truncated (dump.begin(), dump.end() - 1);
    // A new call replaces the earlier result, even when it finds nothing.
    EXPECT_EQ (p.SortSysexData (truncated), 0);
    EXPECT_TRUE (p.data.empty());

    // A second F0 inside a dump means it was cut short: only the whole one counts.
    auto broken = dump;
    broken[600] = 0xF0;
    EXPECT_EQ (p.SortSysexData (testbytes::concat ({ broken, dump })), 1);
    EXPECT_EQ (p.data, dump);
    // A complete edit dump is not collected either, as it has 1176 bytes.
    const auto editDump = DSI_Program::Pack_Data (testbytes::random (1024, 5), false, 0, 0);
    EXPECT_EQ (p.SortSysexData (editDump), 0);
}
