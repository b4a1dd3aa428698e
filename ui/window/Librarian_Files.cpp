// Program and bank files: loads through the open dialog or a drop, saves
// through the save dialog. A drop takes the same road as the menu item.

#include "ui/window/Librarian.h"

#include "plugin/PluginProcessor.h"

#include "model/ProgramPacking.h"
#include "persistence/FileMan.h"
#include "state/MidiCntrState.h"

namespace
{
    // A kind selects the dialog's title and file patterns in FileMan, and through folderKind the
    // folder the dialog starts in.
    constexpr int kindOpenProgram = 1, kindOpenBank = 3, kindSaveProgram = 101, kindSaveBank = 103;

    // Must hold before bank * 100 + program is formed or a bank is looked up; a row that is no
    // slot fails it.
    bool validSlot (int bank, int program)
    {
        return bank >= 0 && bank < MidiCntrState::numBanks && program >= 0 && program < Bank_Program::numPrograms;
    }

    juce::String noProgramMessage (const juce::File& file)
    {
        return "\"" + file.getFileName() + "\" holds no Prophet 6 program. Nothing was changed.";
    }

    // JUCE takes a list separated by semicolons here and ignores case, so ".SYX" passes as well.
    bool hasOurExtension (const juce::File& file)
    {
        return file.hasFileExtension ("syx;p6_p;p6_b");
    }

    // A .p6_b is a bank, a .p6_p a program; a .syx is a bank when it holds
    // more than one program dump.
    bool isBankFile (const juce::File& file)
    {
        if (file.hasFileExtension ("p6_b"))
            return true;
        if (! file.hasFileExtension ("syx"))
            return false;

        // The extension does not settle it for a .syx, so the file is read and its dumps are
        // counted with a throwaway program. One dump makes it a program file. None does too, and
        // the program load then reports that it holds nothing usable.
        DSI_Program scratch;
        return scratch.SortSysexData (FileMan::OpenFileI (file)) > 1;
    }

    // The first file with a known extension counts and the others in the drop are ignored. An
    // empty File means there was none.
    juce::File firstOfOurs (const juce::StringArray& files)
    {
        for (const auto& path : files)
            if (juce::File file (path); hasOurExtension (file))
                return file;
        return {};
    }

    // Opening and saving share a folder, with one for banks and one for programs, so a save starts
    // where the last load of that sort was made.
    DialogKind folderKind (int kind)
    {
        return kind == kindOpenBank || kind == kindSaveBank ? DialogKind::bankFiles : DialogKind::programFiles;
    }

    // Proposes a name, and writes the bytes once the user has picked a file. The callback holds
    // its own copy of the bytes, because the caller's buffer may be gone when the dialog is
    // answered.
    void saveWithDialog (FileDialogs& dialogs, LibrarianHost& host, int kind, const juce::String& name,
                         const ByteArray& bytes)
    {
        FileMan fm;
        fm.Set_FileDial (kind);
        // The extension comes from the first pattern of the kind: "*.syx" without its star gives
        // ".syx", which is added to the name.
        const auto proposal = host.getState().dialogStartFolder (folderKind (kind))
                                  .getChildFile (name + fm.patterns[0].fromFirstOccurrenceOf ("*", false, false));

        // The host outlives any dialog of its window; the answer is dropped
        // by the dialogs object when the window is gone.
        dialogs.chooseFileToSave (fm.dialogTitle, proposal, fm.joinedPatterns(), [&host, kind, bytes] (const juce::File& picked)
        {
            if (picked == juce::File())
                return;
            host.getState().rememberDialogPick (folderKind (kind), picked);

            // The FileMan above ends with the function, before the dialog need be answered, so the
            // callback sets up another from the same kind to fix the extension.
            FileMan namer;
            namer.Set_FileDial (kind);
            const auto target = namer.withSaveExtension (picked);
            if (! FileMan::SaveFileI (target, bytes))
                host.showMessage ("\"" + target.getFullPathName() + "\" could not be written.");
        });
    }
}

juce::String Librarian::fileNameForProgram (const juce::String& programName)
{
    const auto legal = juce::File::createLegalFileName (programName.trim()).trim();
    return legal.isEmpty() ? juce::String ("Program") : legal;
}

//==============================================================================
void Librarian::Load_Program_Single()
{
    FileMan fm;
    fm.Set_FileDial (kindOpenProgram);
    juce::WeakReference<Librarian> self (this);

    dialogs->chooseFileToOpen (fm.dialogTitle, state().dialogStartFolder (DialogKind::programFiles), fm.joinedPatterns(),
                               [self] (const juce::File& file)
    {
        auto* l = self.get();
        // A closed dialog answers with an empty File. Leaving here keeps the remembered folder and
        // the edit buffer as they were.
        if (l == nullptr || file == juce::File())
            return;
        l->state().rememberDialogPick (DialogKind::programFiles, file);
        l->loadProgramFileIntoEditBuffer (file);
    });
}

