// The COLLECTION view in the editor window without a display: the bank
// browser's COLLECTION button and its category buttons, a row loaded by click
// and Return, the row menu (in the grouped views too), rows dragged onto a bank row and onto the panel,
// the import's progress bar, CANCEL and report (of the import command and of
// files dropped on the view), and a damaged file's notice.

#include "persistence/CollectionArchive.h"
#include "persistence/CollectionDatabase.h"
#include "persistence/CollectionWriter.h"
#include "persistence/ProgramFingerprint.h"
#include "plugin/PluginProcessor.h"
#include "support/CollectionFiles.h"
#include "support/LibrarianRig.h"
#include "support/RecordingMidiPlatform.h"
#include "support/Snapshot.h"
#include "support/TempSettingsFolder.h"
#include "support/Waiting.h"
#include "ui/collection/CollectionComp.h"
#include "ui/collection/CollectionReader.h"
#include "ui/panel/ScrollBars.h"
#include "ui/window/ImportReportBox.h"
#include "ui/window/MainComp.h"
#include "ui/window/PluginEditor.h"

#include <gtest/gtest.h>

namespace
{
    // Runs the message loop for ms milliseconds, so that callbacks posted to the message thread
    // are delivered while the test itself occupies that thread.
    void pump (int ms = 20) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    // fill() cycles through these six names, so the order here decides which names small
    // collections hold. Two of the six contain "Pad", the word that the picture test types.
    const char* const names[] = { "Brass Pad", "Sync Lead", "Warm Pad", "Bass Drop", "Poly Sweep", "Bell Keys" };

    class WindowCollection : public ::testing::Test
    {
    protected:
        // Builds the editor on the fixture's processor, closes the About box if it came up, and
        // swaps the window's menus and file dialogs for fakes that tests answer by code.
        WindowCollection()
        {
            editor = std::make_unique<VantorAudioProcessorEditor> (processor);
            pump();
            if (main().isAboutShown())
                main().Show_Window (MainComp::idAbout, false, 0);
            // The raw pointers are taken before the unique_ptrs are moved into the window. After
            // that the window owns the fakes, so menus and dialogs are valid only as long as it
            // keeps them.
            auto m = std::make_unique<FakeMenuPresenter>();
            auto d = std::make_unique<FakeFileDialogs>();
            menus = m.get();
            dialogs = d.get();
            // The second presenter is passed without keeping a pointer to it, so tests see only
            // the menus that go through the first one.
            main().setMenuFrontEnds (std::move (m), std::make_unique<FakeMenuPresenter>(), std::move (d));
        }

        MainComp& main() { return editor->getMainComp(); }
        BankComp& browser() { return *main().getBankWindow(); }
        // Call this once the browser has its collection view, as after openCollection(). The check
        // is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
        // value.
        CollectionComp& view()
        {
            auto* v = browser().getCollectionView();
            EXPECT_NE (v, nullptr);
            return *v;
        }

        // n programs named from `names`, in the collection file the window reads.
        void fill (int n)
        {
            // run() hands the work to the writer and get() blocks until it is done, so a view
            // opened after fill() finds the programs already stored.
            auto writer = CollectionWriter::forFile (CollectionDatabase::defaultFile());
            writer->run ([n] (CollectionDatabase& db)
            {
                // One transaction around the loop makes the n programs a single unit of work
                // instead of n separate ones.
                return db.inTransaction ([&]
                {
                    // The name comes from i % 6 and its suffix from i / 6, so i = 7 is "Sync Lead
                    // 1" and no name repeats. The last source value grows by 86400000 per program.
                    // The LL suffix keeps that product in 64 bits: at i = 25 it is 2160000000,
                    // more than a 32-bit int holds.
                    for (int i = 0; i < n; ++i)
                        db.add (collectionfiles::program (i, juce::String (names[i % 6]) + " " + juce::String (i / 6)),
                                { SourceKind::imported, "test", -1, (std::int64_t) (1700000000000LL + i * 86400000LL) });
                    return true;
                });
            }).get();
        }

        // The browser with the COLLECTION view shown, its rows read.
        void openCollection()
        {
            // The browser has to be shown before its button is clicked, and the rows have to be
            // settled before a test reads rowAt() or presses a row.
            main().Show_Window (MainComp::idBanks, true, 0);
            ASSERT_TRUE (main().isBankBrowserShown());
            browser().getCollectionButton().click();
            ASSERT_TRUE (browser().isCollectionShown());
            ASSERT_TRUE (settled());
        }

