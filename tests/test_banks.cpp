/*
 * Checks how a bank of 100 program records of 1024 bytes each is filled, edited, packed into MIDI
 * dumps and read back. Records travel between a bank's slots, its separate edit buffer and the
 * dumps made by DSI_Program::Pack_Data, and the expected bytes come from the built-in resource or
 * from seeded random data. Each test builds its own banks and first loads or initialises the ones
 * whose starting contents it relies on.
 */
#include "model/BankFolder.h"
#include "model/DSIProgBank.h"
#include "model/DSIProgram.h"
#include "support/Bytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // Random contents make a misplaced byte show up, and the seed keeps them repeatable. The name
    // takes bytes 107 to 122, padded with spaces or cut at sixteen characters.
    ByteArray recordWithName (const char* name, unsigned seed)
    {
        auto named = testbytes::random (1024, seed);
        for (int j = 0; j < 16; ++j)
            named[107 + (std::size_t) j] = (std::uint8_t) (j < (int) std::strlen (name) ? name[j] : ' ');
        return named;
    }
}

TEST (Bank, FactoryBanksComeFromTheResource)
{
    // These are assertions because the raw offsets below depend on the size: five banks of 102400
    // bytes plus 26 more, 13 of which come before bank 0.
    ASSERT_EQ (BankFolder::ph6k_user_datSize, 512026);
    ASSERT_EQ (BankFolder::basicProgram_p6_p6_pSize, 1024);

    Bank_Program bank ("User Bank 3");
    bank.PreloadFactoryData (3);
    const auto* resource = reinterpret_cast<const std::uint8_t*> (BankFolder::ph6k_user_dat);
    for (int p : { 0, 57, 99 })
    {
        // Slot 57 of bank 3 starts at 13 + 307200 + 58368 = 365581.
        const auto* expected = resource + 13 + 3 * 102400 + p * 1024;
        EXPECT_EQ (bank.GetData (p), ByteArray (expected, expected + 1024)) << p;
    }

    // Only banks 0-4 exist in the resource.
    const auto before = bank.GetBankData();
    bank.PreloadFactoryData (5);
    bank.PreloadFactoryData (-1);
    EXPECT_EQ (bank.GetBankData(), before);
}

TEST (Bank, InitialiseFillsWithTheBasicProgram)
{
    Bank_Program bank ("User Bank 0");
    // Loading factory data first means the slots hold something that initialising must replace.
    bank.PreloadFactoryData (1);
    bank.InitializeMe (false);
    for (int p = 0; p < 100; ++p)
    {
        ASSERT_EQ (bank.GetData (p), BankFolder::basicProgram()) << p;
        ASSERT_EQ (bank.get_ProgramName (p), "Basic Program");
    }
    EXPECT_EQ (bank.Patch_Get(), BankFolder::basicProgram());

    Bank_Program programBank ("Program Bank");
    // With true the slots get factory bank 0 instead, while the edit buffer still starts as the
    // basic program.
    programBank.InitializeMe (true);
    EXPECT_EQ (programBank.GetBankData(), BankFolder::factoryBank (0));
    EXPECT_EQ (programBank.Patch_Get(), BankFolder::basicProgram());
}

TEST (Bank, NamesCategoriesAndMarks)
{
    Bank_Program bank ("User Bank 0");
    bank.InitializeMe (false);

    EXPECT_EQ (bank.get_ProgramName (4), "Basic Program");
    // The edit buffer's name keeps its padding to sixteen characters, whereas a slot's name comes
    // back trimmed.
    EXPECT_EQ (bank.PatchGetName(), "Basic Program   ");

    bank.set_ProgramName (4, "A name much longer than sixteen");
    EXPECT_EQ (bank.get_ProgramName (4), "A name much long");
    // A shorter name must blank out the rest of the longer one, so bytes 110 to 122 become spaces.
    bank.set_ProgramName (4, "ABC");
    EXPECT_EQ (bank.get_ProgramName (4), "ABC");
    const auto record = bank.GetData (4);
    EXPECT_EQ (record[107], 'A');
    EXPECT_EQ (record[110], ' ');
    EXPECT_EQ (record[122], ' ');
    EXPECT_EQ (record[123], ' ') << "bytes 123-126 are left as they were";

    bank.SetCategory (4, 17);
    EXPECT_EQ (bank.CategoryNo (4), 17);
    // This changes the edit buffer's category, which is separate from the slot 4 category set
    // above.
    bank.PatchSetCat (3);
    EXPECT_EQ (bank.PatchGetCat(), 3);

    auto marked = BankFolder::basicProgram();
    // Byte 283 drives the arpeggiator mark and byte 417 the sequencer mark. Byte 414 picks the
    // sequencer text: 0 gives S-16, 1 gives S-32, and 7 gives none.
    marked[283] = 1;
    marked[417] = 1;
    marked[414] = 1;
    bank.SetData (5, marked);
    EXPECT_EQ (bank.get_ArpState (5), "(A)");
    EXPECT_EQ (bank.get_SeqState (5), "S-32");
    bank.SetData (7, ByteArray (1024, 0));
    EXPECT_EQ (bank.get_ArpState (7), "");
    EXPECT_EQ (bank.get_SeqState (7), "");

    // The edit buffer accepts any non-zero sequencer byte; a bank slot only 1.
    marked[417] = 2;
    marked[414] = 0;
    bank.SetData (6, marked);
    bank.Patch_Set (marked);
    EXPECT_EQ (bank.get_SeqState (6), "");
    EXPECT_EQ (bank.PatchGetSeq(), "S-16");
    marked[414] = 7;
    bank.Patch_Set (marked);
    EXPECT_EQ (bank.PatchGetSeq(), "");
}

