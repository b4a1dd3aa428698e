// The collection's import path: a file's bytes, a zip's entries and a
// folder's names, into a real collection file.
//
// Input: one byte picks the form, the rest is it:
//   0  the bytes of one file (SysEx, program, bank or library data, garbage)
//   1  a zip: up to 8 entries, each a byte of name length, the name, a
//      16-bit content length and the content
//   2  a folder: up to 8 files, each a byte of name length, the name (made
//      into a path below the folder; '/' makes subfolders) and a byte
//      choosing its content (a dump, a bank, garbage, empty)

#include "FuzzSupport.h"

#include "persistence/CollectionDatabase.h"
#include "persistence/CollectionImport.h"
#include "persistence/CollectionWriter.h"

using namespace fuzzsupport;

namespace
{
    CollectionWriter& writer()
    {
        static auto* w = new CollectionWriter (Environment::get().settingsFolder().getChildFile ("fuzz.db"));
        return *w;
    }

    juce::String nameFrom (const ByteArray& bytes)
    {
        juce::String name;
        for (auto b : bytes)
            name += (b >= 32 && b < 127 && b != '\\' && b != ':') ? juce::String::charToString ((juce::juce_wchar) b) : juce::String ("_");
        return name;
    }

    // Every file is in the report, and its counts are what it holds.
    void checkReport (const CollectionImport::Report& report)
    {
        int imported = 0, duplicates = 0, skipped = 0;
        for (const auto& f : report.files)
        {
            check (f.file.isNotEmpty(), "every outcome names its file");
            check (f.skipped.isEmpty() == (f.imported + f.duplicates > 0), "a file either gives programs or a reason");
            check (f.text().startsWith (f.file), "the line names the file");
            imported += f.imported;
            duplicates += f.duplicates;
            skipped += f.skipped.isNotEmpty() ? 1 : 0;
        }
        check (imported == report.imported && duplicates == report.duplicates && skipped == report.skippedFiles, "totals add up");
        check (report.error.isEmpty(), "the collection took every file");
    }

    void oneFile (Reader& in)
    {
        const auto bytes = in.rest();
        const juce::MemoryBlock block (bytes.data(), bytes.size());
        const auto found = CollectionImport::extract (block);
        for (const auto& r : found.records)
            check (r.size() == 1024, "records of 1024 bytes");

        CollectionImport::Report report;
        CollectionImport::importBytes (writer(), "input.syx", block, report, {});
        checkReport (report);
        if (block.getSize() < 4 || std::memcmp (block.getData(), "PK\x03\x04", 4) != 0)
        {
            check (report.files.size() == 1, "one outcome for one file");
            check (report.imported + report.duplicates == (int) found.records.size(), "every program found is stored or known");
        }
    }

    void zip (Reader& in)
    {
        juce::MemoryOutputStream out;
        {
            juce::ZipFile::Builder builder;
            const auto folder = Environment::get().settingsFolder().getChildFile ("zip-staging");
            folder.deleteRecursively();
            folder.createDirectory();
            for (int i = 0; i < 8 && ! in.empty(); ++i)
            {
                const auto name = nameFrom (in.bytes (in.byte() % 40));
                const auto content = in.bytes (in.word() % 4096);
                const auto staged = folder.getChildFile ("e" + juce::String (i));
                staged.replaceWithData (content.data(), content.size());
                builder.addFile (staged, in.byte() % 10, name.isEmpty() ? "unnamed" : name);
            }
            builder.writeToStream (out, nullptr);
        }
        CollectionImport::Report report;
        CollectionImport::importBytes (writer(), "input.zip", out.getMemoryBlock(), report, {});
        checkReport (report);
    }

    void folderTree (Reader& in)
    {
        const auto root = Environment::get().settingsFolder().getChildFile ("tree");
        root.deleteRecursively();
        root.createDirectory();
        int made = 0;
        for (int i = 0; i < 8 && ! in.empty(); ++i)
        {
            auto name = nameFrom (in.bytes (in.byte() % 40)).replace ("..", "__");
            const auto file = root.getChildFile (name.isEmpty() ? "f" + juce::String (i) : name);
            if (! file.isAChildOf (root) || file.exists())
                continue;
            file.getParentDirectory().createDirectory();
            ByteArray content;
            switch (in.byte() % 4)
            {
                case 0: content = ProgramPacking::makeDump (EmulatedProphet6::initialProgram (i, i), true, 0, i); break;
                case 1: content = ProgramPacking::makeDump (EmulatedProphet6::initialProgram (1, i), false, 0, 0); break;
                case 2: content = in.bytes (64); break;
                default: break;
            }
            if (content.empty())
                file.create();
            else
                file.replaceWithData (content.data(), content.size());
            // A name below a file of an earlier name makes nothing.
            if (file.existsAsFile())
                ++made;
        }
        const auto report = CollectionImport::importPath (writer(), root);
        checkReport (report);
        check ((int) report.files.size() == made, "every file of the folder is reported");
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    Reader in (data, size);
    switch (in.byte() % 3)
    {
        case 0: oneFile (in); break;
        case 1: zip (in); break;
        default: folderTree (in); break;
    }
    return 0;
}
