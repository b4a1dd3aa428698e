/*
 * Checks how the library of ten banks is kept on disk: a 13-byte marker, the banks one after
 * another, and a closing 13-byte marker. Constructing a MidiCntrState loads the file from the
 * temporary settings folder, and banks it does not fully cover start from factory data. The file
 * is written when the state is destroyed, or a little later on the message thread after
 * markLibraryChanged. Several tests therefore close an inner scope before they read the file, and
 * each declares its folder before the state so that it outlives it.
 */
#include "model/BankFolder.h"
#include "state/MidiCntrState.h"
#include "support/Bytes.h"
#include "support/TempSettingsFolder.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

namespace
{
    // 13 + 10 * 102400 + 13 bytes.
    constexpr std::size_t libraryFileSize = 1024026;

    // A bank is 100 programs of 1024 bytes. Bank 1, program 23 starts at 13 + 102400 + 23552 =
    // 125965. One past the last bank or program is valid as an end position: bank 10 gives
    // 1024013, where the closing marker begins.
    std::size_t programOffset (int bank, int program) { return 13 + (std::size_t) bank * 102400 + (std::size_t) program * 1024; }

    ByteArray libraryOfRandomBanks (unsigned seed)
    {
        return testbytes::concat ({ ByteArray { 'Z', 'i', 'd', 'e', 'd', '1', '2', ' ', 'D', 'a', 't', 'a', '>' },
                                    testbytes::random (10 * 102400, seed),
                                    ByteArray { '<', 'Z', 'i', 'd', 'e', 'd', '1', '2', ' ', 'D', 'a', 't', 'a' } });
    }
}

TEST (LibraryFile, WithoutAFileBanksStartFromTheFactoryData)
{
    TempSettingsFolder folder;
    {
        MidiCntrState state;
        for (int j = 0; j < 5; ++j)
        {
            // Five factory sets fill ten banks, so user bank j and factory bank j + 5 start out
            // equal.
            EXPECT_EQ (state.banks[(size_t) j]->GetBankData(), BankFolder::factoryBank (j)) << j;
            EXPECT_EQ (state.banks[(size_t) j + 5]->GetBankData(), BankFolder::factoryBank (j)) << j;
        }
        EXPECT_EQ (state.banks[0]->getName(), "User Bank 0");
        EXPECT_EQ (state.banks[9]->getName(), "Factory Bank 9");
        EXPECT_EQ (state.editBuffer->getName(), "Program Bank");
    }

    const auto written = FileMan::OpenFileI (folder.dataFile());
    ASSERT_EQ (written.size(), libraryFileSize);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) written.data(), 13), "Zided12 Data>");
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) written.data() + 1024013, 13), "<Zided12 Data");
    // Compares bank j with bank j + 5 inside the file. The three-iterator form of std::equal does
    // not check the second range, so the size assertion above has to come first.
    for (int j = 0; j < 5; ++j)
        EXPECT_TRUE (std::equal (written.begin() + (std::ptrdiff_t) programOffset (j, 0),
                                 written.begin() + (std::ptrdiff_t) programOffset (j + 1, 0),
                                 written.begin() + (std::ptrdiff_t) programOffset (j + 5, 0))) << j;
}

TEST (LibraryFile, ChangesAreWrittenAtTheirOffsetAndLoadBack)
{
    TempSettingsFolder folder;
    const auto record = testbytes::random (1024, 77);
    {
        MidiCntrState state;
        // The change is not announced with markLibraryChanged; leaving the scope is enough to have
        // it written.
        state.banks[1]->SetData (23, record);
    }

    const auto written = FileMan::OpenFileI (folder.dataFile());
    ASSERT_EQ (written.size(), libraryFileSize);
    EXPECT_EQ (ByteArray (written.begin() + (std::ptrdiff_t) programOffset (1, 23),
                          written.begin() + (std::ptrdiff_t) programOffset (1, 24)), record);

    // A second state on the same folder reads back what the first one left.
    MidiCntrState reloaded;
    EXPECT_EQ (reloaded.banks[1]->GetData (23), record);
}

