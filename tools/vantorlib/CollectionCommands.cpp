// collection import, search and export, and what info says of a collection
// file. Every write goes through the process's CollectionWriter, as the
// plug-in's do, so a running plug-in and this program write at once.

#include "tools/vantorlib/CommandSupport.h"

#include "model/ObjProgramClass.h"
#include "model/ProgramPacking.h"
#include "persistence/CollectionDatabase.h"
#include "persistence/CollectionImport.h"
#include "persistence/CollectionWriter.h"
#include "persistence/SafeFileWrite.h"

#include <climits>
#include <cstring>
#include <iomanip>

namespace vantorlib
{
namespace
{
    // A juce::var holds its DynamicObject by reference count, so copies of the returned var share
    // one object. Each call makes a fresh one, which lets a caller go on adding properties without
    // touching another row's.
    juce::var object() { return juce::var (new juce::DynamicObject()); }
    // The var must come from object(): for any other kind getDynamicObject() gives null, and it is
    // dereferenced here. Properties keep the order in which they are set, so the order of the
    // calls is the order of the printed JSON.
    void set (juce::var& o, const char* key, const juce::var& value) { o.getDynamicObject()->setProperty (key, value); }

    // Pads by characters, not bytes, so that names with non-ASCII letters still line up: "Café" is
    // 4 characters but 5 bytes of UTF-8, and at width 18 it gets 14 spaces, where std::setw would
    // give 13. A name as long as the width or longer is returned whole.
    std::string padded (const juce::String& s, int width)
    {
        auto result = s.toStdString();
        if (s.length() < width)
            result.append ((std::size_t) (width - s.length()), ' ');
        return result;
    }

    // Valid numbers run from 0 to 25. The usage message in queryFrom and the help texts in
    // collectionCommands spell that range out, so they have to change together with this.
    constexpr int categoryCount = 26;

    // A category by its name (any case) or number.
    std::optional<int> parseCategory (const std::string& text)
    {
        const auto t = juce::String::fromUTF8 (text.c_str()).trim();
        // The isNotEmpty test is needed because containsOnly is true of an empty string, which
        // would otherwise be read as category 0.
        if (t.containsOnly ("0123456789") && t.isNotEmpty())
        {
            const int n = t.getIntValue();
            // Digits are taken as a number and never tried as a name: "25" gives 25, "26" gives
            // nothing.
            return n < categoryCount ? std::optional<int> (n) : std::nullopt;
        }
        for (int n = 0; n < categoryCount; ++n)
            if (ObjProgramClass::Category (n).equalsIgnoreCase (t))
                return n;
        return std::nullopt;
    }

    // Why the file is no collection this program can read, or nothing.
    std::optional<std::string> collectionProblem (const juce::File& file)
    {
        // The checks run from cheap to costly, and each relies on the ones before it, so the user
        // gets the most specific reason. An empty file, for instance, is reported as empty and not
        // as a file of the wrong kind.
        if (file.isDirectory())
            return "is a directory";
        if (! file.existsAsFile())
            return "no such file (the plug-in starts its collection once it has run)";
        if (file.getSize() == 0)
            return "is empty (0 bytes)";

        // Looked at before SQLite is involved, since opening a connection does not read the file:
        // a text file would otherwise fail only at the first statement and be reported as a
        // damaged collection.
        if (! isCollectionFile (file))
            return "is no collection database (no SQLite file)";

        sqlite::Connection db;
        if (db.open (file.getFullPathName().toStdString()) != SQLITE_OK)
            return "cannot be opened";
        // Waits up to 5 seconds for a lock that a running plug-in may hold while it writes.
        // Without the wait, the check below would fail at once on a busy file and the message
        // would speak of damage.
        sqlite3_busy_timeout (db.handle(), 5000);
        // The argument 1 stops the check at its first finding, as only one is reported. An intact
        // database answers with a single row, "ok".
        auto check = db.prepare ("PRAGMA quick_check(1)");
        if (! check.valid() || check.step() != SQLITE_ROW || check.columnText (0) != "ok")
        {
            // Its first finding, on one line.
            auto why = juce::String (check.valid() && check.columnText (0).size() > 0 ? check.columnText (0) : db.lastError());
            // Index 0 is fine even when there is no text at all: StringArray returns an empty
            // string for an index out of range.
            return "is a damaged collection database (" + juce::StringArray::fromLines (why)[0].toStdString() + ")";
        }
        // Table names are unique in a database, so a count of 3 means that all three are there. A
        // database with only programs and sources counts 2 and is turned away.
        auto tables = db.prepare ("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('programs', 'records', 'sources')");
        if (! tables.valid() || tables.step() != SQLITE_ROW || tables.columnInt (0) != 3)
            return "is a SQLite database but no collection";
        return std::nullopt;
    }

