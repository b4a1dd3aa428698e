/*
 * Checks how MidiCntrState turns a settings file of 400 or more bytes into its in-memory record
 * and writes it back. Each test declares the temporary folder before the state, so the folder is
 * still there when the state's destructor runs, and plants any file it needs first, because
 * construction is what loads it. The record is then compared as raw bytes, as signed 8-bit reads
 * and as 32-bit reads stored most significant byte first. The last two tests go on to
 * ActivatePorts, which derives switches and latency slots from that record.
 */
#include "state/MidiCntrState.h"
#include "support/Bytes.h"
#include "support/TempSettingsFolder.h"

#include <gtest/gtest.h>

namespace
{
    ByteArray readAll (const juce::File& f) { return FileMan::OpenFileI (f); }
}

TEST (SettingsFile, FirstStartCreatesTheDefaults)
{
    TempSettingsFolder folder;
    ASSERT_FALSE (folder.settingsFile().exists());

    MidiCntrState state;
    EXPECT_FALSE (state.settingsInitialised);

    const auto bytes = readAll (folder.settingsFile());
    ASSERT_EQ (bytes.size(), 400u);
    EXPECT_EQ (bytes[0], 255);
    EXPECT_EQ (bytes[1], 255);
    EXPECT_EQ (bytes[2], 255);
    EXPECT_EQ (bytes[3], 100);
    // The most significant byte comes first: 0x03 * 256 + 0xE8 = 1000.
    EXPECT_EQ (ByteArray (bytes.begin() + 28, bytes.begin() + 32), (ByteArray { 0x00, 0x00, 0x03, 0xE8 }));
    EXPECT_EQ (ByteArray (bytes.begin() + 60, bytes.begin() + 64), (ByteArray { 0x00, 0x00, 0x00, 0x01 }));
    // Byte 6 is checked after the file is written: the file holds 0, memory 1.
    EXPECT_EQ (state.synthChannel, 1);
    EXPECT_EQ (state.getINI_int8Val (6), 1);
}

TEST (SettingsFile, ShortFileGivesDefaultsAndRaisesTheFlag)
{
    TempSettingsFolder folder;
    const auto damaged = testbytes::filled (10, 7);
    ASSERT_TRUE (testbytes::writeFile (folder.settingsFile(), damaged));

    {
        MidiCntrState state;
        // A file that exists but is too short raises the flag; the plain first start above leaves
        // it false.
        EXPECT_TRUE (state.settingsInitialised);
        EXPECT_EQ (state.settingsBytes.getSize(), 400u);
        // Byte 255 is read as a signed value: 255 - 256 = -1.
        EXPECT_EQ (state.getINI_int8Val (0), -1);
        EXPECT_EQ (state.getINI_int8Val (3), 100);
        EXPECT_EQ (readAll (folder.settingsFile()), damaged) << "not rewritten at load";
    }

    // The inner scope has destroyed the state by now, and only then are the ten damaged bytes
    // replaced by a full record.
    EXPECT_EQ (readAll (folder.settingsFile()).size(), 400u) << "replaced at the next write";
}

TEST (SettingsFile, ChannelOutsideOneToSixteenBecomesOne)
{
    // 0 and 17 lie just outside the range; 255 is the largest byte and would read as -1 when
    // signed.
    for (int stored : { 0, 17, 255 })
    {
        TempSettingsFolder folder;
        auto bytes = ByteArray (400, 0);
        bytes[6] = (std::uint8_t) stored;
        ASSERT_TRUE (testbytes::writeFile (folder.settingsFile(), bytes));

        MidiCntrState state;
        EXPECT_EQ (state.synthChannel, 1) << stored;
        EXPECT_EQ (state.getINI_int8Val (6), 1) << stored;
    }

    TempSettingsFolder folder;
    auto bytes = ByteArray (400, 0);
    bytes[6] = 16;
    ASSERT_TRUE (testbytes::writeFile (folder.settingsFile(), bytes));
    MidiCntrState state;
    EXPECT_EQ (state.synthChannel, 16);
}

TEST (SettingsFile, SlotEncoding)
{
    TempSettingsFolder folder;
    MidiCntrState state;

    state.setINI_int32Val (20, 1190);
    // The pointer looks into the live record, so later writes show through it as long as the block
    // is not reallocated.
    const auto* b = static_cast<const std::uint8_t*> (state.settingsBytes.getData());
    EXPECT_EQ (ByteArray (b + 20, b + 24), (ByteArray { 0x00, 0x00, 0x04, 0xA6 }));
    EXPECT_EQ (state.getINI_int32Val (20), 1190);

    state.setINI_int32Val (44, -5);
    EXPECT_EQ (state.getINI_int32Val (44), -5);

    state.setINI_int8Val (0, 255);
    EXPECT_EQ (state.getINI_int8Val (0), -1);

    // y is written right after x and overlaps its last two bytes.
    state.setINI_int32Val (12, 100);
    state.setINI_int32Val (14, 50);
    // 100 puts 0x64 at byte 15; writing 50 at 14 to 17 then clears it, so only 0x32 at byte 17
    // remains.
    EXPECT_EQ (ByteArray (b + 12, b + 18), (ByteArray { 0, 0, 0, 0, 0, 0x32 }));

    // Positions outside the record read 0 and are not written.
    EXPECT_EQ (state.getINI_int8Val (400), 0);
    EXPECT_EQ (state.getINI_int8Val (-1), 0);
    // A 32-bit read at 397 needs bytes 397 to 400, one past the last index, 399.
    EXPECT_EQ (state.getINI_int32Val (397), 0);
    state.setINI_int32Val (398, 1);
    state.setINI_int8Val (-3, 1);
    EXPECT_EQ (state.settingsBytes.getSize(), 400u);
}

