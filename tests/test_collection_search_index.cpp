// The search held in memory gives the file's answer for every query it takes,
// and follows every change of the file: another connection's commit, this
// connection's own writes, and nothing of a transaction rolled back; taking
// in only the changed rows leaves it as a full load would.

#include "persistence/CollectionDatabase.h"
#include "support/CollectionFiles.h"
#include "support/TempSettingsFolder.h"

#include <gtest/gtest.h>

using namespace collectionfiles;

namespace
{
    ProgramSource imported (std::int64_t time) { return { SourceKind::imported, "x", -1, time }; }

    // The page becomes one string, so a single comparison covers the total, the order of the rows
    // and the listed fields of each. The total comes first, which lets two pages without rows
    // still differ.
    std::string describe (const CollectionPage& page)
    {
        std::string s = std::to_string (page.total) + ":";
        // Favourite, rating and deleted are written as digits without a gap: a favourite rated 4
        // and not deleted reads "140".
        for (const auto& r : page.rows)
            s += " " + std::to_string (r.id) + "/" + r.name.toStdString() + "/" + std::to_string (r.category) + "/"
                 + std::to_string (r.favourite) + std::to_string (r.rating) + std::to_string (r.deleted) + "/"
                 + std::to_string (r.added) + "/" + std::to_string ((int) r.source);
        return s;
    }
}

namespace
{
    // Five texts, two settings for the deleted rows and three orders make 30 queries; the
    // favourites query is the 31st and keeps the default limit.
    std::vector<CollectionQuery> someQueries()
    {
        std::vector<CollectionQuery> queries;
        // No name in the first fill of either collection searched with these contains "new". Only
        // rows added or renamed later do, so a missed change shows up under that text.
        for (const char* text : { "", "pad", "a", "zz", "new" })
            for (bool deleted : { false, true })
                for (auto order : { CollectionQuery::Order::name, CollectionQuery::Order::rating, CollectionQuery::Order::date })
                {
                    CollectionQuery q;
                    q.text = text;
                    q.showDeleted = deleted;
                    q.order = order;
                    // More than any collection searched with these queries holds, so whole results
                    // are compared and a row out of place cannot hide beyond the page's end.
                    q.limit = 1000;
                    queries.push_back (q);
                }
        CollectionQuery favourites;
        favourites.favouritesOnly = true;
        queries.push_back (favourites);
        return queries;
    }
}