    std::string outcomeText (const CollectionImport::FileOutcome& f)
    {
        return f.text().toStdString();
    }

    // The query of search and export: TEXT and the filters.
    struct Query
    {
        CollectionQuery query;
        // The filters as they were understood, printed under "query" by --json. A filter that was
        // not given has no property here.
        juce::var json;
    };

    // Returns nothing once the usage message is written, so callers only have to return exitUsage.
    std::optional<Query> queryFrom (const Context& c, const std::string& command)
    {
        if (c.args.positional.size() != 1)
        {
            c.usage (command, "give one TEXT (\"\" for every program)");
            return std::nullopt;
        }
        Query q;
        q.query.text = juce::String::fromUTF8 (c.args.positional[0].c_str());
        // Lifts the page limit: search prints and export writes every match, not just a first
        // page.
        q.query.limit = INT_MAX;
        q.json = object();
        set (q.json, "text", q.query.text);
        if (auto category = c.args.value ("--category"))
        {
            const auto n = parseCategory (*category);
            if (! n)
            {
                c.usage (command, "'" + *category + "' is no category (a name such as Pads, or 0-25)");
                return std::nullopt;
            }
            // The query gets the number and the JSON the category's own name, so "--category"
            // gives the same output whether a name in any case or a number was typed.
            q.query.categories.push_back (*n);
            set (q.json, "category", ObjProgramClass::Category (*n));
        }
        if (c.args.has ("--favourites"))
        {
            q.query.favouritesOnly = true;
            set (q.json, "favourites", true);
        }
        if (auto tag = c.args.value ("--tag"))
        {
            // Trimmed first, so that a tag of blanks only is refused like an empty one.
            const auto t = juce::String::fromUTF8 (tag->c_str()).trim();
            if (t.isEmpty())
            {
                c.usage (command, "--tag needs a tag");
                return std::nullopt;
            }
            q.query.tags.add (t);
            set (q.json, "tag", t);
        }
        return q;
    }

    // Checked first, so that a damaged file is reported and left alone (the
    // plug-in moves it aside and tells its user when it next opens it).
    std::optional<juce::File> readableCollection (const Context& c)
    {
        const auto file = c.collectionFile();
        if (auto problem = collectionProblem (file))
        {
            c.badInput (file, { *problem, std::nullopt });
            return std::nullopt;
        }
        return file;
    }

    // Shared by search and export, so a program looks the same in both outputs; export then adds
    // the bank and program numbers to the returned object.
    juce::var rowJson (const CollectionRow& r)
    {
        auto o = object();
        set (o, "id", (juce::int64) r.id);
        set (o, "name", r.name);
        set (o, "category", ObjProgramClass::Category (r.category));
        set (o, "categoryNumber", r.category);
        set (o, "favourite", r.favourite);
        set (o, "rating", r.rating);
        set (o, "added", (juce::int64) r.added);
        set (o, "source", sourceKindText (r.source));
        return o;
    }