TEST (SettingsFile, LongerFileIsKeptWhole)
{
    TempSettingsFolder folder;
    auto bytes = testbytes::random (450, 9);
    // A random byte here could fall outside 1 to 16 and be corrected, which would spoil the
    // comparison at the end.
    bytes[6] = 3;
    ASSERT_TRUE (testbytes::writeFile (folder.settingsFile(), bytes));

    {
        MidiCntrState state;
        EXPECT_EQ (state.settingsBytes.getSize(), 450u);
        EXPECT_EQ (state.synthChannel, 3);
    }

    EXPECT_EQ (readAll (folder.settingsFile()), bytes);
}

TEST (SettingsFile, WritesLeaveNoTemporaryFilesBehind)
{
    TempSettingsFolder folder;
    {
        MidiCntrState state;
        state.setINI_int8Val (7, 1);
        state.ReadWriteIni (1);
        state.ReadWriteIni (1);
    }

    const auto files = folder.path().findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false);
    const auto hidden = folder.path().findChildFiles (juce::File::findFilesAndDirectories, false);
    EXPECT_EQ (files.size(), 2);
    // This listing includes hidden files, so an equal count shows that no hidden temporary file
    // stayed behind either.
    EXPECT_EQ (hidden.size(), 2);
    EXPECT_EQ (readAll (folder.settingsFile())[7], 1);
}

TEST (SettingsFile, WriteModeRecreatesAMissingFileFromDefaults)
{
    TempSettingsFolder folder;
    MidiCntrState state;
    state.setINI_int8Val (7, 1);
    // Deleted after construction, because the constructor would otherwise just create it again.
    ASSERT_TRUE (folder.settingsFile().deleteFile());

    state.ReadWriteIni (1);
    EXPECT_EQ (state.getINI_int8Val (7), 0) << "the defaults replace the record when the file went missing";
    EXPECT_EQ (readAll (folder.settingsFile()).size(), 400u);
}

TEST (SettingsFile, ActivatingThePortsInitialisesTheLatencySlots)
{
    TempSettingsFolder folder;
    MidiCntrState state;
    state.ActivatePorts();

    const auto* b = static_cast<const std::uint8_t*> (state.settingsBytes.getData());
    // 0x014D is 333, and 0x0192 in the next check is 402.
    EXPECT_EQ (ByteArray (b + 68, b + 72), (ByteArray { 0x00, 0x00, 0x01, 0x4D }));
    EXPECT_EQ (ByteArray (b + 196, b + 200), (ByteArray { 0x00, 0x00, 0x01, 0x92 }));
    EXPECT_EQ (state.getINI_int32Val (172), 0);
    // Only hosts of types 6 and 10 use the stored mode; this one is neither.
    EXPECT_EQ (state.syncMode, 0);
    EXPECT_EQ (state.GetOffSet (3), 0);

    state.SetSyncModes (402, { 1, 2, 3, 4, 5, 6, 7 });
    // The offset is 31, not the list's fourth value, although the list is stored: position 200
    // holds its last entry, 7.
    EXPECT_EQ (state.GetOffSet (3), 31) << "MEDIUM at 96 kHz";
    EXPECT_EQ (state.getINI_int32Val (200), 7);
    state.SetSyncModes (400, { 1, 2, 3, 4, 5, 6, 7 });
    EXPECT_EQ (state.GetOffSet (0), 7) << "USER";
    state.SetSyncModes (0, { 10, 20 });
    EXPECT_EQ (state.GetOffSet (1), 20);
    EXPECT_EQ (state.GetOffSet (2), 0) << "missing values are 0";
    state.SetSyncModes (999, {});
    EXPECT_EQ (state.GetOffSet (1), 0);
}

TEST (SettingsFile, ActivatePortsTakesTheSwitchesAndDropsADuplicateControllerPort)
{
    TempSettingsFolder folder;
    auto bytes = ByteArray (400, 0);
    bytes[0] = 3;
    // The same number as byte 0, which makes the controller port a duplicate; activation sets this
    // byte to 0 and leaves the controller closed.
    bytes[2] = 3;
    bytes[6] = 2;
    bytes[7] = 1;
    bytes[8] = 1;
    bytes[10] = 1;
    bytes[11] = 1;
    ASSERT_TRUE (testbytes::writeFile (folder.settingsFile(), bytes));

    MidiCntrState state;
    state.ActivatePorts();
    EXPECT_EQ (state.getINI_int8Val (2), 0);
    EXPECT_FALSE (state.isControllerOpen());
    EXPECT_TRUE (state.clockOn);
    EXPECT_TRUE (state.thruInToHost);
    EXPECT_TRUE (state.progChangeAutomation);
    EXPECT_FALSE (state.hostMonitoring) << "monitoring always starts off";
    EXPECT_TRUE (state.thruHostToOut) << "pass-through always starts on";
}
