/*
 * Turns the bytes of SysEx files, library data files and zip archives into program records and
 * stores them in the collection, with an outcome for each file. importPaths lists the files first,
 * then loads them one at a time and hands the bytes to importOne, which either opens a zip through
 * importZip or runs extract and sends the records to the writer's thread. importOne and importZip
 * call each other for nested archives, with a depth that limits them. The outcomes go through
 * finish, which keeps the totals in the shared Report; an error set there stops importPaths.
 */
#include "persistence/CollectionImport.h"

#include "model/ProgramPacking.h"
#include "persistence/CollectionWriter.h"

namespace CollectionImport
{
    namespace
    {
        constexpr std::uint8_t f0 = 0xF0, f7 = 0xF7;
        constexpr char libraryStart[] = "Zided12 Data>";
        // The 13 characters of the marker without the terminating zero of the array, which a file
        // does not contain.
        constexpr std::size_t markerSize = 13;
        constexpr std::size_t bankBytes = 100 * ProgramPacking::recordSize;
        // Depth starts at 0 for the outermost archive, so archives at depths 0, 1 and 2 are opened
        // and one at depth 3 is reported as skipped.
        constexpr int maximumZipDepth = 3;

        bool isLibrary (const std::uint8_t* data, std::size_t size)
        {
            // The size is tested first, so the comparison never reads past the data. A file with
            // the marker but less than one whole bank is not a library and goes through the SysEx
            // scan instead.
            return size >= markerSize + bankBytes && std::memcmp (data, libraryStart, markerSize) == 0;
        }

        bool allZero (const std::uint8_t* data, std::size_t size)
        {
            return std::all_of (data, data + size, [] (std::uint8_t b) { return b == 0; });
        }

        // Takes one whole message, with m at its F0 and length counting both the F0 and the F7. It
        // either adds a record or raises exactly one counter; extract relies on it for all
        // complete messages.
        void classify (const std::uint8_t* m, std::size_t length, Extraction& out)
        {
            using namespace ProgramPacking;
            // The length test comes first because m[3] is read below. A message from the same
            // manufacturer but for another device also counts as another instrument's.
            const bool ours = length >= 4 && m[1] == manufacturerDsi && m[2] == deviceProphet6;
            if (! ours)
            {
                out.otherInstrumentMessages++;
                if (out.manufacturer < 0 && length >= 2)
                    out.manufacturer = m[1];
                return;
            }
            // The exact length is required before unpacking, so a cut or overlong dump is counted
            // as damaged, not half read. Packed data starts at byte 6 here and at byte 4 in an
            // edit-buffer dump; bytes 4 and 5 of a program dump are not read, so they leave no
            // trace in the record.
            if (m[3] == cmdProgramDump && length == programDumpSize)
                out.records.push_back (unpack (m + 6, packedSize));
            else if (m[3] == cmdEditBufferDump && length == editBufferDumpSize)
                out.records.push_back (unpack (m + 4, packedSize));
            else if (m[3] == cmdProgramDump || m[3] == cmdEditBufferDump)
                out.damagedDumps++;
            else
                out.otherProphetMessages++;
        }

        juce::String plural (int n, const char* one, const char* many)
        {
            return juce::String (n) + " " + (n == 1 ? one : many);
        }
    }

    // Tries the library layout first and scans for SysEx only if that fails, since raw records may
    // hold F0 and F7 bytes that the scan would take for messages. Null or empty data gives an
    // empty result.
    Extraction extract (const std::uint8_t* data, std::size_t size)
    {
        Extraction out;
        if (data == nullptr || size == 0)
            return out;

        if (isLibrary (data, size))
        {
            out.library = true;
            // Whole banks only: the division drops a partial bank at the end. isLibrary has
            // already made sure of at least one bank, so the subtraction cannot wrap.
            const std::size_t banks = (size - markerSize) / bankBytes;
            for (std::size_t b = 0; b < banks; ++b)
                for (std::size_t p = 0; p < 100; ++p)
                {
                    // Records lie back to back after the marker. With 1024-byte records, bank 1,
                    // program 2 starts at 13 + 102400 + 2048 = 104461.
                    const auto* r = data + markerSize + b * bankBytes + p * ProgramPacking::recordSize;
                    // An all-zero record is left out without being counted, so a library of
                    // nothing but zeros ends with no records and gets its own reason in
                    // reasonForNothing.
                    if (! allZero (r, ProgramPacking::recordSize))
                        out.records.emplace_back (r, r + ProgramPacking::recordSize);
                }
            return out;
        }

        std::size_t i = 0;
        while (i < size)
        {
            // Jumps to the next F0, passing over whatever lies between messages without counting
            // it.
            const auto* start = static_cast<const std::uint8_t*> (std::memchr (data + i, f0, size - i));
            if (start == nullptr)
                break;
            const std::size_t s = (std::size_t) (start - data);

            // The message ends at its F7; another F0 first (or the end) means
            // it was cut off.
            std::size_t e = s + 1;
            while (e < size && data[e] != f7 && data[e] != f0)
                ++e;
            if (e >= size || data[e] == f0)
            {
                out.incompleteMessages++;
                // Go on at e, not after it, because the F0 found there may start a good message.
                // In F0 01 F0 02 F7 the first two bytes count as incomplete and the last three are
                // classified. At the end of the data e equals size and the loop stops.
                i = e;
                continue;
            }
            classify (start, e - s + 1, out);
            i = e + 1;
        }
        return out;
    }

