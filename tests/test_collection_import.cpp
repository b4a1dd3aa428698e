// Importing files, folders and zips into a real collection file.

#include "persistence/CollectionDatabase.h"
#include "persistence/CollectionImport.h"
#include "persistence/CollectionWriter.h"
#include "support/Bytes.h"
#include "support/CollectionFiles.h"
#include "support/TempSettingsFolder.h"

#include <gtest/gtest.h>

using namespace collectionfiles;

namespace
{
    // Writes small files of known content, imports them through a writer and checks the report
    // file by file as well as in total. Whether a program counts as imported or duplicate depends
    // on what the writer has already taken in, so the order of the imports matters. The folder and
    // cancel tests also open a reader beside the writer to count what was stored. Messages of
    // other instruments are correctly framed, F0 first and F7 last, and differ in the manufacturer
    // byte after F0.
    ByteArray otherInstrument (std::uint8_t manufacturer, std::size_t size)
    {
        ByteArray m (size, 0x10);
        m.front() = 0xF0;
        m[1] = manufacturer;
        m.back() = 0xF7;
        return m;
    }

    // Lays out a library as opening text, ten banks and closing text. Slots without a record stay
    // zero, and the import is expected not to count them.
    ByteArray libraryFile (const std::vector<ByteArray>& records)
    {
        ByteArray out { 'Z', 'i', 'd', 'e', 'd', '1', '2', ' ', 'D', 'a', 't', 'a', '>' };
        // A bank is 100 records of 1024 bytes, 102400 in all. Record k starts at k * 1024, so the
        // second one begins at byte 1024.
        ByteArray banks (10 * 102400, 0);
        for (size_t k = 0; k < records.size(); ++k)
            std::copy (records[k].begin(), records[k].end(), banks.begin() + (std::ptrdiff_t) (k * 1024));
        out.insert (out.end(), banks.begin(), banks.end());
        for (char c : juce::String ("<Zided12 Data"))
            out.push_back ((std::uint8_t) c);
        return out;
    }

    // Compares the end of the path, so a test can name a file relative to its folder. The pointer
    // leads into the report and is valid as long as the report is; it is null when no file
    // matches.
    const CollectionImport::FileOutcome* outcomeFor (const CollectionImport::Report& r, const juce::String& end)
    {
        for (const auto& f : r.files)
            if (f.file.endsWith (end))
                return &f;
        return nullptr;
    }
}

// One file for each kind of content, with the counts and exact wording expected. A skipped text
// means the file gave no program; a note tells what was passed over in a file that did give some.
TEST (CollectionImport, EachFileKindGivesItsOutcome)
{
    TempSettingsFolder folder;
    const auto root = folder.path().getChildFile ("files");

    // A complete message that holds no program, used both alone and between programs.
    const auto global = [] { ByteArray m (60, 0); m[0] = 0xF0; m[1] = 0x01; m[2] = 0x2D; m[3] = 0x0F; m.back() = 0xF7; return m; }();
    auto cutDump = programDump (program (50));
    // Cuts off the end along with the closing F7, so the message is incomplete. The damaged case
    // removes a byte from the middle instead and keeps both ends.
    cutDump.resize (700);

    struct Case { const char* file; ByteArray bytes; int imported; int duplicates; const char* skipped; const char* note; };
    // In "several.syx" the three loose bytes between the messages go unreported; its note counts
    // just the message without a program.
    const std::vector<Case> cases = {
        { "program.syx", programDump (program (1), 4, 2), 1, 0, "", "" },
        { "edit.p6_p", editDump (program (2)), 1, 0, "", "" },
        { "bank.p6_b", bankOf ({ program (3), program (4), program (5) }), 3, 0, "", "" },
        { "several.syx", testbytes::concat ({ editDump (program (6)), ByteArray { 1, 2, 3 }, programDump (program (7)), global }), 2, 0, "", "1 message without a program skipped" },
        { "mixed.syx", testbytes::concat ({ otherInstrument (0x43, 200), programDump (program (8)) }), 1, 0, "", "1 other instrument's message skipped" },
        { "again.syx", programDump (program (1)), 0, 1, "", "" },
        { "library.p6_l", libraryFile ({ program (9), program (10) }), 2, 0, "", "" },
        { "yamaha.syx", otherInstrument (0x43, 300), 0, 0, "another instrument's dump (manufacturer 43)", "" },
        { "globals.syx", global, 0, 0, "Prophet 6 messages without a program", "" },
        { "damaged.syx", [] { auto d = programDump (program (11)); d.erase (d.begin() + 100); return d; }(), 0, 0, "1 damaged program dump", "" },
        { "cut.syx", cutDump, 0, 0, "1 incomplete SysEx message", "" },
        { "notes.txt", ByteArray { 'h', 'e', 'l', 'l', 'o' }, 0, 0, "not a SysEx, program, bank or library file", "" },
        { "empty.syx", {}, 0, 0, "empty file", "" },
    };
    for (const auto& c : cases)
        write (root.getChildFile (c.file), c.bytes);

    CollectionWriter writer (folder.path().getChildFile ("c.db"));
    // One by one, in this order, so "again" meets the program of "program".
    for (const auto& c : cases)
    {
        const auto report = CollectionImport::importPath (writer, root.getChildFile (c.file));
        ASSERT_EQ (report.files.size(), 1u) << c.file;
        const auto& f = report.files[0];
        EXPECT_EQ (f.file, root.getChildFile (c.file).getFullPathName());
        EXPECT_EQ (f.imported, c.imported) << c.file;
        EXPECT_EQ (f.duplicates, c.duplicates) << c.file;
        EXPECT_EQ (f.skipped, juce::String (c.skipped)) << c.file;
        EXPECT_EQ (f.note, juce::String (c.note)) << c.file;
        EXPECT_TRUE (report.text().contains (f.text())) << c.file;
    }
    // Importing the same file once more must still be reported, and as a duplicate.
    EXPECT_TRUE (CollectionImport::importPath (writer, root.getChildFile ("again.syx")).files[0].text().contains ("duplicate"));
}

