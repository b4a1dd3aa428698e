// The collection's database on real SQLite files: fingerprints, search,
// settings on many programs, the schema's migration and a damaged file.

#include "persistence/CollectionArchive.h"
#include "persistence/CollectionDatabase.h"
#include "persistence/CollectionImport.h"
#include "persistence/CollectionWriter.h"
#include "persistence/ProgramFingerprint.h"
#include "state/MidiCntrState.h"
#include "support/CollectionFiles.h"
#include "support/TempSettingsFolder.h"

#include <gtest/gtest.h>

using namespace collectionfiles;

namespace
{
    // Exercises the collection on database files in temporary folders, first through the database
    // class and at the end through the whole MidiCntrState. Programs are built from a number and a
    // name, added, and then addressed by the id that add returns for ratings, tags, deletion and
    // lookups. Results are mostly compared as lists of names, which checks selection and order
    // together. Where a writer fills the file, it is closed or idle before a reader looks at it.
    ProgramSource imported (const juce::String& origin) { return { SourceKind::imported, origin, -1, 0 }; }

    // Keeps the order of the rows, so comparing the result also checks the sorting.
    std::vector<juce::String> names (const std::vector<CollectionRow>& rows)
    {
        std::vector<juce::String> out;
        for (const auto& r : rows)
            out.push_back (r.name);
        return out;
    }
}

// Two fingerprints are told apart here: the exact one changes with the name, while the sound one
// ignores name and category but changes with the sound data. The second half checks that importing
// relies on the same distinction.
TEST (CollectionFingerprint, OneProgramInEveryFormFingerprintsTheSame)
{
    TempSettingsFolder folder;
    const auto record = program (7, "Warm Pad");

    // Bytes 1022-1023 are not carried: a raw record with them set is the same program.
    auto raw = record;
    raw[1022] = 0x55;
    raw[1023] = 0xAA;

    // Byte 106 holds the category, which the search test below sets the same way.
    const auto recategorised = [&] { auto r = record; r[106] = 25; return r; }();
    // Flipping a bit guarantees a difference whatever value the byte had, and one bit is enough to
    // make another sound.
    const auto other = [&] { auto r = record; r[40] ^= 1; return r; }();

    EXPECT_EQ (ProgramFingerprint::exact (raw), ProgramFingerprint::exact (record));
    EXPECT_EQ (ProgramFingerprint::sound (renamed (record, "Cold Pad")), ProgramFingerprint::sound (record));
    EXPECT_EQ (ProgramFingerprint::sound (recategorised), ProgramFingerprint::sound (record));
    EXPECT_NE (ProgramFingerprint::exact (renamed (record, "Cold Pad")), ProgramFingerprint::exact (record));
    EXPECT_NE (ProgramFingerprint::sound (other), ProgramFingerprint::sound (record));

    // Through the files the system reads: single dump, edit-buffer dump, a
    // bank file and the renamed program.
    const auto files = folder.path().getChildFile ("in");
    write (files.getChildFile ("single.syx"), programDump (record, 7, 42));
    write (files.getChildFile ("edit.p6_p"), editDump (record));
    // The record sits between two other programs, so it has to be recognised by content and not by
    // its place in the file.
    write (files.getChildFile ("bank.p6_b"), bankOf ({ program (1), record, program (2) }, 3));
    write (files.getChildFile ("renamed.syx"), editDump (renamed (record, "Cold Pad")));

    const auto dbFile = folder.path().getChildFile ("c.db");
    {
        // The writer is destroyed at the end of this block, before the reader opens the file.
        CollectionWriter writer (dbFile);
        const auto report = CollectionImport::importPath (writer, files);
        // The four files hold 1 + 1 + 3 + 1 = 6 programs. The record occurs three times, which
        // makes two duplicates and leaves four new programs, whichever file is read first.
        EXPECT_EQ (report.imported, 4);      // the record, programs 1 and 2, the renamed one
        EXPECT_EQ (report.duplicates, 2);
    }

    CollectionDatabase db (dbFile, CollectionDatabase::Role::reader);
    CollectionQuery q;
    q.text = "pad";
    const auto page = db.search (q);
    ASSERT_EQ (page.total, 2);
    EXPECT_EQ (names (page.rows), (std::vector<juce::String> { "Cold Pad", "Warm Pad" }));

    // Rows come back by name, so "Cold Pad" is row 0 and "Warm Pad" is row 1.
    const auto warm = page.rows[1].id;
    const auto stored = db.program (warm);
    ASSERT_TRUE (stored.has_value());
    // A duplicate adds no program, but the place it was found is recorded as a further source. The
    // renamed file is a program of its own and does not count here.
    EXPECT_EQ (stored->sources.size(), 3u);   // single, edit buffer, bank file
    EXPECT_EQ (ProgramFingerprint::normalised (stored->record), ProgramFingerprint::normalised (record));

    EXPECT_EQ (names (db.sameSoundOtherNames (warm)), (std::vector<juce::String> { "Cold Pad" }));
    EXPECT_TRUE (db.sameNameOtherSound (warm).empty());
}

