// Files dropped from the desktop onto the window: the main component finds
// the bank browser's row or the panel under the pointer and hands the files
// to the same loads as the FILE menus.

#include "model/DSIProgram.h"
#include "plugin/PluginProcessor.h"
#include "support/Bytes.h"
#include "support/EmulatedProphet6.h"
#include "support/RecordingMidiPlatform.h"
#include "support/TempSettingsFolder.h"
#include "ui/window/MainComp.h"
#include "ui/window/PluginEditor.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    void pump (int ms = 20) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    // Opens a real editor on a processor with a recording MIDI platform and a temporary settings
    // folder, and offers helpers that write program files and drop them at a point.
    class WindowDrop : public ::testing::Test
    {
    protected:
        WindowDrop()
        {
            editor = std::make_unique<VantorAudioProcessorEditor> (processor);
            pump();
            // The about panel of the first window is not in the way.
            if (main().isAboutShown())
                main().Show_Window (MainComp::idAbout, false, 0);
        }

        MainComp& main() { return editor->getMainComp(); }

        static ByteArray record (int k) { return EmulatedProphet6::initialProgram (8, k); }

        juce::String write (const juce::String& name, const ByteArray& bytes)
        {
            const auto file = folder.path().getChildFile (name);
            EXPECT_TRUE (testbytes::writeFile (file, bytes));
            return file.getFullPathName();
        }

        juce::String programFile (const juce::String& name, int k)
        {
            return write (name, DSI_Program::Pack_Data (record (k), false, 0, 0));
        }

        juce::String bankFile (const juce::String& name, int n)
        {
            // One dump per program, back to back, numbered from 0: n = 3 gives dumps numbered 0, 1
            // and 2.
            ByteArray bytes;
            for (int k = 0; k < n; ++k)
            {
                const auto dump = DSI_Program::Pack_Data (record (k), true, 0, k);
                bytes.insert (bytes.end(), dump.begin(), dump.end());
            }
            return write (name, bytes);
        }

        // The middle of a grid row (counted from the first visible one), in
        // the main component's coordinates.
        juce::Point<int> onRow (int visibleRow)
        {
            auto& grid = main().getBankWindow()->getGrid();
            // The scroll bar's width is left out so the point falls on the row itself, and half a
            // row is added to stay off the borders: with rows 20 pixels high, row 3 gives y = 70.
            const juce::Point<int> inGrid { (grid.getWidth() - grid.getScrollBarWidth()) / 2,
                                            visibleRow * grid.getRowHeight() + grid.getRowHeight() / 2 };
            return main().getLocalPoint (&grid, inGrid);
        }

        // Follows a real drag: the component is asked for interest first and then gets the files.
        // A failing ASSERT leaves just this helper, so the calling test goes on.
        void drop (const juce::String& file, juce::Point<int> at)
        {
            ASSERT_TRUE (main().isInterestedInFileDrag ({ file })) << file;
            main().filesDropped ({ file }, at.x, at.y);
        }

        ByteArray slot (int bank, int program) { return state.banks[(size_t) bank]->GetData (program); }

        // Order matters: members are built top down and destroyed bottom up. The settings folder
        // and the MIDI platform are in place before the processor starts, and the editor goes
        // before the processor it was built on.
        TempSettingsFolder folder;
        RecordingMidiPlatform platform;
        ScopedMidiPlatform installed { platform };
        VantorAudioProcessor processor;
        MidiCntrState& state = processor.getState();
        std::unique_ptr<VantorAudioProcessorEditor> editor;
    };
}

TEST_F (WindowDrop, OnlyProgramAndBankFilesAndNeverUnderADialog)
{
    // One suitable name among several is enough, and the extension may be in upper or lower case.
    EXPECT_TRUE (main().isInterestedInFileDrag ({ "/tmp/a.syx" }));
    EXPECT_TRUE (main().isInterestedInFileDrag ({ "/tmp/a.p6_p" }));
    EXPECT_TRUE (main().isInterestedInFileDrag ({ "/tmp/notes.txt", "/tmp/a.P6_B" }));
    EXPECT_FALSE (main().isInterestedInFileDrag ({ "/tmp/notes.txt" }));
    EXPECT_FALSE (main().isInterestedInFileDrag ({}));

    main().showMessage ("busy");
    EXPECT_FALSE (main().isInterestedInFileDrag ({ "/tmp/a.syx" }));
    const auto before = state.editBuffer->Patch_Get();
    // Called directly, past the interest check in drop(), to show that the drop itself is refused
    // while a message is up.
    main().filesDropped ({ programFile ("p.p6_p", 3) }, 10, 10);
    EXPECT_EQ (state.editBuffer->Patch_Get(), before) << "nothing lands under a message";
    // The message has to be closed first, or it would also explain the refusal tested next.
    main().MSG_Action (1);

    main().Show_Window (MainComp::idWrite, true, 0);
    ASSERT_TRUE (main().isWriteShown());
    EXPECT_FALSE (main().isInterestedInFileDrag ({ "/tmp/a.syx" }));
}