        // An idle reader is not enough, since its result still has to reach the browser. The loop
        // therefore asks isSettled() as well, which keeps tests from looking at rows of an earlier
        // query.
        bool settled()
        {
            auto& b = view().getBrowser();
            return waitFor ([&] { main().getLibrarian().collectionReader().waitUntilIdle(); return b.isSettled(); });
        }

        // The programs the librarian's reads and the archive's writes have finished with.
        void idle()
        {
            // The writer is drained first, then the reader, and the pump comes last so that
            // results posted to the message thread arrive. Work started by a callback during that
            // pump is not waited for, which is why tests expecting a change call idle() inside
            // waitFor().
            state.collection().writer().waitUntilIdle();
            main().getLibrarian().collectionReader().waitUntilIdle();
            pump();
        }

        // Fetches the stored record through the writer and blocks for it. The id must exist in the
        // collection, because the lookup result is dereferenced unchecked.
        ByteArray recordOf (std::int64_t id)
        {
            auto writer = CollectionWriter::forFile (CollectionDatabase::defaultFile());
            return writer->run ([id] (CollectionDatabase& db) { return db.program (id)->record; }).get();
        }

        // Applied to both sides when a slot is compared with a collection record, so differences
        // that normalised() evens out do not count. Checks after Undo() compare raw slots instead,
        // because there the exact bytes must return.
        static ByteArray carried (ByteArray r) { return ProgramFingerprint::normalised (r); }
        // Both numbers count from zero, so slot (2, 17) is the eighteenth program of the third
        // bank.
        ByteArray slot (int bank, int program) { return state.banks[(size_t) bank]->GetData (program); }

        // Calls mouseDown directly with a made-up event, as there is no display to click on. The
        // point is in c's own coordinates, and no mouseUp or drag follows, so whatever a test
        // expects must start on the press.
        void press (juce::Component& c, juce::Point<int> at, juce::ModifierKeys mods = {})
        {
            const auto now = juce::Time::getCurrentTime();
            const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(), mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                      &c, &c, now, at.toFloat(), now, 1, false);
            c.mouseDown (e);
        }
        // Gives the vertical middle of a row in the view's coordinates: row 2 lies two and a half
        // row heights below rowsTop(). Tests pair onViewRow (n) with rowAt (n), which holds while
        // the list is scrolled to its top.
        juce::Point<int> onViewRow (int visibleRow)
        {
            return { 60, view().rowsTop() + visibleRow * CollectionComp::rowHeight + CollectionComp::rowHeight / 2 };
        }
        // The middle of a grid row (from the first visible one) in the window's coordinates.
        juce::Point<int> onGridRow (int visibleRow)
        {
            // The x position is the middle of the width left beside the scroll bar. getLocalPoint
            // then converts from the grid to the window, since the drops are given to MainComp.
            auto& grid = browser().getGrid();
            return main().getLocalPoint (&grid, juce::Point<int> { (grid.getWidth() - grid.getScrollBarWidth()) / 2,
                                                                   visibleRow * grid.getRowHeight() + grid.getRowHeight() / 2 });
        }
        // Builds what a real drag from the view would carry: the id as text, such as
        // "collection:12", the view as source, and a position in the coordinates of the window
        // that receives it.
        juce::DragAndDropTarget::SourceDetails dragOf (std::int64_t id, juce::Point<int> at)
        {
            return { "collection:" + juce::String (id), &view(), at };
        }

        // Members are built in this order and destroyed in reverse. The settings folder and the
        // MIDI platform must be in place before the processor is constructed, and the editor must
        // go before the processor it refers to.
        TempSettingsFolder folder;
        RecordingMidiPlatform platform;
        ScopedMidiPlatform installed { platform };
        VantorAudioProcessor processor;
        // Refers to the processor's own state, so it has to be declared after processor.
        MidiCntrState& state = processor.getState();
        std::unique_ptr<VantorAudioProcessorEditor> editor;
        // Not owned here: these point at the fakes that the constructor moved into the window.
        FakeMenuPresenter* menus = nullptr;
        FakeFileDialogs* dialogs = nullptr;
    };
}