    //==========================================================================
    int collectionImport (Context& c)
    {
        if (c.args.positional.empty())
            return c.usage ("collection import", "give a file, folder or .zip to import");

        // All paths are checked before the import begins. A mistyped third path therefore stops
        // the run before the first two are imported, which is what the message promises.
        juce::Array<juce::File> paths;
        for (const auto& p : c.args.positional)
        {
            const auto file = fileFromArgument (p);
            if (! file.exists())
                return c.badInput (file, { "no such file or folder; nothing imported", std::nullopt });
            paths.add (file);
        }

        // Unlike search and export, import accepts a collection file that does not exist yet; only
        // an existing one has to pass the check.
        const auto dbFile = c.collectionFile();
        if (dbFile.exists())
            if (auto problem = collectionProblem (dbFile))
                return c.badInput (dbFile, { *problem + "; nothing imported", std::nullopt });

        auto writer = CollectionWriter::forFile (dbFile);
        CollectionImport::Options options;
        // With --json, stdout must hold nothing but the one JSON value, so no progress lines are
        // set up. Otherwise each file's line is flushed at once, so that a long import shows its
        // progress through a pipe too. Capturing c by reference is fine, as importPaths is called
        // within this function.
        if (! c.args.has ("--json"))
            options.progress = [&c] (const CollectionImport::FileOutcome& f, int, int) { c.out << outcomeText (f) << "\n" << std::flush; };
        const auto report = CollectionImport::importPaths (*writer, paths, options);
        // Comes before any result is printed, so that the command does not report the import as
        // finished while the writer still has work.
        writer->waitUntilIdle();

        if (c.args.has ("--json"))
        {
            juce::Array<juce::var> files;
            for (const auto& f : report.files)
            {
                auto o = object();
                set (o, "file", f.file);
                // A skipped file is "skipped" whatever its counts. Of the others, one new program
                // is enough for "imported": 3 new and 2 known programs give "imported" with
                // duplicates 2, and "duplicate" is left for files that added nothing.
                set (o, "outcome", f.skipped.isNotEmpty() ? "skipped" : (f.imported > 0 ? "imported" : "duplicate"));
                set (o, "imported", f.imported);
                set (o, "duplicates", f.duplicates);
                if (f.skipped.isNotEmpty())
                    set (o, "reason", f.skipped);
                if (f.note.isNotEmpty())
                    set (o, "note", f.note);
                files.add (o);
            }
            auto o = object();
            set (o, "collection", dbFile.getFullPathName());
            set (o, "files", files);
            set (o, "imported", report.imported);
            set (o, "duplicates", report.duplicates);
            set (o, "skippedFiles", report.skippedFiles);
            printJson (c.out, o);
        }

        // Tested after the JSON, so the outcomes per file are printed even when the import failed.
        // The JSON does not carry this error; a script learns of it from the exit code.
        if (report.error.isNotEmpty())
        {
            c.err << "vantor-lib: " << dbFile.getFullPathName() << ": " << report.error << "\n";
            return exitWriteFailed;
        }
        // The summary goes to err, which leaves stdout to the file lines or the JSON.
        c.err << report.files.size() << " files: " << report.imported << " programs imported, " << report.duplicates
              << " duplicates, " << report.skippedFiles << " files skipped, into " << dbFile.getFullPathName() << "\n";
        return exitOk;
    }

    int collectionSearch (Context& c)
    {
        const auto q = queryFrom (c, "collection search");
        if (! q)
            return exitUsage;
        const auto file = readableCollection (c);
        if (! file)
            return exitBadInput;

        CollectionDatabase db (*file, CollectionDatabase::Role::reader);
        if (! db.isOpen())
            return c.badInput (*file, { "cannot be read", std::nullopt });
        const auto page = db.search (q->query);

        if (c.args.has ("--json"))
        {
            juce::Array<juce::var> rows;
            for (const auto& r : page.rows)
                rows.add (rowJson (r));
            auto o = object();
            set (o, "collection", file->getFullPathName());
            set (o, "query", q->json);
            set (o, "total", page.total);
            set (o, "programs", rows);
            printJson (c.out, o);
            return exitOk;
        }

        // setw holds for the next item only, so it right-aligns the id in 8 columns and leaves the
        // name to padded().
        for (const auto& r : page.rows)
            c.out << std::setw (8) << r.id << "  " << padded (r.name, 18) << ObjProgramClass::Category (r.category)
                  << (r.favourite ? "  favourite" : "") << "\n";
        // No match is a normal answer here and exits with exitOk, whereas export treats it as bad
        // input.
        c.err << page.total << " program" << (page.total == 1 ? "" : "s") << "\n";
        return exitOk;
    }

