/*
 * Keeps programs in an SQLite file, one row per distinct exact fingerprint, with the bytes, the
 * sources and the tags in tables of their own. Opening checks the file for a writer, sets up the
 * connection, migrates the schema and then prepares the statements that add() reuses. Writes go
 * through inTransaction(), which waits for other writers and lets calls nest. Searches are
 * answered by the search index where it can, otherwise by SQL, and grouped views keep their list
 * of ids until the data changes.
 */
#include "persistence/CollectionDatabase.h"

#include "persistence/FileMan.h"
#include "persistence/ProgramFingerprint.h"

#include <chrono>
#include <thread>

namespace
{
    // SQLite waits this long for a lock before it reports SQLITE_BUSY. About 24 such waits fit
    // into the 120 seconds of writeWaitLimit.
    constexpr int busyTimeoutMs = 5000;
    // A writer keeps trying this long (another process's long import) before
    // a write is given up; nothing of it reaches the user as "locked".
    constexpr auto writeWaitLimit = std::chrono::seconds (120);

    // schemaSteps[v - 1] takes a file from version v - 1 to v. A file already at v does not run
    // that step again, so a change to the schema belongs in a new step at the end, not in an old
    // one.
    const char* const schemaSteps[] = {
        // 1
        "CREATE TABLE programs ("
        "  id INTEGER PRIMARY KEY,"
        "  exact TEXT NOT NULL UNIQUE,"
        "  sound TEXT NOT NULL,"
        "  name TEXT NOT NULL,"
        "  name_key TEXT NOT NULL,"
        "  category INTEGER NOT NULL,"
        "  favourite INTEGER NOT NULL DEFAULT 0,"
        "  rating INTEGER NOT NULL DEFAULT 0,"
        "  deleted INTEGER NOT NULL DEFAULT 0,"
        "  added INTEGER NOT NULL,"
        "  source_kind INTEGER NOT NULL);"
        "CREATE INDEX programs_sound ON programs (sound);"
        "CREATE INDEX programs_name ON programs (name_key);"
        "CREATE TABLE records (program_id INTEGER PRIMARY KEY, bytes BLOB NOT NULL);"
        "CREATE TABLE sources ("
        "  id INTEGER PRIMARY KEY,"
        "  program_id INTEGER NOT NULL,"
        "  kind INTEGER NOT NULL,"
        "  origin TEXT NOT NULL,"
        "  slot INTEGER NOT NULL DEFAULT -1,"
        "  time INTEGER NOT NULL);"
        "CREATE INDEX sources_program ON sources (program_id, kind);"
        "CREATE INDEX sources_slot ON sources (slot, time) WHERE slot >= 0;",
        // 2
        "CREATE TABLE tags (program_id INTEGER NOT NULL, tag TEXT NOT NULL COLLATE NOCASE,"
        "  PRIMARY KEY (program_id, tag)) WITHOUT ROWID;"
        "CREATE INDEX tags_tag ON tags (tag, program_id);",
        // 3: the search as one types reads names from a narrow index, in order.
        "CREATE INDEX programs_live_name ON programs (deleted, name_key);",
        // 4: every row carries the number of the change that last touched it,
        // one higher than any before (the writers take turns), so a reader
        // takes in only the rows changed since it last looked. The triggers
        // number the writes that do not (an older build's, a tool's).
        "ALTER TABLE programs ADD COLUMN changed INTEGER NOT NULL DEFAULT 0;"
        "CREATE INDEX programs_changed ON programs (changed);"
        "CREATE TRIGGER programs_inserted AFTER INSERT ON programs WHEN NEW.changed = 0 BEGIN"
        "  UPDATE programs SET changed = (SELECT max (changed) FROM programs) + 1 WHERE id = NEW.id; END;"
        "CREATE TRIGGER programs_updated AFTER UPDATE ON programs WHEN NEW.changed = OLD.changed BEGIN"
        "  UPDATE programs SET changed = (SELECT max (changed) FROM programs) + 1 WHERE id = NEW.id; END;"
        // The grouped views find their groups in these alone; they also
        // answer a program's own lists, which read live programs only, in
        // place of the indexes of sound and of name alone.
        "CREATE INDEX programs_live_sound_name ON programs (sound, name_key) WHERE deleted = 0;"
        "CREATE INDEX programs_live_name_sound ON programs (name_key, sound) WHERE deleted = 0;"
        "DROP INDEX programs_sound;"
        "DROP INDEX programs_name;",
    };
    // A step added without raising schemaVersion, or the other way round, does not compile.
    static_assert (std::size (schemaSteps) == CollectionDatabase::schemaVersion);

