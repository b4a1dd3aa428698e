// The librarian's menus, commands and program moves. Files are in
// Librarian_Files.cpp, bank transfers in Librarian_Transfers.cpp.

#include "ui/window/Librarian.h"

#include "plugin/PluginProcessor.h"
#include "state/MidiCntrState.h"
#include "ui/window/UndoCommands.h"
#include "ui/window/WindowKeys.h"

namespace
{
    namespace Ids = LibrarianMenus::Ids;

    constexpr int numUserBanks = 5;
    constexpr int numCategories = 26;
    constexpr int categoryParam = 106;

    // Accepts every bank the state holds, not just the user banks; WriteProgram makes its own,
    // narrower check.
    bool validSlot (int bank, int program)
    {
        return bank >= 0 && bank < MidiCntrState::numBanks && program >= 0 && program < Bank_Program::numPrograms;
    }

    int programNumber (int bank, int program) { return bank * 100 + program; }
}

// The constructor and destructor are in Librarian_Collection.cpp, where the
// collection's reader and import run are complete types.


void Librarian::show (const LibrarianMenu& menu, juce::Component* target, std::function<void (int)> handler, bool endsCompare)
{
    // An empty menu is not presented, and a running compare is left as it is.
    if (menu.empty())
        return;

    juce::WeakReference<Librarian> self (this);
    // The handlers passed in capture a bare `this`. The test of the weak reference before the call
    // is what keeps them from running on a deleted librarian, so it must stay ahead of both
    // endCompare and the handler.
    presenter->show (menu, target, [self, handler = std::move (handler), endsCompare] (int id)
    {
        // Dismissed, or answered after the window closed: nothing happens.
        if (id != 0 && self.get() != nullptr)
        {
            // Whatever the librarian does, it does to the edited program.
            if (endsCompare)
                self->endCompare();
            handler (id);
        }
    });
}

UndoHistory& Librarian::history()
{
    return host.getProcessor().getUndoHistory();
}

// The compare is ended before the history moves, so the step is not applied while a compare is
// still on.
void Librarian::Undo() { endCompare(); told (history().undo()); }
void Librarian::Redo() { endCompare(); told (history().redo()); }

void Librarian::told (const UndoHistory::Result& result)
{
    if (! result.done)
        return;
    // The grid is refilled even when the result carries no message, because slots it lists may
    // have changed.
    if (host.getBankGrid().shown)
        host.repopulateBankGrid();
    if (result.message.isEmpty())
        return;
    if (result.instrumentNewer.empty())
    {
        host.showMessage (result.message);
        return;
    }
    juce::WeakReference<Librarian> self (this);
    // The slots are copied into the lambda: `result` is only a reference to the caller's
    // temporary, which may be gone by the time the question is answered.
    host.confirm (result.message, [self, slots = result.instrumentNewer]
    {
        if (auto* l = self.get())
            l->history().sendSlotsToInstrument (slots);
    });
}

void Librarian::endCompare()
{
    host.getProcessor().getCompare().end();
}

void Librarian::libraryChanged()
{
    state().markLibraryChanged();
}

bool Librarian::outputReady()
{
    return state().midiOut->isOpen();
}

//==============================================================================
void Librarian::showFileMenu (juce::Component* target)
{
    show (LibrarianMenus::fileMenu (state()), target, [this] (int id) { FileMenuChosen (id); });
}

void Librarian::showEditMenu (juce::Component* target)
{
    // Undo, redo and compare items come first and the librarian's own follow. EditMenuChosen tells
    // the two sets apart by id, so their ids must not overlap.
    auto menu = UndoCommands::editMenuItems (history(), host.getProcessor().getCompare());
    for (auto& item : LibrarianMenus::editMenu (state(), copyBufferName()))
        menu.push_back (item);
    // Its compare item switches the compare itself.
    show (menu, target, [this] (int id) { EditMenuChosen (id); }, false);
}

void Librarian::PopupSEND (juce::Component* target)
{
    show (LibrarianMenus::sendMenu (state()), target, [this] (int id) { SendMenuChosen (id); });
}

