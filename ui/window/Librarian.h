#pragma once

#include "model/Bytes.h"
#include "model/DSIProgram.h"
#include "persistence/CollectionImport.h"
#include "persistence/CollectionTypes.h"
#include "plugin/UndoHistory.h"
#include "ui/window/FileDialogs.h"
#include "ui/window/LibrarianMenus.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CollectionReader;
class MidiCntrState;
class UndoHistory;
class VantorAudioProcessor;
struct TransferReport;

// What the librarian needs from the window that owns it (MainComp). Every
// call comes on the message thread.
class LibrarianHost
{
public:
    virtual ~LibrarianHost() = default;

    virtual MidiCntrState& getState() = 0;
    virtual VantorAudioProcessor& getProcessor() = 0;

    // A message box with OK and CANCEL; onOk runs after OK only.
    virtual void confirm (const juce::String& text, std::function<void()> onOk) = 0;
    // A message box with OK only (why something did not happen).
    virtual void showMessage (const juce::String& text) = 0;

    // The progress bar of a bank transfer (kind 0, 7, 100 or 107). The window
    // moves it with the progress words and closes it (hideProgressBar) on the
    // transfer-finished word; its CANCEL calls Librarian::CancelTransfer.
    virtual void showProgressBar (int kind) = 0;
    virtual void hideProgressBar() = 0;

    // The bank browser.
    struct GridView
    {
        bool shown = false;        // the bank window is on screen
        bool categoryView = false; // mode 1: one category over the user banks
        int bank = 0;              // the bank (bank view) or category (category view)
    };
    virtual GridView getBankGrid() = 0;
    // Populate with the grid's stored view, or with a category view of c.
    virtual void repopulateBankGrid() = 0;
    virtual void showCategoryInBankGrid (int category) = 0;

    // The write dialog (its LCD and its grid), while it is open.
    virtual GridView getWriteGrid() = 0;
    virtual void repopulateWriteGrid() = 0;
    virtual void showCategoryInWriteGrid (int category) = 0;
    virtual void setWriteDialogCategory (int category) = 0;

    // The panel shows the edit buffer anew (Display_Program); the LCD alone.
    virtual void refreshPanel() = 0;
    virtual void refreshLcd() = 0;
    // The differences between the edit buffer and a library program.
    virtual void showDifferences (int bank, int program) { juce::ignoreUnused (bank, program); }

    // The collection's import (off the message thread): its progress, with
    // CANCEL (Librarian::CancelImport), and its report at the end, which the
    // user may save (Librarian::saveImportReport).
    virtual void showImportProgress (int filesDone, int filesFound) { juce::ignoreUnused (filesDone, filesFound); }
    virtual void showImportReport (const juce::String& text) { showMessage (text.upToFirstOccurrenceOf ("\n", false, false)); }
    // The collection view reads anew (something was imported or changed).
    virtual void refreshCollection() {}

    virtual void toggleAbout() = 0;
    // The host program slot dialog leaves the screen.
    virtual void closeHostUpdateDialog() = 0;
};

// Every librarian menu and action of the window: the app bar's FILE, EDIT and
// SEND menus, the LCD's program and category menus, the bank browser's FILE,
// MIDI and PRESETS menus and its row menu, the copy buffer, file loads and
// saves, bank transfers and writing from the write dialog.
//
// Menus open asynchronously and capture their context (bank, program, grid
// view) when they open; an answer that comes after the librarian is gone is
// dropped. Every change of the library marks it for the autosave.
class Librarian
{
public:
    // presenter / dialogs: nullptr uses the real popup menus and dialogs.
    explicit Librarian (LibrarianHost& host,
                        std::unique_ptr<LibrarianMenuPresenter> presenter = nullptr,
                        std::unique_ptr<FileDialogs> dialogs = nullptr);
    ~Librarian();

    //==============================================================================
    // Menus. target: the button the menu opens at; nullptr: at the mouse.
    void showFileMenu (juce::Component* target = nullptr);
    void showEditMenu (juce::Component* target = nullptr);
    void PopupSEND (juce::Component* target = nullptr);
    void PopupProgramSelect();
    // context 86 bank window category view, 87 the LCD's category, 88 a grid
    // slot, 89 the write dialog's LCD, 90 the write dialog's grid.
    void CategoryPopup (int context, int bank, int program);
    void BankRowPopup (int bank, int program);
    void BankPopupFILE (juce::Component* target = nullptr);
    void BankPopupMIDI (juce::Component* target = nullptr);
    void BankPopupPRESETS (juce::Component* target = nullptr);