// Names are matched without regard to case, so "Brass" and "brass" are one name with two sounds,
// while each keeps its own spelling in the results.
TEST (CollectionDatabase, SameNameOtherSound)
{
    TempSettingsFolder folder;
    CollectionDatabase db (folder.path().getChildFile ("c.db"));
    const auto a = db.add (program (1, "Brass"), imported ("a"));
    const auto b = db.add (program (2, "brass"), imported ("b"));
    db.add (program (3, "Strings"), imported ("c"));
    // Both results are checked before their ids are read below.
    ASSERT_TRUE (a && b);
    EXPECT_EQ (names (db.sameNameOtherSound (a->id)), (std::vector<juce::String> { "brass" }));
    EXPECT_TRUE (db.sameSoundOtherNames (a->id).empty());
}

// Builds one group per kind of grouping plus programs that must stay out of both, then checks the
// grouped search against the lists each program gives for itself.
TEST (CollectionDatabase, GroupedViewsGatherWhatTheProgramsOwnListsGive)
{
    TempSettingsFolder folder;
    CollectionDatabase db (folder.path().getChildFile ("c.db"));
    // The time is given by the caller, so that age can differ from the order of adding: the second
    // brass is added later but, with time 5 against 40, is the older one.
    auto add = [&] (const ByteArray& r, std::int64_t time) { return db.add (r, { SourceKind::imported, "x", -1, time })->id; };
    const auto pad = program (1, "Warm Pad");
    const auto warm = add (pad, 10);
    const auto cold = add (renamed (pad, "Cold Pad"), 20);
    const auto warmAgain = add (renamed (pad, "WARM PAD"), 30);   // its name again in other letters
    const auto brass = add (program (2, "Brass"), 40);
    const auto brass2 = add (program (3, "brass"), 5);              // the same name, another sound
    const auto lead = add (program (4, "Lead"), 50);
    // Same sound as "Lead" under another name. Once it is deleted, "Lead" has no partner left and
    // must not form a group.
    const auto leadGone = add (renamed (program (4, "Lead"), "Lead Old"), 60);
    add (program (5, "Alone"), 70);
    ASSERT_TRUE (db.setDeleted ({ leadGone }, true));   // a deleted program makes no group
    ASSERT_TRUE (db.setFavourite ({ cold }, true));

    using G = CollectionQuery::Grouping;
    // Headings shown as "#name/size".
    auto shown = [&] (G grouping, auto edit)
    {
        // Turns a page into plain strings: first the totals, then one string per row with headings
        // marked, so one comparison covers counts, order and headings.
        CollectionQuery q;
        q.grouping = grouping;
        edit (q);
        const auto page = db.search (q);
        // The total counts heading rows as well: three pad programs and their heading give "4 in
        // 1".
        std::vector<juce::String> out { juce::String (page.total) + " in " + juce::String (page.groups) };
        for (const auto& r : page.rows)
            out.push_back (r.isHeading() ? "#" + r.name + "/" + juce::String (r.groupSize) : r.name);
        return out;
    };
    auto all = [] (CollectionQuery&) {};
    using V = std::vector<juce::String>;
    struct Case { const char* what; V got, expected; };
    // The heading takes the name of the group's first program. The pads are sorted by name, and
    // the two brass programs by age. "Warm Pad" and "WARM PAD" form no same-name group, because
    // their sound is the same too. Offset 2 skips the heading and "Cold Pad", which leaves the
    // last two rows while the totals stay as they were.
    const Case cases[] = {
        { "one sound under two names", shown (G::sameSoundOtherNames, all), V { "4 in 1", "#Cold Pad/3", "Cold Pad", "Warm Pad", "WARM PAD" } },
        { "one name, two sounds, oldest first", shown (G::sameNameOtherSound, all), V { "3 in 1", "#brass/2", "brass", "Brass" } },
        { "a group is shown whole when one program matches", shown (G::sameSoundOtherNames, [] (auto& q) { q.text = "cold"; }),
          V { "4 in 1", "#Cold Pad/3", "Cold Pad", "Warm Pad", "WARM PAD" } },
        { "by a filter too", shown (G::sameSoundOtherNames, [] (auto& q) { q.favouritesOnly = true; }),
          V { "4 in 1", "#Cold Pad/3", "Cold Pad", "Warm Pad", "WARM PAD" } },
        { "no group matches", shown (G::sameSoundOtherNames, [] (auto& q) { q.text = "brass"; }), V { "0 in 0" } },
        { "a page past the heading", shown (G::sameSoundOtherNames, [] (auto& q) { q.offset = 2; q.limit = 2; }),
          V { "4 in 1", "Warm Pad", "WARM PAD" } },
    };
    // The searches already ran while the table was being built; this loop just compares.
    for (const auto& c : cases)
        EXPECT_EQ (c.got, c.expected) << c.what;

    // Every program of a group finds the others through its own list.
    EXPECT_EQ (names (db.sameSoundOtherNames (warm)), (V { "Cold Pad" }));
    // Seen from "Cold Pad" both spellings of the other name are listed.
    EXPECT_EQ (names (db.sameSoundOtherNames (cold)), (V { "Warm Pad", "WARM PAD" }));
    EXPECT_EQ (names (db.sameNameOtherSound (brass)), (V { "brass" }));
    EXPECT_EQ (names (db.sameNameOtherSound (brass2)), (V { "Brass" }));
    // "Warm Pad" is missing here, because it is the same name in other letters and so not another
    // name.
    EXPECT_EQ (names (db.sameSoundOtherNames (warmAgain)), (V { "Cold Pad" }));
    // The one program sharing this sound is deleted, and deleted programs are left out of the
    // list.
    EXPECT_TRUE (db.sameSoundOtherNames (lead).empty());
}

