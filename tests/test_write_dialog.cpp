// The write dialog and its rename box: layout, the target the LCD holds, the
// one rename box and what its field accepts, the refusal of factory slots,
// and a program arriving while the dialog is open.

#include "ui/window/WindowSizing.h"
#include "support/ChangeRecorder.h"
#include "support/RecordingMidiPlatform.h"
#include "support/Snapshot.h"
#include "support/TempSettingsFolder.h"

#include "state/MidiCntrState.h"
#include "ui/panel/LCD_Comp.h"
#include "ui/panel/Pictures.h"
#include "ui/panel/StsBut.h"
#include "ui/panel/StsResor.h"
#include "ui/window/RenameCnt.h"
#include "ui/window/WriteSnd.h"

#include <gtest/gtest.h>

namespace
{
    // Each test gets a new fixture, with its own settings folder, MIDI platform, state and
    // resources, and opens its dialog as a local. The dialog is built on the fixture's state and
    // resources, so it has to be gone before they are; as a local in the test body it is.
    class WriteDialog : public ::testing::Test
    {
    protected:
        // Runs before the test body, so the pictures are built before the first dialog is created
        // or painted.
        WriteDialog() { Pictures::buildAll(); }

        // Opened as the window opens it: on bank 3, program 12, category 5.
        std::unique_ptr<WriteSnd> open (int bank = 3, int program = 12, const juce::String& name = "Glass Pad       ",
                                        int category = 5)
        {
            // Bank and program together form the number on the LCD: bank 3, program 12 reads U
            // 312. The default name is padded to 16 characters, which is why several checks trim
            // it.
            auto dialog = std::make_unique<WriteSnd> (state, resources, bank, program, name, category);
            dialog->SetPosition (0, 30, 1000, 600);
            return dialog;
        }

        int renameBoxesIn (const juce::Component& c) const
        {
            // Counts direct children only; a box nested deeper would not be found.
            int n = 0;
            for (auto* child : c.getChildren())
                n += dynamic_cast<RenameCnt*> (child) != nullptr ? 1 : 0;
            return n;
        }

        // A program with another name and category arrives in the edit buffer.
        void programArrives (const juce::String& name, int category)
        {
            // Changes the edit buffer's contents. The tests tell the dialog about it in a separate
            // step, either by calling EditBufferChanged or through the state's wholeProgram word.
            state.editBuffer->PatchSetName (name);
            state.editBuffer->PatchSetCat (category);
        }

        // The order of these members matters: the recording platform is installed before the state
        // is built, and it stays installed until the state is destroyed, because members are
        // destroyed in reverse.
        TempSettingsFolder folder;
        RecordingMidiPlatform platform;
        ScopedMidiPlatform installed { platform };
        MidiCntrState state;
        StsResor resources;
    };