TEST (CollectionSearchIndex, EveryQueryGivesTheFilesAnswer)
{
    TempSettingsFolder folder;
    CollectionDatabase db (folder.path().getChildFile ("c.db"));

    // Equal names under other ids, case, non-ASCII, prefixes of each other,
    // equal dates, every category, and flags on some.
    const char* names[] = { "Pad", "pad", "PAD 2", "Warm Pad", "Pads", "Ébène", "ébène pad", "Brass", "Bass", "Brass",
                            "Sweep", "Sweep 1", "Sweep 12", "ab", "a", "Zz", "Pad", "Sync Lead", "Bell", "Keys" };
    std::vector<std::int64_t> ids;
    // Each of the 20 names goes to three programs, i, i + 20 and i + 40. The dates run only from
    // 1000 to 1006, so sorting by date meets many ties.
    for (int i = 0; i < 60; ++i)
    {
        const auto name = juce::String::fromUTF8 (names[i % 20]);
        const auto r = db.add (program (i, name), { i % 3 == 0 ? SourceKind::received : SourceKind::imported, "x", -1, 1000 + (i % 7) });
        // A program merged into an earlier one would add no new row. Stopping here keeps ids[i]
        // the id of program i, which the edits below rely on.
        ASSERT_TRUE (r && r->added);
        ids.push_back (r->id);
    }
    // The edits overlap on purpose of coverage: row 16 is both a favourite and rated, while rows 0
    // and 20 are deleted programs that share the name "Pad" with rows left in.
    ASSERT_TRUE (db.setFavourite ({ ids[1], ids[4], ids[16], ids[33], ids[50] }, true));
    ASSERT_TRUE (db.setRating ({ ids[2], ids[3], ids[40] }, 4));
    ASSERT_TRUE (db.setRating ({ ids[5], ids[16] }, 2));
    ASSERT_TRUE (db.setDeleted ({ ids[0], ids[20], ids[7] }, true));

    using Order = CollectionQuery::Order;
    std::vector<CollectionQuery> queries;
    // 11 texts, five orders and two directions give 110 queries. They include the same word in
    // both cases, a word that is in no name, and a lone blank.
    for (const char* text : { "", "pad", "PAD", "p", "ébène", "ÉBÈNE", "sweep 1", "zz", "none", "a", " " })
        for (auto order : { Order::name, Order::category, Order::rating, Order::date, Order::source })
            for (bool descending : { false, true })
            {
                CollectionQuery q;
                q.text = juce::String::fromUTF8 (text);
                q.order = order;
                q.descending = descending;
                queries.push_back (q);
            }
    // Each query made by this starts from the text "a" and changes only the fields its lambda
    // sets, so the others stay at their defaults.
    auto with = [] (auto change) { CollectionQuery q; q.text = "a"; change (q); return q; };
    queries.push_back (with ([] (auto& q) { q.showDeleted = true; }));
    queries.push_back (with ([] (auto& q) { q.favouritesOnly = true; }));
    queries.push_back (with ([] (auto& q) { q.minimumRating = 3; }));
    queries.push_back (with ([] (auto& q) { q.categories = { 0, 4, 16, 25 }; }));
    // With so many equal dates, which rows fall on a page depends on how ties are broken. Both
    // searches have to break them the same way to agree here.
    queries.push_back (with ([] (auto& q) { q.offset = 5; q.limit = 7; q.order = Order::date; }));
    queries.push_back (with ([] (auto& q) { q.offset = 3; q.limit = 4; q.order = Order::name; q.descending = true; }));
    // Past the end of the 60 rows: the page is empty, but its total is still compared.
    queries.push_back (with ([] (auto& q) { q.offset = 100; }));
    // No expected value is spelled out for a negative offset; what counts is that both searches
    // treat it alike.
    queries.push_back (with ([] (auto& q) { q.offset = -4; q.limit = 2; }));
    queries.push_back (with ([] (auto& q) { q.limit = 0; }));

    // The search of the file is the reference. An expected list written by hand would have to
    // repeat the rules for matching and sorting.
    for (const auto& q : queries)
        EXPECT_EQ (describe (db.search (q)), describe (db.searchFile (q)))
            << "'" << q.text << "' order " << (int) q.order << (q.descending ? " desc" : "") << " offset " << q.offset;
}

TEST (CollectionSearchIndex, FollowsEveryChangeOfTheFile)
{
    TempSettingsFolder folder;
    const auto file = folder.path().getChildFile ("c.db");
    CollectionDatabase writer (file);
    const auto first = writer.add (program (1, "Dark Pad"), imported (1))->id;

    CollectionDatabase reader (file, CollectionDatabase::Role::reader);
    CollectionQuery pads;
    pads.text = "pad";
    // This search comes before the later commits, so the reader already has an answer from the old
    // state and must notice that the file has changed.
    ASSERT_EQ (reader.search (pads).total, 1);

    // Another connection's commits.
    const auto second = writer.add (program (2, "Bright Pad"), imported (2))->id;
    EXPECT_EQ (reader.search (pads).total, 2);
    writer.setDeleted ({ first }, true);
    EXPECT_EQ (describe (reader.search (pads)), describe (reader.searchFile (pads)));
    // Two pads are stored, but the query leaves showDeleted off, so only "Bright Pad" counts.
    EXPECT_EQ (reader.search (pads).total, 1);
    writer.setFavourite ({ second }, true);
    CollectionQuery favourites;
    favourites.favouritesOnly = true;
    EXPECT_EQ (reader.search (favourites).total, 1);

    // This connection's own writes, and a transaction rolled back.
    EXPECT_EQ (writer.search (pads).total, 1);
    writer.add (program (3, "Pad Three"), imported (3));
    EXPECT_EQ (writer.search (pads).total, 2);
    // Returning false from the function rolls the transaction back. The search inside it matters:
    // it makes the writer see the fourth pad before the rollback, so the row has to disappear
    // again afterwards.
    writer.inTransaction ([&]
    {
        writer.add (program (4, "Pad Four"), imported (4));
        EXPECT_EQ (writer.search (pads).total, 3) << "inside its transaction, the writer sees its rows";
        return false;
    });
    EXPECT_EQ (writer.search (pads).total, 2) << "the rolled-back row is gone";
    // "Bright Pad" and "Pad Three" were committed; the reader's count takes in the third program
    // and not the fourth.
    EXPECT_EQ (reader.search (pads).total, 2);
}