// The slot is not checked here but in loadProgramFileIntoSlot, after a file has been picked.
void Librarian::Load_Program_Into_Slot (int bank, int program)
{
    FileMan fm;
    fm.Set_FileDial (kindOpenProgram);
    juce::WeakReference<Librarian> self (this);

    dialogs->chooseFileToOpen (fm.dialogTitle, state().dialogStartFolder (DialogKind::programFiles), fm.joinedPatterns(),
                               [self, bank, program] (const juce::File& file)
    {
        auto* l = self.get();
        if (l == nullptr || file == juce::File())
            return;
        l->state().rememberDialogPick (DialogKind::programFiles, file);
        l->loadProgramFileIntoSlot (file, bank, program);
    });
}

// Picking a file does not replace anything yet: loadBankFileIntoBank reads it and then asks.
void Librarian::Load_Program_Bank_As (int bank)
{
    FileMan fm;
    fm.Set_FileDial (kindOpenBank);
    juce::WeakReference<Librarian> self (this);

    dialogs->chooseFileToOpen (fm.dialogTitle, state().dialogStartFolder (DialogKind::bankFiles), fm.joinedPatterns(),
                               [self, bank] (const juce::File& file)
    {
        auto* l = self.get();
        if (l == nullptr || file == juce::File())
            return;
        l->state().rememberDialogPick (DialogKind::bankFiles, file);
        l->loadBankFileIntoBank (file, bank);
    });
}

void Librarian::loadProgramFileIntoEditBuffer (const juce::File& file)
{
    endCompare();
    FileMan fm;
    // On failure the function leaves before the undo name is set; otherwise that name would be
    // left waiting for some later, unrelated step.
    if (! fm.Load_Program_Single_From (file))
    {
        host.showMessage (noProgramMessage (file));
        return;
    }

    history().nameNextEditBufferStep ("Load Program File");
    // Archived with its full path as the source, ahead of SEND_PROGRAM, so the collection is given
    // the program as it was loaded.
    state().archiveSeen (fm.loadedProgram->data, SourceKind::loaded, file.getFullPathName());
    state().SEND_PROGRAM (true, false, 0, 0, fm.loadedProgram->data, true, true, true);
}

// Shared by the menu item and the drop, which differ only in the cause passed on to SEND_PROGRAM.
// The file is read before the undo step opens, so an unreadable one leaves no step behind.
void Librarian::loadProgramFileIntoSlot (const juce::File& file, int bank, int program, SlotCause cause)
{
    endCompare();
    if (! validSlot (bank, program))
        return;

    FileMan fm;
    if (! fm.Load_Program_Single_From (file))
    {
        host.showMessage (noProgramMessage (file));
        return;
    }

    // Stored in the slot and in the instrument's slot; the panel takes it only
    // when it shows that slot. The bank-contents word repaints the grid.
    {
        // The braces end the undo step right after the write, so followOnPanel runs outside it.
        const UndoHistory::LibraryChange step (history(), "Load Program File into " + UndoNames::slotLabel (bank * 100 + program),
                                               { bank * 100 + program }, state().midiOut->isOpen());
        state().archiveSeen (fm.loadedProgram->data, SourceKind::loaded, file.getFullPathName());
        state().SEND_PROGRAM (true, true, bank, program, fm.loadedProgram->data, true, false, false, cause);
    }
    followOnPanel (bank, program, fm.loadedProgram->data);
}