void Librarian::PopupProgramSelect()
{
    // The names listed are of the bank current now; a program chosen later
    // is one of them.
    const int bank = state().currentBank;
    show (LibrarianMenus::programSelectMenu (state()), nullptr, [this, bank] (int id)
    {
        // Only a program entry puts the remembered bank back; a bank entry sets the bank itself in
        // ProgramSelectChosen.
        if (id >= Ids::selectProgramFirst && id < Ids::selectProgramFirst + Bank_Program::numPrograms)
            state().currentBank = bank;
        ProgramSelectChosen (id);
    });
}

void Librarian::CategoryPopup (int context, int bank, int program)
{
    // Whether the slot is on the panel is settled when the menu opens, not when it is answered, so
    // a program change in between does not alter what the choice applies to.
    const bool onPanel = bank == state().currentBank && program == state().currentProgram;
    openCategoryMenu (context, bank, program, onPanel);
}

void Librarian::openCategoryMenu (int context, int bank, int program, bool onPanel)
{
    show (LibrarianMenus::categoryMenu(), nullptr, [this, context, bank, program, onPanel] (int id)
    {
        chooseCategory (context, bank, program, id, onPanel);
    });
}

void Librarian::BankRowPopup (int bank, int program)
{
    show (LibrarianMenus::bankRowMenu (state(), bank, program, copyBufferName()), nullptr,
          [this, bank, program] (int id) { BankRowChosen (bank, program, id); });
}

void Librarian::BankPopupFILE (juce::Component* target)
{
    show (LibrarianMenus::bankFileMenu(), target, [this] (int id) { BankFileChosen (id); });
}

void Librarian::BankPopupMIDI (juce::Component* target)
{
    // The source bank is fixed when the menu opens, so the transfer concerns the bank the menu was
    // built for even if another becomes current before the answer.
    const int source = state().currentBank;
    show (LibrarianMenus::bankMidiMenu (state()), target, [this, source] (int id) { BankMidiChosen (id, source); });
}

void Librarian::BankPopupPRESETS (juce::Component* target)
{
    // Taken once for the same reason: the menu's entries and the later replacement refer to one
    // and the same bank.
    const int bank = state().currentBank;
    show (LibrarianMenus::bankPresetsMenu (state(), host.getBankGrid().categoryView), target,
          [this, bank] (int id) { BankPresetsChosen (id, bank); });
}

//==============================================================================
void Librarian::FileMenuChosen (int id)
{
    switch (id)
    {
        case Ids::fileLoadProgram:
            Load_Program_Single();
            break;
        case Ids::fileSaveProgram:
            // This saves the edit buffer, with edits not yet written to a slot; the row menu's
            // save takes the stored record of its slot instead.
            SAVE_DATA_PROGRAM_AS (state().editBuffer->PatchPack_Data (false, 0, 0), state().editBuffer->PatchGetName());
            break;
        case Ids::fileAbout:
            host.toggleAbout();
            break;
        default:
            break;
    }
}

// Undo and Redo end the compare themselves. The compare item must reach toggle with the compare
// untouched, since ending it first would make toggle switch it on again. The `else if` with an
// initialiser then ends the compare once for all the remaining items, before their ids are tested.
void Librarian::EditMenuChosen (int id)
{
    if (id == UndoCommands::Ids::undo)
        Undo();
    else if (id == UndoCommands::Ids::redo)
        Redo();
    else if (id == UndoCommands::Ids::compare)
        host.getProcessor().getCompare().toggle();
    else if (endCompare(); id == UndoCommands::Ids::differences)
        host.showDifferences (state().currentBank, state().currentProgram);
    else if (id == Ids::editCopy)
        CopyProgram();
    else if (id == Ids::editPaste)
        PasteProgram (false, 0, 0);
}

void Librarian::SendMenuChosen (int id)
{
    if (id == Ids::sendCurrent)
        TransmitBuffer();
    else if (id == Ids::sendHostSlot)
        state().SEND_HOST_DISPLAY();
}

void Librarian::ProgramSelectChosen (int id)
{
    auto& s = state();

    // An entry changes only one half of the position: with bank 2, program 17 current, choosing
    // bank 3 leads to number 317, and choosing program 40 leads to 240.
    if (id >= Ids::selectBankFirst && id < Ids::selectBankFirst + numUserBanks)
        s.currentBank = id - Ids::selectBankFirst;
    else if (id >= Ids::selectProgramFirst && id < Ids::selectProgramFirst + Bank_Program::numPrograms)
        s.currentProgram = id - Ids::selectProgramFirst;
    else
        return;

    s.PROGRAM_MESSAGE (programNumber (s.currentBank, s.currentProgram), true, true, true, false);
}

