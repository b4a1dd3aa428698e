// The COLLECTION view over a real collection file: its keys, the search and
// the filters, edits of many rows, the virtual list, pictures at 1x and 2x;
// and the librarian's collection actions: "History of this slot", the
// import with its report and cancel, a bank made from chosen programs.

#include "ui/window/WindowSizing.h"
#include "ui/panel/StsBut.h"
#include "persistence/CollectionArchive.h"
#include "persistence/CollectionDatabase.h"
#include "persistence/CollectionWriter.h"
#include "persistence/ProgramFingerprint.h"
#include "support/CollectionFiles.h"
#include "support/LibrarianRig.h"
#include "support/Snapshot.h"
#include "support/TempSettingsFolder.h"
#include "support/Waiting.h"
#include "ui/collection/CollectionBrowser.h"
#include "ui/collection/CollectionComp.h"
#include "ui/collection/CollectionReader.h"

namespace
{
    // Three of the eight contain "Pad", which is where the counts expected from the searches below
    // come from.
    const char* const names[] = { "Brass Pad", "Sync Lead", "Warm Pad", "Bass Drop", "Poly Sweep", "Bell Keys", "Pad Of Glass", "Lead Saw" };

    // A collection of n programs named from `names`, with fixed dates.
    class CollectionView : public ::testing::Test
    {
    protected:
        void fill (int n, int firstDay = 0)
        {
            // The job runs through the writer, and get() waits for its end, so the rows are in the
            // file before the test goes on.
            writer->run ([n, firstDay] (CollectionDatabase& db)
            {
                return db.inTransaction ([&]
                {
                    // The name repeats every eight programs and the number after it goes up, which
                    // keeps the names distinct: program 17 is "Sync Lead 2". Each program is dated
                    // one day after the one before.
                    for (int i = 0; i < n; ++i)
                        db.add (collectionfiles::program (i, juce::String (names[i % 8]) + " " + juce::String (i / 8)),
                                { i % 3 == 0 ? SourceKind::received : SourceKind::imported, "test", -1,
                                  (std::int64_t) (1700000000000LL + (firstDay + i) * 86400000LL) });
                    return true;
                });
            }).get();
        }

        // The browser gets its rows through the reader, so both must have come to rest. Call this
        // after a change of query or an edit and before looking at the rows.
        bool settle (CollectionBrowser& b)
        {
            return waitFor ([&] { reader->waitUntilIdle(); return b.isSettled(); });
        }

        // Rows the browser does not hold are skipped, so the list can be shorter than rowCount().
        // It is complete only while all rows are within the pages held. Trailing blanks are cut so
        // that names compare as text.
        std::vector<juce::String> namesShown (CollectionBrowser& b)
        {
            std::vector<juce::String> out;
            for (int i = 0; i < b.rowCount(); ++i)
                if (const auto* r = b.rowAt (i))
                    out.push_back (r->name.trimEnd());
            return out;
        }

        // Sends one key press per character, without modifiers, so the text goes through the same
        // key handling as the other keys in these tests.
        void type (CollectionBrowser& b, const juce::String& text)
        {
            for (auto c : text)
                b.keyPressed (juce::KeyPress (c, {}, c));
        }

        // The order of these members matters: the temporary folder is there before the writer is
        // opened, and destruction runs in reverse, reader first and folder last.
        TempSettingsFolder folder;
        std::shared_ptr<CollectionWriter> writer = CollectionWriter::forFile (CollectionDatabase::defaultFile());
        std::unique_ptr<CollectionReader> reader = std::make_unique<CollectionReader> (writer);
    };
}

