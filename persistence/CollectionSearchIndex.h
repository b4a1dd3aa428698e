#pragma once

#include "persistence/CollectionTypes.h"
#include "persistence/Sqlite.h"

#include <cstdint>
#include <string>
#include <vector>

// The search as one types, answered from memory. A substring of the name
// can use no index in SQLite, so every keystroke would read and test every
// name in the file; here the names sit in one buffer in name order, with
// the columns the filters and orders read, loaded from the file once and
// again whenever the file has changed since.
//
// Belongs to the connection (and thread) it is refreshed from.
class CollectionSearchIndex
{
public:
    // Whether this query is answered here; tags and sources are read from the file.
    static bool answers (const CollectionQuery& query);

    // Loads the programs when the file changed since the last load (a commit
    // of another connection, or a write of this one). Call outside a
    // transaction, so that only committed rows are held. False on an error
    // (nothing is then held).
    bool refresh (sqlite::Connection& connection);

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

    bool load (sqlite::Connection& connection);
    std::string_view key (std::size_t i) const { return { keys.data() + keyStart[i], keyStart[i + 1] - keyStart[i] - 1 }; }
    CollectionRow row (std::size_t i) const;

    // Name keys in name order (name key, id), each ended by a 0 byte, which
    // no name holds: a match never spans two names.
    std::string keys, names;
    std::vector<std::uint32_t> keyStart, nameStart;   // one more than entries
    std::vector<Entry> entries;

    sqlite3* loadedFrom = nullptr;
    std::int64_t dataVersion = -1, ownChanges = -1;
};