    // The bank window's commands: 200 bank tab, 201 PRESETS, 206 "Use Loaded
    // Data", 890 FILE, 891 MIDI. target: the button pressed, if known.
    void ComAction_BANK (int command, juce::Component* target = nullptr);
    // The write dialog's command 200 (a bank or category tab).
    void ComAction_WRITE (int command);
    // The host program slot dialog's answer: a slot, or -1 for cancel.
    void showUPHOST_Act (int slot);

    // One request from the bank grid: the slot it names becomes current and
    // the panel shows it (a right-click on the current row keeps the panel's
    // edits), then the action runs ('X' category menu, 'Z' row menu, '['
    // select). A program below 0 (a press on an empty grid) does nothing.
    struct GridRequest
    {
        int action = 0;
        int bank = 0;
        int program = -1;
    };
    void Action_Bank (const GridRequest& request);
    template <class Grid>
    void Action_Bank (Grid& grid) { Action_Bank (GridRequest { grid.action, grid.selectedBank, grid.selectedProgram }); }

    //==============================================================================
    // Handlers of the menus (what a chosen id does), public for the window's
    // keyboard shortcuts and for tests.
    void FileMenuChosen (int id);
    void EditMenuChosen (int id);
    void SendMenuChosen (int id);
    void ProgramSelectChosen (int id);
    // The program delta slots on from the current one (over all ten banks,
    // round at either end), selected as from the program menu.
    void stepProgram (int delta);
    void CategoryChosen (int context, int bank, int program, int id);
    void BankRowChosen (int bank, int program, int id);
    void BankFileChosen (int id);
    // sourceBank / bank: the current bank when the menu opened.
    void BankMidiChosen (int id, int sourceBank);
    void BankPresetsChosen (int id, int bank);

    // The EDIT menu's and the keys' undo and redo (the compare ends first);
    // a message tells what an undo left as it was or what the instrument
    // still holds, and offers to send the restored programs.
    void Undo();
    void Redo();

    //==============================================================================
    // Program moves.
    void CopyProgram();                          // the edit buffer
    void CopyProgramFromBank (int bank, int program);
    void PasteProgram (bool toBank, int bank, int program);
    // Off-line (no output port) both say so in a message instead.
    void TransmitBuffer();
    void ReceiveBuffer();
    // The one line an action that needs the instrument shows off-line:
    // "The instrument is off-line: <what>. Choose its ports in the MIDI setup."
    static juce::String offlineMessage (const juce::String& what);
    bool isCopyBufferFull() const { return copyBuffer != nullptr; }
    std::optional<juce::String> copyBufferName() const;
    ByteArray copyBufferRecord() const;

    // Writes the edit buffer under a new name and category into a user slot
    // (banks 0-4); false, and nothing changed, for any other slot. Off-line a
    // message says that the instrument's slot was not written.
    bool WriteProgram (const juce::String& name, int category, int bank, int program);

    //==============================================================================
    // Files. Loads open a dialog; a bank load asks before it replaces.
    void Load_Program_Single();                           // into the edit buffer
    void Load_Program_Into_Slot (int bank, int program);
    void Load_Program_Bank_As (int bank);
    void SAVE_DATA_PROGRAM_AS (const ByteArray& bytes, const juce::String& name);
    void SAVE_DATA_BANK_AS (int bank);

    // The same loads for a file that is already chosen (drag and drop).
    // Each says why when the file holds no program and changes nothing.
    void loadProgramFileIntoEditBuffer (const juce::File& file);
    void loadProgramFileIntoSlot (const juce::File& file, int bank, int program, SlotCause cause = SlotCause::load);
    void loadBankFileIntoBank (const juce::File& file, int bank, SlotCause cause = SlotCause::load);

    // Drag and drop from the desktop. Onto the bank browser: a program file
    // lands on the row under the pointer (program < 0: none, the drop is
    // refused), a bank file in the bank shown (bank < 0: a category view, the
    // drop is refused). Onto the panel: the file's first program goes to the
    // edit buffer. A .syx file is a bank when it holds more than one program.
    struct BrowserDrop
    {
        int bankShown = -1;   // the bank of the bank view; -1 in a category view
        int rowBank = -1;     // the slot of the row under the pointer; -1 none
        int rowProgram = -1;
    };
    static bool isInterestedInFiles (const juce::StringArray& files);
    void filesDroppedOnBankBrowser (const juce::StringArray& files, const BrowserDrop& where);
    void filesDroppedOnPanel (const juce::StringArray& files);