// Imports a nested folder with a zip in it twice. The first run checks each file's outcome, the
// second that nothing is stored again.
TEST (CollectionImport, FolderTreeAndZipThenAgainAddsNothing)
{
    TempSettingsFolder folder;
    const auto root = folder.path().getChildFile ("tree");
    write (root.getChildFile ("a/one.syx"), programDump (program (1)));
    write (root.getChildFile ("a/b/bank.syx"), bankOf ({ program (2), program (3) }));
    write (root.getChildFile ("a/b/c/korg.syx"), otherInstrument (0x42, 400));
    write (root.getChildFile ("garbage.bin"), testbytes::random (3000, 5));

    // A zip holding a program, a folder with a bank, and garbage.
    const auto zipFile = root.getChildFile ("sets.zip");
    {
        // The staging folder lies outside the imported tree, so these files are met just once,
        // inside the zip.
        const auto staging = folder.path().getChildFile ("staging");
        write (staging.getChildFile ("z1.syx"), editDump (program (4)));
        // Program 1 is also in "a/one.syx", so this bank gives one new program and one duplicate.
        write (staging.getChildFile ("inner/z2.syx"), bankOf ({ program (5), program (1) }));
        write (staging.getChildFile ("readme.txt"), ByteArray { 'x' });
        juce::ZipFile::Builder builder;
        for (const auto* name : { "z1.syx", "inner/z2.syx", "readme.txt" })
            builder.addFile (staging.getChildFile (name), 9, name);
        // The stream closes at the end of the block, which finishes the zip on disk before the
        // import reads it.
        juce::FileOutputStream out (zipFile);
        ASSERT_TRUE (builder.writeToStream (out, nullptr));
    }

    const auto dbFile = folder.path().getChildFile ("c.db");
    CollectionWriter writer (dbFile);
    const auto first = CollectionImport::importPath (writer, root);

    // Files in a zip are listed under the zip's own path, and the zip gets no line for itself:
    // seven outcomes in total.
    const std::vector<std::pair<juce::String, juce::String>> expected = {
        { "a/b/bank.syx", "imported 2" },
        { "a/b/c/korg.syx", "skipped: another instrument's dump (manufacturer 42)" },
        { "a/one.syx", "imported 1" },
        { "garbage.bin", "skipped: " },
        { "sets.zip/inner/z2.syx", "imported 1, 1 duplicate" },
        { "sets.zip/readme.txt", "skipped: not a SysEx" },
        { "sets.zip/z1.syx", "imported 1" },
    };
    ASSERT_EQ (first.files.size(), expected.size()) << first.text();
    for (const auto& [file, outcome] : expected)
    {
        const auto* f = outcomeFor (first, file);
        ASSERT_NE (f, nullptr) << file;
        EXPECT_TRUE (f->text().contains (outcome)) << f->text();
    }
    // Programs 1 to 5 are each new once. The skipped files are the other instrument's dump, the
    // garbage and the text file.
    EXPECT_EQ (first.imported, 5);
    EXPECT_EQ (first.skippedFiles, 3);

    CollectionDatabase reader (dbFile, CollectionDatabase::Role::reader);
    const auto programs = reader.programCount();
    const auto sources = reader.sourceCount();

    const auto second = CollectionImport::importPath (writer, root);
    EXPECT_EQ (second.imported, 0);
    // The tree holds six programs counting the repeated one, 1 + 2 + 1 + 2, and now all of them
    // are known.
    EXPECT_EQ (second.duplicates, 6);
    for (const auto& f : second.files)
        if (f.skipped.isEmpty())
            EXPECT_TRUE (f.text().contains ("duplicate")) << f.text();
    EXPECT_EQ (reader.programCount(), programs);
    // Finding a program again in the same place adds no further source either.
    EXPECT_EQ (reader.sourceCount(), sources);
}

// Cancels from within the progress callback and checks that the files done by then stay in the
// collection.
TEST (CollectionImport, CancelKeepsTheFilesFinished)
{
    TempSettingsFolder folder;
    const auto root = folder.path().getChildFile ("many");
    writeFolder (root, 20, 3, 0);

    const auto dbFile = folder.path().getChildFile ("c.db");
    CollectionWriter writer (dbFile);
    // The options hold a pointer to this flag, so it has to outlive the import.
    std::atomic<bool> cancel { false };
    CollectionImport::Options options;
    options.cancel = &cancel;
    // Called as files finish, with the number done so far. Setting the flag at the fifth must stop
    // the import before the sixth.
    options.progress = [&] (const CollectionImport::FileOutcome&, int done, int total)
    {
        EXPECT_EQ (total, 20);
        if (done == 5)
            cancel = true;
    };
    const auto report = CollectionImport::importPath (writer, root, options);
    EXPECT_TRUE (report.cancelled);
    EXPECT_EQ (report.files.size(), 5u);
    EXPECT_TRUE (report.text().contains ("(cancelled)"));

    CollectionDatabase reader (dbFile, CollectionDatabase::Role::reader);
    // Five finished files of three programs each make 15.
    EXPECT_EQ (reader.programCount(), 15);
}