TEST (CollectionSearchIndex, TakingInTheChangedRowsEqualsAFullLoad)
{
    TempSettingsFolder folder;
    const auto file = folder.path().getChildFile ("c.db");
    CollectionDatabase writer (file);
    std::vector<std::int64_t> ids;
    const char* names[] = { "Pad", "Brass", "Warm Pad", "Zz Top", "Bass", "Pad", "Keys", "Sweep" };
    for (int i = 0; i < 40; ++i)
        ids.push_back (writer.add (program (i, names[i % 8]), imported (100 + i))->id);

    CollectionDatabase reader (file, CollectionDatabase::Role::reader);
    // This index lives through all the steps and is refreshed after each, so what it holds is the
    // sum of the partial updates.
    CollectionSearchIndex held;
    ASSERT_TRUE (held.refresh (reader.connection()));
    ASSERT_EQ (held.size(), 40u);

    // Runs SQL directly on the writer's connection, past add() and the setters, for changes those
    // methods do not make.
    auto raw = [&] (const std::string& sql) { return writer.connection().exec (sql) == SQLITE_OK; };
    struct Step
    {
        const char* what;
        std::function<bool()> change;
    };
    // The steps run in this order on the same file and build on each other: row 5 is made a
    // favourite and rated, then deleted, then restored, and must keep its flags throughout.
    const Step steps[] = {
        { "inserts before, among and after the names held",
          [&] { return writer.add (program (100, "aaa"), imported (1)) && writer.add (program (101, "Pad"), imported (2))
                    && writer.add (program (102, "zzz new"), imported (3)); } },
        { "edits", [&] { return writer.setFavourite ({ ids[3], ids[5] }, true) && writer.setRating ({ ids[5], ids[9] }, 4); } },
        { "soft deletes", [&] { return writer.setDeleted ({ ids[0], ids[5], ids[17] }, true); } },
        { "a restore", [&] { return writer.setDeleted ({ ids[5] }, false); } },
        { "nothing changed", [] { return true; } },
        { "a program renamed in the file", [&]
          {
              // Row 1 starts as "Brass". The key is changed along with the name, so the row must
              // leave its old place in the name order and be found under its new text.
              std::string sql = "UPDATE programs SET name = 'New Name', name_key = 'new name' WHERE id = ";
              sql += std::to_string (ids[1]);
              return raw (sql);
          } },
        { "a row written without a change number",
          [&] { return raw ("INSERT INTO programs (exact, sound, name, name_key, category, added, source_kind)"
                            " VALUES ('x1', 'y1', 'Pad New', 'pad new', 3, 5, 1)"); } },
        { "many at once", [&] { return writer.inTransaction ([&] { for (int i = 200; i < 260; ++i) writer.add (program (i, "New " + juce::String (i)), imported (i)); return true; }); } },
    };

    for (const auto& step : steps)
    {
        // Taken before the change, to show below that the refresh moved the index on to a later
        // change number.
        const auto before = held.lastChange();
        ASSERT_TRUE (step.change()) << step.what;
        ASSERT_TRUE (held.refresh (reader.connection())) << step.what;
        // The step without a change is exempt because nothing makes the number rise; its results
        // are still compared below.
        if (std::string (step.what) != "nothing changed")
            EXPECT_GT (held.lastChange(), before) << step.what;

        // A fresh index holds nothing yet, so its refresh reads the whole file. It is made anew in
        // each step to stand beside the one updated in parts.
        CollectionSearchIndex full;
        ASSERT_TRUE (full.refresh (reader.connection()));
        ASSERT_EQ (held.size(), full.size()) << step.what;
        EXPECT_EQ (held.lastChange(), full.lastChange()) << step.what;
        for (const auto& q : someQueries())
        {
            EXPECT_EQ (describe (held.search (q)), describe (full.search (q))) << step.what << ", '" << q.text << "'";
            // Comparing with the file as well catches a mistake that the partial and the full load
            // would share.
            EXPECT_EQ (describe (held.search (q)), describe (reader.searchFile (q))) << step.what << ", '" << q.text << "'";
        }
    }
}

