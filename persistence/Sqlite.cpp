/*
 * Wraps SQLite's C handles in movable owners, so that connections, statements and transactions end
 * with their objects. A Connection prepares Statements, which are bound, stepped, read by column
 * and reset for another round. Failures are reported as SQLite result codes, not exceptions, and a
 * statement that failed to prepare answers SQLITE_MISUSE or empty values. A Transaction works
 * through its Connection, which must outlive it.
 */
#include "persistence/Sqlite.h"

#include <utility>

namespace sqlite
{
    Connection::~Connection() { close(); }

    Connection::Connection (Connection&& other) noexcept : db (std::exchange (other.db, nullptr)) {}

    Connection& Connection::operator= (Connection&& other) noexcept
    {
        // Without this test a move onto itself would close the database and leave the object
        // empty.
        if (this != &other)
        {
            close();
            db = std::exchange (other.db, nullptr);
        }
        return *this;
    }

    int Connection::open (const std::string& path, bool readOnly)
    {
        close();
        // NOMUTEX leaves out SQLite's own lock on the connection, so two threads must not use one
        // connection, or its statements, at the same time.
        const int flags = (readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
                          | SQLITE_OPEN_NOMUTEX;
        const int rc = sqlite3_open_v2 (path.c_str(), &db, flags, nullptr);
        // SQLite usually hands out a handle even when opening fails, and it has to be closed.
        // lastError then says "not open", so the returned code is what tells the reason.
        if (rc != SQLITE_OK)
            close();
        return rc;
    }

    void Connection::close()
    {
        // Statements are owned elsewhere and finalised first; v2 defers the
        // close until the last one goes, should one outlive the connection.
        if (db != nullptr)
            sqlite3_close_v2 (std::exchange (db, nullptr));
    }

    int Connection::exec (std::string_view sql)
    {
        if (db == nullptr)
            return SQLITE_MISUSE;
        // Copied because sqlite3_exec needs a terminating zero, which a string_view need not have.
        return sqlite3_exec (db, std::string (sql).c_str(), nullptr, nullptr, nullptr);
    }

    Statement Connection::prepare (std::string_view sql) { return Statement (db, sql); }

    std::string Connection::lastError() const { return db != nullptr ? sqlite3_errmsg (db) : "not open"; }
    std::int64_t Connection::lastInsertId() const { return db != nullptr ? sqlite3_last_insert_rowid (db) : 0; }
    int Connection::changes() const { return db != nullptr ? sqlite3_changes (db) : 0; }

    //==============================================================================
    Statement::Statement (sqlite3* db, std::string_view sql)
    {
        if (db == nullptr)
            return;
        // The length is passed, so the text needs no terminating zero. Only the first statement in
        // it is compiled; the null last argument drops the rest.
        prepared = sqlite3_prepare_v2 (db, sql.data(), (int) sql.size(), &stmt, nullptr);
        if (prepared != SQLITE_OK)
        {
            sqlite3_finalize (stmt);
            stmt = nullptr;
        }
    }

    // Finalising null does nothing, which covers moved-from and failed statements.
    Statement::~Statement() { sqlite3_finalize (stmt); }

    Statement::Statement (Statement&& other) noexcept
        : stmt (std::exchange (other.stmt, nullptr)), prepared (other.prepared) {}

    Statement& Statement::operator= (Statement&& other) noexcept
    {
        if (this != &other)
        {
            sqlite3_finalize (stmt);
            stmt = std::exchange (other.stmt, nullptr);
            prepared = other.prepared;
        }
        return *this;
    }

    Statement& Statement::bind (int index, std::int64_t value)
    {
        if (stmt != nullptr)
            sqlite3_bind_int64 (stmt, index, value);
        return *this;
    }

    Statement& Statement::bind (int index, std::string_view text)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's buffer may
        // be gone by the time of step. Parameter indexes start at 1.
        if (stmt != nullptr)
            sqlite3_bind_text (stmt, index, text.data(), (int) text.size(), SQLITE_TRANSIENT);
        return *this;
    }

    Statement& Statement::bindBlob (int index, const void* data, std::size_t size)
    {
        if (stmt != nullptr)
            sqlite3_bind_blob (stmt, index, data, (int) size, SQLITE_TRANSIENT);
        return *this;
    }

    Statement& Statement::bindNull (int index)
    {
        if (stmt != nullptr)
            sqlite3_bind_null (stmt, index);
        return *this;
    }

    int Statement::step() { return stmt != nullptr ? sqlite3_step (stmt) : SQLITE_MISUSE; }

    int Statement::run()
    {
        int rc;
        // Rows are passed over unread. Success is therefore SQLITE_DONE, not SQLITE_OK.
        while ((rc = step()) == SQLITE_ROW) {}
        return rc;
    }

    void Statement::reset()
    {
        if (stmt != nullptr)
        {
            sqlite3_reset (stmt);
            // sqlite3_reset alone keeps the old values; cleared, a parameter that is not bound
            // again is NULL in the next round.
            sqlite3_clear_bindings (stmt);
        }
    }

    std::int64_t Statement::columnInt (int column) const { return stmt != nullptr ? sqlite3_column_int64 (stmt, column) : 0; }

    // The view points into SQLite's memory and ends with the next step, reset or finalise, or a
    // type conversion of the column; columnText gives a copy that lasts.
    std::string_view Statement::columnTextView (int column) const
    {
        if (stmt == nullptr)
            return {};
        const auto* text = sqlite3_column_text (stmt, column);
        return text != nullptr ? std::string_view (reinterpret_cast<const char*> (text), (size_t) sqlite3_column_bytes (stmt, column))
                               : std::string_view();
    }

    std::string Statement::columnText (int column) const
    {
        if (stmt == nullptr)
            return {};
        const auto* text = sqlite3_column_text (stmt, column);
        return text != nullptr ? std::string (reinterpret_cast<const char*> (text), (size_t) sqlite3_column_bytes (stmt, column))
                               : std::string();
    }

    std::vector<std::uint8_t> Statement::columnBlob (int column) const
    {
        if (stmt == nullptr)
            return {};
        const auto* data = static_cast<const std::uint8_t*> (sqlite3_column_blob (stmt, column));
        // NULL and a blob of zero length both come back empty; columnIsNull tells them apart.
        return data != nullptr ? std::vector<std::uint8_t> (data, data + sqlite3_column_bytes (stmt, column))
                               : std::vector<std::uint8_t>();
    }

    bool Statement::columnIsNull (int column) const
    {
        return stmt == nullptr || sqlite3_column_type (stmt, column) == SQLITE_NULL;
    }

    //==============================================================================
    Transaction::Transaction (Connection& c) : connection (c), beginResult (c.exec ("BEGIN IMMEDIATE")) {}

    Transaction::~Transaction()
    {
        if (began() && ! done)
            connection.exec ("ROLLBACK");
    }

    int Transaction::commit()
    {
        if (! began() || done)
            return SQLITE_MISUSE;
        const int rc = connection.exec ("COMMIT");
        // A failed commit leaves done unset, so it can be tried again, and otherwise the
        // destructor rolls back.
        if (rc == SQLITE_OK)
            done = true;
        return rc;
    }
}
