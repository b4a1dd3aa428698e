// A second process for the collection's tests: imports a path into a
// collection file through its own writer, printing one line per finished
// file ("done <path>") as soon as that file's transaction is committed.
//
//   vantor_collection_tool import <collection.db> <path>

#include "persistence/CollectionImport.h"
#include "persistence/CollectionWriter.h"

#include <cstdio>

int main (int argc, char** argv)
{
    if (argc != 4 || juce::String (argv[1]) != "import")
    {
        std::fprintf (stderr, "usage: %s import <collection.db> <path>\n", argv[0]);
        return 2;
    }

    auto writer = std::make_shared<CollectionWriter> (juce::File (juce::String::fromUTF8 (argv[2])));

    CollectionImport::Options options;
    options.progress = [] (const CollectionImport::FileOutcome& outcome, int, int)
    {
        std::printf ("done %s\n", outcome.text().toRawUTF8());
        std::fflush (stdout);
    };
    const auto report = CollectionImport::importPath (*writer, juce::File (juce::String::fromUTF8 (argv[3])), options);
    std::printf ("finished imported=%d duplicates=%d skipped=%d error=%s\n", report.imported, report.duplicates,
                 report.skippedFiles, report.error.toRawUTF8());
    return report.error.isEmpty() ? 0 : 1;
}
