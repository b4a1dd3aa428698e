// The embedded factory programs as the program reads them: the container,
// and every record's parameters, version, category, name and carried tail.
// (tools/check_factory.sh checks that the resource is what the recipe gives.)

#include "model/BankFolder.h"
#include "model/ObjProgramClass.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace
{
constexpr int numPrograms = 500;
constexpr int recordSize = 1024;
// Head marker, 500 records of 1024 bytes (512,000 in all), then the tail marker, with nothing in
// between.
constexpr int containerSize = 2 * DataContainer::markerSize + numPrograms * recordSize;

// Positions within one record, counted from its first byte.
constexpr int volumeByte = 27, ampEnvAmountByte = 31, ampDecayByte = 38, ampSustainByte = 40;
constexpr int mixFirstByte = 7, mixLastByte = 10;   // osc 1, osc 2, sub, noise
constexpr int arpOnByte = 91;
// The name field takes 20 bytes, 107 to 126, so the carried tail starts at 127.
constexpr int versionByte = 105, categoryByte = 106, nameByte = 107;
constexpr int arpeggiatorCategory = 25;

// Programs are numbered through all five banks: 237 is bank 2, slot 37, which is 37 * 1024 =
// 37,888 bytes past the bank's start. n is not checked and must be 0 to 499. Bytes are read as
// unsigned so that values above 127 do not turn negative.
const std::uint8_t* record (int n)
{
    return reinterpret_cast<const std::uint8_t*> (BankFolder::ph6k_user_dat)
         + DataContainer::bankOffset (n / 100) + (n % 100) * recordSize;
}

const std::uint8_t* basicProgram()
{
    return reinterpret_cast<const std::uint8_t*> (BankFolder::basicProgram_p6_p6_p);
}

// Bytes nothing edits; the basic program has values outside their nominal
// range there (127 at 32 and 33, 0 at 103), so they must simply be carried.
bool isPlaceholder (int i)
{
    return (i >= 32 && i <= 34) || i == 61 || i == 88 || (i >= 93 && i <= 104);
}

// Bank and slot both count from 0, so 237 reads "program 2/37".
std::string slotOf (int n)
{
    return "program " + std::to_string (n / 100) + "/" + std::to_string (n % 100);
}

// The sizes are asserted before each test. A fatal failure in SetUp keeps the test body from
// running, so no test reads past the end of a resource that is too short.
class FactoryData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ (BankFolder::ph6k_user_datSize, containerSize);
        ASSERT_EQ (BankFolder::basicProgram_p6_p6_pSize, recordSize);
    }
};
}

TEST_F (FactoryData, ContainerHasBothMarkers)
{
    const auto* data = BankFolder::ph6k_user_dat;
    // The length is given explicitly, so the comparison does not depend on a zero byte after the
    // marker.
    EXPECT_EQ (std::string (data, 13), DataContainer::headMarker);
    EXPECT_EQ (std::string (data + containerSize - 13, 13), DataContainer::tailMarker);
}

TEST_F (FactoryData, ParametersLieInTheirRangesAndPlaceholdersAreCarried)
{
    const ObjProgramClass table;

    // Stops after the first record with a failure, which still lists all its bad bytes but spares
    // the output the same fault repeated for hundreds of programs.
    for (int n = 0; n < numPrograms && ! HasFailure(); ++n)
    {
        const auto* r = record (n);

        for (int i = 0; i < ObjProgramClass::numEditParams; ++i)
        {
            if (isPlaceholder (i))
            {
                EXPECT_EQ (r[i], basicProgram()[i]) << slotOf (n) << ", byte " << i;
            }
            else
            {
                EXPECT_GE (r[i], table.minOf (i)) << slotOf (n) << ", parameter " << i;
                EXPECT_LE (r[i], table.maxOf (i)) << slotOf (n) << ", parameter " << i;
            }
        }
    }
}

TEST_F (FactoryData, VersionCategoryAndNameOfEveryRecord)
{
    // Kept across the whole loop, so names must be unique over all banks and not just within one.
    std::set<std::string> names;

    for (int n = 0; n < numPrograms && ! HasFailure(); ++n)
    {
        const auto* r = record (n);
        EXPECT_EQ (r[versionByte], 5) << slotOf (n);
        EXPECT_GE (r[categoryByte], 1) << slotOf (n);
        EXPECT_LE (r[categoryByte], 25) << slotOf (n);

        // 16 shown characters, printable; the 4 unused ones are spaces.
        const std::string name (r + nameByte, r + nameByte + 16);
        for (const char c : name)
        {
            // Where char is signed, a byte above 127 is negative and fails the lower bound. The
            // cast through unsigned char prints it as, say, 200 instead of -56.
            EXPECT_TRUE (c >= 32 && c <= 126) << slotOf (n) << " has byte " << (int) (unsigned char) c << " in its name";
        }
        EXPECT_NE (name.find_first_not_of (' '), std::string::npos) << slotOf (n) << " has a blank name";
        EXPECT_EQ (std::string (r + nameByte + 16, r + nameByte + 20), "    ") << slotOf (n);

        // insert returns false in second when the name is already there. All 16 characters are
        // compared, including trailing spaces.
        EXPECT_TRUE (names.insert (name).second) << slotOf (n) << " repeats the name \"" << name << "\"";
    }
}

TEST_F (FactoryData, EveryCategoryIsUsed)
{
    std::set<int> used;
    for (int n = 0; n < numPrograms; ++n)
        used.insert (record (n)[categoryByte]);

    for (int c = 1; c <= 25; ++c)
        EXPECT_EQ (used.count (c), 1u) << "no program of category " << c << " (" << ObjProgramClass::Category (c) << ")";
}

TEST_F (FactoryData, TailIsTheBasicProgramsAndLastTwoBytesAreZero)
{
    for (int n = 0; n < numPrograms; ++n)
    {
        const auto* r = record (n);
        // Compares bytes 127 to 1021, 895 in all. The last two are left out because they must be
        // zero whatever the basic program holds.
        EXPECT_EQ (std::memcmp (r + 127, basicProgram() + 127, 1022 - 127), 0) << slotOf (n);
        EXPECT_EQ (r[1022], 0) << slotOf (n);
        EXPECT_EQ (r[1023], 0) << slotOf (n);
    }
}

// A factory program must make a sound when played, and an arpeggiator
// program must arpeggiate.
TEST_F (FactoryData, ProgramsSoundAndArpeggiatorProgramsArpeggiate)
{
    for (int n = 0; n < numPrograms; ++n)
    {
        const auto* r = record (n);

        // The sum is positive as soon as one of the four sources is up, so a program may leave the
        // others at 0.
        int mix = 0;
        for (int i = mixFirstByte; i <= mixLastByte; ++i)
            mix += r[i];

        EXPECT_GT (mix, 0) << slotOf (n) << ": mixer all down";
        EXPECT_GT (r[volumeByte], 0) << slotOf (n) << ": volume 0";
        EXPECT_GT (r[ampEnvAmountByte], 0) << slotOf (n) << ": amp envelope amount 0";
        // Either value is enough: a decay of 0 passes if sustain is above 0, and the other way
        // round.
        EXPECT_GT (r[ampDecayByte] + r[ampSustainByte], 0) << slotOf (n) << ": amp envelope closes at once";

        // The rule runs one way: programs of other categories may have the arpeggiator on or off.
        if (r[categoryByte] == arpeggiatorCategory)
        {
            EXPECT_EQ (r[arpOnByte], 1) << slotOf (n) << ": arpeggiator program with the arpeggiator off";
        }
    }
}