TEST_F (WindowCollection, TheViewTakesTheGridsPlaceAtEverySizeInBothStyles)
{
    fill (12);
    openCollection();
    auto& b = browser();
    EXPECT_FALSE (b.getGrid().isVisible());
    EXPECT_TRUE (view().isVisible());
    EXPECT_TRUE (b.getCollectionButton().getValue());
    // With the collection shown no bank tab may look pressed, as no bank is on screen.
    for (int k = 0; k < BankComp::numTabs; ++k)
        EXPECT_FALSE (b.getBankTab (k).getValue()) << k;

    struct Size { int style, width, height; };
    // Each entry is style, width, height. The sizes run from a small window to a very wide one,
    // and the same window goes through them in turn, so the layout must also survive changing from
    // one to the next.
    for (const auto& s : { Size { 1, 1000, 500 }, Size { 1, 454, 298 }, Size { 1, 2426, 672 }, Size { 2, 1000, 900 }, Size { 2, 454, 298 } })
    {
        // The style is set before the size, so that the bounds read below belong to the final size
        // under that style.
        main().viewStyleChosen (s.style);
        main().setSize (s.width, s.height);
        ASSERT_TRUE (main().isBankBrowserShown());
        ASSERT_TRUE (b.isCollectionShown());
        // Both rectangles are relative to the browser, which makes them comparable with each other
        // and with the bounds of its buttons.
        const auto v = view().getBounds(), g = b.getGrid().getBounds();
        const auto where = juce::String (s.style) + ": " + juce::String (s.width) + " x " + juce::String (s.height);
        EXPECT_EQ (v.getPosition(), g.getPosition()) << where;
        EXPECT_GE (v.getHeight(), g.getHeight()) << where;
        // A browser too short for its children scrolls them, the view with them.
        EXPECT_LE (v.getBottom(), b.getScrollBar().isVisible() ? b.getLayout().contentHeight : b.getHeight()) << where;
        EXPECT_GE (v.getWidth(), g.getWidth()) << where;
        for (int j = 0; j < BankLayout::numCategories; ++j)
            EXPECT_FALSE (v.intersects (b.getCategoryButton (j).getBounds())) << where << ": the category buttons stay free";
        EXPECT_GT (v.getY(), b.getFileButton().getBottom()) << where;
        EXPECT_FALSE (v.intersects (b.getCloseButton().getBounds())) << where;
        // Rows wherever the grid has them, and only rows that fit.
        const int rows = view().getBrowser().getVisibleRows();
        // Where the grid has room for fewer than two of its own rows, nothing is asked of the
        // view's row count.
        if (g.getHeight() >= 2 * b.getGrid().getRowHeight())
            EXPECT_GE (rows, 2) << where;
        // The reported rows must end inside the view. The second condition exempts a view without
        // room for even one row below rowsTop().
        EXPECT_TRUE (view().rowsTop() + rows * CollectionComp::rowHeight <= v.getHeight()
                     || v.getHeight() < view().rowsTop() + CollectionComp::rowHeight) << where;
        // Every filter button inside the view, none over another.
        for (int i = 0; i < CollectionComp::numButtons; ++i)
        {
            // Hidden buttons are skipped here and in the inner loop, because their bounds say
            // nothing about what is on screen.
            if (! view().getButton ((CollectionComp::Button) i).isVisible())
                continue;
            const auto r = view().getButton ((CollectionComp::Button) i).getBounds();
            EXPECT_TRUE (view().getLocalBounds().contains (r)) << where << " button " << i;
            // Starting at i + 1 compares each pair once and keeps a button from being compared
            // with itself.
            for (int j = i + 1; j < CollectionComp::numButtons; ++j)
                if (view().getButton ((CollectionComp::Button) j).isVisible())
                    EXPECT_FALSE (r.intersects (view().getButton ((CollectionComp::Button) j).getBounds())) << where << " " << i << "/" << j;
            if (view().getTagField().isVisible())
                EXPECT_FALSE (r.intersects (view().getTagField().getBounds())) << where << " " << i;
        }
    }

    // COLLECTION again: the grid; a bank tab while the view is shown: that bank.
    b.getCollectionButton().click();
    // The button is a toggle: the second click hides the view and brings the grid back, and the
    // next click opens the view again for the bank tab check.
    EXPECT_FALSE (b.isCollectionShown());
    EXPECT_TRUE (b.getGrid().isVisible());
    EXPECT_FALSE (view().isVisible());
    b.getCollectionButton().click();
    b.getBankTab (3).click();
    EXPECT_FALSE (b.isCollectionShown());
    EXPECT_TRUE (b.getGrid().isVisible());
    EXPECT_EQ (b.getGrid().modeValue, 3);
    EXPECT_TRUE (b.getBankTab (3).getValue());
    EXPECT_EQ (state.currentBank.load(), 3) << "as a tab press always does";
}