TEST (LibraryFile, LoadsByOffsetsWhateverTheMarkers)
{
    TempSettingsFolder folder;
    auto library = libraryOfRandomBanks (5);
    // Overwrites the opening marker without changing its length, so the banks keep their offsets.
    std::fill_n (library.begin(), 13, 'x');
    ASSERT_TRUE (testbytes::writeFile (folder.dataFile(), library));

    MidiCntrState state;
    for (int j = 0; j < 10; ++j)
        EXPECT_TRUE (std::equal (library.begin() + (std::ptrdiff_t) programOffset (j, 0),
                                 library.begin() + (std::ptrdiff_t) programOffset (j + 1, 0),
                                 state.banks[(size_t) j]->GetBankData().begin())) << j;
}

TEST (LibraryFile, TruncatedFileLoadsTheBanksItCoversCompletely)
{
    TempSettingsFolder folder;
    const auto full = libraryOfRandomBanks (6);
    // Banks 0-2 complete, bank 3 cut in the middle.
    const ByteArray truncated (full.begin(), full.begin() + (std::ptrdiff_t) programOffset (3, 50));
    // The file ends after 13 + 3 * 102400 + 50 * 1024 = 358413 bytes, halfway through bank 3.
    ASSERT_TRUE (testbytes::writeFile (folder.dataFile(), truncated));

    MidiCntrState state;
    for (int j = 0; j < 3; ++j)
        EXPECT_TRUE (std::equal (full.begin() + (std::ptrdiff_t) programOffset (j, 0),
                                 full.begin() + (std::ptrdiff_t) programOffset (j + 1, 0),
                                 state.banks[(size_t) j]->GetBankData().begin())) << j;
    // The 50 programs of bank 3 that are in the file are not used: a bank is loaded whole or not
    // at all. Bank 8 lies past the end and gets factory set 8 - 5 = 3.
    EXPECT_EQ (state.banks[3]->GetBankData(), BankFolder::factoryBank (3));
    EXPECT_EQ (state.banks[4]->GetBankData(), BankFolder::factoryBank (4));
    EXPECT_EQ (state.banks[8]->GetBankData(), BankFolder::factoryBank (3));
}

TEST (LibraryFile, SmallFilesAreIgnored)
{
    for (std::size_t size : { 0u, 1u, 999u, 1000u })
    {
        // A new folder for each size, so a library saved by the previous round's state cannot be
        // loaded in this one.
        TempSettingsFolder folder;
        ASSERT_TRUE (testbytes::writeFile (folder.dataFile(), testbytes::random (size, 3)));
        MidiCntrState state;
        EXPECT_EQ (state.banks[0]->GetBankData(), BankFolder::factoryBank (0)) << size;
        EXPECT_EQ (state.banks[9]->GetBankData(), BankFolder::factoryBank (4)) << size;
    }
}

TEST (LibraryFile, SavedShortlyAfterAChangeOnTheMessageThread)
{
    TempSettingsFolder folder;
    MidiCntrState state;
    // Construction alone writes nothing, so a file that appears later must come from the change.
    ASSERT_FALSE (folder.dataFile().exists());

    const auto record = testbytes::random (1024, 88);
    state.banks[6]->SetData (4, record);
    state.markLibraryChanged();
    EXPECT_FALSE (folder.dataFile().exists()) << "the save waits for the message thread";

    // The state is still alive here, so the file comes from the delayed save and not from
    // destruction. Waiting has to let the message thread run, for up to 5000 ms.
    ASSERT_TRUE (waitFor ([&] { return folder.dataFile().exists(); }, 5000));
    const auto written = FileMan::OpenFileI (folder.dataFile());
    ASSERT_EQ (written.size(), libraryFileSize);
    EXPECT_EQ (ByteArray (written.begin() + (std::ptrdiff_t) programOffset (6, 4),
                          written.begin() + (std::ptrdiff_t) programOffset (6, 5)), record);
}
