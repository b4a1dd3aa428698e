// The collection file shared by processes: another process (the test tool)
// imports while this one does, and a process killed during an import leaves
// a readable file holding every file it had finished.

#include "persistence/CollectionDatabase.h"
#include "persistence/CollectionImport.h"
#include "persistence/CollectionWriter.h"
#include "support/CollectionFiles.h"
#include "support/TempSettingsFolder.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace collectionfiles;

namespace
{
    juce::StringArray toolCommand (const juce::File& db, const juce::File& path)
    {
        return { VANTOR_COLLECTION_TOOL, "import", db.getFullPathName(), path.getFullPathName() };
    }

    // Reads the tool's output line by line until `until` says stop or it ends.
    juce::StringArray readLines (juce::ChildProcess& tool, const std::function<bool (const juce::StringArray&)>& until)
    {
        juce::StringArray lines;
        juce::String pending;
        char buffer[4096];
        for (;;)
        {
            const int n = tool.readProcessOutput (buffer, sizeof (buffer));
            if (n <= 0)
                break;
            pending += juce::String::fromUTF8 (buffer, n);
            while (pending.containsChar ('\n'))
            {
                lines.add (pending.upToFirstOccurrenceOf ("\n", false, false));
                pending = pending.fromFirstOccurrenceOf ("\n", false, false);
            }
            if (until (lines))
                break;
        }
        return lines;
    }
}

TEST (CollectionProcesses, TwoProcessesImportAtOnceAndNothingIsLost)
{
    TempSettingsFolder folder;
    const auto dbFile = folder.path().getChildFile ("shared.db");
    const auto theirs = folder.path().getChildFile ("theirs"), ours = folder.path().getChildFile ("ours");
    writeFolder (theirs, 150, 10, 0);
    writeFolder (ours, 150, 10, 100000);
    // Both also bring the same 10 programs: each is stored once.
    writeFolder (theirs.getChildFile ("common"), 1, 10, 500000);
    writeFolder (ours.getChildFile ("common"), 1, 10, 500000);

    juce::ChildProcess tool;
    ASSERT_TRUE (tool.start (toolCommand (dbFile, theirs)));

    CollectionWriter writer (dbFile);
    const auto report = CollectionImport::importPath (writer, ours);

    const auto lines = readLines (tool, [] (const juce::StringArray&) { return false; });
    ASSERT_TRUE (tool.waitForProcessToFinish (60000));
    EXPECT_EQ (tool.getExitCode(), 0u) << lines.joinIntoString ("\n");
    ASSERT_FALSE (lines.isEmpty());
    EXPECT_TRUE (lines[lines.size() - 1].startsWith ("finished")) << lines[lines.size() - 1];
    EXPECT_TRUE (lines[lines.size() - 1].endsWith ("error=")) << lines[lines.size() - 1];
    EXPECT_EQ (lines.size(), 152);   // 151 files and the summary

    EXPECT_TRUE (report.error.isEmpty()) << report.error;
    EXPECT_EQ (report.files.size(), 151u);
    EXPECT_EQ (report.skippedFiles, 0);
    for (const auto& f : report.files)
        EXPECT_FALSE (f.text().containsIgnoreCase ("locked")) << f.text();

    CollectionDatabase reader (dbFile, CollectionDatabase::Role::reader);
    EXPECT_EQ (reader.programCount(), 150 * 10 * 2 + 10);
    // Every file of both, each with its own source, the common programs twice.
    EXPECT_EQ (reader.sourceCount(), 150 * 10 * 2 + 20);
}

TEST (CollectionProcesses, AKillDuringAnImportKeepsTheFinishedFiles)
{
    TempSettingsFolder folder;
    const auto dbFile = folder.path().getChildFile ("killed.db");
    const auto files = folder.path().getChildFile ("many");
    writeFolder (files, 2000, 10, 0);

    juce::ChildProcess tool;
    ASSERT_TRUE (tool.start (toolCommand (dbFile, files)));
    constexpr int finishedBeforeKill = 30;
    const auto lines = readLines (tool, [] (const juce::StringArray& l) { return l.size() >= finishedBeforeKill; });
    ASSERT_GE (lines.size(), finishedBeforeKill) << "the tool ended before the kill";
    ASSERT_TRUE (tool.kill());
    tool.waitForProcessToFinish (10000);

    CollectionDatabase db (dbFile);   // the writer's check: the file is whole
    ASSERT_TRUE (db.isOpen());
    EXPECT_TRUE (db.takeMessage().isEmpty()) << "the file was taken for damaged";
    auto check = db.connection().prepare ("PRAGMA integrity_check");
    ASSERT_EQ (check.step(), SQLITE_ROW);
    EXPECT_EQ (check.columnText (0), "ok");

    // Every file the tool said was done is in, with all its programs.
    for (const auto& line : lines)
    {
        const auto path = line.fromFirstOccurrenceOf ("done ", false, false).upToLastOccurrenceOf (": ", false, false);
        auto s = db.connection().prepare ("SELECT count(DISTINCT program_id) FROM sources WHERE origin = ?1");
        s.bind (1, path.toStdString());
        ASSERT_EQ (s.step(), SQLITE_ROW);
        EXPECT_EQ (s.columnInt (0), 10) << path;
    }
    EXPECT_LT (db.programCount(), 2000 * 10) << "the import was cut short";
    EXPECT_EQ (db.programCount() % 10, 0) << "no file is in part";
}