void Librarian::stepProgram (int delta)
{
    auto& s = state();
    // The position is handled as one number so that a step can cross a bank border: 299 plus 1 is
    // 300, which splits into bank 3, program 0. The split matches programNumber only while a bank
    // holds 100 programs.
    const int number = WindowKeys::steppedProgram (programNumber (s.currentBank, s.currentProgram), delta);
    s.currentBank = number / Bank_Program::numPrograms;
    s.currentProgram = number % Bank_Program::numPrograms;
    s.PROGRAM_MESSAGE (number, true, true, true, false);
}

void Librarian::CategoryChosen (int context, int bank, int program, int id)
{
    // Here the slot is compared with the current one at the time of the call, whereas the popup
    // compares when it opens.
    chooseCategory (context, bank, program, id, bank == state().currentBank && program == state().currentProgram);
}

// The context number says where the choice goes: 86 and 90 pick the category listed in the bank
// grid and the write grid, 87 sets the panel's parameter, 88 re-files a slot and 89 sets the write
// dialog's category. Bank, program and onPanel matter for 88 alone, so other callers can pass
// zeros.
void Librarian::chooseCategory (int context, int bank, int program, int id, bool onPanel)
{
    const int c = id - Ids::categoryFirst;
    // An id from outside the category block gives a c outside 0 to 25 and is dropped here, so the
    // cases below can use c unchecked.
    if (c < 0 || c >= numCategories)
        return;

    switch (context)
    {
        case 86:
            host.showCategoryInBankGrid (c);
            break;
        case 87:
            host.getProcessor().HOST_PARAMETER_CHANGE (categoryParam, c);
            host.refreshLcd();
            break;
        case 88:
            applyCategory (bank, program, c, onPanel);
            break;
        case 89:
            host.setWriteDialogCategory (c);
            break;
        case 90:
            host.showCategoryInWriteGrid (c);
            break;
        default:
            break;
    }
}

void Librarian::applyCategory (int bank, int program, int category, bool onPanel)
{
    if (! validSlot (bank, program))
        return;

    auto& s = state();
    {
        // The step object lives only inside these braces. It is created before the category
        // changes and destroyed before the panel's parameter is set below, so the library change
        // is enclosed on its own.
        const UndoHistory::LibraryChange step (history(), "Set Category of " + UndoNames::slotLabel (programNumber (bank, program)),
                                               { programNumber (bank, program) });
        s.banks[(size_t) bank]->SetCategory (program, category);
    }
    libraryChanged();

    // The slot is the program on the panel: the panel (and the instrument's
    // edit buffer) take the category too.
    if (onPanel)
    {
        host.getProcessor().HOST_PARAMETER_CHANGE (categoryParam, category);
        host.refreshLcd();
    }

    // A category view may gain or lose this slot through the change, so a grid on show is filled
    // again.
    if (host.getBankGrid().shown)
        host.repopulateBankGrid();
}

void Librarian::BankRowChosen (int bank, int program, int id)
{
    if (! validSlot (bank, program))
        return;

    // A reference to the live bank, not a copy, so save takes the record as it is at the moment of
    // the choice.
    const auto& slots = *state().banks[(size_t) bank];

    switch (id)
    {
        case Ids::rowCopy:
            CopyProgramFromBank (bank, program);
            break;
        case Ids::rowCompare:
            host.showDifferences (bank, program);
            break;
        case Ids::rowPaste:
            PasteProgram (true, bank, program);
            break;
        case Ids::rowSave:
            SAVE_DATA_PROGRAM_AS (slots.Pack_Data (false, 0, program), slots.get_ProgramName (program));
            break;
        case Ids::rowLoad:
            Load_Program_Into_Slot (bank, program);
            break;
        case Ids::rowHistory:
            SlotHistoryPopup (bank, program);
            break;
        default:
            break;
    }
}