TEST (Bank, SlotsOutsideTheBankAreIgnoredAndReadAsZero)
{
    Bank_Program bank ("User Bank 0");
    bank.InitializeMe (false);
    const auto before = bank.GetBankData();

    // -1 and 100 lie just outside the valid range 0 to 99.
    for (int p : { -1, 100, 1000 })
    {
        bank.SetData (p, testbytes::filled (1024, 0x55));
        bank.set_ProgramName (p, "X");
        bank.SetCategory (p, 5);
        EXPECT_EQ (bank.GetData (p), ByteArray (1024, 0)) << p;
        EXPECT_EQ (bank.get_ProgramName (p), "") << p;
        EXPECT_EQ (bank.CategoryNo (p), 0) << p;
    }

    EXPECT_EQ (bank.GetBankData(), before);
    EXPECT_EQ (bank.GetBankData().size(), 102400u);

    // A record of another length is padded or cut to one slot.
    bank.SetData (2, testbytes::filled (2000, 0x33));
    EXPECT_EQ (bank.GetData (2), testbytes::filled (1024, 0x33));
    // The 976 surplus bytes must not spill into the next slot.
    EXPECT_EQ (bank.GetData (3), BankFolder::basicProgram());
}

TEST (Bank, PackBankAndAddPackedDataRoundTrip)
{
    Bank_Program source ("User Bank 3");
    source.PreloadFactoryData (2);

    const auto packed = source.PackBank (3);
    // 100 messages of 1178 bytes: a six-byte header, 1171 bytes of payload and the closing F7. The
    // header's last two bytes are the bank passed to PackBank and the slot.
    ASSERT_EQ (packed.size(), 117800u);
    for (int k = 0; k < 100; ++k)
    {
        const auto* m = packed.data() + k * 1178;
        ASSERT_EQ (ByteArray (m, m + 6), (ByteArray { 0xF0, 0x01, 0x2D, 0x02, 0x03, (std::uint8_t) k })) << k;
        ASSERT_EQ (m[1177], 0xF7);
    }

    Bank_Program target ("User Bank 0");
    target.InitializeMe (false);
    EXPECT_EQ (target.AddPBankPackedData (packed), 100);
    // Factory records end with two zero bytes, so the round trip is exact.
    EXPECT_EQ (target.GetBankData(), source.GetBankData());
}

TEST (Bank, AddPackedDataPlacesByOrderAndNeverGrows)
{
    Bank_Program bank ("User Bank 0");
    bank.InitializeMe (false);

    const auto a = recordWithName ("First", 10);
    const auto b = recordWithName ("Second", 11);
    // Bank and program bytes inside the dumps are ignored.
    const auto input = testbytes::concat ({ DSI_Program::Pack_Data (a, true, 7, 42),
                                            DSI_Program::Pack_Data (b, true, 9, 99),
                                            DSI_Program::Pack_Data (a, true, 0, 0) });
    EXPECT_EQ (bank.AddPBankPackedData (input), 3);
    EXPECT_EQ (bank.get_ProgramName (0), "First");
    EXPECT_EQ (bank.get_ProgramName (1), "Second");
    EXPECT_EQ (bank.get_ProgramName (2), "First");
    EXPECT_EQ (bank.GetData (3), BankFolder::basicProgram());

    ByteArray tooMany;
    for (int k = 0; k < 130; ++k)
    {
        // The first 100 dumps fill the bank, so the 30 named Extra have no slot left. The return
        // value counts stored records, hence 100 rather than 130.
        const auto m = DSI_Program::Pack_Data (recordWithName (k < 100 ? "Kept" : "Extra", (unsigned) k), true, 0, (int) (k % 100));
        tooMany.insert (tooMany.end(), m.begin(), m.end());
    }
    EXPECT_EQ (bank.AddPBankPackedData (tooMany), 100);
    EXPECT_EQ (bank.GetBankData().size(), 102400u);
    EXPECT_EQ (bank.get_ProgramName (99), "Kept");
}

TEST (Bank, HostSlotsThroughCollect)
{
    Bank_Program programBank ("Program Bank");
    programBank.InitializeMe (true);

    const auto record = testbytes::random (1024, 20);
    programBank.Patch_Set (record);
    // Collecting for a slot returns the edit buffer and also stores it in that slot.
    const auto collected = programBank.PatchGetCollect (12);
    EXPECT_EQ (testbytes::fromBlock (collected), record);
    EXPECT_EQ (programBank.GetData (12), record);

    const auto other = testbytes::random (1024, 21);
    // The opposite direction writes both the slot and the edit buffer.
    programBank.PatchSetCollect (40, juce::MemoryBlock (other.data(), other.size()));
    EXPECT_EQ (programBank.GetData (40), other);
    EXPECT_EQ (programBank.Patch_Get(), other);

    // A short record fills the rest with zeros.
    programBank.Patch_Set (ByteArray (10, 0x44));
    auto expected = ByteArray (1024, 0);
    std::fill_n (expected.begin(), 10, 0x44);
    EXPECT_EQ (programBank.Patch_Get(), expected);
}