TEST_F (WindowDrop, AProgramLandsOnTheRowUnderThePointerABankInTheBankShown)
{
    main().Show_Window (MainComp::idBanks, true, 0);
    ASSERT_TRUE (main().isBankBrowserShown());
    auto& grid = main().getBankWindow()->getGrid();
    ASSERT_GT (grid.getVisibleRows(), 4);
    const int bankShown = grid.modeValue;

    // Row 3 on screen is program first + 3 of the bank shown.
    const auto target = grid.getRow (grid.getFirstVisibleRow() + 3);
    const auto untouched = slot (target.bank, target.program + 1);
    drop (programFile ("one.p6_p", 5), onRow (3));
    EXPECT_EQ (slot (target.bank, target.program), record (5));
    EXPECT_EQ (slot (target.bank, target.program + 1), untouched);

    // A bank file asks first, then fills the bank shown from its start.
    const auto before = state.banks[(size_t) bankShown]->GetBankData();
    drop (bankFile ("three.syx", 3), onRow (0));
    ASSERT_TRUE (main().isMessageShown());
    EXPECT_EQ (state.banks[(size_t) bankShown]->GetBankData(), before) << "nothing before OK";
    main().MSG_Action (1);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ (slot (bankShown, p), record (p)) << p;
    // A program takes 1024 bytes in the bank data, so bytes 3072 to 4095 are slot 3, the first one
    // the three-program file must leave as it was.
    EXPECT_EQ (slot (bankShown, 3), ByteArray (before.begin() + 3 * 1024, before.begin() + 4 * 1024));

    // Beside the rows (the scroll bar), a program file has no row: refused
    // with a message, nothing changed.
    auto onScrollBar = main().getLocalPoint (&grid, juce::Point<int> { grid.getWidth() - 2, grid.getRowHeight() / 2 });
    const auto bankNow = state.banks[(size_t) bankShown]->GetBankData();
    drop (programFile ("two.p6_p", 6), onScrollBar);
    EXPECT_TRUE (main().isMessageShown());
    EXPECT_EQ (state.banks[(size_t) bankShown]->GetBankData(), bankNow);
    main().MSG_Action (1);
}

TEST_F (WindowDrop, OntoThePanelIntoTheEditBufferAndGarbageChangesNothing)
{
    ASSERT_FALSE (main().isBankBrowserShown());
    auto* panel = main().getPanelComponent();
    ASSERT_NE (panel, nullptr);
    const auto centre = panel->getBounds().getCentre();

    drop (programFile ("edit.p6_p", 7), centre);
    EXPECT_EQ (state.editBuffer->Patch_Get(), record (7));

    const auto banks = state.banks[0]->GetBankData();
    // The .syx name gets these 3000 bytes past the interest check, so the refusal has to come from
    // reading the content.
    drop (write ("garbage.syx", testbytes::random (3000, 9)), centre);
    EXPECT_EQ (state.editBuffer->Patch_Get(), record (7)) << "the panel keeps its program";
    EXPECT_EQ (state.banks[0]->GetBankData(), banks);
    EXPECT_TRUE (main().isMessageShown()) << "and says why";
    main().MSG_Action (1);

    // Outside both (the keyboard strip) nothing happens.
    if (auto* keys = main().getKeyboardComponent(); keys != nullptr && keys->isVisible())
    {
        const auto keyCentre = keys->getBounds().getCentre();
        // If this point were inside the panel, the drop would be a valid one and prove nothing.
        // The edit buffer still holds record (7) from the first drop, so a landing would show as
        // record (2).
        ASSERT_FALSE (panel->getBounds().contains (keyCentre));
        drop (programFile ("keys.p6_p", 2), keyCentre);
        EXPECT_EQ (state.editBuffer->Patch_Get(), record (7));
    }
}