    TEST_F (WriteDialog, Layout)
    {
        auto dialog = open();
        EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 30, 1000, 600));
        // The grid starts 8 below the LCD, which once covered the top of its first row.
        EXPECT_EQ (dialog->getLCD().getBounds(), juce::Rectangle<int> (202, 18, 238, 64));
        // The LCD ends at 18 + 64 = 82, and 8 more give the grid's top of 90.
        EXPECT_EQ (dialog->getGrid().getBounds(), juce::Rectangle<int> (202, 90, 350, 460)) << "10 rows of 46";
        EXPECT_EQ (dialog->getCancelButton().getBounds(), juce::Rectangle<int> (582, 496, 70, 18));
        EXPECT_EQ (dialog->getConfirmButton().getBounds(), juce::Rectangle<int> (582, 532, 70, 18));
        for (int j = 0; j < WriteSnd::numBankButtons; ++j)
        {
            // The buttons are 18 high and 36 apart, so a gap of one button height lies between
            // neighbours.
            EXPECT_EQ (dialog->getBankButton (j).getBounds(), juce::Rectangle<int> (72, 80 + 36 * j, 100, 18)) << j;
            EXPECT_TRUE (dialog->getBankButton (j).isVisible());
        }
        // The button's index is the bank it shows, and a bank covers 100 programs, so button 4
        // starts at 400.
        EXPECT_EQ (dialog->getBankButton (0).getCaption(), "BANK U 000-099");
        EXPECT_EQ (dialog->getBankButton (4).getCaption(), "BANK U 400-499");
        EXPECT_EQ (dialog->getConfirmButton().getCaption(), "WRITE");
        EXPECT_EQ (dialog->getCancelButton().getCaption(), "CANCEL");

        // The grid is a whole number of rows high. The first row of 46 fits at 142, so 96 of the
        // height are not available to rows. At 600 that leaves 504, which holds 10 rows (460) but
        // not 11 (506).
        EXPECT_EQ (WriteSnd::gridHeightFor (141), 0);
        EXPECT_EQ (WriteSnd::gridHeightFor (142), 46);
    }

    TEST_F (WriteDialog, EveryPartWholeAndApartFromSmallestToLarge)
    {
        // The horizontal style's least size, 454 x 298, is the tightest case for the layout.
        const auto m = WindowSizing::metricsFor (true);
        // The smallest window below its title bar, the smallest window whole, a middle and a large one.
        for (const auto size : { juce::Point<int> (m.minWidth, m.minHeight - m.titleBar), { m.minWidth, m.minHeight },
                                 { 640, 420 }, { 1000, 600 } })
        {
            auto dialog = open (1, 4, "Glass Pad", 5);
            // The size is set before the rename box opens, so the box is placed for this size and
            // not for the one open() gave.
            dialog->SetPosition (0, 0, size.x, size.y);
            dialog->ChangeName (dialog->getLCD().getName());
            ASSERT_NE (dialog->getRenameBox(), nullptr);

            std::vector<std::pair<juce::String, juce::Rectangle<int>>> parts {
                { "LCD", dialog->getLCD().getBounds() }, { "grid", dialog->getGrid().getBounds() },
                { "WRITE", dialog->getConfirmButton().getBounds() }, { "CANCEL", dialog->getCancelButton().getBounds() },
                { "rename box", dialog->getRenameBox()->getBounds() } };
            for (int j = 0; j < WriteSnd::numBankButtons; ++j)
                parts.emplace_back ("bank " + juce::String (j), dialog->getBankButton (j).getBounds());

            const auto inside = dialog->getLocalBounds();
            for (size_t i = 0; i < parts.size(); ++i)
            {
                EXPECT_TRUE (inside.contains (parts[i].second)) << size.toString() << ": " << parts[i].first << " "
                                                                << parts[i].second.toString();
                // Starting at i + 1 checks each pair once and never a part against itself. Parts
                // that merely share an edge do not intersect.
                for (size_t k = i + 1; k < parts.size(); ++k)
                    EXPECT_FALSE (parts[i].second.intersects (parts[k].second))
                        << size.toString() << ": " << parts[i].first << " and " << parts[k].first;
            }
            // Fitting without overlap is not enough: a grid squeezed to no rows would pass the
            // checks above.
            EXPECT_GE (dialog->getGrid().getVisibleRows(), 2) << size.toString();
        }
    }

    TEST_F (WriteDialog, TheLcdHoldsTheTargetUntilASlotIsPicked)
    {
        auto dialog = open();
        auto& lcd = dialog->getLCD();
        EXPECT_EQ (lcd.getNumberText(), "U 312");
        EXPECT_EQ (lcd.getCategory(), 5);
        EXPECT_EQ (lcd.getCategoryText(), ObjProgramClass::Category (5));
        EXPECT_EQ (dialog->getGrid().getRow (0).bank, 3);
        // The grid opens on the target's own bank with the target's row selected, so row 12 here
        // is U 312.
        EXPECT_EQ (dialog->getGrid().getSelectedRow(), 12);

        // Attached after opening, so only what the dialog reports from here on is recorded. The
        // command is read at the moment of each report.
        ChangeRecorder reports (*dialog, [&] { return dialog->command; });
        dialog->getBankButton (2).click();
        EXPECT_EQ (dialog->getGrid().getRow (0).bank, 2) << "the third button shows bank 2";
        EXPECT_EQ (lcd.getNumberText(), "U 312") << "the target stays";
        EXPECT_EQ (reports.seen, std::vector<int> { WriteSnd::commandBank });

        // Rows are 46 high, so y = 51 falls 5 pixels into the second row. That is program 1 of
        // bank 2, now shown, hence U 201.
        dialog->getGrid().pressAt (40, 46 + 5, false);
        EXPECT_EQ (lcd.getNumberText(), "U 201");
        EXPECT_EQ (reports.count, 1) << "picking a slot is the dialog's own business";
    }

    TEST_F (WriteDialog, FactorySlotsCanBeShownButNeverWritten)
    {
        // Banks from 5 on are factory banks, and their numbers start with F instead of U.
        auto dialog = open (5, 23, "Factory Sound", 2);
        EXPECT_EQ (dialog->getLCD().getNumberText(), "F 523");
        // The refusal also leaves a notice naming the slot. The successful check further down has
        // to clear it again, or the old refusal would stay on show.
        EXPECT_FALSE (dialog->checkWrite());
        EXPECT_TRUE (dialog->getNotice().contains ("F 523")) << dialog->getNotice();
        EXPECT_FALSE (dialog->getConfirmButton().isEnabled()) << "WRITE cannot be pressed for a factory slot";

        // Showing another bank leaves the target at F 523; it takes the press on a row to make the
        // slot writable.
        dialog->getBankButton (4).click();
        dialog->getGrid().pressAt (40, 5, false);   // U 400
        EXPECT_TRUE (dialog->checkWrite());
        EXPECT_TRUE (dialog->getNotice().isEmpty());
        EXPECT_TRUE (dialog->getConfirmButton().isEnabled());

        // Writable means bank 0 to 4 and program 0 to 99. The rows sit on both sides of these
        // bounds, and numbers outside any bank are refused just like factory slots.
        struct Case { int bank, program; bool writable; };
        const Case cases[] = { { 0, 0, true }, { 4, 99, true }, { 5, 0, false }, { 9, 99, false },
                               { -1, 0, false }, { 0, 100, false }, { 0, -1, false } };
        for (const auto& c : cases)
        {
            EXPECT_EQ (WriteSnd::isWritableSlot (c.bank, c.program), c.writable) << c.bank << "/" << c.program;
            // Both functions must agree: a refusal text exists exactly where the slot is not
            // writable.
            EXPECT_EQ (WriteSnd::refusalFor (c.bank, c.program).isEmpty(), c.writable);
        }
    }

    TEST_F (WriteDialog, OneRenameBoxAndWhatItAccepts)
    {
        auto dialog = open();
        dialog->ChangeName ("Glass Pad   ");
        ASSERT_TRUE (dialog->isRenameShown());
        auto* box = dialog->getRenameBox();
        EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (202 + 238 + 8, 18, 180, 50)) << "beside the LCD";
        EXPECT_EQ (box->getText(), "Glass Pad") << "trailing spaces go";
        EXPECT_EQ (box->getOkButton().getBounds(), juce::Rectangle<int> (130, 26, 50, 18));
        EXPECT_EQ (box->getCancelButton().getBounds(), juce::Rectangle<int> (0, 26, 50, 18));

        // The pointer and the text are both checked, as reusing the box but resetting its text
        // would lose what the user has typed.
        dialog->ChangeName ("Other");
        EXPECT_EQ (dialog->getRenameBox(), box) << "a second click keeps the open box";
        EXPECT_EQ (renameBoxesIn (*dialog), 1);
        EXPECT_EQ (box->getText(), "Glass Pad");

        // The field: printable ASCII only, 16 characters at most, typed or pasted.
        auto& field = box->getEditor();
        // Empties the field without a change message. The text then goes in through
        // insertTextAtCaret, the way JUCE handles typing and pasting, since setText does not pass
        // through an input filter.
        field.setText ({}, false);
        // The umlaut, tab and line break are dropped before the length is cut, so they do not use
        // up any of the 16 places: "Brck~ Lead " takes 11 and leaves room for 12345. The literal
        // is split because the c after \xbc would otherwise be read as part of the hex escape.
        field.insertTextAtCaret (juce::String (juce::CharPointer_UTF8 ("Br\xc3\xbc" "ck\t\n~ Lead 12345678901")));
        EXPECT_EQ (field.getText(), "Brck~ Lead 12345");

        struct Case { const char* in; const char* kept; };
        // The kept range runs from the space to the tilde. The delete character just above it
        // goes, spaces at the front stay, and 19 letters are cut to 16.
        const Case cases[] = { { "Plain", "Plain" }, { " ~!{}", " ~!{}" }, { "tab\there", "tabhere" },
                               { "\x7f" "del", "del" }, { "ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOP" }, { "", "" } };
        for (const auto& c : cases)
            EXPECT_EQ (RenameCnt::allowedText (c.in), c.kept) << c.in;
        // The euro sign takes three bytes in UTF-8 but is one character, and it has to vanish as a
        // whole.
        EXPECT_EQ (RenameCnt::allowedText (juce::String (juce::CharPointer_UTF8 ("\xe2\x82\xac" "uro"))), "uro");
    }

    TEST_F (WriteDialog, OkRenamesCancelKeeps)
    {
        auto dialog = open();
        dialog->ChangeName (dialog->getLCD().getName());
        // The text is changed before Cancel is pressed; with an unchanged field, a Cancel that
        // renamed would go unnoticed.
        dialog->getRenameBox()->getEditor().setText ("New Lead", false);
        dialog->getRenameBox()->getCancelButton().click();
        EXPECT_FALSE (dialog->isRenameShown());
        EXPECT_EQ (dialog->getLCD().getName().trimEnd(), "Glass Pad");

        dialog->ChangeName (dialog->getLCD().getName());
        dialog->getRenameBox()->getEditor().setText ("New Lead", false);
        dialog->getRenameBox()->getOkButton().click();
        EXPECT_FALSE (dialog->isRenameShown());
        EXPECT_EQ (dialog->getLCD().getName(), "New Lead") << "as typed";
        // The LCD shows the name as typed, while the dialog's own name has a fixed length: 8
        // letters and 8 spaces here. Longer names are cut to the same 16.
        EXPECT_EQ (dialog->getName(), "New Lead        ") << "the member is padded to 16";

        dialog->Rename ("A name that is far too long");
        EXPECT_EQ (dialog->getName(), "A name that is f");

        // Return in the field is OK, Escape is Cancel.
        const auto keyInField = [&] (int key, const juce::String& text)
        {
            dialog->ChangeName (dialog->getLCD().getName());
            auto& field = dialog->getRenameBox()->getEditor();
            field.setText (text, false);
            field.keyPressed (juce::KeyPress (key));
            // The box may close only once the message loop has run, so this gives it up to ten
            // turns of 10 ms and stops as soon as it is gone. The check after the loop catches a
            // box that stays open.
            for (int i = 0; i < 10 && dialog->isRenameShown(); ++i)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
            EXPECT_FALSE (dialog->isRenameShown());
        };
        keyInField (juce::KeyPress::returnKey, "By Return");
        EXPECT_EQ (dialog->getLCD().getName(), "By Return");
        // The LCD still holds "By Return" from the call before, so Escape must leave that name and
        // not the older one.
        keyInField (juce::KeyPress::escapeKey, "Not This");
        EXPECT_EQ (dialog->getLCD().getName(), "By Return");
    }

    TEST_F (WriteDialog, AProgramArrivingKeepsWhatTheUserChanged)
    {
        auto dialog = open();
        // Nothing has been touched yet, so both name and category follow the arriving program.
        programArrives ("Arrived One", 9);
        dialog->EditBufferChanged();
        EXPECT_EQ (dialog->getLCD().getName().trimEnd(), "Arrived One");
        EXPECT_EQ (dialog->getLCD().getCategory(), 9);
        EXPECT_FALSE (dialog->nameChangedByUser());

        // Accepting the name unchanged is no change of the user's.
        dialog->Rename ("Arrived One");
        EXPECT_FALSE (dialog->nameChangedByUser());

        // Name and category are tracked separately. Renaming protects the name from the next
        // program, while the category still follows it from 9 to 11.
        dialog->Rename ("Mine");
        programArrives ("Arrived Two", 11);
        dialog->EditBufferChanged();
        EXPECT_EQ (dialog->getLCD().getName(), "Mine");
        EXPECT_EQ (dialog->getLCD().getCategory(), 11) << "the category was not touched yet";

        // Now both belong to the user, so the third program changes neither. Its values differ
        // from those on the LCD, so an overwrite would show.
        dialog->setCategory (3);
        programArrives ("Arrived Three", 14);
        dialog->EditBufferChanged();
        EXPECT_EQ (dialog->getLCD().getName(), "Mine");
        EXPECT_EQ (dialog->getLCD().getCategory(), 3);
        EXPECT_EQ (dialog->getLCD().getCategoryText(), ObjProgramClass::Category (3));
        EXPECT_EQ (dialog->getLCD().getNumberText(), "U 312") << "the target is the user's";
    }

    TEST_F (WriteDialog, HearsTheWholeProgramNoticeItself)
    {
        auto dialog = open();
        // A category set on the LCD by someone else than setCategory is the user's too.
        dialog->getLCD().Set_Cat (7, ObjProgramClass::Category (7));
        programArrives ("From The Synth", 12);
        // EditBufferChanged is not called here: the dialog has to pick up the state's notice by
        // itself.
        state.Internal_UpdInt (UpdateWords::wholeProgram);
        // The notice may arrive through the message loop, so the loop runs in short turns until
        // the name appears, for ten turns at most. The checks below then report a name that never
        // came.
        for (int i = 0; i < 10 && dialog->getLCD().getName().trimEnd() != "From The Synth"; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        EXPECT_EQ (dialog->getLCD().getName().trimEnd(), "From The Synth");
        // The program brought category 12, so 7 shows that the change made directly on the LCD was
        // respected.
        EXPECT_EQ (dialog->getLCD().getCategory(), 7);
        EXPECT_TRUE (dialog->categoryChangedByUser());
        EXPECT_FALSE (dialog->nameChangedByUser());
    }

    TEST_F (WriteDialog, PictureWithTheRenameBoxOpen)
    {
        auto dialog = open (1, 4, "Glass Pad", 5);
        dialog->SetPosition (0, 0, 900, 420);
        dialog->ChangeName (dialog->getLCD().getName());
        // Only the field is edited and OK is not pressed, so the picture has the new text in the
        // box beside the old name on the LCD.
        dialog->getRenameBox()->getEditor().setText ("Glass Pad II", false);
        EXPECT_TRUE (Snapshot::matches (Snapshot::render (*dialog, 1.0f), "write_dialog_rename_1x"));
        EXPECT_TRUE (Snapshot::matches (Snapshot::render (*dialog, 2.0f), "write_dialog_rename_2x"));
        const auto m = WindowSizing::metricsFor (true);
        // The box is still open while the dialog shrinks, so the last picture also shows where a
        // resize puts an open box.
        dialog->SetPosition (0, 0, m.minWidth, m.minHeight);
        EXPECT_TRUE (Snapshot::matches (Snapshot::render (*dialog, 1.0f), "write_dialog_rename_min"));
    }
}