    // A program name as a file name (no extension): trimmed, without the
    // characters file systems refuse, "Program" when nothing is left.
    static juce::String fileNameForProgram (const juce::String& programName);

    //==============================================================================
    // Transfers (kind 0 receive a bank, 7 all user banks, 100 transmit the
    // current bank to `bank`, 107 all user banks). With the output closed
    // nothing starts and a message says why.
    // sourceBank (kind 100): the bank sent; -1 the current bank.
    void showProgressBar (int kind, int bank, int program, int sourceBank = -1);
    // The progress bar's CANCEL.
    void CancelTransfer();
    // Asks again for the slots the last reception missed, with the progress
    // bar for a bank's or the user banks' slots.
    void RequestMissingPrograms();
    // After the transfer-finished word: tells in a message what the last
    // transfer left undone (missing slots, failed or unverified writes, an
    // instrument gone or silent) and library slots another instance changed
    // too, each conflict once. Nothing for a complete or cancelled run.
    void transferEnded();
    // That message, one line; empty when there is nothing to tell.
    static juce::String transferNotice (const TransferReport& report, const std::vector<int>& newConflicts);

    //==============================================================================
    // The collection (ui/window/Librarian_Collection.cpp). Its reads run on
    // the reader's thread; each action goes on when its answer comes.
    CollectionReader& collectionReader();
    // "History of this slot": a menu of what the slot held before; the one
    // chosen comes back into the slot as one undoable step.
    void SlotHistoryPopup (int bank, int program);
    void bringBackIntoSlot (int bank, int program, std::int64_t id);
    // A collection row into the edit buffer (and the instrument, as a
    // program selection from the grid is), into a slot (a drop on a bank
    // row), copied, or saved as a file.
    void loadFromCollection (std::int64_t id);
    void collectionIntoSlot (std::int64_t id, int bank, int program);
    void copyFromCollection (std::int64_t id);
    void saveFromCollection (std::int64_t id);
    // The COLLECTION view's row menu for a row (read first, for its name and
    // sources); selection: the view's selected programs in the order shown.
    void CollectionRowPopup (std::int64_t id, std::vector<std::int64_t> selection, juce::Component* target = nullptr);
    void CollectionRowChosen (const StoredProgram& program, const std::vector<std::int64_t>& selection, int id);
    // Import: a dialog for a file, a folder or a .zip, then the import on a
    // thread of its own; CancelImport stops it after the file it is in.
    void ImportIntoCollection();
    void importPath (const juce::File& path);
    void CancelImport();
    bool isImporting() const;
    const CollectionImport::Report& lastImportReport() const { return importReport; }
    void saveImportReport();
    // "Make a bank from these": up to 100 programs, in the order given, into
    // a user bank chosen from a menu, after a confirmation; one undoable
    // step. The instrument gets the bank with the bank write.
    void MakeBankFromCollection (std::vector<std::int64_t> idsInOrder);
    void makeBank (int bank, const std::vector<ByteArray>& records);

private:
    void show (const LibrarianMenu& menu, juce::Component* target, std::function<void (int)> handler, bool endsCompare = true);
public:
    // Any menu through the librarian's presenter (the COLLECTION view's own
    // filter menus go this way, so a test's presenter answers them too).
    void showMenu (const LibrarianMenu& menu, juce::Component* target, std::function<void (int)> handler)
    {
        show (menu, target, std::move (handler), false);
    }
private:
    bool outputReady();
    // The slot becomes current and the panel shows it (a left click on a row).
    void selectSlot (int bank, int program);
    // A record just stored in the current slot goes onto the panel too.
    void followOnPanel (int bank, int program, const ByteArray& record);
    void openCategoryMenu (int context, int bank, int program, bool onPanel);
    void chooseCategory (int context, int bank, int program, int id, bool onPanel);
    // onPanel: the slot is the program on the panel (it was current).
    void applyCategory (int bank, int program, int category, bool onPanel);
    void libraryChanged();
    MidiCntrState& state() { return host.getState(); }
    UndoHistory& history();
    void endCompare();
    void told (const UndoHistory::Result& result);

    LibrarianHost& host;
    std::unique_ptr<LibrarianMenuPresenter> presenter;
    std::unique_ptr<FileDialogs> dialogs;
    std::unique_ptr<DSI_Program> copyBuffer;   // null until the first copy
    std::vector<int> conflictsTold;
    std::unique_ptr<CollectionReader> reader;
    struct ImportRun;
    std::unique_ptr<ImportRun> importRun;
    CollectionImport::Report importReport;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Librarian)
    JUCE_DECLARE_NON_COPYABLE (Librarian)
};
