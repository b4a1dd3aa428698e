#pragma once

#include "persistence/CollectionTypes.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <vector>

class CollectionWriter;

// Taking programs out of files: .syx of every kind the system reads (single
// and bank dumps, several dumps in one file, edit-buffer dumps), the program
// and bank files, and library data files; other instruments' dumps and
// unreadable files are skipped with their reason.
namespace CollectionImport
{
    // The programs found in a file's bytes and what was passed over.
    struct Extraction
    {
        std::vector<ByteArray> records;      // 1024 bytes each, in file order
        int otherInstrumentMessages = 0;
        int otherProphetMessages = 0;        // globals and other messages without a program
        int damagedDumps = 0;                // a program dump of the wrong length
        int incompleteMessages = 0;          // F0 without its F7
        bool library = false;                // a library data file
        int manufacturer = -1;               // of the first other instrument's message

        // Why nothing was taken (empty when records were found).
        juce::String reasonForNothing (std::size_t fileSize) const;
        // What was passed over beside the programs found ("2 other messages").
        juce::String passedOver() const;
    };

    Extraction extract (const std::uint8_t* data, std::size_t size);
    inline Extraction extract (const juce::MemoryBlock& block)
    {
        return extract (static_cast<const std::uint8_t*> (block.getData()), block.getSize());
    }

    // One file's outcome.
    struct FileOutcome
    {
        juce::String file;     // the path; for a zip's entry "archive.zip/entry"
        int imported = 0;      // new programs
        int duplicates = 0;    // programs the collection had already
        juce::String skipped;  // why nothing was taken; empty when programs were
        juce::String note;     // what was passed over beside the programs

        juce::String text() const;
    };

    struct Report
    {
        std::vector<FileOutcome> files;
        int imported = 0, duplicates = 0, skippedFiles = 0;
        bool cancelled = false;
        juce::String error;    // the collection could not be written

        // One line per file and a summary, for the screen or a text file.
        juce::String text() const;
    };

    struct Options
    {
        const std::atomic<bool>* cancel = nullptr;
        // After each file: its outcome, files done and files found.
        std::function<void (const FileOutcome&, int done, int total)> progress;
        std::int64_t maximumFileSize = 64 * 1024 * 1024;
    };

    // Imports a file, a folder (recursively) or a .zip into the collection
    // through its writer: one transaction per file, so a cancel or a crash
    // keeps every file finished before. Runs on the caller's thread, which
    // waits for the writer; never call it on the message or audio thread.
    Report importPath (CollectionWriter& writer, const juce::File& path, const Options& options = {});
    Report importPaths (CollectionWriter& writer, const juce::Array<juce::File>& paths, const Options& options = {});

    // The bytes of one file (or zip entry) named `name`, as importPath does.
    // A zip's bytes import entry by entry.
    void importBytes (CollectionWriter& writer, const juce::String& name, const juce::MemoryBlock& bytes,
                      Report& report, const Options& options);
}