    std::string utf8 (const juce::String& s) { return s.toStdString(); }
    juce::String fromUtf8 (const std::string& s) { return juce::String::fromUTF8 (s.data(), (int) s.size()); }

    // Both the stored name_key and the text of a query pass through here, which is what makes the
    // search ignore case: "Brass" is stored as "brass" and found by "BRA".
    juce::String nameKey (const juce::String& name) { return name.toLowerCase(); }

    std::int64_t now() { return juce::Time::currentTimeMillis(); }

    // The order is the one readRow() expects, and the table must have the alias p. These are
    // columns 0 to 7, so whatever a query selects after them starts at column 8.
    const char* rowColumns = "p.id, p.name, p.category, p.favourite, p.rating, p.deleted, p.added, p.source_kind";

    // `first` is the column of p.id; the other seven follow it in the order of rowColumns.
    CollectionRow readRow (const sqlite::Statement& s, int first = 0)
    {
        CollectionRow row;
        row.id = s.columnInt (first);
        row.name = fromUtf8 (s.columnText (first + 1));
        row.category = (int) s.columnInt (first + 2);
        row.favourite = s.columnInt (first + 3) != 0;
        row.rating = (int) s.columnInt (first + 4);
        row.deleted = s.columnInt (first + 5) != 0;
        row.added = s.columnInt (first + 6);
        row.source = (SourceKind) s.columnInt (first + 7);
        return row;
    }

    std::vector<CollectionRow> rowsOf (sqlite::Statement& s)
    {
        std::vector<CollectionRow> rows;
        while (s.step() == SQLITE_ROW)
            rows.push_back (readRow (s));
        return rows;
    }
}

juce::File CollectionDatabase::defaultFile()
{
    return FileMan::SettingsFolder().getChildFile (fileName);
}

CollectionDatabase::CollectionDatabase (const juce::File& f, Role r) : file (f), role (r)
{
    // SQLite creates a missing file but not a missing folder.
    file.getParentDirectory().createDirectory();

    // The integrity check reads through the file, so a reader skips it. A reader that cannot open
    // the file leaves it alone; moving it aside is left to the writer.
    if (openFile (role == Role::writer))
        return;

    // Unreadable, damaged or of another kind: keep it for the user to look
    // at, and start again.
    if (role == Role::writer && file.existsAsFile())
    {
        // The error text is taken here because moveAside() closes the connection it comes from.
        moveAside (db.isOpen() ? fromUtf8 (db.lastError()) : juce::String ("it could not be opened"));
        openFile (false);
    }
}

bool CollectionDatabase::openFile (bool checkIntegrity)
{
    ready = false;
    // Rows held from an earlier opening must not answer for this file.
    searchIndex = {};
    if (db.open (file.getFullPathName().toStdString()) != SQLITE_OK)
        return false;

    sqlite3_busy_timeout (db.handle(), busyTimeoutMs);
    // With extended codes off, variants such as SQLITE_BUSY_SNAPSHOT arrive as plain SQLITE_BUSY,
    // which is what the retry loops compare with.
    sqlite3_extended_result_codes (db.handle(), 0);

    // An empty file is a new database and has nothing to check. The argument 1 stops the check at
    // the first problem; a sound file yields the single row "ok".
    if (checkIntegrity && file.getSize() > 0)
    {
        auto check = db.prepare ("PRAGMA quick_check(1)");
        if (! check.valid() || check.step() != SQLITE_ROW || check.columnText (0) != "ok")
            return false;
    }

    // Must come before the statements below: they name columns such as `changed` that a file of an
    // older version gains only through migrate().
    if (! prepareConnection() || ! migrate())
        return false;

    // The first program gets changed = 1, later ones the highest number plus one. As that is never
    // 0, the programs_inserted trigger stays out of it. A fingerprint already present inserts
    // nothing and raises no error, which add() detects by the count of changes.
    insertProgram = db.prepare ("INSERT INTO programs (exact, sound, name, name_key, category, added, source_kind, changed)"
                                " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, (SELECT coalesce (max (changed), 0) + 1 FROM programs))"
                                " ON CONFLICT (exact) DO NOTHING");
    findProgram = db.prepare ("SELECT id FROM programs WHERE exact = ?1");
    insertRecord = db.prepare ("INSERT INTO records (program_id, bytes) VALUES (?1, ?2)");
    insertSource = db.prepare ("INSERT INTO sources (program_id, kind, origin, slot, time) VALUES (?1, ?2, ?3, ?4, ?5)");
    findFileSource = db.prepare ("SELECT 1 FROM sources WHERE program_id = ?1 AND kind = ?2 AND origin = ?3 AND slot = ?4");
    ready = insertProgram.valid() && findProgram.valid() && insertRecord.valid() && insertSource.valid() && findFileSource.valid();
    return ready;
}