TEST_F (CollectionView, TypingFiltersSortsAndTheKeysMoveLoadAndDelete)
{
    fill (40);
    CollectionBrowser b (*reader);
    // More than the 40 rows, so that the whole list is in view and namesShown() can see all of it.
    b.setVisibleRows (50);
    std::vector<std::int64_t> loaded;
    b.onLoad = [&] (std::int64_t id) { loaded.push_back (id); };

    ASSERT_TRUE (settle (b));
    EXPECT_EQ (b.rowCount(), 40);

    type (b, "pAD");
    ASSERT_TRUE (settle (b));
    // The query keeps the text as it was typed; that case is ignored shows only in the rows found.
    EXPECT_EQ (b.getQuery().text, "pAD");
    const auto pads = namesShown (b);
    ASSERT_EQ (pads.size(), 15u) << "Brass Pad, Warm Pad and Pad Of Glass, five of each";
    EXPECT_TRUE (std::is_sorted (pads.begin(), pads.end(), [] (auto& x, auto& y) { return x.compareIgnoreCase (y) < 0; }));
    for (const auto& n : pads)
        EXPECT_TRUE (n.containsIgnoreCase ("pad")) << n;

    // Sorting by name the other way: the header pressed again.
    b.sortBy (CollectionQuery::Order::name);
    ASSERT_TRUE (settle (b));
    // The exact reverse can be expected because the 15 names all differ; with equal names the tie
    // order could break this.
    auto reversed = namesShown (b);
    std::reverse (reversed.begin(), reversed.end());
    EXPECT_EQ (reversed, pads);

    // Down twice, Return: the third row goes to the edit buffer.
    b.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    // The first Down only puts the cursor on row 0, so three presses end on row 2.
    b.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    b.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    b.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // Exactly one load: moving the cursor must not load anything, only Return does.
    ASSERT_EQ (loaded.size(), 1u);
    EXPECT_EQ (loaded[0], b.rowAt (2)->id);

    // Delete hides the row; "Show deleted" brings it in sight, Delete again restores it.
    const auto gone = b.rowAt (2)->id;
    // The id was noted beforehand because after this key the row is out of the list and row 2 is
    // another program.
    b.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    ASSERT_TRUE (settle (b));
    EXPECT_EQ (b.rowCount(), 14);
    for (int i = 0; i < b.rowCount(); ++i)
        EXPECT_NE (b.rowAt (i)->id, gone);
    b.setShowDeleted (true);
    ASSERT_TRUE (settle (b));
    EXPECT_EQ (b.rowCount(), 15);
    // The row is looked up by id, since its place in the list read anew is not to be assumed.
    int at = -1;
    for (int i = 0; i < b.rowCount(); ++i)
        if (b.rowAt (i)->id == gone)
            at = i;
    ASSERT_GE (at, 0);
    EXPECT_TRUE (b.rowAt (at)->deleted);
    b.click (at, juce::ModifierKeys::commandModifier);
    // The same key works both ways: on a row already deleted it takes the mark off. The deleted
    // rows are then hidden again, so a count of 15 proves the restore.
    b.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    b.setShowDeleted (false);
    ASSERT_TRUE (settle (b));
    EXPECT_EQ (b.rowCount(), 15) << "restored";

    // Backspace and Escape edit the search.
    b.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));
    EXPECT_EQ (b.getQuery().text, "pA");
    // Escape empties the search rather than taking one character, and reports the key as used; all
    // 40 rows return.
    EXPECT_TRUE (b.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (settle (b));
    EXPECT_EQ (b.rowCount(), 40);
}

TEST_F (CollectionView, FavouritesRatingTagsAndCategoriesOnManyRows)
{
    fill (24);
    CollectionBrowser b (*reader);
    b.setVisibleRows (30);
    ASSERT_TRUE (settle (b));

    // Rows 0-3 by Shift+Down, then 10 by Ctrl+click.
    b.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    for (int k = 0; k < 3; ++k)
        b.keyPressed (juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0));
    // Ctrl+click adds to the four rows already chosen instead of replacing them, which makes five.
    b.click (10, juce::ModifierKeys::commandModifier);
    ASSERT_EQ (b.selection().size(), 5u);
    // Kept as ids, because the filters and sorting below change which program stands in which row.
    const auto chosen = b.selectedInOrder();

    b.setFavourite (true);
    b.setRating (4);
    b.addTag ("keeper");
    ASSERT_TRUE (settle (b));

    struct Case { std::function<void()> filter; int expected; const char* what; };
    // The cases run in order on one browser, so each first takes off the filter of the case
    // before. Of 24 programs every third is received, which gives 8; rating 5 finds none because
    // the chosen rows have 4.
    const std::vector<Case> cases = {
        { [&] { b.setFavouritesOnly (true); }, 5, "favourites only" },
        { [&] { b.setFavouritesOnly (false); b.setMinimumRating (4); }, 5, "rating 4 and up" },
        { [&] { b.setMinimumRating (5); }, 0, "rating 5" },
        { [&] { b.setMinimumRating (0); b.setTagFilter ({ "keeper" }); }, 5, "tag" },
        { [&] { b.setTagFilter ({}); b.setSourceFilter (SourceKind::received); }, 8, "received" },
        { [&] { b.setSourceFilter (std::nullopt); b.toggleCategory (0); b.toggleCategory (1); }, 2, "categories 0 and 1" },
        { [&] { b.clearCategories(); }, 24, "all" },
    };
    for (const auto& c : cases)
    {
        c.filter();
        ASSERT_TRUE (settle (b));
        EXPECT_EQ (b.rowCount(), c.expected) << c.what;
    }

    // Sorted by rating, best first, the five rated rows lead in any order.
    b.sortBy (CollectionQuery::Order::rating);
    // The second press on the same column turns the order round, so the best ratings come first.
    b.sortBy (CollectionQuery::Order::rating);
    ASSERT_TRUE (settle (b));
    EXPECT_TRUE (b.getQuery().descending);
    // A set, because the five rows are tied at 4 and their order among themselves is left open.
    std::set<std::int64_t> top;
    for (int i = 0; i < 5; ++i)
        top.insert (b.rowAt (i)->id);
    EXPECT_EQ (top, std::set<std::int64_t> (chosen.begin(), chosen.end()));
    EXPECT_EQ (b.rowAt (5)->rating, 0);

    // The tag comes off again from every one of them.
    b.select (chosen);
    b.removeTag ("keeper");
    b.setTagFilter ({ "keeper" });
    ASSERT_TRUE (settle (b));
    EXPECT_EQ (b.rowCount(), 0);
}