// Works in two parts. The file is read and counted at once, so the question can name the slots;
// archive, bank and grid change only in the callback, after a yes.
void Librarian::loadBankFileIntoBank (const juce::File& file, int bank, SlotCause cause)
{
    endCompare();
    if (bank < 0 || bank >= MidiCntrState::numBanks)
        return;

    FileMan fm;
    if (! fm.Load_Program_Bank_From (file))
    {
        host.showMessage (noProgramMessage (file));
        return;
    }

    // A file can hold more dumps than a bank has programs: 130 dumps count as 100, so the question
    // does not name slots beyond the bank.
    const int count = std::min (fm.loadedProgram->count, Bank_Program::numPrograms);
    const auto range = LibrarianMenus::rangeText (bank);
    // The first three characters of the range are the bank's first slot. For 40 programs into bank
    // 3 the text reads 300-339, from 3 * 100 + 40 - 1.
    const auto replaced = count == 1 ? juce::String ("program " + range.substring (0, 3))
                                     : "programs " + range.substring (0, 3) + "-" + juce::String (bank * 100 + count - 1).paddedLeft ('0', 3);

    juce::WeakReference<Librarian> self (this);
    // The callback takes copies of the path and the file's bytes, since fm is gone once this
    // function returns. The file is not read again after the answer.
    host.confirm ("Load the " + juce::String (count) + (count == 1 ? " program" : " programs") + " of \"" + file.getFileName()
                      + "\" into bank " + range + "? This replaces " + replaced + ".",
                  [self, bank, cause, path = file.getFullPathName(), dumps = fm.fileBytes]
                  {
                      if (auto* l = self.get())
                      {
                          const UndoHistory::LibraryChange step (l->history(), "Load Bank File into " + UndoNames::bankLabel (bank),
                                                                 UndoHistory::bankSlots (bank));
                          auto& target = *l->state().banks[(size_t) bank];
                          // A scratch bank in which the result is worked out first, so that the
                          // archive gets the new content before the live bank is touched.
                          Bank_Program incoming (target.getName());
                          incoming.InitializeMe (false);
                          const auto before = target.GetBankData();
                          // Starts from the current programs, so that those the file does not
                          // reach keep their content: a file of 40 leaves programs 40 to 99 as
                          // they are.
                          for (int p = 0; p < Bank_Program::numPrograms; ++p)
                              incoming.SetData (p, target.GetData (p));
                          const int taken = incoming.AddPBankPackedData (dumps);
                          // The first taken programs of the scratch bank are those that came from
                          // the file; only they are archived as loaded from this path.
                          std::vector<ByteArray> loaded;
                          for (int p = 0; p < taken; ++p)
                              loaded.push_back (incoming.GetData (p));
                          l->state().archiveSeen (std::move (loaded), SourceKind::loaded, path);
                          l->state().archiveBank (bank, incoming.GetBankData(), cause);
                          // The same bytes now go into the live bank, after both archive calls.
                          // The instrument is not written to here.
                          target.AddPBankPackedData (dumps);
                          l->libraryChanged();
                          if (l->host.getBankGrid().shown)
                              l->host.repopulateBankGrid();
                      }
                  });
}

// The bytes go to the file as they are, so the caller must have packed them already, as
// saveFromCollection does.
void Librarian::SAVE_DATA_PROGRAM_AS (const ByteArray& bytes, const juce::String& name)
{
    saveWithDialog (*dialogs, host, kindSaveProgram, fileNameForProgram (name), bytes);
}

void Librarian::SAVE_DATA_BANK_AS (int bank)
{
    // Checked before the lookup, as bank is used directly as an index into the state's banks.
    if (bank < 0 || bank >= MidiCntrState::numBanks)
        return;

    saveWithDialog (*dialogs, host, kindSaveBank, "Program Bank " + LibrarianMenus::rangeText (bank),
                    state().banks[(size_t) bank]->PackBank (bank));
}

//==============================================================================
bool Librarian::isInterestedInFiles (const juce::StringArray& files)
{
    // One usable file among several is enough to accept the drag, matching the drop, which takes
    // the first such file.
    return firstOfOurs (files) != juce::File();
}

void Librarian::filesDroppedOnBankBrowser (const juce::StringArray& files, const BrowserDrop& where)
{
    const auto file = firstOfOurs (files);
    if (file == juce::File())
        return;

    // The file decides where the drop applies: a bank file goes to the bank on show, whichever row
    // it fell on, and a program file needs a row.
    if (isBankFile (file))
    {
        // A negative bankShown means that the list shows a category, so there is no bank the file
        // could replace.
        if (where.bankShown < 0)
            host.showMessage ("Drop a bank file onto a bank: the browser shows a category now.");
        else
            loadBankFileIntoBank (file, where.bankShown, SlotCause::drop);
        return;
    }

    // loadProgramFileIntoSlot would turn a bad slot away without a word; testing it here lets the
    // user know where to drop.
    if (! validSlot (where.rowBank, where.rowProgram))
    {
        host.showMessage ("Drop a program file onto the row it should replace.");
        return;
    }

    loadProgramFileIntoSlot (file, where.rowBank, where.rowProgram, SlotCause::drop);
}

void Librarian::filesDroppedOnPanel (const juce::StringArray& files)
{
    // There is no bank test here: every accepted file takes the single-program load into the edit
    // buffer, and no slot is written.
    if (const auto file = firstOfOurs (files); file != juce::File())
        loadProgramFileIntoEditBuffer (file);
}
