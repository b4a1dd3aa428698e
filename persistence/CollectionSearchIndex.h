#pragma once

#include "persistence/CollectionTypes.h"
#include "persistence/Sqlite.h"

#include <cstdint>
#include <string>
#include <vector>

// The search as one types, answered from memory. A substring of the name
// can use no index in SQLite, so every keystroke would read and test every
// name in the file; here the names sit in one buffer in name order, with
// the columns the filters and orders read, loaded from the file once; after
// a change of the file only the rows changed since are read and put in
// their places (every row carries the number of the change that last
// touched it).
//
// Belongs to the connection (and thread) it is refreshed from.
class CollectionSearchIndex
{
public:
    // Whether this query is answered here; tags and sources are read from the file.
    static bool answers (const CollectionQuery& query);

    // Takes in the programs changed since the last refresh, when the file
    // changed (a commit of another connection, or a write of this one); the
    // first refresh on a connection loads them all. Call outside a
    // transaction, so that only committed rows are held. False on an error
    // (nothing is then held). Without `mayLoadAll` it only takes in changes:
    // false when nothing is held, and a change too large to take in row by
    // row drops what is held (to be loaded again with loadSome).
    bool refresh (sqlite::Connection& connection, bool mayLoadAll = true);

    // Whether everything is held, read from this connection.
    bool isLoadedFrom (const sqlite::Connection& connection) const
    {
        return loadedFrom == connection.handle() && heldChange >= 0;
    }

    // The load a few rows at a time, for a thread that goes on answering
    // between the steps: each reads up to `rows` more programs (in one
    // statement of its own) and puts them in their places among those held.
    // Rows changed while it loads are taken in by the next refresh. Outside
    // a transaction.
    enum class Load { loaded, more, failed };
    Load loadSome (sqlite::Connection& connection, int rows);

    // The highest change number held (-1: nothing loaded).
    std::int64_t lastChange() const { return heldChange; }

    // The same page the file's search gives (see CollectionDatabase::search).
    CollectionPage search (const CollectionQuery& query) const;

    std::size_t size() const { return entries.size(); }

private:
    struct Entry
    {
        std::int64_t id = 0;
        std::int64_t added = 0;
        std::int16_t category = 0;
        std::int8_t rating = 0;
        std::int8_t source = 0;
        bool favourite = false;
        bool deleted = false;
    };

    // One program as read from the file.
    struct Read
    {
        Entry entry;
        std::string key, name;
    };

    // The row the statement stands on, read as its columns are selected
    // (id, name_key, name, category, favourite, rating, deleted, added,
    // source_kind, changed); the key and name go to `key` and `name`.
    static Entry entryAt (sqlite::Statement& s, std::string_view& key, std::string_view& name);

    bool load (sqlite::Connection& connection);
    bool update (sqlite::Connection& connection);
    // The position of (key, id), or entries.size().
    std::size_t find (std::string_view key, std::int64_t id) const;
    // The first position at or after `from` not before (key, id).
    std::size_t lowerBound (std::string_view key, std::int64_t id, std::size_t from) const;
    std::string_view name (std::size_t i) const { return { names.data() + nameStart[i], nameStart[i + 1] - nameStart[i] }; }
    // The entries without those at the positions `drop` (ascending), with
    // `add` (in (key, id) order) merged in.
    bool merge (const std::vector<std::size_t>& drop, const std::vector<Read>& add);
    std::string_view key (std::size_t i) const { return { keys.data() + keyStart[i], keyStart[i + 1] - keyStart[i] - 1 }; }
    CollectionRow row (std::size_t i) const;

    // Name keys in name order (name key, id), each ended by a 0 byte, which
    // no name holds: a match never spans two names.
    std::string keys, names;
    std::vector<std::uint32_t> keyStart, nameStart;   // one more than entries
    std::vector<Entry> entries;

    // The buffers a merge writes into, then swaps with those above.
    struct Buffers
    {
        std::string keys, names;
        std::vector<std::uint32_t> keyStart, nameStart;
        std::vector<Entry> entries;
    };
    Buffers spare;

    // A load in slices under way.
    struct Loading
    {
        sqlite3* from = nullptr;
        std::int64_t afterId = 0;
        std::int64_t firstChange = 0;   // the highest change number before the first slice was read
        std::int64_t rowsChange = 0;    // the highest among the rows read
        int statements = 0;
    };
    Loading loading;

    sqlite3* loadedFrom = nullptr;
    std::int64_t dataVersion = -1, ownChanges = -1, heldChange = -1;
};