// Fills a small collection whose programs differ in each searchable property, runs a table of
// queries over it, then changes settings on several programs at once and counts again.
TEST (CollectionDatabase, SearchFiltersAndOrders)
{
    TempSettingsFolder folder;
    CollectionDatabase db (folder.path().getChildFile ("c.db"));

    struct P { const char* name; int category; int rating; bool favourite; const char* tag; SourceKind kind; };
    // The names mix upper and lower case on purpose: byte order would put "Big Bass" before "bass
    // drop", while the expected order ignores case. An empty tag means that none is added.
    const P programs[] = {
        { "Big Bass", 2, 5, true, "dark", SourceKind::received },
        { "bass drop", 2, 3, false, "", SourceKind::imported },
        { "Sub BASS", 3, 1, true, "dark", SourceKind::imported },
        { "Lead", 4, 4, false, "bright", SourceKind::loaded },
        { "Pad", 5, 0, false, "", SourceKind::imported },
    };
    std::vector<std::int64_t> ids;
    for (size_t i = 0; i < std::size (programs); ++i)
    {
        auto r = program ((int) i, programs[i].name);
        // The category is set in the record itself, so the category filter and order depend on add
        // reading it from there.
        r[106] = (std::uint8_t) programs[i].category;
        // The times rise with the index, so newest first is the table read backwards.
        const auto added = db.add (r, { programs[i].kind, "origin", -1, 1000 + (std::int64_t) i });
        ASSERT_TRUE (added);
        ids.push_back (added->id);
        ASSERT_TRUE (db.setRating ({ added->id }, programs[i].rating));
        if (programs[i].favourite)
            ASSERT_TRUE (db.setFavourite ({ added->id }, true));
        if (*programs[i].tag != 0)
            ASSERT_TRUE (db.addTag ({ added->id }, programs[i].tag));
    }
    // This is "Pad". The cases below expect it just where deleted programs are asked for.
    ASSERT_TRUE (db.setDeleted ({ ids[4] }, true));

    using O = CollectionQuery::Order;
    struct Case
    {
        const char* what;
        CollectionQuery query;
        std::vector<juce::String> expected;
    };
    // Starts from a default query and applies one edit, so a case states no more than what it
    // changes.
    auto q = [] (auto edit) { CollectionQuery query; edit (query); return query; };
    // Several categories match either one, but several tags must all be on the same program, so
    // "dark" with "bright" finds nothing. Equal values fall back to the name: both category 2
    // programs come as "bass drop", "Big Bass". The page case skips "bass drop" and stops before
    // "Sub BASS".
    const Case cases[] = {
        { "all but deleted, by name", q ([] (auto&) {}), { "bass drop", "Big Bass", "Lead", "Sub BASS" } },
        { "show deleted", q ([] (auto& x) { x.showDeleted = true; }), { "bass drop", "Big Bass", "Lead", "Pad", "Sub BASS" } },
        { "substring any case", q ([] (auto& x) { x.text = "BaSs"; }), { "bass drop", "Big Bass", "Sub BASS" } },
        { "substring inside", q ([] (auto& x) { x.text = "ss d"; }), { "bass drop" } },
        { "no match", q ([] (auto& x) { x.text = "zz"; }), {} },
        { "deleted is not found", q ([] (auto& x) { x.text = "pad"; }), {} },
        { "categories", q ([] (auto& x) { x.categories = { 3, 4 }; }), { "Lead", "Sub BASS" } },
        { "favourites", q ([] (auto& x) { x.favouritesOnly = true; }), { "Big Bass", "Sub BASS" } },
        { "rating at least 4", q ([] (auto& x) { x.minimumRating = 4; }), { "Big Bass", "Lead" } },
        { "tag any case", q ([] (auto& x) { x.tags = { "DARK" }; }), { "Big Bass", "Sub BASS" } },
        { "two tags", q ([] (auto& x) { x.tags = { "dark", "bright" }; }), {} },
        { "source", q ([] (auto& x) { x.source = SourceKind::imported; }), { "bass drop", "Sub BASS" } },
        { "name descending", q ([] (auto& x) { x.descending = true; }), { "Sub BASS", "Lead", "Big Bass", "bass drop" } },
        { "rating descending", q ([] (auto& x) { x.order = O::rating; x.descending = true; }), { "Big Bass", "Lead", "bass drop", "Sub BASS" } },
        { "category", q ([] (auto& x) { x.order = O::category; }), { "bass drop", "Big Bass", "Sub BASS", "Lead" } },
        { "date, newest first", q ([] (auto& x) { x.order = O::date; x.descending = true; }), { "Lead", "Sub BASS", "bass drop", "Big Bass" } },
        { "source kind", q ([] (auto& x) { x.order = O::source; }), { "Big Bass", "Lead", "bass drop", "Sub BASS" } },
        { "page", q ([] (auto& x) { x.offset = 1; x.limit = 2; }), { "Big Bass", "Lead" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (names (db.search (c.query).rows), c.expected) << c.what;

    CollectionQuery paged;
    paged.limit = 1;
    // The total counts the matches before paging: four programs are not deleted, although the page
    // holds one row.
    EXPECT_EQ (db.search (paged).total, 4);

    // Settings on many at once, and undone.
    ASSERT_TRUE (db.setFavourite ({ ids[1], ids[3] }, true));
    ASSERT_TRUE (db.removeTag ({ ids[0], ids[2] }, "dark"));
    ASSERT_TRUE (db.setDeleted ({ ids[4] }, false));
    // Indexes 0 and 2 were favourites already, and adding 1 and 3 makes four. "Pad" is back but
    // was not a favourite.
    EXPECT_EQ (db.search (q ([] (auto& x) { x.favouritesOnly = true; })).total, 4);
    EXPECT_EQ (db.search (q ([] (auto& x) { x.tags = { "dark" }; })).total, 0);
    EXPECT_EQ (db.search ({}).total, 5);
    // Removing one tag from other programs leaves this program's own tag in place.
    EXPECT_EQ (db.program (ids[3])->tags, juce::StringArray { "bright" });
}

// Makes a version 1 file through a plain connection, opens it the normal way and checks the
// upgraded file and the copy kept of the old one.
TEST (CollectionDatabase, OlderSchemaIsBackedUpAndMigrated)
{
    TempSettingsFolder folder;
    const auto file = folder.path().getChildFile ("c.db");
    {
        // The block closes this connection before CollectionDatabase opens the same file.
        sqlite::Connection c;
        ASSERT_EQ (c.open (file.getFullPathName().toStdString()), SQLITE_OK);
        // Stops the migration at version 1, which leaves a file that opening has to upgrade.
        ASSERT_TRUE (CollectionDatabase::migrateTo (c, 1));
        // The row fills in the columns by hand, and its record is 1024 zero bytes, the size of a
        // program.
        ASSERT_EQ (c.exec ("INSERT INTO programs (id, exact, sound, name, name_key, category, added, source_kind)"
                           " VALUES (1, 'e', 's', 'Old One', 'old one', 3, 5, 3);"
                           "INSERT INTO records VALUES (1, zeroblob(1024));"), SQLITE_OK);
    }

    CollectionDatabase db (file);
    ASSERT_TRUE (db.isOpen());
    EXPECT_EQ (db.version(), CollectionDatabase::schemaVersion);
    // A migration that succeeds has nothing to tell the user.
    EXPECT_TRUE (db.takeMessage().isEmpty());
    EXPECT_EQ (db.search ({}).rows.size(), 1u);
    EXPECT_TRUE (db.addTag ({ 1 }, "kept"));   // the new table exists

    // The copy sits beside the original and carries the version it was taken at in its name.
    const auto backup = folder.path().getChildFile ("c (version 1).db");
    ASSERT_TRUE (backup.existsAsFile());
    sqlite::Connection old;
    ASSERT_EQ (old.open (backup.getFullPathName().toStdString(), true), SQLITE_OK);
    // SQLite keeps this number in the file for the application to use. Reading 1 shows that the
    // copy was made before the schema changed.
    auto v = old.prepare ("PRAGMA user_version");
    ASSERT_EQ (v.step(), SQLITE_ROW);
    EXPECT_EQ (v.columnInt (0), 1);
    auto n = old.prepare ("SELECT name FROM programs");
    ASSERT_EQ (n.step(), SQLITE_ROW);
    EXPECT_EQ (n.columnText (0), "Old One");
}

// Starts the application state on an unreadable collection and checks four things: the banks are
// unchanged, the user is told, a new collection works, and the damaged file is kept as it was.
TEST (CollectionDatabase, DamagedFileIsMovedAsideAndANewOneStarted)
{
    struct Case { const char* what; ByteArray content; };
    auto truncatedDb = [] {
        // A real collection cut short: its header promises pages that are gone.
        TempSettingsFolder f;
        const auto file = f.path().getChildFile ("whole.db");
        {
            CollectionDatabase db (file);
            for (int i = 0; i < 300; ++i)
                db.add (program (i), imported ("x"));
            // Moves what is still in the write-ahead log into the main file, since just that file
            // is read and cut below.
            db.connection().exec ("PRAGMA wal_checkpoint(TRUNCATE)");
        }
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        auto* b = static_cast<std::uint8_t*> (bytes.getData());
        ByteArray cut (b, b + bytes.getSize() / 2);
        // The first 4096 bytes stay intact, so the file still begins like a real database and the
        // damage lies further in. 300 records of 1024 bytes make half the file well over 8192
        // bytes, so the range fits.
        std::fill (cut.begin() + 4096, cut.begin() + 8192, 0xEE);
        return cut;
    };
    // The first case has no database header at all; the second has a valid one with broken content
    // behind it.
    const Case cases[] = {
        { "garbage", ByteArray (5000, 0x42) },
        { "damaged pages", truncatedDb() },
    };

    for (const auto& c : cases)
    {
        // A new folder for each case keeps one case's moved file out of the other's count.
        TempSettingsFolder folder;
        const auto file = CollectionDatabase::defaultFile();
        write (file, c.content);

        // The banks come from a library file of their own and stay as they are.
        ByteArray before;
        {
            // This state must be gone before the next one starts, so that the banks compared below
            // were really saved and loaded again.
            MidiCntrState state;
            state.banks[2]->SetData (5, program (99));
            before = state.banks[2]->GetBankData();
        }

        MidiCntrState state;
        EXPECT_EQ (state.banks[2]->GetBankData(), before) << c.what;
        // Archiving one program puts the collection to use. The message is taken after the writer
        // goes idle, so the damage has been met by then.
        state.archiveSeen (program (1), SourceKind::received, "received");
        state.collection().writer().waitUntilIdle();
        const auto message = state.takeCollectionMessage();
        EXPECT_TRUE (message.contains ("could not be read")) << c.what << ": " << message;
        EXPECT_TRUE (message.contains ("banks are not affected")) << c.what;

        CollectionDatabase db (file, CollectionDatabase::Role::reader);
        ASSERT_TRUE (db.isOpen()) << c.what;
        // One program is the one just archived; nothing was carried over from the damaged file.
        EXPECT_EQ (db.programCount(), 1) << c.what;

        const auto aside = folder.path().findChildFiles (juce::File::findFiles, false, "Vantor Collection (damaged *).db");
        ASSERT_EQ (aside.size(), 1) << c.what;
        EXPECT_TRUE (message.contains (aside[0].getFileName())) << c.what;
        // The moved file must match the damaged content byte for byte, so nothing in it has been
        // repaired or lost.
        juce::MemoryBlock kept;
        aside[0].loadFileAsData (kept);
        EXPECT_EQ (ByteArray ((const std::uint8_t*) kept.getData(), (const std::uint8_t*) kept.getData() + kept.getSize()), c.content) << c.what;
    }
}