void Librarian::BankFileChosen (int id)
{
    // Ids run in blocks of one per user bank, so the offset from the block's first id is the bank:
    // bankLoadFirst + 3 loads into bank 3.
    if (id >= Ids::bankLoadFirst && id < Ids::bankLoadFirst + numUserBanks)
        Load_Program_Bank_As (id - Ids::bankLoadFirst);
    else if (id >= Ids::bankSaveFirst && id < Ids::bankSaveFirst + numUserBanks)
        SAVE_DATA_BANK_AS (id - Ids::bankSaveFirst);
}

// `bank` is the bank to be replaced and was fixed when the menu opened, while the factory set
// comes from the id. Both commands ask first and do their work in the confirmation's callback,
// which may run after this method has returned; hence the weak reference and the captured values.
// A factory set is accepted for any bank in range, initializing only for a user bank.
void Librarian::BankPresetsChosen (int id, int bank)
{
    if (bank < 0 || bank >= MidiCntrState::numBanks)
        return;

    const auto range = LibrarianMenus::rangeText (bank);
    juce::WeakReference<Librarian> self (this);

    if (id >= Ids::factoryFirst && id < Ids::factoryFirst + numUserBanks)
    {
        const int set = id - Ids::factoryFirst;
        host.confirm ("Load Factory Set " + LibrarianMenus::rangeText (set) + " into " + range
                          + "? Its 100 programs are replaced.",
                      [self, bank, set]
                      {
                          if (auto* l = self.get())
                          {
                              // The step is opened before anything changes and lasts to the end of
                              // the block.
                              const UndoHistory::LibraryChange step (l->history(), "Load Factory Set into " + UndoNames::bankLabel (bank),
                                                                     UndoHistory::bankSlots (bank));
                              // A scratch bank is filled first because archiveBank is given the
                              // incoming data while the real bank still holds the old programs.
                              // Archiving after the real bank is overwritten would come too late
                              // for those.
                              Bank_Program factory ({});
                              factory.PreloadFactoryData (set);
                              l->state().archiveBank (bank, factory.GetBankData(), SlotCause::factoryRestore);
                              l->state().banks[(size_t) bank]->PreloadFactoryData (set);
                              l->libraryChanged();
                              l->host.repopulateBankGrid();
                          }
                      });
    }
    else if (id == Ids::initializeBank && bank < numUserBanks)
    {
        host.confirm ("Initialize User Program Bank " + range + "? Its 100 programs become the basic program.",
                      [self, bank]
                      {
                          if (auto* l = self.get())
                          {
                              const UndoHistory::LibraryChange step (l->history(), "Initialize " + UndoNames::bankLabel (bank),
                                                                     UndoHistory::bankSlots (bank));
                              // Same order as for a factory set: build the new content aside,
                              // archive, then overwrite the real bank.
                              Bank_Program basic ({});
                              basic.InitializeMe (false);
                              l->state().archiveBank (bank, basic.GetBankData(), SlotCause::initialise);
                              l->state().banks[(size_t) bank]->InitializeMe (false);
                              l->libraryChanged();
                              l->host.repopulateBankGrid();
                          }
                      });
    }
}

//==============================================================================
void Librarian::ComAction_BANK (int command, juce::Component* target)
{
    auto& s = state();

    switch (command)
    {
        case 200:
        {
            const auto grid = host.getBankGrid();
            if (grid.categoryView)
            {
                // Context 86 ignores the slot, so the zeros are only placeholders.
                CategoryPopup (86, 0, 0);
            }
            else if (grid.bank >= 0 && grid.bank < MidiCntrState::numBanks)
            {
                // The program number within the bank is kept: with program 17 current, switching
                // the grid to bank 4 requests 417.
                s.currentBank = grid.bank;
                s.PROGRAM_MESSAGE (programNumber (s.currentBank, s.currentProgram), true, true, true, false);
                host.repopulateBankGrid();
            }
            break;
        }
        case 201: BankPopupPRESETS (target); break;
        case 206: s.useLoadedData = ! s.useLoadedData; break;
        case 890: BankPopupFILE (target); break;
        case 891: BankPopupMIDI (target); break;
        default: break;
    }
}