    int collectionExport (Context& c)
    {
        const auto q = queryFrom (c, "collection export");
        if (! q)
            return exitUsage;
        const auto outPath = c.args.value ("-o");
        if (! outPath)
            return c.usage ("collection export", "say where: -o OUT.syx");
        const auto outFile = fileFromArgument (*outPath);
        if (outFile.isDirectory())
            return c.usage ("collection export", outFile.getFullPathName().toStdString() + " is a directory");
        const auto file = readableCollection (c);
        if (! file)
            return exitBadInput;
        // Both are juce::File values by now, so a relative and a full spelling of the same path
        // compare equal.
        if (outFile == *file)
            return c.usage ("collection export", "the output would overwrite the collection");

        CollectionDatabase db (*file, CollectionDatabase::Role::reader);
        if (! db.isOpen())
            return c.badInput (*file, { "cannot be read", std::nullopt });
        const auto page = db.search (q->query);
        if (page.rows.empty())
            return c.badInput (*file, { "no program matches the query; nothing written", std::nullopt });

        // Program dumps numbered in order from U 000, as a bank or a
        // backup of banks is written; the 1,001st starts at U 000 again.
        ByteArray bytes;
        bytes.reserve (page.rows.size() * ProgramPacking::programDumpSize);
        juce::Array<juce::var> rows;
        int k = 0;
        for (const auto& r : page.rows)
        {
            const auto stored = db.program (r.id);
            // A single unreadable program ends the export. The output file has not been touched
            // yet, so an earlier export of that name stays as it was.
            if (! stored)
                return c.badInput (*file, { "program " + std::to_string (r.id) + " cannot be read; nothing written", std::nullopt });
            // 1000 slots are 10 banks of 100: the 235th program has k = 234 and goes to bank 2,
            // program 34, and k = 1000 is back at bank 0, program 0.
            const int slot = k++ % 1000;
            const auto dump = ProgramPacking::makeDump (stored->record, true, slot / 100, slot % 100);
            bytes.insert (bytes.end(), dump.begin(), dump.end());
            auto o = rowJson (r);
            set (o, "bank", slot / 100);
            set (o, "program", slot % 100);
            rows.add (o);
        }

        // The first write to disk, made only when every dump is in memory. The JSON follows it, so
        // a printed result means that the file was written.
        if (! writeFileSafely (outFile, bytes.data(), bytes.size()))
        {
            c.err << "vantor-lib: " << outFile.getFullPathName() << ": could not be written\n";
            return exitWriteFailed;
        }
        if (c.args.has ("--json"))
        {
            auto o = object();
            set (o, "collection", file->getFullPathName());
            set (o, "query", q->json);
            set (o, "file", outFile.getFullPathName());
            set (o, "programs", rows);
            printJson (c.out, o);
        }
        c.err << "exported " << page.rows.size() << " program" << (page.rows.size() == 1 ? "" : "s") << " to "
              << outFile.getFullPathName() << "\n";
        return exitOk;
    }
}

//==============================================================================
juce::File Context::collectionFile() const
{
    if (auto path = args.value ("--collection"))
        return fileFromArgument (*path);
    if (auto library = args.value ("--library"))
        return fileFromArgument (*library).getSiblingFile (CollectionDatabase::fileName);
    return CollectionDatabase::defaultFile();
}

bool isCollectionFile (const juce::File& file)
{
    static constexpr char header[] = "SQLite format 3";   // and its 0 byte: 16 bytes
    juce::FileInputStream in (file);
    char head[16] = {};
    // A file that cannot be opened or is shorter than 16 bytes is simply no SQLite file. A match
    // says nothing of the tables inside; collectionProblem looks at those.
    return in.openedOk() && in.read (head, 16) == 16 && std::memcmp (head, header, 16) == 0;
}

int collectionInfo (Context& c, const juce::File& file)
{
    if (auto problem = collectionProblem (file))
        return c.badInput (file, { *problem, std::nullopt });

    CollectionDatabase db (file, CollectionDatabase::Role::reader);
    // Takes a statement that yields one number in its first column; one that cannot be prepared or
    // gives no row counts as 0.
    auto count = [&db] (const char* sql)
    {
        auto s = db.connection().prepare (sql);
        return s.valid() && s.step() == SQLITE_ROW ? (juce::int64) s.columnInt (0) : (juce::int64) 0;
    };
    juce::StringArray tags;
    {
        auto s = db.connection().prepare ("SELECT DISTINCT tag FROM tags ORDER BY tag COLLATE NOCASE");
        while (s.valid() && s.step() == SQLITE_ROW)
            tags.add (juce::String::fromUTF8 (s.columnText (0).c_str()));
    }

    // Built even without --json, because the text output below takes its counts from it, so both
    // forms show the same figures from one run of the queries.
    auto o = object();
    set (o, "file", file.getFullPathName());
    set (o, "kind", "collection");
    set (o, "description", "collection database");
    set (o, "size", file.getSize());
    set (o, "schemaVersion", db.version());
    // Deleted programs keep their row and are only flagged, so they are counted apart. Favourites
    // leave them out as well and thus never outnumber the programs shown.
    set (o, "programs", count ("SELECT count(*) FROM programs WHERE deleted = 0"));
    set (o, "deleted", count ("SELECT count(*) FROM programs WHERE deleted = 1"));
    set (o, "favourites", count ("SELECT count(*) FROM programs WHERE favourite = 1 AND deleted = 0"));
    set (o, "sources", count ("SELECT count(*) FROM sources"));
    juce::Array<juce::var> tagList;
    for (const auto& t : tags)
        tagList.add (t);
    set (o, "tags", tagList);

    if (c.args.has ("--json"))
    {
        printJson (c.out, o);
        return exitOk;
    }
    c.out << file.getFullPathName() << "\n"
          << "kind: collection database (" << file.getSize() << " bytes, schema version " << db.version() << ")\n"
          << "programs: " << o["programs"].toString() << " (" << o["favourites"].toString() << " favourites; "
          << o["deleted"].toString() << " deleted, kept hidden)\n"
          << "sources: " << o["sources"].toString() << "\n"
          << "tags: " << (tags.isEmpty() ? juce::String ("none") : tags.joinIntoString (", ")) << "\n";
    return exitOk;
}

const std::vector<Command>& collectionCommands()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid. The option sets have to agree with what the functions read: search and export
    // both list the three filters of queryFrom, and a filter added there belongs in both.
    static const std::vector<Command> table {
        { "import", collectionImport, { "--json", "--collection", "--library" }, "collection import PATH... [--json]",
          "Imports files, folders (with everything inside) and .zip archives into the collection,\n"
          "each program once. Prints one line per file: its name and 'imported N', 'duplicate'\n"
          "or 'skipped: <reason>'. Exit 0 when it finished, even if files were skipped.\n" },
        { "search", collectionSearch, { "--json", "--collection", "--library", "--category", "--favourites", "--tag" },
          "collection search TEXT [--category C] [--favourites] [--tag T] [--json]",
          "The programs whose name holds TEXT (any case; \"\" for all), in name order: id, name,\n"
          "category and 'favourite'. --category takes a name (Pads) or 0-25. Deleted programs\n"
          "stay hidden. The count goes to stderr.\n" },
        { "export", collectionExport, { "--json", "--collection", "--library", "--category", "--favourites", "--tag", "-o" },
          "collection export TEXT [--category C] [--favourites] [--tag T] -o OUT.syx [--json]",
          "Writes the program dumps of what 'collection search' finds, in its order, numbered\n"
          "from U 000 on (the 1,001st starts again at U 000).\n" },
    };
    return table;
}
}