    // Gives one reason, the first that applies, so the order of the tests is their priority: one
    // damaged dump beside three messages of another instrument reads "1 damaged program dump".
    // importOne takes an empty answer as the sign to store the records.
    juce::String Extraction::reasonForNothing (std::size_t fileSize) const
    {
        if (! records.empty())
            return {};
        if (fileSize == 0)
            return "empty file";
        if (library)
            return "library data file without programs";
        if (damagedDumps > 0)
            return plural (damagedDumps, "damaged program dump", "damaged program dumps");
        // Two hex digits: a manufacturer of 1 reads "01". The number was set along with the first
        // message counted, so it is not -1 here.
        if (otherInstrumentMessages > 0)
            return "another instrument's dump (manufacturer " + juce::String::toHexString (manufacturer).paddedLeft ('0', 2).toUpperCase() + ")";
        if (otherProphetMessages > 0)
            return "Prophet 6 messages without a program";
        if (incompleteMessages > 0)
            return plural (incompleteMessages, "incomplete SysEx message", "incomplete SysEx messages");
        return "not a SysEx, program, bank or library file";
    }

    // Unlike reasonForNothing, names each counter that is not zero, for example "2 messages
    // without a program skipped, 1 damaged dump skipped". A library raises none of them, so its
    // text is empty.
    juce::String Extraction::passedOver() const
    {
        juce::StringArray parts;
        if (otherInstrumentMessages > 0)
            parts.add (plural (otherInstrumentMessages, "other instrument's message", "other instruments' messages") + " skipped");
        if (otherProphetMessages > 0)
            parts.add (plural (otherProphetMessages, "message without a program", "messages without a program") + " skipped");
        if (damagedDumps > 0)
            parts.add (plural (damagedDumps, "damaged dump", "damaged dumps") + " skipped");
        if (incompleteMessages > 0)
            parts.add (plural (incompleteMessages, "incomplete message", "incomplete messages") + " skipped");
        return parts.joinIntoString (", ");
    }

    // Reads for example "a.syx: imported 3, 1 duplicate; 1 damaged dump skipped". A skipped file
    // shows its reason alone.
    juce::String FileOutcome::text() const
    {
        juce::String t = file + ": ";
        if (skipped.isNotEmpty())
            return t + "skipped: " + skipped;
        // Not skipped and nothing new means that the records found were all in the collection
        // already.
        if (imported == 0)
            t += "duplicate (" + plural (duplicates, "program", "programs") + " already in the collection)";
        else
        {
            t += "imported " + juce::String (imported);
            if (duplicates > 0)
                t += ", " + juce::String (duplicates) + " duplicate";
        }
        if (note.isNotEmpty())
            t += "; " + note;
        return t;
    }

    juce::String Report::text() const
    {
        juce::StringArray lines;
        for (const auto& f : files)
            lines.add (f.text());
        lines.add ({});
        // The number of files is the number of outcomes, so each zip entry counts by itself, and
        // files not reached after a cancel are not counted.
        lines.add (juce::String (files.size()) + " files: " + juce::String (imported) + " programs imported, "
                   + juce::String (duplicates) + " duplicates, " + juce::String (skippedFiles) + " files skipped"
                   + (cancelled ? " (cancelled)" : ""));
        if (error.isNotEmpty())
            lines.add (error);
        return lines.joinIntoString ("\n") + "\n";
    }