TEST_F (CollectionView, HoldsOnlyThePagesInSight)
{
    fill (2000);
    CollectionBrowser b (*reader);
    b.setVisibleRows (20);
    ASSERT_TRUE (settle (b));
    EXPECT_EQ (b.rowCount(), 2000);
    // The row count covers the whole collection, while the rows in memory stay within three pages
    // however long the list is.
    EXPECT_LE (b.rowsHeld(), 3 * CollectionBrowser::pageSize);

    b.keyPressed (juce::KeyPress (juce::KeyPress::endKey));
    ASSERT_TRUE (settle (b));
    EXPECT_EQ (b.getCursor(), 1999);
    // With 20 rows in view and the last one, 1999, at the bottom, the first in view is 2000 - 20 =
    // 1980.
    EXPECT_EQ (b.getFirstRow(), 1980);
    ASSERT_NE (b.rowAt (1999), nullptr);
    EXPECT_EQ (b.rowAt (0), nullptr) << "the first page is no longer held";
    EXPECT_LE (b.rowsHeld(), 3 * CollectionBrowser::pageSize);
}

TEST_F (CollectionView, ADamagedCollectionIsANotice)
{
    // The reader is built on the writer, so it goes first. Both are let go before the file beneath
    // them is overwritten.
    reader.reset();
    writer.reset();
    const auto file = CollectionDatabase::defaultFile();
    // 400 times 15 characters is 6000 bytes, well over SQLite's 100-byte header, and the text does
    // not start with the header SQLite looks for, so the file cannot be taken for an empty or a
    // short one.
    file.replaceWithText (juce::String::repeatedString ("not a database ", 400));
    writer = CollectionWriter::forFile (file);
    reader = std::make_unique<CollectionReader> (writer);

    juce::StringArray notices;
    CollectionBrowser b (*reader);
    b.onNotice = [&] (const juce::String& m) { notices.add (m); };
    ASSERT_TRUE (settle (b));
    // The notice is waited for on its own, since it may arrive after the browser has settled. The
    // list must then simply be empty.
    ASSERT_TRUE (waitFor ([&] { return notices.size() == 1; }));
    EXPECT_TRUE (notices[0].isNotEmpty());
    EXPECT_EQ (b.rowCount(), 0);
}

TEST_F (CollectionView, EveryControlKeepsClearOfTheRightEdgeAndOfTheOthers)
{
    CollectionComp view (*reader);
    // The bank browser's grid place, the smallest window, the 1x picture, a wide window.
    for (const int width : { 370, WindowSizing::metricsFor (true).minWidth, 640, 1000 })
    {
        view.setSize (width, 200);
        std::vector<juce::Rectangle<int>> shown;
        // Hidden buttons are left out, as their bounds do not matter to what is seen; the tag
        // field is always checked.
        for (int b = 0; b < CollectionComp::numButtons; ++b)
            if (const auto& button = view.getButton ((CollectionComp::Button) b); button.isVisible())
                shown.push_back (button.getBounds());
        shown.push_back (view.getTagField().getBounds());
        for (size_t i = 0; i < shown.size(); ++i)
        {
            EXPECT_GE (shown[i].getX(), 0) << width << " control " << i;
            // The limit is the left side of the scroll thumb's lane, not the edge of the view, so
            // no control may reach under the thumb.
            EXPECT_LE (shown[i].getRight(), width - CollectionComp::thumbLane) << width << " control " << i;
            // Starting at i + 1 compares each pair once and never a control with itself.
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE (shown[i].intersects (shown[j])) << width << " controls " << i << " and " << j;
        }
        EXPECT_EQ (CollectionComp::columnEdges (view.contentWidth())[5], width - CollectionComp::thumbLane)
            << "the rows end where the thumb's lane begins";
    }
}