bool CollectionDatabase::prepareConnection()
{
    // WAL lets readers of every process read while one writes; NORMAL
    // syncing in WAL loses no committed data when a process dies.
    auto mode = db.prepare ("PRAGMA journal_mode=WAL");
    if (! mode.valid())
        return false;
    // Switching to WAL needs the file free of other users for a moment. Up to 100 pauses of 20 ms
    // add at most 2 seconds of sleep to SQLite's own waiting. A file that stays in another journal
    // mode is still used.
    for (int attempt = 0; mode.step() == SQLITE_BUSY && attempt < 100; ++attempt)
    {
        mode.reset();
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
    // A negative cache_size is in KiB, so the page cache may take about 16 MB; mmap_size is in
    // bytes, here 256 MiB.
    return db.exec ("PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=OFF; PRAGMA cache_size=-16000; PRAGMA mmap_size=268435456;") == SQLITE_OK;
}

// A new, empty database reports 0; -1 means that the version could not be read.
int CollectionDatabase::version()
{
    auto s = db.prepare ("PRAGMA user_version");
    return s.valid() && s.step() == SQLITE_ROW ? (int) s.columnInt (0) : -1;
}

// Runs the steps between the file's version and `target`, without a transaction of its own. The
// caller provides one, so that the steps and the new version number take effect together.
bool CollectionDatabase::migrateTo (sqlite::Connection& connection, int target)
{
    auto s = connection.prepare ("PRAGMA user_version");
    if (! s.valid() || s.step() != SQLITE_ROW)
        return false;
    const int current = (int) s.columnInt (0);
    s = {};

    // A file at version 2 with target 4 runs schemaSteps[2] and schemaSteps[3].
    for (int v = current + 1; v <= target && v <= schemaVersion; ++v)
        if (connection.exec (schemaSteps[v - 1]) != SQLITE_OK)
            return false;
    // Written only when going up, so a newer file is never marked as older.
    if (target > current)
        return connection.exec ("PRAGMA user_version=" + std::to_string (std::min (target, schemaVersion))) == SQLITE_OK;
    return true;
}

bool CollectionDatabase::migrate()
{
    const int found = version();
    if (found < 0)
        return false;
    // A newer file (from a later build) is used as it is: its additions are
    // beyond what this build reads.
    if (found >= schemaVersion)
        return true;

    // Version 0 is a database without tables, so there is nothing to copy.
    if (found > 0)
    {
        // A copy of the file as it was, before any step touches it.
        const auto backup = file.getSiblingFile (file.getFileNameWithoutExtension() + " (version " + juce::String (found) + ")")
                                .withFileExtension ("db")
                                .getNonexistentSibling();
        // VACUUM INTO also takes in what is still in the WAL, which a plain file copy would miss.
        // It cannot run inside a transaction, so it comes before the one below. A quote in the
        // path is doubled for the SQL literal. If the copy fails, the file is not migrated.
        const auto sql = "VACUUM INTO '" + backup.getFullPathName().replace ("'", "''").toStdString() + "'";
        if (db.exec (sql) != SQLITE_OK)
            return false;
    }

    // migrateTo() reads the version again inside the transaction, so steps that another process
    // has completed since the check above are not run twice.
    return inTransaction ([this] { return migrateTo (db, schemaVersion); });
}

void CollectionDatabase::moveAside (const juce::String& why)
{
    // Closed first, because some platforms do not move a file that is still open.
    db.close();
    const auto stamp = juce::Time::getCurrentTime().formatted ("%Y-%m-%d %H%M%S");
    const auto aside = file.getSiblingFile (file.getFileNameWithoutExtension() + " (damaged " + stamp + ")")
                           .withFileExtension ("db")
                           .getNonexistentSibling();
    const bool moved = file.moveFileTo (aside);
    // SQLite finds these two by the database's name. The WAL may hold committed data, so it has to
    // follow the file under its new name, and it must not be left beside the new collection.
    for (const char* suffix : { "-wal", "-shm" })
    {
        const auto extra = file.getSiblingFile (file.getFileName() + suffix);
        if (moved)
            extra.moveFileTo (aside.getSiblingFile (aside.getFileName() + suffix));
        else
            extra.deleteFile();
    }
    // With the old file still in place the next open would meet it again, so it is deleted when it
    // cannot be moved.
    if (! moved)
        file.deleteFile();

    message = "The collection file could not be read (" + why + "). "
              + (moved ? "It was kept as \"" + aside.getFileName() + "\" and a new collection was started."
                       : juce::String ("A new collection was started."))
              + " The banks are not affected.";
}

// Runs `body` in a transaction and commits if it returns true. The body may run more than once, so
// it must start afresh each time and leave nothing behind outside the database that a second run
// would spoil. A nested call has no rollback of its own: when it returns false, the outer body
// must return false too, or its partial writes are committed.
bool CollectionDatabase::inTransaction (const std::function<bool()>& body)
{
    if (! db.isOpen())
        return false;

    // Nested: part of the outer transaction.
    if (transactionDepth > 0)
        return body();

    // The steady clock keeps the limit right when the system time is changed.
    const auto giveUp = std::chrono::steady_clock::now() + writeWaitLimit;
    for (;;)
    {
        // Made anew in each round, so a retry begins a new transaction.
        sqlite::Transaction transaction (db);
        if (! transaction.began())
        {
            if (transaction.beginCode() == SQLITE_BUSY && std::chrono::steady_clock::now() < giveUp)
                continue;   // the busy timeout waited already; wait another round
            return false;
        }

        // Raised only while the body runs, so that calls such as add() made from within it join
        // this transaction instead of beginning a second one.
        ++transactionDepth;
        const bool ok = body();
        --transactionDepth;
        if (! ok)
            return false;

        const int rc = transaction.commit();
        if (rc == SQLITE_OK)
            return true;
        if (rc != SQLITE_BUSY || std::chrono::steady_clock::now() >= giveUp)
            return false;
        // A commit that met a busy reader rolls back and runs the body again.
    }
}

// Stores the program unless its exact fingerprint is already there, and notes where it came from.
// `added` tells of a new program, `newSource` of a new source row; a known program from a new
// origin sets only the second.
std::optional<CollectionDatabase::AddResult> CollectionDatabase::add (const ByteArray& record, const ProgramSource& source)
{
    if (! isOpen())
        return std::nullopt;

    std::optional<AddResult> result;
    inTransaction ([&]
    {
        // Fingerprints, name and category all derive from the normalised record, and that is also
        // what gets stored. program() therefore returns these bytes, not necessarily the ones
        // passed in.
        const auto normal = ProgramFingerprint::normalised (record);
        const auto exact = ProgramFingerprint::exact (normal);
        const auto name = ProgramFingerprint::name (normal);
        // A source time of 0 stands for now.
        const auto time = source.time != 0 ? source.time : now();

        // Local to the body, so a repeated run does not start with the id or flags of the one
        // before.
        AddResult r;
        // SQLite rejects new bindings on a statement that has been stepped and not reset, hence
        // the reset before each reuse.
        insertProgram.reset();
        insertProgram.bind (1, exact).bind (2, ProgramFingerprint::sound (normal)).bind (3, utf8 (name))
                     .bind (4, utf8 (nameKey (name))).bind (5, ProgramFingerprint::category (normal))
                     .bind (6, time).bind (7, (int) source.kind);
        if (insertProgram.run() != SQLITE_DONE)
            return false;

        // The count is 1 for a new row and 0 when the fingerprint was known. It must be read
        // before the next write replaces it.
        if (db.changes() == 1)
        {
            r.id = db.lastInsertId();
            r.added = true;
            insertRecord.reset();
            insertRecord.bind (1, r.id).bindBlob (2, normal.data(), normal.size());
            if (insertRecord.run() != SQLITE_DONE)
                return false;
        }
        else
        {
            // A known program keeps its row as it is: the favourite and deleted marks, the rating
            // and the first source kind do not change.
            findProgram.reset();
            findProgram.bind (1, exact);
            if (findProgram.step() != SQLITE_ROW)
                return false;
            r.id = findProgram.columnInt (0);
            // Reset at once, so that no open read outlasts the transaction.
            findProgram.reset();
        }

        // A file read again is the same source; a slot's history and every
        // reception are events of their own.
        bool known = false;
        if (! r.added && (source.kind == SourceKind::imported || source.kind == SourceKind::loaded))
        {
            findFileSource.reset();
            // Kind, origin and slot must all match; the time is not compared. The same program
            // loaded from a second origin thus gets a second source row.
            findFileSource.bind (1, r.id).bind (2, (int) source.kind).bind (3, utf8 (source.origin)).bind (4, source.slot);
            known = findFileSource.step() == SQLITE_ROW;
            findFileSource.reset();
        }

        if (! known)
        {
            insertSource.reset();
            insertSource.bind (1, r.id).bind (2, (int) source.kind).bind (3, utf8 (source.origin))
                        .bind (4, source.slot).bind (5, time);
            if (insertSource.run() != SQLITE_DONE)
                return false;
            r.newSource = true;
        }
        result = r;
        return true;
    });
    return result;
}

// Runs `sql` once per id in a single transaction, so one failure undoes the whole list. ?1 is the
// id, and `bindFirst` supplies the values from ?2 on. An id without a program changes nothing and
// is no error.
bool CollectionDatabase::idsStatement (const char* sql, const std::vector<std::int64_t>& ids,
                                       const std::function<void (sqlite::Statement&)>& bindFirst)
{
    return inTransaction ([&]
    {
        auto s = db.prepare (sql);
        if (! s.valid())
            return false;
        for (auto id : ids)
        {
            s.reset();
            bindFirst (s);
            s.bind (1, id);
            if (s.run() != SQLITE_DONE)
                return false;
        }
        return true;
    });
}

bool CollectionDatabase::setFavourite (const std::vector<std::int64_t>& ids, bool on)
{
    // The statement does not set `changed`, so the programs_updated trigger gives the row its new
    // number. The same holds for rating and deleted.
    return idsStatement ("UPDATE programs SET favourite = ?2 WHERE id = ?1", ids, [on] (auto& s) { s.bind (2, on ? 1 : 0); });
}

bool CollectionDatabase::setRating (const std::vector<std::int64_t>& ids, int rating)
{
    // Out of range values are pulled in: 7 becomes 5 and -1 becomes 0.
    const int r = juce::jlimit (0, 5, rating);
    return idsStatement ("UPDATE programs SET rating = ?2 WHERE id = ?1", ids, [r] (auto& s) { s.bind (2, r); });
}

bool CollectionDatabase::setDeleted (const std::vector<std::int64_t>& ids, bool deleted)
{
    // Only a mark: the bytes, tags and sources stay, so passing false brings the program back.
    return idsStatement ("UPDATE programs SET deleted = ?2 WHERE id = ?1", ids, [deleted] (auto& s) { s.bind (2, deleted ? 1 : 0); });
}

bool CollectionDatabase::addTag (const std::vector<std::int64_t>& ids, const juce::String& tag)
{
    // Adding, removing and filtering all trim the tag, so " bass " and "bass" are one.
    const auto t = utf8 (tag.trim());
    if (t.empty())
        return false;
    // Selecting the id from programs keeps an unknown id from getting a tag, which no foreign key
    // would prevent. The tag column ignores ASCII case, so adding "Bass" where "bass" exists is
    // ignored and the first spelling stays.
    return idsStatement ("INSERT OR IGNORE INTO tags (program_id, tag) SELECT id, ?2 FROM programs WHERE id = ?1", ids,
                         [&t] (auto& s) { s.bind (2, std::string_view (t)); });
}

bool CollectionDatabase::removeTag (const std::vector<std::int64_t>& ids, const juce::String& tag)
{
    const auto t = utf8 (tag.trim());
    // The comparison takes the column's NOCASE rule, so "BASS" removes "bass". Removing a tag that
    // is not there still succeeds.
    return idsStatement ("DELETE FROM tags WHERE program_id = ?1 AND tag = ?2", ids,
                         [&t] (auto& s) { s.bind (2, std::string_view (t)); });
}

//==============================================================================
CollectionPage CollectionDatabase::search (const CollectionQuery& q)
{
    // Inside a transaction the rows may still be rolled back: never held.
    if (isOpen() && CollectionSearchIndex::answers (q) && sqlite3_get_autocommit (db.handle()) != 0
        && searchIndex.refresh (db))
        return searchIndex.search (q);
    // Reached when the index does not answer this kind of query, when a transaction is open, or
    // when the refresh fails.
    return searchFile (q);
}

CollectionPage CollectionDatabase::searchWithoutWaiting (const CollectionQuery& q)
{
    // Unlike search(), this does not start on an index that has not been loaded from this
    // connection; the query then goes to the file.
    if (isOpen() && CollectionSearchIndex::answers (q) && sqlite3_get_autocommit (db.handle()) != 0
        && searchIndex.isLoadedFrom (db) && searchIndex.refresh (db, false))
        return searchIndex.search (q);
    return searchFile (q);
}

CollectionSearchIndex::Load CollectionDatabase::loadSearchIndex (int rows)
{
    // Autocommit is off inside a transaction, whose rows may still be rolled back, so none are
    // loaded then.
    if (! isOpen() || sqlite3_get_autocommit (db.handle()) == 0)
        return CollectionSearchIndex::Load::failed;
    return searchIndex.loadSome (db, rows);
}

namespace
{
    // The filters of a query as SQL on programs p, with their values.
    struct Filter
    {
        // A condition that is always true, so each filter can simply append its own AND.
        std::string where = " WHERE 1";
        std::string text;
        std::vector<std::string> tags;
        bool narrows = false;   // anything beyond the deleted ones

        explicit Filter (const CollectionQuery& q) : text (utf8 (nameKey (q.text)))
        {
            if (! q.showDeleted)
                where += " AND p.deleted = 0";
            if (q.text.isNotEmpty())
                where += " AND instr (p.name_key, ?1) > 0";
            // Categories, rating and source kind are numbers and are written into the SQL
            // directly; the search text and the tags are strings and are bound.
            if (! q.categories.empty())
            {
                where += " AND p.category IN (";
                for (size_t i = 0; i < q.categories.size(); ++i)
                {
                    if (i > 0)
                        where += ",";
                    where += std::to_string (q.categories[i]);
                }
                where += ")";
            }
            if (q.favouritesOnly)
                where += " AND p.favourite = 1";
            if (q.minimumRating > 0)
                where += " AND p.rating >= " + std::to_string (q.minimumRating);
            // Each tag adds its own condition, so a program must carry all of them. Their
            // parameters start at ?10, clear of ?1 for the text and of ?2 and ?3 for limit and
            // offset: two tags use ?10 and ?11.
            for (int i = 0; i < q.tags.size(); ++i)
            {
                where += " AND p.id IN (SELECT program_id FROM tags WHERE tag = ?" + std::to_string (10 + i) + ")";
                tags.push_back (utf8 (q.tags[i].trim()));
            }
            if (q.source)
                where += " AND EXISTS (SELECT 1 FROM sources s WHERE s.program_id = p.id AND s.kind = "
                         + std::to_string ((int) *q.source) + ")";
            // showDeleted is left out on purpose: readGroups() uses this to skip a subquery that
            // would select every live group anyway.
            narrows = q.text.isNotEmpty() || ! q.categories.empty() || q.favouritesOnly || q.minimumRating > 0
                      || ! q.tags.isEmpty() || q.source.has_value();
        }

        void bind (sqlite::Statement& s) const
        {
            // The same condition as in the constructor: without a search text the SQL has no ?1 to
            // bind.
            if (! text.empty())
                s.bind (1, std::string_view (text));
            for (size_t i = 0; i < tags.size(); ++i)
                s.bind (10 + (int) i, std::string_view (tags[i]));
        }
    };
}

CollectionPage CollectionDatabase::searchFile (const CollectionQuery& q)
{
    CollectionPage page;
    if (! isOpen())
        return page;

    if (q.grouping != CollectionQuery::Grouping::none)
        return searchGroups (q);

    const Filter filter (q);
    const auto& where = filter.where;

    const char* dir = q.descending ? " DESC" : "";
    std::string order;
    // Each order ends with p.id, so that programs with equal keys keep their places and none is
    // repeated or skipped from one page to the next. `descending` turns the chosen column, and for
    // dates the id as well; the name as second key always ascends.
    switch (q.order)
    {
        case CollectionQuery::Order::name: order = std::string ("p.name_key") + dir + ", p.id"; break;
        case CollectionQuery::Order::category: order = std::string ("p.category") + dir + ", p.name_key, p.id"; break;
        case CollectionQuery::Order::rating: order = std::string ("p.rating") + dir + ", p.name_key, p.id"; break;
        case CollectionQuery::Order::date: order = std::string ("p.added") + dir + ", p.id" + dir; break;
        case CollectionQuery::Order::source: order = std::string ("p.source_kind") + dir + ", p.name_key, p.id"; break;
    }

    // The page and the count in one statement, so in one snapshot (the
    // count's subquery runs once). In name order the page walks the
    // (deleted, name) index and stops after its last row.
    const int offset = std::max (0, q.offset), limit = std::max (0, q.limit);
    if (limit > 0)
    {
        auto s = db.prepare (std::string ("SELECT ") + rowColumns + ", (SELECT count (*) FROM programs p" + where + ")"
                             + " FROM programs p" + where + " ORDER BY " + order + " LIMIT ?2 OFFSET ?3");
        filter.bind (s);
        s.bind (2, limit).bind (3, offset);
        while (s.step() == SQLITE_ROW)
        {
            page.rows.push_back (readRow (s));
            // The count follows the eight columns of rowColumns and is the same on every row.
            page.total = (int) s.columnInt (8);
        }
    }
    // Without a row there is no count either, so it is asked for separately. With offset 200 and
    // 150 matches the page is empty but the total is 150; a limit of 0 asks for the total alone.
    if (page.rows.empty())
    {
        auto count = db.prepare ("SELECT count (*) FROM programs p" + where);
        filter.bind (count);
        if (count.step() == SQLITE_ROW)
            page.total = (int) count.columnInt (0);
    }
    return page;
}

// Fills `grouped` with the whole list of headings and programs for a query, or leaves it when it
// is still valid. False means that it could not be read.
bool CollectionDatabase::readGroups (const CollectionQuery& q)
{
    auto key = q;
    // Offset and limit are taken out of the key, so paging through one view reuses one list.
    key.offset = key.limit = 0;
    auto version = db.prepare ("PRAGMA data_version");
    if (! version.valid() || version.step() != SQLITE_ROW)
        return false;
    const auto v = version.columnInt (0);
    // data_version moves when another connection commits, but not for writes of this one; the
    // connection's own count of changes covers those. Both must be unchanged for the list to be
    // reused.
    const auto own = (std::int64_t) sqlite3_total_changes64 (db.handle());
    // Inside a transaction the rows may still be rolled back: read afresh, kept for nothing.
    const bool keep = sqlite3_get_autocommit (db.handle()) != 0;
    if (keep && grouped.query == key && grouped.dataVersion == v && grouped.ownChanges == own)
        return true;
    grouped = {};

    // The key that makes a group, and what the groups are ordered by. The
    // groups come from a scan of the live programs' (key, other) index.
    const bool bySound = q.grouping == CollectionQuery::Grouping::sameSoundOtherNames;
    const std::string k = bySound ? "sound" : "name_key";
    const std::string other = bySound ? "name_key" : "sound";
    const std::string index = bySound ? "programs_live_sound_name" : "programs_live_name_sound";
    // A group counts only if it holds at least two different values of the other column, which is
    // when the smallest and largest differ. One sound named "brass" and "horn" qualifies; two
    // programs both named "brass" do not.
    std::string sql = "SELECT p.id, p." + k + " FROM programs p INDEXED BY " + index + " WHERE p.deleted = 0 AND p." + k + " IN (SELECT " + k
                    + " FROM programs INDEXED BY " + index + " WHERE deleted = 0 GROUP BY " + k
                    + " HAVING min (" + other + ") <> max (" + other + "))";
    const Filter filter (q);
    // The filter chooses groups, not members: if one program of a group matches, its other live
    // members are listed with it.
    if (filter.narrows)
        sql += " AND p." + k + " IN (SELECT p." + k + " FROM programs p" + filter.where + ")";
    // The loop below compares a row only with the one before, so a group's rows must be adjacent.
    // Sounds are ordered by their first name, then by the sound itself, which keeps two groups
    // with the same first name apart.
    sql += bySound ? " ORDER BY min (p.name_key) OVER (PARTITION BY p.sound), p.sound, p.name_key, p.id"
                   : " ORDER BY p.name_key, p.added, p.id";

    auto ids = db.prepare (sql);
    if (! ids.valid())
        return false;
    filter.bind (ids);

    std::string last;
    int rc;
    while ((rc = ids.step()) == SQLITE_ROW)
    {
        const auto group = ids.columnTextView (1);
        // The test for an empty list is needed because the first key may be an empty name, which
        // would equal the initial `last`.
        if (grouped.groups.empty() || group != last)
        {
            // Copied into a string, because the text of a column is valid only until the next
            // step.
            last = group;
            grouped.groups.push_back ({ ids.columnInt (0), 0 });
            // Id 0 marks a heading. Groups of 2 and 3 programs therefore give 7 entries in
            // `shown`.
            grouped.shown.push_back ({ 0, (int) grouped.groups.size() - 1 });
        }
        ++grouped.groups.back().second;
        grouped.shown.push_back ({ ids.columnInt (0), (int) grouped.groups.size() - 1 });
    }
    // An error part way would leave a shortened list, so it is dropped.
    if (rc != SQLITE_DONE)
    {
        grouped = {};
        return false;
    }
    if (keep)
    {
        grouped.query = key;
        grouped.dataVersion = v;
        grouped.ownChanges = own;
    }
    return true;
}

// Cuts a page out of the list from readGroups() and reads just those programs. Offset, limit and
// total count headings as well as programs, so a page can begin in the middle of a group.
CollectionPage CollectionDatabase::searchGroups (const CollectionQuery& q)
{
    CollectionPage page;
    if (! isOpen() || q.grouping == CollectionQuery::Grouping::none || ! readGroups (q))
        return page;

    const auto& shown = grouped.shown;
    page.total = (int) shown.size();
    page.groups = (int) grouped.groups.size();
    // Both ends are held within the list: with 7 entries, offset 5 and limit 10 give entries 5 and
    // 6.
    const auto first = std::min (shown.size(), (size_t) std::max (0, q.offset));
    const auto end = std::min (shown.size(), first + (size_t) std::max (0, q.limit));
    auto row = db.prepare (std::string ("SELECT ") + rowColumns + " FROM programs p WHERE p.id = ?1");
    for (auto i = first; i < end; ++i)
    {
        const auto& s = shown[i];
        const auto& group = grouped.groups[(size_t) s.group];
        row.reset();
        // A heading has no program of its own and borrows the first one of its group for the name.
        row.bind (1, s.id != 0 ? s.id : group.first);
        // A program that can no longer be read is passed over, which makes the page shorter than
        // its limit.
        if (row.step() != SQLITE_ROW)
            continue;
        if (s.id != 0)
            page.rows.push_back (readRow (row));
        else
        {
            // The heading: the group's first name, and its size.
            CollectionRow heading;
            heading.name = fromUtf8 (row.columnText (1));
            heading.groupSize = group.second;
            page.rows.push_back (heading);
        }
    }
    return page;
}

// Finds programs marked as deleted too. A program without a row in records yields nothing, because
// of the join.
std::optional<StoredProgram> CollectionDatabase::program (std::int64_t id)
{
    auto s = db.prepare (std::string ("SELECT ") + rowColumns + ", r.bytes FROM programs p JOIN records r ON r.program_id = p.id WHERE p.id = ?1");
    s.bind (1, id);
    if (s.step() != SQLITE_ROW)
        return std::nullopt;

    StoredProgram p;
    p.row = readRow (s);
    p.record = s.columnBlob (8);

    // Oldest first; the id settles entries with the same time.
    auto sources = db.prepare ("SELECT kind, origin, slot, time FROM sources WHERE program_id = ?1 ORDER BY time, id");
    sources.bind (1, id);
    while (sources.step() == SQLITE_ROW)
        p.sources.push_back ({ (SourceKind) sources.columnInt (0), fromUtf8 (sources.columnText (1)),
                               (int) sources.columnInt (2), sources.columnInt (3) });

    auto tags = db.prepare ("SELECT tag FROM tags WHERE program_id = ?1 ORDER BY tag");
    tags.bind (1, id);
    while (tags.step() == SQLITE_ROW)
        p.tags.add (fromUtf8 (tags.columnText (0)));
    return p;
}

// o is the program asked about, p the ones compared with it. Names are compared by name_key, so a
// difference in case alone is not another name. The program itself may be deleted, but the ones
// listed are live.
std::vector<CollectionRow> CollectionDatabase::sameSoundOtherNames (std::int64_t id)
{
    auto s = db.prepare (std::string ("SELECT ") + rowColumns + " FROM programs p JOIN programs o ON o.id = ?1"
                         " WHERE p.sound = o.sound AND p.name_key <> o.name_key AND p.deleted = 0 ORDER BY p.name_key, p.id");
    s.bind (1, id);
    return rowsOf (s);
}

// The counterpart for names, listed from the earliest added on.
std::vector<CollectionRow> CollectionDatabase::sameNameOtherSound (std::int64_t id)
{
    auto s = db.prepare (std::string ("SELECT ") + rowColumns + " FROM programs p JOIN programs o ON o.id = ?1"
                         " WHERE p.name_key = o.name_key AND p.sound <> o.sound AND p.deleted = 0 ORDER BY p.added, p.id");
    s.bind (1, id);
    return rowsOf (s);
}

// Newest first. Only sources of kind `replaced` count, so a program merely seen with this slot
// number is left out, while one since marked as deleted still appears.
std::vector<SlotHistoryEntry> CollectionDatabase::historyOfSlot (int slot)
{
    std::vector<SlotHistoryEntry> history;
    auto s = db.prepare (std::string ("SELECT ") + rowColumns + ", s.origin, s.time FROM sources s JOIN programs p ON p.id = s.program_id"
                         " WHERE s.slot = ?1 AND s.kind = ?2 ORDER BY s.time DESC, s.id DESC");
    s.bind (1, slot).bind (2, (int) SourceKind::replaced);
    while (s.step() == SQLITE_ROW)
        history.push_back ({ readRow (s), fromUtf8 (s.columnText (8)), s.columnInt (9) });
    return history;
}

// Includes the programs marked as deleted; 0 also stands for a failed read.
std::int64_t CollectionDatabase::programCount()
{
    auto s = db.prepare ("SELECT count(*) FROM programs");
    return s.step() == SQLITE_ROW ? s.columnInt (0) : 0;
}

std::int64_t CollectionDatabase::sourceCount()
{
    auto s = db.prepare ("SELECT count(*) FROM sources");
    return s.step() == SQLITE_ROW ? s.columnInt (0) : 0;
}