    namespace
    {
        // The flag is atomic so that another thread can set it during an import. It is asked
        // between files and zip entries, so a file already being stored is finished first; without
        // a flag the import cannot be cancelled.
        bool cancelled (const Options& options)
        {
            return options.cancel != nullptr && options.cancel->load();
        }

        // Outcomes must enter the report through here, or the totals and the list would disagree.
        // The outcome is stored before the callback runs, so the callback sees a report entry that
        // is already counted.
        void finish (Report& report, FileOutcome outcome, const Options& options, int done, int total)
        {
            report.imported += outcome.imported;
            report.duplicates += outcome.duplicates;
            if (outcome.skipped.isNotEmpty())
                report.skippedFiles++;
            report.files.push_back (outcome);
            if (options.progress)
                options.progress (report.files.back(), done, total);
        }

        // Goes by the first bytes, not the file's extension, so a zip under another name is opened
        // too.
        bool isZip (const juce::MemoryBlock& bytes)
        {
            return bytes.getSize() >= 4 && std::memcmp (bytes.getData(), "PK\x03\x04", 4) == 0;
        }

        void importZip (CollectionWriter& writer, const juce::String& name, const juce::MemoryBlock& bytes,
                        Report& report, const Options& options, int depth);

        void importOne (CollectionWriter& writer, const juce::String& name, const juce::MemoryBlock& bytes,
                        Report& report, const Options& options, int depth)
        {
            if (isZip (bytes))
            {
                // The depth is passed on unchanged; importZip raises it for its entries.
                importZip (writer, name, bytes, report, options, depth);
                return;
            }

            FileOutcome outcome;
            outcome.file = name;
            const auto found = extract (bytes);
            outcome.skipped = found.reasonForNothing (bytes.getSize());
            if (outcome.skipped.isEmpty())
                outcome.note = found.passedOver();

            // The get() at the end waits until the writer has run the lambda, so capturing found
            // and name by reference holds: both outlive the wait.
            if (outcome.skipped.isEmpty())
            {
                // One transaction for the whole file, on the writer's thread.
                auto counts = writer.run ([&found, &name] (CollectionDatabase& db) -> std::optional<std::pair<int, int>>
                {
                    int added = 0, known = 0;
                    // Taken once, so all programs of a file carry the same time.
                    const auto time = juce::Time::currentTimeMillis();
                    const bool ok = db.inTransaction ([&]
                    {
                        added = known = 0;
                        for (const auto& r : found.records)
                        {
                            // One failed add rolls back the whole file, including records added
                            // before it. A record that occurs twice in a file counts once as added
                            // and once as known.
                            const auto result = db.add (r, { SourceKind::imported, name, -1, time });
                            if (! result)
                                return false;
                            (result->added ? added : known)++;
                        }
                        return true;
                    });
                    if (! ok)
                        return std::nullopt;
                    return std::pair { added, known };
                }).get();

                if (! counts)
                {
                    // Counts from the rolled-back transaction are dropped and the file is listed
                    // as skipped. The error text is what makes importPaths stop.
                    outcome.skipped = "the collection could not be written";
                    report.error = "The collection could not be written; the files after the last one imported were not.";
                }
                else
                {
                    outcome.imported = counts->first;
                    outcome.duplicates = counts->second;
                }
            }
            // This outcome is not in the list yet, hence the + 1; a total of 0 stands for unknown.
            // These numbers reach the callback through importBytes, while importPaths puts its own
            // in their place.
            finish (report, outcome, options, (int) report.files.size() + 1, 0);
        }