TEST_F (CollectionView, Snapshot)
{
    // The dates from fill() are fixed, so the pictures do not change with the day the test runs.
    fill (30);
    CollectionComp view (*reader);
    view.setSize (640, 360);
    auto& b = view.getBrowser();
    ASSERT_TRUE (settle (b));
    b.click (1, {});
    b.click (3, juce::ModifierKeys::commandModifier);
    b.setFavourite (true);
    b.setRating (3);
    // The edits have to be in the rows before the search changes the list, or the picture could
    // show either state.
    ASSERT_TRUE (settle (b));
    type (b, "a");
    ASSERT_TRUE (settle (b));
    b.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_TRUE (Snapshot::matches (Snapshot::render (view, 1.0f), "collection_view_1x"));
    EXPECT_TRUE (Snapshot::matches (Snapshot::render (view, 2.0f), "collection_view_2x"));
    view.setSize (WindowSizing::metricsFor (true).minWidth, 200);
    // The new height changes how many rows are in view, so the browser may need to read again
    // before the picture is taken.
    ASSERT_TRUE (settle (b));
    EXPECT_TRUE (Snapshot::matches (Snapshot::render (view, 1.0f), "collection_view_min"));

    // Only when the variable names a file is a picture written there; an ordinary run skips this.
    if (const auto out = juce::SystemStats::getEnvironmentVariable ("VANTOR_DOCS_SHOT", {}); out.isNotEmpty())
        {
        // JUCE's file stream appends to a file that exists, so an older picture has to go first.
        juce::File (out).deleteFile();
        juce::PNGImageFormat().writeImageToStream (Snapshot::render (view, 2.0f), *juce::File (out).createOutputStream());
    }
}

namespace
{
    class CollectionActions : public LibrarianRig
    {
    protected:
        // Programs are compared in their normalised form, so differences that the normalising
        // removes do not count as another program.
        static ByteArray carried (ByteArray r) { return ProgramFingerprint::normalised (r); }
        void idle()
        {
            // The writer is waited for first, so that the reader's wait starts after the writes
            // are done.
            state.collection().writer().waitUntilIdle();
            librarian->collectionReader().waitUntilIdle();
        }
    };
}

TEST_F (CollectionActions, HistoryOfThisSlotBringsAnEarlierVersionBackAsOneStep)
{
    const auto first = collectionfiles::program (901, "First Version");
    state.banks[2]->SetData (7, first);
    state.banks[2]->SetData (1, collectionfiles::program (902, "Pasted"));
    librarian->CopyProgramFromBank (2, 1);
    librarian->PasteProgram (true, 2, 7);
    const auto pasted = slot (2, 7);
    // Makes sure the paste really replaced the program; otherwise finding the first version in the
    // slot later would prove nothing.
    ASSERT_NE (carried (pasted), carried (first));
    idle();

    librarian->BankRowChosen (2, 7, LibrarianMenus::Ids::rowHistory);
    // The menu does not have to be open when the call returns, so the test waits for it before
    // choosing.
    ASSERT_TRUE (waitFor ([&] { return menus->pending != nullptr; }));
    ASSERT_FALSE (menus->shown.back().empty());
    EXPECT_TRUE (menus->shown.back()[0].text.startsWith ("First Version")) << menus->shown.back()[0].text;
    // The first history entry, the one just checked to be "First Version".
    menus->choose (LibrarianMenus::Ids::historyFirst);
    ASSERT_TRUE (waitFor ([&] { return carried (slot (2, 7)) == carried (first); }));

    EXPECT_TRUE (processor->getUndoHistory().undoText().contains ("Bring Back")) << processor->getUndoHistory().undoText();
    librarian->Undo();
    EXPECT_EQ (carried (slot (2, 7)), carried (pasted)) << "one undo takes the brought-back program away again";
}

