// Every menu of the window opened through the component a musician uses
// (the app bar's buttons, the bank browser's buttons and grid), and each of
// its enabled items chosen: each one reaches a handler that does something
// the window, the library, the edit buffer or the instrument shows.

#include "plugin/PluginProcessor.h"
#include "support/RecordingMidiPlatform.h"
#include "support/TempSettingsFolder.h"
#include "support/Waiting.h"
#include "ui/window/MainComp.h"
#include "ui/window/PluginEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
    void pump (int ms = 10) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    // What the menus showed, and the answer still owed to the last one.
    struct MenuLog
    {
        std::vector<LibrarianMenu> shown;
        std::function<void (int)> pending;
    };

    struct LoggingPresenter : LibrarianMenuPresenter
    {
        explicit LoggingPresenter (MenuLog& l) : log (l) {}
        void show (const LibrarianMenu& menu, juce::Component*, std::function<void (int)> chosen) override
        {
            log.shown.push_back (menu);
            log.pending = std::move (chosen);
        }
        MenuLog& log;
    };

    struct CountingDialogs : FileDialogs
    {
        explicit CountingDialogs (int& n) : requests (n) {}
        void chooseFileToOpen (const juce::String&, const juce::File&, const juce::String&, std::function<void (const juce::File&)>) override { ++requests; }
        void chooseFileToSave (const juce::String&, const juce::File&, const juce::String&, std::function<void (const juce::File&)>) override { ++requests; }
        int& requests;
    };

    // The enabled items with an id, submenus included.
    void collectIds (const LibrarianMenu& menu, std::vector<LibrarianMenuItem>& out)
    {
        for (const auto& item : menu)
        {
            if (item.isSubMenu())
                collectIds (item.subMenu, out);
            else if (item.id != 0 && item.enabled && ! item.separator)
                out.push_back (item);
        }
    }

    // Everything an item may change, in one comparable picture.
    struct Seen
    {
        int dialogs = 0;
        bool message = false, differences = false, progress = false, about = false, write = false, midi = false, banks = false, horizontal = false;
        int sent = 0, current = 0, gridMode = 0, gridValue = 0;
        std::size_t menus = 0;   // menus opened (an item may open another one)
        bool copyFull = false;
        juce::String copyName;
        ByteArray edit, library;

        bool operator== (const Seen&) const = default;
    };

    class WindowMenus : public ::testing::Test
    {
    protected:
        WindowMenus()
        {
            state.midiOut->Activate_Port (1);
            editor = std::make_unique<VantorAudioProcessorEditor> (processor);
            pump (20);
            fresh();
        }

        MainComp& main() { return editor->getMainComp(); }
        StsBut& appButton (int command) { return *main().getPanel()->getAppBar().getButton (command); }
        StsGrid& grid() { return main().getBankWindow()->getGrid(); }

        // Closes whatever the last item opened and gives the window a new
        // librarian (an empty copy buffer), with answering menus and dialogs.
        void fresh()
        {
            if (main().isMessageShown())
                main().MSG_Action (0);
            if (main().isProgressBarShown())
                main().getLibrarian().CancelTransfer();
            if (main().isAboutShown())
                main().Show_Window (MainComp::idAbout, false, 0);
            if (main().isWriteShown())
                main().Show_Window (MainComp::idWrite, false, 0);
            if (main().isMidiSetupShown())
                main().Show_Window (MainComp::idMidi, false, 0);
            main().closeDifferences();
            pump();
            log.pending = nullptr;
            main().setMenuFrontEnds (std::make_unique<LoggingPresenter> (log), std::make_unique<LoggingPresenter> (log),
                                     std::make_unique<CountingDialogs> (dialogRequests));
        }

        Seen seen()
        {
            Seen s;
            auto& m = main();
            s.dialogs = dialogRequests;
            s.menus = log.shown.size();
            s.message = m.isMessageShown();
            s.differences = m.getDifferencesBox() != nullptr;
            s.progress = m.isProgressBarShown();
            s.about = m.isAboutShown();
            s.write = m.isWriteShown();
            s.midi = m.isMidiSetupShown();
            s.banks = m.isBankBrowserShown();
            s.horizontal = state.is_HOR();
            for (const auto& sent : platform.takeSent())
                juce::ignoreUnused (sent), ++sentSoFar;
            s.sent = sentSoFar;
            s.current = state.currentBank * 100 + state.currentProgram;
            s.gridMode = grid().mode;
            s.gridValue = grid().modeValue;
            s.copyFull = m.getLibrarian().isCopyBufferFull();
            s.copyName = m.getLibrarian().copyBufferName().value_or ("");
            s.edit = state.editBuffer->Patch_Get();
            for (const auto& bank : state.banks)
            {
                const auto bytes = bank->GetBankData();
                s.library.insert (s.library.end(), bytes.begin(), bytes.end());
            }
            return s;
        }

        // Opens a menu through `open` and chooses each of its enabled items in
        // turn, each time from a fresh window; `prepare` runs before opening.
        // `idle`: the one item that must change nothing (Paste with nothing
        // copied), 0 for none.
        void everyItemDoesSomething (const char* name, const std::function<void()>& open,
                                     const std::function<void()>& prepare = {}, int idle = 0)
        {
            if (prepare)
                prepare();
            log.shown.clear();
            open();
            ASSERT_EQ (log.shown.size(), 1u) << name << " opened";
            std::vector<LibrarianMenuItem> items;
            collectIds (log.shown.back(), items);
            ASSERT_FALSE (items.empty()) << name;

            for (const auto& item : items)
            {
                fresh();
                if (prepare)
                    prepare();
                log.shown.clear();
                open();
                ASSERT_EQ (log.shown.size(), 1u) << name;
                ASSERT_TRUE (log.pending != nullptr) << name;
                const auto before = seen();
                auto chosen = std::move (log.pending);
                chosen (item.id);
                pump();
                // "History of this slot" opens its menu once the collection has answered.
                if (item.text == "History of this slot")
                    ASSERT_TRUE (waitFor ([&] { return log.shown.size() > 1; })) << name;
                if (item.id == idle)
                    EXPECT_TRUE (seen() == before) << name << ": \"" << item.text << "\" (" << item.id << ") changed something";
                else
                    EXPECT_FALSE (seen() == before) << name << ": \"" << item.text << "\" (" << item.id << ") changed nothing";
            }
            fresh();
        }

        TempSettingsFolder folder;
        RecordingMidiPlatform platform;
        ScopedMidiPlatform installed { platform };
        VantorAudioProcessor processor;
        MidiCntrState& state = processor.getState();
        std::unique_ptr<VantorAudioProcessorEditor> editor;
        MenuLog log;
        int dialogRequests = 0;
        int sentSoFar = 0;
    };
}