void Librarian::ComAction_WRITE (int command)
{
    if (command != 200)
        return;

    // In the category view the grid is filled only after a category is chosen, through context 90;
    // in the bank view it can be filled at once.
    if (host.getWriteGrid().categoryView)
        CategoryPopup (90, 0, 0);
    else
        host.repopulateWriteGrid();
}

void Librarian::showUPHOST_Act (int slot)
{
    auto& s = state();

    // A slot outside the range collects nothing, but the dialog is still closed below.
    if (slot >= 0 && slot < Bank_Program::numPrograms)
    {
        s.editBuffer->PatchGetCollect (slot);
        host.getProcessor().updateHostDisplay();
    }

    s.hostUpdateShown = false;
    host.closeHostUpdateDialog();
}

// Entry point for presses in the bank grid. The action characters are the ones GridLogic defines:
// '[' selects, 'X' asks for the category menu and 'Z' for the row menu.
void Librarian::Action_Bank (const GridRequest& request)
{
    // Done before the slot is checked, so even a press on an empty list ends a running compare.
    endCompare();
    // A press where no slot is (an empty category) selects nothing.
    if (! validSlot (request.bank, request.program))
        return;

    auto& s = state();
    // Must be read before selectSlot, which makes the two positions equal.
    const bool alreadyCurrent = request.bank == s.currentBank && request.program == s.currentProgram;

    switch (request.action)
    {
        case 'X':
        case 'Z':
            // A right-click selects the row as a left click does, then asks
            // for its menu: the current slot and the panel never part. The
            // current row is not loaded again, so its edits stay for the menu.
            if (! alreadyCurrent)
                selectSlot (request.bank, request.program);
            // The slot is current by now in either case, so onPanel is passed as true without
            // another comparison.
            if (request.action == 'X')
                openCategoryMenu (88, request.bank, request.program, true);
            else
                BankRowPopup (request.bank, request.program);
            break;
        case '[':
            // Unlike a right-click, a left click loads the row again even when it is already the
            // current one.
            selectSlot (request.bank, request.program);
            break;
        default:
            break;
    }
}

void Librarian::selectSlot (int bank, int program)
{
    auto& s = state();
    // The position is set before the send, so code that reads it from the state during the send
    // finds the new slot.
    s.currentBank = bank;
    s.currentProgram = program;
    // With useLoadedData the record stored in the library is sent to the panel; otherwise the
    // program is requested by its number alone.
    if (s.useLoadedData)
        s.SEND_PROGRAM (true, false, 0, 0, s.banks[(size_t) bank]->GetData (program), true, true, true);
    else
        s.PROGRAM_MESSAGE (programNumber (bank, program), true, true, true, false);
}

void Librarian::followOnPanel (int bank, int program, const ByteArray& record)
{
    auto& s = state();
    // A change to a slot that is not current leaves the panel, and any edits on it, alone.
    if (bank != s.currentBank || program != s.currentProgram)
        return;
    // The name has to be given before the send, which is the edit-buffer change it is meant for.
    history().nameNextEditBufferStep ("Show " + UndoNames::slotLabel (programNumber (bank, program)));
    s.SEND_PROGRAM (true, false, 0, 0, record, true, true, true);
}

//==============================================================================
void Librarian::CopyProgram()
{
    copyBuffer = std::make_unique<DSI_Program>();
    copyBuffer->CopyFrom (state().editBuffer->Patch_Get());
    copyBuffer->GetName();
    // The copy is the point; sending it along is a courtesy that needs no word off-line.
    if (outputReady())
        TransmitBuffer();
}

// Takes the stored record of the slot and, unlike CopyProgram, sends nothing to the instrument.
void Librarian::CopyProgramFromBank (int bank, int program)
{
    if (! validSlot (bank, program))
        return;

    copyBuffer = std::make_unique<DSI_Program>();
    copyBuffer->CopyFrom (state().banks[(size_t) bank]->GetData (program));
    copyBuffer->GetName();
}

std::optional<juce::String> Librarian::copyBufferName() const
{
    // No value means nothing has been copied yet, which callers can tell apart from a copied
    // program with an empty name.
    if (copyBuffer == nullptr)
        return std::nullopt;
    return copyBuffer->name;
}

