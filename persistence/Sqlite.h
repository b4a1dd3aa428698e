#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A thin owner of SQLite's handles: one connection, its prepared statements
// and its transactions, each released by its destructor. Errors are returned
// as codes (never thrown); the last message stays on the connection.
namespace sqlite
{
    class Statement;

    class Connection
    {
    public:
        Connection() = default;
        ~Connection();
        Connection (Connection&& other) noexcept;
        Connection& operator= (Connection&& other) noexcept;
        Connection (const Connection&) = delete;
        Connection& operator= (const Connection&) = delete;

        // SQLITE_OK or the open's error (the connection then stays closed).
        int open (const std::string& path, bool readOnly = false);
        void close();
        bool isOpen() const { return db != nullptr; }

        // Runs statements without results; SQLITE_OK or the first error.
        int exec (std::string_view sql);
        Statement prepare (std::string_view sql);

        std::string lastError() const;
        std::int64_t lastInsertId() const;
        int changes() const;
        sqlite3* handle() const { return db; }

    private:
        sqlite3* db = nullptr;
    };

    class Statement
    {
    public:
        Statement() = default;
        Statement (sqlite3* db, std::string_view sql);
        ~Statement();
        Statement (Statement&& other) noexcept;
        Statement& operator= (Statement&& other) noexcept;
        Statement (const Statement&) = delete;
        Statement& operator= (const Statement&) = delete;

        bool valid() const { return stmt != nullptr; }
        int prepareResult() const { return prepared; }

        // Parameters count from 1, as SQLite's do.
        Statement& bind (int index, std::int64_t value);
        Statement& bind (int index, int value) { return bind (index, (std::int64_t) value); }
        Statement& bind (int index, std::string_view text);
        Statement& bindBlob (int index, const void* data, std::size_t size);
        Statement& bindNull (int index);

        // SQLITE_ROW, SQLITE_DONE or an error.
        int step();
        // Runs to the end; SQLITE_DONE or an error.
        int run();
        void reset();

        std::int64_t columnInt (int column) const;
        std::string columnText (int column) const;
        // The text without a copy, valid until the next step or reset.
        std::string_view columnTextView (int column) const;
        std::vector<std::uint8_t> columnBlob (int column) const;
        bool columnIsNull (int column) const;

    private:
        sqlite3_stmt* stmt = nullptr;
        int prepared = SQLITE_MISUSE;
    };

    // BEGIN IMMEDIATE on construction (so a writer waits for the write lock
    // at the start, inside the busy timeout, and never deadlocks upgrading a
    // read); ROLLBACK unless commit() succeeded.
    class Transaction
    {
    public:
        explicit Transaction (Connection& connection);
        ~Transaction();
        Transaction (const Transaction&) = delete;
        Transaction& operator= (const Transaction&) = delete;

        bool began() const { return beginResult == SQLITE_OK; }
        int beginCode() const { return beginResult; }
        int commit();

    private:
        Connection& connection;
        int beginResult;
        bool done = false;
    };
}