TEST_F (WindowMenus, AppBarMenusFileEditSendAndView)
{
    everyItemDoesSomething ("FILE", [&] { appButton (75).click(); });
    everyItemDoesSomething ("EDIT", [&] { appButton (73).click(); }, {}, LibrarianMenus::Ids::editPaste);
    everyItemDoesSomething ("EDIT with a copy", [&] { appButton (73).click(); },
                           [&] { main().getLibrarian().CopyProgramFromBank (1, 7); });
    everyItemDoesSomething ("SEND", [&] { appButton (701).click(); });

    // VIEW ticks the style and the zoom shown and switches to the one chosen;
    // choosing the one shown keeps it. A zoom draws the same layout larger.
    int zoom = 100;
    for (const int item : { 1, 2, 2, 1, 1150, 1150, 1050, 1100 })
    {
        log.shown.clear();
        const bool horizontal = state.is_HOR();
        const juce::Point<int> layout { main().getWidth(), main().getHeight() };
        appButton (808).click();
        ASSERT_EQ (log.shown.size(), 1u);
        const auto& shown = log.shown.back();
        EXPECT_EQ (shown, MainComp::viewMenu (horizontal, zoom));
        ASSERT_EQ (shown.size(), 9u);
        EXPECT_EQ (shown[0].ticked, horizontal);
        EXPECT_EQ (shown[1].ticked, ! horizontal);
        EXPECT_TRUE (shown[2].separator);
        for (size_t i = 3; i < shown.size(); ++i)
            EXPECT_EQ (shown[i].ticked, shown[i].id == MainComp::zoomIdFirst + zoom) << shown[i].text;
        auto chosen = std::move (log.pending);
        chosen (item);
        pump();
        if (item > MainComp::zoomIdFirst)
        {
            zoom = item - MainComp::zoomIdFirst;
            EXPECT_EQ (main().getWidth(), layout.x) << zoom;
            EXPECT_EQ (main().getHeight(), layout.y) << zoom;
            EXPECT_EQ (main().getTransform(), juce::AffineTransform::scale ((float) zoom / 100.0f));
            EXPECT_NEAR (editor->getWidth(), layout.x * zoom / 100, 1) << zoom;
            EXPECT_NEAR (editor->getHeight(), layout.y * zoom / 100, 1) << zoom;
        }
        else
        {
            EXPECT_EQ (state.is_HOR(), item == 1) << item;
        }
        EXPECT_EQ (editor->getZoom(), zoom);
    }
}

TEST_F (WindowMenus, ReceiveAsksTheInstrumentForTheEditBuffer)
{
    const auto before = seen();
    appButton (71).click();
    pump();
    EXPECT_GT (seen().sent, before.sent) << "RECV sends a request";
}

TEST_F (WindowMenus, BankBrowserButtonsRowAndCategoryMenus)
{
    appButton (99).click();
    ASSERT_TRUE (main().isBankBrowserShown());
    ASSERT_GT (grid().getVisibleRows(), 5);

    auto& banks = *main().getBankWindow();
    everyItemDoesSomething ("bank FILE", [&] { banks.getFileButton().click(); });
    everyItemDoesSomething ("bank MIDI", [&] { banks.getMidiButton().click(); });
    everyItemDoesSomething ("bank PRESETS", [&] { banks.getPresetsButton().click(); });

    // A right-click on row 5's columns asks for the row menu; right of the
    // columns, for the category menu.
    const int rowY = 5 * grid().getRowHeight() + grid().getRowHeight() / 2;
    const auto rightClickOnRow = [&] { grid().pressAt (5, rowY, true); };
    everyItemDoesSomething ("row", rightClickOnRow, {}, LibrarianMenus::Ids::rowPaste);
    everyItemDoesSomething ("row with a copy", rightClickOnRow, [&] { main().getLibrarian().CopyProgramFromBank (1, 7); });

    int columns = 0;
    for (const auto w : grid().getColumnWidths())
        columns += w;
    ASSERT_LT (columns + 2, grid().getWidth() - grid().getScrollBarWidth());
    const auto target = grid().getRow (grid().getFirstVisibleRow() + 5);

    // Each category lands on that row's program (choosing the one it has
    // keeps it: the check is the category, not a change).
    for (int category = 0; category < 26; ++category)
    {
        log.shown.clear();
        grid().pressAt (columns + 2, rowY, true);
        ASSERT_EQ (log.shown.size(), 1u) << "category menu";
        auto chosen = std::move (log.pending);
        chosen (LibrarianMenus::Ids::categoryFirst + category);
        pump();
        EXPECT_EQ (state.banks[(size_t) target.bank]->CategoryNo (target.program), category);
    }
}