ByteArray Librarian::copyBufferRecord() const
{
    return copyBuffer != nullptr ? copyBuffer->data : ByteArray();
}

// Bank and program count only when toBank is set; otherwise the copy goes to the edit buffer
// alone. The copy buffer is kept, so the same program can be pasted repeatedly.
void Librarian::PasteProgram (bool toBank, int bank, int program)
{
    if (copyBuffer == nullptr)
        return;

    auto& s = state();

    // Into a slot: the instrument's slot is written too. The panel and the
    // instrument's edit buffer change only when it is the current slot, which
    // the panel shows.
    if (toBank)
    {
        if (validSlot (bank, program))
        {
            // The step ends with this block, before followOnPanel runs, so the change of the edit
            // buffer that may follow is named separately as a "Show" step.
            const UndoHistory::LibraryChange step (history(), "Paste into " + UndoNames::slotLabel (programNumber (bank, program)),
                                                   { programNumber (bank, program) }, s.midiOut->isOpen());
            s.SEND_PROGRAM (true, true, bank, program, copyBuffer->data, true, false, false);
        }
        // followOnPanel does its own comparison with the current slot, so no condition is needed
        // here.
        followOnPanel (bank, program, copyBuffer->data);
        return;
    }

    history().nameNextEditBufferStep ("Paste");
    s.SEND_PROGRAM (true, false, 0, 0, copyBuffer->data, true, true, true);
}

juce::String Librarian::offlineMessage (const juce::String& what)
{
    return "The instrument is off-line: " + what + ". Choose its ports in the MIDI setup.";
}

void Librarian::TransmitBuffer()
{
    // Tells the user instead of dropping the request silently; CopyProgram avoids this message by
    // testing the output first.
    if (! outputReady())
    {
        host.showMessage (offlineMessage ("the program on the panel was not sent"));
        return;
    }
    state().TransmitBuffer();
}

void Librarian::ReceiveBuffer()
{
    // Without the output no request goes out (as for the transfers); a
    // missing answer is told when the request times out.
    if (! outputReady())
    {
        host.showMessage (offlineMessage ("nothing can be received"));
        return;
    }
    // Timed out and retried; refused while a bank transfer runs.
    state().Receive_Edit_Buffer();
}

// Stores the edit buffer, under a new name and category, in a user slot and makes that slot
// current. The return value tells whether the slot was accepted, not whether the instrument was
// reached.
bool Librarian::WriteProgram (const juce::String& name, int category, int bank, int program)
{
    // A refused slot returns before anything is touched: the compare goes on, and name, category
    // and current slot stay as they were.
    if (bank < 0 || bank >= numUserBanks || program < 0 || program >= Bank_Program::numPrograms)
        return false;

    // The compare must be over before the edit buffer is renamed and read below, since its content
    // is what goes into the slot.
    endCompare();
    auto& s = state();
    UndoHistory::LibraryChange step (history(), "Write " + UndoNames::slotLabel (programNumber (bank, program)),
                                     { programNumber (bank, program) }, s.midiOut->isOpen());
    // Called before the rename, so the step knows of the edit buffer ahead of its first change.
    step.includeEditBuffer();
    s.editBuffer->PatchSetName (name);
    // The category is limited rather than refused: 30 becomes 25 and -1 becomes 0.
    s.editBuffer->PatchSetCat (juce::jlimit (0, numCategories - 1, category));

    s.currentBank = bank;
    s.currentProgram = program;

    // The slot and the panel hold the same record now; the instrument's slot
    // gets it when it can be reached. The words that follow repaint the grid
    // and the panel.
    const bool online = s.midiOut->isOpen();
    // The record is read from the edit buffer only now, after name and category were set, so the
    // slot receives both. `online` stands where PasteProgram passes a fixed true.
    s.SEND_PROGRAM (true, true, bank, program, s.editBuffer->Patch_Get(), online, false, true, SlotCause::write);
    // The rename and the new slot of the edit buffer belong to this step.
    history().resyncEditBuffer();
    // Being off-line is not a failure: the library has the program, so the user is told and the
    // result is still true.
    if (! online)
        host.showMessage (offlineMessage (UndoNames::slotLabel (programNumber (bank, program))
                                          + " is written in the library only, not on the instrument"));
    return true;
}