TEST_F (WindowCollection, CategoryButtonsDriveTheFilterWhileTheViewIsShown)
{
    fill (12);
    openCollection();
    auto& b = browser();
    // A reference to the browser's live query, so the expectations below see each click's effect
    // without fetching it again.
    auto& q = view().getBrowser().getQuery();

    // Each click toggles one category in the filter: 3 then 5 gives { 3, 5 }, and 3 once more
    // leaves { 5 }.
    b.getCategoryButton (3).click();
    b.getCategoryButton (5).click();
    EXPECT_EQ (q.categories, (std::vector<int> { 3, 5 }));
    b.getCategoryButton (3).click();
    EXPECT_EQ (q.categories, (std::vector<int> { 5 }));
    // The query changes at once but the rows follow later, so the rows are checked only after
    // settling.
    ASSERT_TRUE (settled());
    for (int j = 0; j < BankComp::visibleCategoryButtons; ++j)
        EXPECT_EQ (b.getCategoryButton (j).getValue(), j == 5) << j;
    EXPECT_FALSE (b.getGrid().isVisible()) << "the grid stays away";
    for (int i = 0; i < view().getBrowser().rowCount(); ++i)
        EXPECT_EQ (view().getBrowser().rowAt (i)->category, 5);

    // The view's own CATEGORY menu goes through the window's menus, and the buttons follow it.
    view().getButton (CollectionComp::category).click();
    // choose() answers the menu just presented, so there must be one before it is called.
    ASSERT_FALSE (menus->shown.empty());
    menus->choose (1000);   // all categories
    EXPECT_TRUE (q.categories.empty());
    EXPECT_FALSE (b.getCategoryButton (5).getValue());

    // With the grid back a category button shows that category again.
    b.getCollectionButton().click();
    // The same buttons have two roles. With the grid shown they set its mode and category, and
    // must not write into the collection's query.
    b.getCategoryButton (7).click();
    EXPECT_EQ (b.getGrid().mode, GridLogic::modeCategory);
    EXPECT_EQ (b.getGrid().modeValue, 7);
    EXPECT_TRUE (q.categories.empty()) << "the view's filter is left alone";
}

TEST_F (WindowCollection, AClickOrReturnLoadsTheRowIntoTheEditBuffer)
{
    fill (12);
    openCollection();
    auto& b = view().getBrowser();

    // The press only starts the load. The record is read elsewhere and reaches the edit buffer
    // later, hence idle() inside the wait.
    press (view(), onViewRow (2));
    // Names are trimmed on both sides of the comparison so that padding does not matter.
    const auto clicked = b.rowAt (2)->name.trim();
    ASSERT_TRUE (waitFor ([&] { idle(); return state.editBuffer->PatchGetName().trim() == clicked; })) << state.editBuffer->PatchGetName();
    EXPECT_TRUE (processor.getUndoHistory().canUndo());
    EXPECT_EQ (b.getCursor(), 2);

    // The click left the cursor on row 2, so one step down makes Return load row 3. Its name
    // differs from the one just loaded, so the wait cannot pass on the earlier load.
    view().keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    view().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    const auto next = b.rowAt (3)->name.trim();
    EXPECT_TRUE (waitFor ([&] { idle(); return state.editBuffer->PatchGetName().trim() == next; })) << state.editBuffer->PatchGetName();
}