namespace
{
    // 300 programs with equal names, every category, ratings, equal dates,
    // favourites and deleted ones.
    std::vector<std::int64_t> fill300 (CollectionDatabase& db)
    {
        const char* names[] = { "Pad", "Brass", "Warm Pad", "Zz Top", "Bass", "pad", "Keys", "Sweep", "Ébène", "Lead" };
        std::vector<std::int64_t> ids;
        // One transaction puts the 300 rows in with one commit; the edits after it are made
        // separately.
        db.inTransaction ([&]
        {
            // Every third program gets the bare name, so programs 0, 30, 60 and so on are all
            // "Pad". Others carry a number: program 31 is "Brass 14", since 31 % 17 is 14.
            for (int i = 0; i < 300; ++i)
                ids.push_back (db.add (program (i, juce::String::fromUTF8 (names[i % 10]) + (i % 3 == 0 ? "" : " " + juce::String (i % 17))),
                                       { i % 4 == 0 ? SourceKind::received : SourceKind::imported, "x", -1, 100 + i % 9 })->id);
            return true;
        });
        db.setRating ({ ids[3], ids[30], ids[31], ids[200] }, 4);
        db.setFavourite ({ ids[5], ids[6], ids[250] }, true);
        // Six of the 300 are deleted, which leaves 294 for a query that does not show deleted
        // rows.
        db.setDeleted ({ ids[0], ids[1], ids[10], ids[11], ids[150], ids[299] }, true);
        return ids;
    }

    // Loads the reader's names in slices of 50; the count of slices.
    int loadInSlices (CollectionDatabase& reader, const std::function<void (int)>& betweenSlices = {})
    {
        int slices = 0;
        // The counter rises after each call, the last one included. A failed step ends the loop
        // too, as it is not "more", and is reported by the check inside.
        for (auto step = CollectionSearchIndex::Load::more; step == CollectionSearchIndex::Load::more; ++slices)
        {
            // Not called before the first slice. The number passed is that of the slices already
            // read, so 1 means between the first and the second.
            if (betweenSlices && slices > 0)
                betweenSlices (slices);
            step = reader.loadSearchIndex (50);
            EXPECT_NE (step, CollectionSearchIndex::Load::failed);
        }
        return slices;
    }
}