        void importZip (CollectionWriter& writer, const juce::String& name, const juce::MemoryBlock& bytes,
                        Report& report, const Options& options, int depth)
        {
            if (depth >= maximumZipDepth)
            {
                finish (report, { name, 0, 0, "zip archives nested too deep", {} }, options, (int) report.files.size() + 1, 0);
                return;
            }

            // The stream reads the block without copying it, so bytes must outlive zip; the
            // archive owns the stream.
            juce::ZipFile zip (new juce::MemoryInputStream (bytes, false), true);
            if (zip.getNumEntries() == 0)
            {
                finish (report, { name, 0, 0, "empty or unreadable zip archive", {} }, options, (int) report.files.size() + 1, 0);
                return;
            }

            // In name order, so a report reads the same every time.
            std::vector<int> order;
            // Folder entries, whose names end in a slash, are left out. The original indices are
            // kept and sorted because the archive is asked for its entries by index.
            for (int i = 0; i < zip.getNumEntries(); ++i)
                if (auto* e = zip.getEntry (i); e != nullptr && ! e->filename.endsWithChar ('/'))
                    order.push_back (i);
            std::sort (order.begin(), order.end(), [&zip] (int a, int b) { return zip.getEntry (a)->filename < zip.getEntry (b)->filename; });

            for (int i : order)
            {
                if (cancelled (options))
                {
                    // Entries stored before the cancel stay. In a nested archive this returns to
                    // the outer loop, which asks the same flag before its next entry.
                    report.cancelled = true;
                    return;
                }
                const auto* entry = zip.getEntry (i);
                const auto entryName = name + "/" + entry->filename;
                // Tested before unpacking, since a small archive can hold a very large entry. Only
                // this entry is skipped.
                if ((std::int64_t) entry->uncompressedSize > options.maximumFileSize)
                {
                    finish (report, { entryName, 0, 0, "too large", {} }, options, (int) report.files.size() + 1, 0);
                    continue;
                }

                std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i));
                juce::MemoryBlock content;
                if (in == nullptr)
                {
                    finish (report, { entryName, 0, 0, "unreadable zip entry", {} }, options, (int) report.files.size() + 1, 0);
                    continue;
                }
                // Read no more than the entry claims (and the limit), whatever the stream says.
                in->readIntoMemoryBlock (content, (ssize_t) std::min<std::int64_t> ((std::int64_t) entry->uncompressedSize, options.maximumFileSize));
                // Names chain as they nest, such as "a.zip/b.zip/c.syx", and each entry that is
                // not itself a zip gets its own transaction.
                importOne (writer, entryName, content, report, options, depth + 1);
            }
        }
    }

    // Adds to the caller's report, so several calls can share one. The size limit is applied to
    // zip entries, not to the bytes passed in.
    void importBytes (CollectionWriter& writer, const juce::String& name, const juce::MemoryBlock& bytes,
                      Report& report, const Options& options)
    {
        importOne (writer, name, bytes, report, options, 0);
    }

    Report importPaths (CollectionWriter& writer, const juce::Array<juce::File>& paths, const Options& options)
    {
        Report report;

        // Every file first (folders recursively, in name order), so progress
        // knows the total.
        juce::Array<juce::File> files;
        for (const auto& path : paths)
        {
            // A path that is not a folder is listed even if it does not exist, so that it appears
            // in the report as "not found".
            if (path.isDirectory())
            {
                juce::Array<juce::File> inside;
                for (const auto& entry : juce::RangedDirectoryIterator (path, true, "*", juce::File::findFiles))
                    inside.add (entry.getFile());
                // Each folder is sorted by itself, which keeps the order of the given paths.
                inside.sort();
                files.addArray (inside);
            }
            else
                files.add (path);
        }

        const int total = files.size();
        int done = 0;
        auto progress = options;
        // Progress counts top-level files, not zip entries: if the second of five files is a zip
        // with three entries, the callback gets 2 of 5 three times. The lambda calls the caller's
        // options, not this copy, which would call itself.
        progress.progress = [&] (const FileOutcome& outcome, int, int)
        {
            if (options.progress)
                options.progress (outcome, done, total);
        };

        for (const auto& file : files)
        {
            if (cancelled (options))
            {
                report.cancelled = true;
                break;
            }
            // Raised before the file is handled, so its outcome already counts it as done and the
            // last one reports the full total.
            ++done;
            const auto name = file.getFullPathName();

            // Asked here as well because a file may have gone since the list was made.
            if (! file.existsAsFile())
            {
                finish (report, { name, 0, 0, "not found", {} }, progress, done, total);
                continue;
            }
            // Tested before loading, so a huge file is never read into memory.
            if (file.getSize() > options.maximumFileSize)
            {
                finish (report, { name, 0, 0, "too large", {} }, progress, done, total);
                continue;
            }
            juce::MemoryBlock bytes;
            if (! file.loadFileAsData (bytes))
            {
                finish (report, { name, 0, 0, "unreadable", {} }, progress, done, total);
                continue;
            }
            importOne (writer, name, bytes, report, progress, 0);
            // After a failed write the remaining files are not tried and do not appear in the
            // report.
            if (report.error.isNotEmpty())
                break;
        }
        return report;
    }

    Report importPath (CollectionWriter& writer, const juce::File& path, const Options& options)
    {
        juce::Array<juce::File> paths;
        paths.add (path);
        return importPaths (writer, paths, options);
    }
}