TEST_F (WindowCollection, TheRowMenuCopiesSavesAndPutsIntoASlotAsOneStep)
{
    fill (12);
    openCollection();
    auto& b = view().getBrowser();
    // The id and name are kept from before the first command, and later results are measured
    // against them.
    const auto id = b.rowAt (4)->id;
    const auto name = b.rowAt (4)->name.trim();

    // A right-click on a row: the menu, once the row's sources are read.
    const auto rowMenu = [&]
    {
        // Clearing pending first makes a non-null value mean that a new menu has come up, not that
        // an earlier one is still recorded.
        menus->pending = nullptr;
        press (view(), onViewRow (4), juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
        return waitFor ([&] { pump (2); return menus->pending != nullptr; });
    };
    ASSERT_TRUE (rowMenu());
    EXPECT_TRUE (b.isSelected (id));
    // A reference to the latest entry in shown, which the lambda has() captures too. Use both only
    // before the next rowMenu(), which makes the fake record another menu.
    const auto& menu = menus->shown.back();
    EXPECT_EQ (menu.front().text, "Load Program " + name);
    const auto has = [&] (const juce::String& text)
    {
        return std::any_of (menu.begin(), menu.end(), [&] (const LibrarianMenuItem& i) { return i.text.startsWith (text); });
    };
    EXPECT_TRUE (has ("Copy Program: " + name));
    EXPECT_TRUE (has ("Save " + name));
    EXPECT_TRUE (has ("Into Slot"));
    EXPECT_TRUE (has ("Where it came from"));
    // The count is 1 because the right-click selected just the row under it.
    EXPECT_TRUE (has ("Make a Bank from These (1)"));

    menus->choose (LibrarianMenus::Ids::collectionCopy);
    ASSERT_TRUE (waitFor ([&] { idle(); return main().getLibrarian().copyBufferName().has_value(); }));
    EXPECT_EQ (main().getLibrarian().copyBufferName()->trim(), name);

    ASSERT_TRUE (rowMenu());
    menus->choose (LibrarianMenus::Ids::collectionSave);
    // The file dialog does not open within choose(), so the test waits until the fake has a
    // request to answer.
    ASSERT_TRUE (waitFor ([&] { idle(); return dialogs->pending != nullptr; }));
    EXPECT_TRUE (dialogs->requests.back().save);
    const auto saved = folder.path().getChildFile ("saved.syx");
    dialogs->answer (saved);
    // The file is written some time after the dialog is answered, so its existence is polled.
    EXPECT_TRUE (waitFor ([&] { pump (2); return saved.existsAsFile(); }));

    // Into slot U 217: one undoable step that brings the slot's program back.
    const auto before = slot (2, 17);
    ASSERT_TRUE (rowMenu());
    // The item ids run on from collectionIntoSlotFirst with 100 programs to a bank, so 217 = 2 *
    // 100 + 17 is bank 2, program 17, counted from zero.
    menus->choose (LibrarianMenus::Ids::collectionIntoSlotFirst + 217);
    ASSERT_TRUE (waitFor ([&] { idle(); return slot (2, 17) != before; }));
    EXPECT_EQ (carried (slot (2, 17)), carried (recordOf (id)));
    // A single Undo() has to restore the exact earlier bytes. If the command had been recorded as
    // two steps, the slot or the history would not be back where it was.
    main().getLibrarian().Undo();
    EXPECT_EQ (slot (2, 17), before);
}

TEST_F (WindowCollection, AGroupedViewsRowsTakeTheClickAndTheRowMenu)
{
    // One sound under two names, and a program alone.
    auto writer = CollectionWriter::forFile (CollectionDatabase::defaultFile());
    // The first two entries share one sound under different names, and the third has no partner.
    // Waiting on get() puts them in the file before the view reads it.
    writer->run ([] (CollectionDatabase& db)
    {
        const auto r = collectionfiles::program (5, "Glass Pad");
        db.add (r, { SourceKind::imported, "test", -1, 1 });
        db.add (collectionfiles::renamed (r, "Ice Pad"), { SourceKind::imported, "test", -1, 2 });
        return db.add (collectionfiles::program (6, "Alone"), { SourceKind::imported, "test", -1, 3 }).has_value();
    }).get();
    openCollection();
    auto& b = view().getBrowser();

    view().getButton (CollectionComp::grouping).click();
    ASSERT_TRUE (menus->pending != nullptr);
    // The menu's ids are the grouping values plus one.
    menus->choose ((int) CollectionQuery::Grouping::sameSoundOtherNames + 1);
    ASSERT_TRUE (settled());
    // One heading plus the two names of the shared sound make three rows. "Alone" has no second
    // name, so this grouping leaves it out.
    ASSERT_EQ (b.rowCount(), 3);
    ASSERT_TRUE (b.rowAt (0)->isHeading());

    // The heading: no menu, nothing loaded.
    menus->pending = nullptr;
    press (view(), onViewRow (0), juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    // Nothing is expected to happen, so there is no condition to wait for. idle() gives a menu or
    // load started by mistake the time to show itself.
    idle();
    EXPECT_EQ (menus->pending, nullptr);

    // A program's row: its menu, and a click loads it.
    const auto name = b.rowAt (2)->name.trim();
    press (view(), onViewRow (2), juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    ASSERT_TRUE (waitFor ([&] { pump (2); return menus->pending != nullptr; }));
    EXPECT_EQ (menus->shown.back().front().text, "Load Program " + name);
    menus->choose (LibrarianMenus::Ids::collectionLoad);
    EXPECT_TRUE (waitFor ([&] { idle(); return state.editBuffer->PatchGetName().trim() == name; })) << state.editBuffer->PatchGetName();

    // This is the other name in the group, so the wait can succeed only once the second load has
    // replaced the first.
    const auto other = b.rowAt (1)->name.trim();
    press (view(), onViewRow (1));
    EXPECT_TRUE (waitFor ([&] { idle(); return state.editBuffer->PatchGetName().trim() == other; })) << state.editBuffer->PatchGetName();
}

TEST_F (WindowCollection, ARowDraggedOntoABankRowOrThePanel)
{
    fill (12);
    openCollection();
    auto& b = browser();
    const auto id = view().getBrowser().rowAt (1)->id;

    // Over the tab of bank 2: its rows come over the view, which stays (it is the drag's source).
    const auto tab = main().getLocalPoint (&b, b.getBankTab (2).getBounds().getCentre());
    ASSERT_TRUE (main().isInterestedInDragSource (dragOf (id, tab)));
    main().itemDragMove (dragOf (id, tab));
    EXPECT_TRUE (b.getGrid().isVisible());
    EXPECT_EQ (b.getGrid().modeValue, 2);
    EXPECT_TRUE (b.getBankTab (2).getValue());
    EXPECT_TRUE (view().isVisible());

    auto& grid = b.getGrid();
    // Resolves the bank and program shown in the fourth visible row, the same row that onGridRow
    // (3) points at below.
    const auto target = grid.getRow (grid.getFirstVisibleRow() + 3);
    const auto before = slot (target.bank, target.program);
    // Kept to prove that the drop writes one slot and leaves the next alone.
    const auto neighbour = slot (target.bank, target.program + 1);
    // The drop comes first and the end of the drag second. The view, as the drag's source, may be
    // hidden only by that second call.
    main().itemDropped (dragOf (id, onGridRow (3)));
    main().dragOperationEnded (dragOf (id, onGridRow (3)));
    ASSERT_TRUE (waitFor ([&] { idle(); return slot (target.bank, target.program) != before; }));
    EXPECT_EQ (carried (slot (target.bank, target.program)), carried (recordOf (id)));
    EXPECT_EQ (slot (target.bank, target.program + 1), neighbour);
    EXPECT_FALSE (view().isVisible()) << "the drag is over: COLLECTION brings the view back";
    EXPECT_FALSE (b.getCollectionButton().getValue());
    main().getLibrarian().Undo();
    EXPECT_EQ (slot (target.bank, target.program), before) << "one undoable step";

    // Onto the panel (its title bar shows above the browser): the edit buffer.
    b.getCollectionButton().click();
    const auto other = view().getBrowser().rowAt (5)->id;
    const auto onPanel = main().getPanelComponent()->getBounds().getCentre();
    main().itemDropped (dragOf (other, onPanel));
    EXPECT_TRUE (waitFor ([&] { idle(); return state.editBuffer->PatchGetName().trim() == view().getBrowser().rowAt (5)->name.trim(); }));

    // Nothing lands on the view itself, nor while a message is up, nor from another drag.
    const auto edit = state.editBuffer->Patch_Get();
    main().itemDropped (dragOf (id, main().getLocalPoint (&view(), onViewRow (2))));
    // The drag and position are the ones accepted without a message, so the refusal can come only
    // from the message. MSG_Action closes it again, leaving the description as the one thing wrong
    // in the last check.
    main().showMessage ("busy");
    EXPECT_FALSE (main().isInterestedInDragSource (dragOf (id, onPanel)));
    main().MSG_Action (1);
    EXPECT_FALSE (main().isInterestedInDragSource ({ "something else", &view(), onPanel }));
    idle();
    EXPECT_EQ (state.editBuffer->Patch_Get(), edit);
}

TEST_F (WindowCollection, ImportShowsProgressThenTheReportWithSaveAndOk)
{
    openCollection();
    const auto source = folder.path().getChildFile ("to import");
    // File f holds programs 100 + 2f and 101 + 2f, so the three files carry 100 to 105 with no
    // number twice, hence the 0 duplicates expected below.
    for (int f = 0; f < 3; ++f)
        collectionfiles::write (source.getChildFile ("set " + juce::String (f) + ".syx"),
                                collectionfiles::bankOf ({ collectionfiles::program (100 + f * 2), collectionfiles::program (101 + f * 2) }));
    collectionfiles::write (source.getChildFile ("notes.txt"), { 'h', 'i' });

    view().getButton (CollectionComp::import).click();
    ASSERT_TRUE (dialogs->pending != nullptr);
    // Answering the dialog starts the import within the call, so the progress bar can be checked
    // without pumping.
    dialogs->answer (source);
    EXPECT_TRUE (main().isImportProgressShown());
    EXPECT_FALSE (main().isInterestedInFileDrag ({ "/tmp/a.syx" })) << "nothing else lands while it runs";

    ASSERT_TRUE (waitFor ([&] { return main().getImportReportBox() != nullptr; }));
    EXPECT_FALSE (main().isProgressBarShown());
    auto& box = *main().getImportReportBox();
    // Taken now so that the file written by SAVE can be compared with it word for word.
    const auto report = main().getLibrarian().lastImportReport().text();
    // Three bank files and notes.txt make 4 files. The banks give 3 * 2 = 6 programs, and the text
    // file is the one skipped.
    EXPECT_TRUE (box.getTitle().startsWith ("4 files: 6 programs imported, 0 duplicates, 1 files skipped")) << box.getTitle();
    for (const auto* file : { "set 0.syx", "set 1.syx", "set 2.syx", "notes.txt" })
        EXPECT_TRUE (box.getListedText().contains (file)) << file;
    EXPECT_TRUE (settled());
    EXPECT_EQ (view().getBrowser().rowCount(), 6) << "the view reads the imported programs";

    box.getSaveButton().click();
    ASSERT_TRUE (dialogs->pending != nullptr);
    EXPECT_TRUE (dialogs->requests.back().save);
    const auto saved = folder.path().getChildFile ("report.txt");
    dialogs->answer (saved);
    // Unlike the row menu's save, the report is already written when answer() returns, so no wait
    // is needed.
    EXPECT_EQ (saved.loadFileAsString(), report);
    ASSERT_NE (main().getImportReportBox(), nullptr) << "SAVE leaves the report up";
    // OK takes the box down, so the reference box above must not be used from here on. The box is
    // fetched again for the check.
    main().getImportReportBox()->getOkButton().click();
    EXPECT_EQ (main().getImportReportBox(), nullptr);
    EXPECT_TRUE (main().isInterestedInFileDrag ({ "/tmp/a.syx" }));
}

TEST_F (WindowCollection, FilesFoldersAndZipsDroppedOnTheViewAreImported)
{
    openCollection();
    using namespace collectionfiles;
    const auto dropped = folder.path().getChildFile ("dropped");
    const auto bank = dropped.getChildFile ("bank.syx");
    write (bank, bankOf ({ program (300), program (301) }));
    const auto tree = dropped.getChildFile ("tree");
    write (tree.getChildFile ("one.syx"), programDump (program (302)));
    write (tree.getChildFile ("deeper/two.p6_p"), programDump (program (303)));
    write (tree.getChildFile ("notes.txt"), { 'h', 'i' });
    const auto zip = dropped.getChildFile ("pack.zip");
    {
        // The staging file only feeds the zip and is not itself among the dropped paths.
        write (dropped.getChildFile ("staging/inner.syx"), bankOf ({ program (304), program (305) }));
        juce::ZipFile::Builder builder;
        // Stored under the bare name "inner.syx", which is why the report lists it as
        // pack.zip/inner.syx. The 9 is the compression level.
        builder.addFile (dropped.getChildFile ("staging/inner.syx"), 9, "inner.syx");
        // The enclosing block closes this stream at its end, so the zip is complete on disk before
        // anything opens it.
        juce::FileOutputStream out (zip);
        ASSERT_TRUE (builder.writeToStream (out, nullptr));
    }
    const auto text = dropped.getChildFile ("readme.txt");
    write (text, { 'x' });

    struct Case { const char* what; juce::StringArray files; bool taken; };
    // One importable path is enough for the drag to be taken, whatever else comes with it. Missing
    // files and relative paths do not count.
    const Case cases[] = {
        { "a bank file", { bank.getFullPathName() }, true },
        { "a folder", { tree.getFullPathName() }, true },
        { "a zip", { zip.getFullPathName() }, true },
        { "a text file among them", { text.getFullPathName(), bank.getFullPathName() }, true },
        { "a text file alone", { text.getFullPathName() }, false },
        { "a file that is not there", { dropped.getChildFile ("gone.syx").getFullPathName() }, false },
        { "a relative path", { "bank.syx" }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (view().isInterestedInFileDrag (c.files), c.taken) << c.what;

    view().filesDropped ({ bank.getFullPathName(), tree.getFullPathName(), zip.getFullPathName(), text.getFullPathName() }, 100, 100);
    EXPECT_TRUE (main().isImportProgressShown());
    EXPECT_FALSE (view().isInterestedInFileDrag ({ bank.getFullPathName() })) << "nothing else lands while it runs";

    ASSERT_TRUE (waitFor ([&] { return main().getImportReportBox() != nullptr; }));
    EXPECT_FALSE (main().isMessageShown()) << "the drop is not refused";
    const auto& report = main().getLibrarian().lastImportReport();
    // Two programs each from the bank file, the folder and the zip: 300 to 305, six in all.
    EXPECT_EQ (report.imported, 6) << report.text();
    const auto listed = main().getImportReportBox()->getListedText();
    for (const auto* file : { "bank.syx", "one.syx", "two.p6_p", "notes.txt", "pack.zip/inner.syx" })
        EXPECT_TRUE (listed.contains (file)) << file;
    // notes.txt is listed because it was found inside a dropped folder, while readme.txt was
    // dropped directly and is filtered out before the import.
    EXPECT_FALSE (listed.contains ("readme.txt")) << "a file the import does not offer is left out";
    EXPECT_FALSE (view().isInterestedInFileDrag ({ bank.getFullPathName() })) << "nor while the report is up";
    EXPECT_TRUE (settled());
    EXPECT_EQ (view().getBrowser().rowCount(), 6);

    main().getImportReportBox()->getOkButton().click();
    EXPECT_TRUE (view().isInterestedInFileDrag ({ bank.getFullPathName() }));
}

TEST_F (WindowCollection, CancelEndsTheImportWithItsReport)
{
    openCollection();
    const auto source = folder.path().getChildFile ("many");
    // Two hundred files keep the import busy long enough for CANCEL to have something to stop.
    for (int f = 0; f < 200; ++f)
        collectionfiles::write (source.getChildFile ("p" + juce::String (f) + ".syx"),
                                collectionfiles::programDump (collectionfiles::program (1000 + f)));
    main().getLibrarian().importPath (source);
    ASSERT_TRUE (main().isImportProgressShown());
    // No messages are dispatched between the start and this click, so the bar is still up. The
    // click only asks for the end, as its text shows, and the report arrives later.
    main().getProgressBar()->getCancelButton().click();
    EXPECT_TRUE (main().getProgressBar()->getText().startsWith ("Cancelling"));

    ASSERT_TRUE (waitFor ([&] { return main().getImportReportBox() != nullptr; }));
    EXPECT_FALSE (main().isProgressBarShown());
    // How many programs got in depends on timing, so the test checks the cancelled mark and not a
    // count.
    EXPECT_TRUE (main().getLibrarian().lastImportReport().cancelled);
    EXPECT_TRUE (main().getImportReportBox()->getTitle().contains ("cancelled")) << main().getImportReportBox()->getTitle();
    main().getImportReportBox()->getOkButton().click();
}

TEST_F (WindowCollection, ADamagedCollectionIsToldInTheMessageBox)
{
    // Before anything opened the file in this process.
    CollectionDatabase::defaultFile().replaceWithText (juce::String::repeatedString ("not a database ", 400));
    main().Show_Window (MainComp::idBanks, true, 0);
    // Clicked directly instead of through openCollection(), so that the message is the first thing
    // waited for.
    browser().getCollectionButton().click();
    ASSERT_TRUE (waitFor ([&] { return main().isMessageShown(); }));
    EXPECT_TRUE (main().getMessageBox()->getText().isNotEmpty());
    // A damaged file must still let the view settle, with no rows, and not leave it waiting for a
    // read.
    ASSERT_TRUE (settled());
    EXPECT_EQ (view().getBrowser().rowCount(), 0);
    main().MSG_Action (1);
}

TEST_F (WindowCollection, Pictures)
{
    // Thirty programs use each of the six names five times, with suffixes 0 to 4, so ten of them
    // contain "Pad".
    fill (30);
    main().setSize (1000, 672);
    openCollection();
    auto& b = view().getBrowser();
    for (auto c : juce::String ("pad"))
        view().keyPressed (juce::KeyPress (c, {}, c));
    // The clicks below go by row index, so the list has to have taken in the typed text first.
    ASSERT_TRUE (settled());
    b.click (1, {});
    b.click (3, juce::ModifierKeys::commandModifier);
    b.setFavourite (true);
    b.setRating (4);
    // The favourite and rating changes must be stored and read back before rendering, or the
    // picture would depend on timing.
    ASSERT_TRUE (settled());
    EXPECT_TRUE (Snapshot::matches (Snapshot::render (browser(), 1.0f), "bank_browser_collection_1x"));
    EXPECT_TRUE (Snapshot::matches (Snapshot::render (browser(), 2.0f), "bank_browser_collection_2x"));

    if (const auto out = juce::SystemStats::getEnvironmentVariable ("VANTOR_DOCS_SHOT", {}); out.isNotEmpty())
    {
        // A JUCE file output stream starts at the end of an existing file, so an old picture has
        // to be deleted or the new one would be appended to it.
        juce::File (out).deleteFile();
        juce::PNGImageFormat().writeImageToStream (Snapshot::render (browser(), 1.0f), *juce::File (out).createOutputStream());
    }
}