TEST (CollectionSearchIndex, AViewsPagesAreTheSameBeforeAndAfterTheNamesAreLoaded)
{
    TempSettingsFolder folder;
    const auto file = folder.path().getChildFile ("c.db");
    CollectionDatabase writer (file);
    fill300 (writer);

    using Order = CollectionQuery::Order;
    // Each case changes a default query whose limit is already 64. The same function is applied
    // again after the load, so both rounds ask exactly the same.
    struct Case { const char* what; std::function<void (CollectionQuery&)> set; };
    const Case cases[] = {
        { "the first page", [] (auto&) {} },
        { "the second page", [] (auto& q) { q.offset = 64; } },
        { "by name, down", [] (auto& q) { q.descending = true; } },
        { "by category", [] (auto& q) { q.order = Order::category; } },
        { "by rating, down", [] (auto& q) { q.order = Order::rating; q.descending = true; } },
        { "by date, second page", [] (auto& q) { q.order = Order::date; q.offset = 64; } },
        { "by source", [] (auto& q) { q.order = Order::source; } },
        { "with the deleted", [] (auto& q) { q.showDeleted = true; } },
        { "with the deleted, by date down", [] (auto& q) { q.showDeleted = true; q.order = Order::date; q.descending = true; } },
        { "a search", [] (auto& q) { q.text = "pad 1"; } },
        { "favourites", [] (auto& q) { q.favouritesOnly = true; } },
        { "past the end", [] (auto& q) { q.offset = 400; } },
    };

    CollectionDatabase reader (file, CollectionDatabase::Role::reader);
    std::vector<std::string> before;
    for (const auto& c : cases)
    {
        CollectionQuery q;
        q.limit = 64;
        c.set (q);
        before.push_back (describe (reader.searchWithoutWaiting (q)));
    }
    // Without this the round above might already have been answered from memory, and comparing it
    // with the round below would prove nothing.
    ASSERT_FALSE (reader.isSearchIndexLoaded()) << "the pages were read before the names were held";

    // A load done in one or two calls would not exercise the slicing; 300 rows at 50 a slice need
    // more.
    EXPECT_GT (loadInSlices (reader), 2);
    ASSERT_TRUE (reader.isSearchIndexLoaded());
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        CollectionQuery q;
        q.limit = 64;
        cases[i].set (q);
        EXPECT_EQ (describe (reader.searchWithoutWaiting (q)), before[i]) << cases[i].what;
        EXPECT_EQ (describe (reader.search (q)), before[i]) << cases[i].what << ", from the names held";
    }
}

TEST (CollectionSearchIndex, ALoadInSlicesTakesInWhatChangedBetweenThem)
{
    TempSettingsFolder folder;
    const auto file = folder.path().getChildFile ("c.db");
    CollectionDatabase writer (file);
    const auto ids = fill300 (writer);
    CollectionDatabase reader (file, CollectionDatabase::Role::reader);

    // Each in a commit of its own: rows read already, then rows not read yet
    // (which carry the higher change numbers), new rows, a rename.
    auto raw = [&] (const std::string& sql) { ASSERT_EQ (writer.connection().exec (sql), SQLITE_OK); };
    loadInSlices (reader, [&] (int slice)
    {
        // The changes are tied to slice numbers so that each group lands at a different point of
        // the load. Row 290 is near the end of the rows as they were added, rows 2 and 3 near the
        // start.
        if (slice == 1)
        {
            writer.setFavourite ({ ids[2] }, true);
            writer.setDeleted ({ ids[3] }, true);
            writer.setRating ({ ids[290] }, 5);
        }
        else if (slice == 2)
        {
            // The new key sorts ahead of the other names, so a row from the first part of the
            // collection changes its place while the load is under way.
            raw ("UPDATE programs SET name = 'Aaa Renamed', name_key = 'aaa renamed' WHERE id = " + std::to_string (ids[4]));
            writer.add (program (1000, "Pad Newest"), imported (1));
        }
        else if (slice == 3)
            writer.setDeleted ({ ids[0] }, false);
    });
    ASSERT_TRUE (reader.isSearchIndexLoaded());

    for (const auto& q : someQueries())
        EXPECT_EQ (describe (reader.searchWithoutWaiting (q)), describe (reader.searchFile (q)))
            << "'" << q.text << "' order " << (int) q.order << (q.showDeleted ? " with the deleted" : "");
    // 294 rows were visible at first. Deleting row 3 takes one away, and adding a program and
    // restoring row 0 bring two: 294 - 1 + 2 = 295.
    EXPECT_EQ (reader.searchWithoutWaiting ({}).total, 295);
}
