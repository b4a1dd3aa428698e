#pragma once

#include "persistence/CollectionSearchIndex.h"
#include "persistence/CollectionTypes.h"
#include "persistence/Sqlite.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
#include <vector>

// The collection: every program that passed through, once per exact record,
// with all its sources, in one SQLite file in the settings folder that every
// instance and every process opens at once (WAL, a busy timeout, write
// transactions that wait for the lock at their start).
//
// One object is one connection and belongs to one thread. Each process
// writes through one writer connection (CollectionWriter); readers open
// their own.
class CollectionDatabase
{
public:
    enum class Role { writer, reader };

    // 1: programs, records, sources. 2: tags. 3: an index for the search.
    // 4: a change number on every program.
    static constexpr int schemaVersion = 4;
    static constexpr const char* fileName = "Vantor Collection.db";

    // "Vantor Collection.db" in the settings folder.
    static juce::File defaultFile();

    // Opens (creating and migrating as needed). The writer also checks the
    // file: a damaged or unreadable one is moved aside and a new one started,
    // with a message for the user (takeMessage).
    explicit CollectionDatabase (const juce::File& file, Role role = Role::writer);

    bool isOpen() const { return db.isOpen() && ready; }
    const juce::File& getFile() const { return file; }
    // A message for the user about the file (moved aside, not usable), once.
    juce::String takeMessage() { return std::exchange (message, {}); }

    // Runs `body` in one write transaction, committed when it returns true;
    // waits (off the message and audio threads) while another connection
    // writes. False when it was rolled back or could not start.
    bool inTransaction (const std::function<bool()>& body);

    struct AddResult
    {
        std::int64_t id = 0;
        bool added = false;       // a new exact program (else a known one)
        bool newSource = false;   // the source was recorded (a file source already known is not)
    };
    // Stores a program (if its exact record is new) and its source. Inside
    // a transaction of the caller's or alone.
    std::optional<AddResult> add (const ByteArray& record, const ProgramSource& source);

    // On many programs at once.
    bool setFavourite (const std::vector<std::int64_t>& ids, bool on);
    bool setRating (const std::vector<std::int64_t>& ids, int rating);   // 0-5
    bool addTag (const std::vector<std::int64_t>& ids, const juce::String& tag);
    bool removeTag (const std::vector<std::int64_t>& ids, const juce::String& tag);
    bool setDeleted (const std::vector<std::int64_t>& ids, bool deleted);

    // Reads. The search is answered from the names held in memory, loaded
    // again after the file changed; with tags or sources in the query, or
    // inside a transaction, it reads the file (searchFile).
    CollectionPage search (const CollectionQuery& query);
    // The same answer, never waiting for the names' load: from memory once
    // loadSearchIndex has loaded them, from the file until then.
    CollectionPage searchWithoutWaiting (const CollectionQuery& query);
    // Loads the names for the search a slice of `rows` at a time (a thread
    // that answers between the slices calls it while it has nothing else to do).
    CollectionSearchIndex::Load loadSearchIndex (int rows = 10000);
    bool isSearchIndexLoaded() const { return searchIndex.isLoadedFrom (db); }
    CollectionPage searchFile (const CollectionQuery& query);
    // A page of a grouped view (query.grouping): each group's heading, then its programs.
    CollectionPage searchGroups (const CollectionQuery& query);
    std::optional<StoredProgram> program (std::int64_t id);
    std::vector<CollectionRow> sameSoundOtherNames (std::int64_t id);
    std::vector<CollectionRow> sameNameOtherSound (std::int64_t id);
    // Every program the slot held before something replaced it, newest first.
    std::vector<SlotHistoryEntry> historyOfSlot (int slot);
    std::int64_t programCount();
    std::int64_t sourceCount();
    int version();

    // The file's schema steps; migrateTo runs the steps up to `version` on an
    // open connection (the tests build older files with it).
    static bool migrateTo (sqlite::Connection& connection, int version);

    sqlite::Connection& connection() { return db; }

private:
    bool openFile (bool checkIntegrity);
    bool prepareConnection();
    bool migrate();
    void moveAside (const juce::String& why);
    bool idsStatement (const char* sqlWithIdPlaceholder, const std::vector<std::int64_t>& ids,
                       const std::function<void (sqlite::Statement&)>& bindFirst);

    juce::File file;
    Role role;
    sqlite::Connection db;
    bool ready = false;
    juce::String message;
    int transactionDepth = 0;

    CollectionSearchIndex searchIndex;

    // The rows of the last grouped query (every page but the first is cut
    // from them while the file stays as it was): a heading (id 0) before
    // each group's programs.
    struct GroupedRows
    {
        CollectionQuery query;   // offset and limit 0
        std::int64_t dataVersion = -1, ownChanges = -1;
        struct Shown { std::int64_t id; int group; };
        std::vector<Shown> shown;
        std::vector<std::pair<std::int64_t, int>> groups;   // first program, size
    };
    GroupedRows grouped;
    bool readGroups (const CollectionQuery& query);
    sqlite::Statement insertProgram, findProgram, insertRecord, insertSource, findFileSource;
};