TEST_F (CollectionActions, ImportReportsEveryFileAndSavesTheReport)
{
    const auto files = folder.path().getChildFile ("import");
    collectionfiles::writeFolder (files, 3, 4, 100);
    // Three bytes that are no program dump: the file must be counted as skipped and named in the
    // report without stopping the import.
    collectionfiles::write (files.getChildFile ("junk.syx"), { 1, 2, 3 });

    librarian->ImportIntoCollection();
    ASSERT_EQ (dialogs->requests.size(), 1u);
    dialogs->answer (files);
    ASSERT_TRUE (waitFor ([&] { return host.importReports.size() == 1; }));
    const auto& report = librarian->lastImportReport();
    // Three good files and the junk one make 4; the good ones bring 3 * 4 = 12 programs.
    EXPECT_EQ (report.files.size(), 4u);
    EXPECT_EQ (report.imported, 12);
    EXPECT_EQ (report.skippedFiles, 1);
    EXPECT_TRUE (host.importReports[0].contains ("junk.syx"));
    // One refresh for the whole import, not one for each file.
    EXPECT_EQ (host.collectionRefreshes, 1);
    ASSERT_FALSE (host.importProgress.empty());
    // The last progress is 4 of 4, so a skipped file counts as done too.
    EXPECT_EQ (host.importProgress.back(), std::make_pair (4, 4));

    librarian->saveImportReport();
    const auto saved = folder.path().getChildFile ("report.txt");
    dialogs->answer (saved);
    EXPECT_EQ (saved.loadFileAsString(), report.text());
}

TEST_F (CollectionActions, CancelStopsTheImportAfterItsFile)
{
    const auto files = folder.path().getChildFile ("many");
    collectionfiles::writeFolder (files, 40, 2, 300);
    // CANCEL pressed when the first file's progress shows.
    host.onImportProgress = [&] (int done, int) { if (done >= 1) librarian->CancelImport(); };
    librarian->importPath (files);
    ASSERT_TRUE (waitFor ([&] { return host.importReports.size() == 1; }));
    const auto& report = librarian->lastImportReport();
    EXPECT_TRUE (report.cancelled);
    // Where exactly the import stops depends on timing, so only the bounds are checked: at least
    // the file that set off the cancel, and fewer than all 40.
    EXPECT_LT (report.files.size(), 40u);
    EXPECT_GE (report.files.size(), 1u);
}

TEST_F (CollectionActions, MakeABankFromChosenProgramsInTheirOrder)
{
    std::vector<ByteArray> records;
    for (int k = 0; k < 3; ++k)
        records.push_back (collectionfiles::program (700 + k, "Chosen " + juce::String (k)));
    // The lambda holds the records by reference, which works because get() waits for it to finish.
    // The ids come back in the order of the records.
    auto ids = state.collection().writer().run ([&] (CollectionDatabase& db)
    {
        std::vector<std::int64_t> out;
        for (const auto& r : records)
            out.push_back (db.add (r, { SourceKind::imported, "test", -1, 0 })->id);
        return out;
    }).get();
    std::reverse (ids.begin(), ids.end());   // the order shown: last first
    // Three programs fill slots 0 to 2, so slot 3 is the first that must keep what it had.
    const auto untouched = slot (3, 3);

    librarian->MakeBankFromCollection (ids);
    ASSERT_TRUE (menus->pending != nullptr);
    // The menu's ids count up from the first bank, so adding 3 picks bank 3.
    menus->choose (LibrarianMenus::Ids::makeBankFirst + 3);
    // Nothing is checked in the bank until the question has been answered, as the programs there
    // are about to be replaced.
    ASSERT_TRUE (waitFor ([&] { return host.isAsking(); }));
    EXPECT_TRUE (host.confirmations[host.confirmations.size() - 1].contains ("3 programs")) << host.confirmations[host.confirmations.size() - 1];
    host.answer (true);
    // The ids were reversed, so slot 0 should hold record 2, slot 1 record 1 and slot 2 record 0.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ (carried (slot (3, k)), carried (records[(size_t) (2 - k)])) << k;
    EXPECT_EQ (slot (3, 3), untouched);

    librarian->Undo();
    EXPECT_NE (carried (slot (3, 0)), carried (records[2])) << "one undo puts the bank back";
}
