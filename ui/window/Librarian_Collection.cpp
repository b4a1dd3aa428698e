// The librarian's actions on the collection: the history of a slot, rows of
// the COLLECTION view into the edit buffer or a slot, the import with its
// report, and a bank made from chosen programs. Reads go through the
// collection reader (off the message thread), writes through the writer.

#include "ui/window/Librarian.h"

#include "model/DSIProgBank.h"
#include "model/ProgramNames.h"
#include "persistence/CollectionDatabase.h"
#include "persistence/CollectionWriter.h"
#include "state/MidiCntrState.h"
#include "ui/collection/CollectionReader.h"

#include <atomic>
#include <thread>

namespace
{
    using LibrarianMenus::Ids::historyFirst;
    // makeBank writes only to banks 0 to 4, slots 0 to 499, while librarySlot below accepts every
    // bank up to MidiCntrState::numBanks.
    constexpr int numUserBanks = 5;
    constexpr int bankSize = 100;

    // Both halves must be in range before they are joined into one slot number. Bank 1 with
    // program 100 would otherwise become 1 * 100 + 100 = 200, which is program 0 of bank 2.
    bool librarySlot (int bank, int program)
    {
        return bank >= 0 && bank < MidiCntrState::numBanks && program >= 0 && program < bankSize;
    }

    // Runs inside a reader job, on the database it is handed. A row that does not exist and a
    // record that is not exactly 1024 bytes long both come back as nullopt, so the callers have a
    // single failure case, which they pass over without a message.
    std::optional<ByteArray> recordOf (CollectionDatabase& db, std::int64_t id)
    {
        if (auto p = db.program (id); p && p->record.size() == 1024)
            return p->record;
        return std::nullopt;
    }
}

// An import on a thread of its own, with its cancel flag.
struct Librarian::ImportRun
{
    // Written on the message thread and read by the import thread through options.cancel, hence
    // atomic.
    std::atomic<bool> cancel { false };
    std::thread thread;
    // The flag goes up before the join, so the wait lasts only until the import notices it. The
    // join cannot be left out: destroying a std::thread that is still joinable ends the process,
    // and the thread holds a pointer to the cancel flag of this object. joinable() is false when
    // no thread was ever started.
    ~ImportRun()
    {
        cancel = true;
        if (thread.joinable())
            thread.join();
    }
};

Librarian::Librarian (LibrarianHost& h, std::unique_ptr<LibrarianMenuPresenter> p, std::unique_ptr<FileDialogs> d)
    : host (h),
      presenter (p != nullptr ? std::move (p) : std::make_unique<PopupMenuPresenter>()),
      dialogs (d != nullptr ? std::move (d) : std::make_unique<JuceFileDialogs>())
{
}

Librarian::~Librarian()
{
    importRun.reset();   // the import stops after its file; its answers are dropped
    reader.reset();
}

// The reader is made at the first request, so a window that never touches the collection does not
// create one. The reference belongs to this Librarian and ends with it.
CollectionReader& Librarian::collectionReader()
{
    if (reader == nullptr)
        reader = std::make_unique<CollectionReader> (CollectionWriter::forFile (CollectionDatabase::defaultFile()));
    return *reader;
}

//==============================================================================
void Librarian::SlotHistoryPopup (int bank, int program)
{
    // Checked before the slot number is formed, because bank 0 with program 100 would ask for the
    // history of slot 100, the first of bank 1.
    if (! librarySlot (bank, program))
        return;
    juce::WeakReference<Librarian> self (this);
    // The first function works on the database and takes only the slot number with it, nothing of
    // the window. The second receives its result and is the one that touches the Librarian again.
    collectionReader().read ([slot = bank * 100 + program] (CollectionDatabase& db) { return db.historyOfSlot (slot); },
                             [self, bank, program] (std::vector<SlotHistoryEntry> entries)
                             {
                                 // The window can close between the request and the answer. The
                                 // weak reference then gives null and the answer is dropped, as in
                                 // the other reads here.
                                 auto* l = self.get();
                                 if (l == nullptr)
                                     return;
                                 const auto menu = LibrarianMenus::slotHistoryMenu (entries);
                                 // The menu's callback keeps its own copy of the entries, so the
                                 // position chosen refers to the very list the menu was built
                                 // from, even if the slot gains history while the menu is open.
                                 l->show (menu, nullptr, [self, bank, program, entries] (int id)
                                 {
                                     // Menu ids count up from historyFirst in the order of the
                                     // entries: historyFirst + 2 means entries[2]. An id below
                                     // historyFirst gives a negative k and is ignored.
                                     const int k = id - historyFirst;
                                     if (auto* lib = self.get(); lib != nullptr && k >= 0 && k < (int) entries.size())
                                         lib->bringBackIntoSlot (bank, program, entries[(size_t) k].row.id);
                                 });
                             });
}

// Fetches the record by its row id and writes it to the slot as one undoable step. The slot is
// checked before the read, and nothing is changed until a usable record has arrived.
void Librarian::bringBackIntoSlot (int bank, int program, std::int64_t id)
{
    if (! librarySlot (bank, program))
        return;
    juce::WeakReference<Librarian> self (this);
    collectionReader().read ([id] (CollectionDatabase& db) { return recordOf (db, id); },
                             [self, bank, program] (std::optional<ByteArray> record)
                             {
                                 auto* l = self.get();
                                 if (l == nullptr || ! record)
                                     return;
                                 auto& s = l->state();
                                 const int slot = bank * 100 + program;
                                 // The step covers just this slot and is a scoped object: it has
                                 // to be declared before SEND_PROGRAM and stay alive past it, so
                                 // that the write falls inside it. It is also told whether the
                                 // MIDI output is open at this moment.
                                 const UndoHistory::LibraryChange step (l->history(), "Bring Back " + UndoNames::slotLabel (slot),
                                                                        { slot }, s.midiOut->isOpen());
                                 // What the slot holds now is kept in turn, so nothing is lost.
                                 s.SEND_PROGRAM (true, true, bank, program, *record, true, false, false, SlotCause::load);
                                 l->libraryChanged();
                                 // The grid is filled again only while it is on show, and after
                                 // the slot has its new content; earlier it would read the old
                                 // program.
                                 if (l->host.getBankGrid().shown)
                                     l->host.repopulateBankGrid();
                             });
}

//==============================================================================
void Librarian::loadFromCollection (std::int64_t id)
{
    juce::WeakReference<Librarian> self (this);
    collectionReader().read ([id] (CollectionDatabase& db) { return recordOf (db, id); },
                             [self] (std::optional<ByteArray> record)
                             {
                                 auto* l = self.get();
                                 if (l == nullptr || ! record)
                                     return;
                                 // Compare is ended only once the record is there, so a failed
                                 // read leaves a running comparison as it was.
                                 l->endCompare();
                                 // This names the step that comes next, so it must stand directly
                                 // before the SEND_PROGRAM that makes the step.
                                 l->history().nameNextEditBufferStep ("Load from Collection");
                                 // As a grid selection with "Use Loaded Data": panel, edit buffer and instrument.
                                 l->state().SEND_PROGRAM (true, false, 0, 0, *record, true, true, true);
                             });
}

// The counterpart of bringBackIntoSlot for a row dropped on a slot. It differs in ending a
// comparison first and in passing SlotCause::drop, where the other passes load.
void Librarian::collectionIntoSlot (std::int64_t id, int bank, int program)
{
    if (! librarySlot (bank, program))
        return;
    juce::WeakReference<Librarian> self (this);
    collectionReader().read ([id] (CollectionDatabase& db) { return recordOf (db, id); },
                             [self, bank, program] (std::optional<ByteArray> record)
                             {
                                 auto* l = self.get();
                                 if (l == nullptr || ! record)
                                     return;
                                 // Has to come before the undo step and the write, so that neither
                                 // happens while a comparison is running.
                                 l->endCompare();
                                 auto& s = l->state();
                                 const int slot = bank * 100 + program;
                                 const UndoHistory::LibraryChange step (l->history(), "Drop into " + UndoNames::slotLabel (slot),
                                                                        { slot }, s.midiOut->isOpen());
                                 s.SEND_PROGRAM (true, true, bank, program, *record, true, false, false, SlotCause::drop);
                                 l->libraryChanged();
                                 if (l->host.getBankGrid().shown)
                                     l->host.repopulateBankGrid();
                             });
}

// Fills the Librarian's copy buffer from a row. No slot and no edit buffer changes, so there is no
// undo step.
void Librarian::copyFromCollection (std::int64_t id)
{
    juce::WeakReference<Librarian> self (this);
    collectionReader().read ([id] (CollectionDatabase& db) { return recordOf (db, id); },
                             [self] (std::optional<ByteArray> record)
                             {
                                 if (auto* l = self.get(); l != nullptr && record)
                                 {
                                     // The old buffer is replaced only here, after the record has
                                     // arrived. A failed read therefore keeps what was copied
                                     // before.
                                     l->copyBuffer = std::make_unique<DSI_Program>();
                                     l->copyBuffer->CopyFrom (*record);
                                     l->copyBuffer->GetName();
                                 }
                             });
}

// Reads the record, then goes on to the same save dialog as other programs.
void Librarian::saveFromCollection (std::int64_t id)
{
    juce::WeakReference<Librarian> self (this);
    collectionReader().read ([id] (CollectionDatabase& db) { return recordOf (db, id); },
                             [self] (std::optional<ByteArray> record)
                             {
                                 if (auto* l = self.get(); l != nullptr && record)
                                 {
                                     // A local program serves only to read the name out of the
                                     // record. The bytes to save are packed from the record
                                     // itself, because SAVE_DATA_PROGRAM_AS writes what it is
                                     // given unchanged. The name becomes the proposed file name.
                                     DSI_Program p;
                                     p.CopyFrom (*record);
                                     l->SAVE_DATA_PROGRAM_AS (DSI_Program::Pack_Data (*record, false, 0, 0), p.GetName());
                                 }
                             });
}

// Reads the row with its sources first, since the menu is built from them, and shows the menu when
// the answer comes. The choice goes to CollectionRowChosen together with the same program and
// selection the menu was built for.
void Librarian::CollectionRowPopup (std::int64_t id, std::vector<std::int64_t> selection, juce::Component* target)
{
    juce::WeakReference<Librarian> self (this);
    // The row's component may be deleted while the read is under way; a SafePointer turns null
    // then, where a plain pointer would dangle.
    juce::Component::SafePointer<juce::Component> at (target);
    // hadTarget separates two cases that look alike in the answer: a null pointer because no
    // target was given, where the menu still opens, and one because the target has gone since,
    // where it does not.
    collectionReader().read ([id] (CollectionDatabase& db) { return db.program (id); },
                             [self, selection = std::move (selection), at, hadTarget = target != nullptr] (std::optional<StoredProgram> program)
                             {
                                 auto* l = self.get();
                                 if (l == nullptr || ! program || (hadTarget && at == nullptr))
                                     return;
                                 l->show (LibrarianMenus::collectionRowMenu (l->state(), *program, (int) selection.size()), at.getComponent(),
                                          [self, p = *program, selection] (int chosen)
                                          {
                                              if (auto* lib = self.get())
                                                  lib->CollectionRowChosen (p, selection, chosen);
                                          });
                             });
}

// Turns a menu id into its action: single ids first, then two ranges whose offset carries the
// choice. In the sources range the offset counts from the end of the list: with three sources,
// offset 0 is sources[2] and offset 2 is sources[0]. This must stay in step with the order in
// which the menu lists them.
void Librarian::CollectionRowChosen (const StoredProgram& program, const std::vector<std::int64_t>& selection, int id)
{
    namespace Ids = LibrarianMenus::Ids;
    // Load, copy, save and the slot range act on the row the menu was opened for; only the bank is
    // made from the whole selection.
    const auto rowId = program.row.id;
    if (id == Ids::collectionLoad)
        loadFromCollection (rowId);
    else if (id == Ids::collectionCopy)
        copyFromCollection (rowId);
    else if (id == Ids::collectionSave)
        saveFromCollection (rowId);
    else if (id == Ids::collectionMakeBank)
        MakeBankFromCollection (selection);
    else if (id >= Ids::collectionIntoSlotFirst && id < Ids::collectionIntoSlotFirst + MidiCntrState::numBanks * bankSize)
    {
        // The offset is the slot number itself: 345 splits into bank 3 and program 45.
        const int slot = id - Ids::collectionIntoSlotFirst;
        collectionIntoSlot (rowId, slot / bankSize, slot % bankSize);
    }
    else if (id >= Ids::collectionSourceFirst && id < Ids::collectionSourceFirst + (int) program.sources.size())
    {
        // Newest first in the menu.
        const auto& source = program.sources[program.sources.size() - 1 - (size_t) (id - Ids::collectionSourceFirst)];
        // A source with a negative slot has no slot whose history could be shown, so choosing it
        // does nothing.
        if (source.slot >= 0)
            SlotHistoryPopup (source.slot / bankSize, source.slot % bankSize);
    }
}

//==============================================================================
void Librarian::ImportIntoCollection()
{
    juce::WeakReference<Librarian> self (this);
    dialogs->chooseFileOrFolderToOpen ("Import into the Collection (a file, a folder or a .zip)",
                                       state().dialogStartFolder (DialogKind::collectionImport),
                                       "*.syx;*.zip;*.p6_p;*.p6_b;*.dat",
                                       [self] (const juce::File& chosen)
                                       {
                                           // An empty File means that the dialog was closed
                                           // without a choice; neither the remembered folder nor a
                                           // running import is touched then.
                                           if (auto* l = self.get(); l != nullptr && chosen != juce::File())
                                           {
                                               l->state().rememberDialogPick (DialogKind::collectionImport, chosen);
                                               l->importPath (chosen);
                                           }
                                       });
}

bool Librarian::isImporting() const
{
    return importRun != nullptr && ! importRun->cancel.load() && importRun->thread.joinable();
}

void Librarian::importPath (const juce::File& path)
{
    // Resetting joins the old thread, so this call blocks until that thread has returned. Two
    // imports of this window therefore never run side by side.
    if (importRun != nullptr)
        importRun.reset();   // one at a time: an earlier one has finished (or is cancelled and ends here)

    // The run must exist before its thread starts, because the thread takes the address of its
    // cancel flag.
    importRun = std::make_unique<ImportRun>();
    // Shown before the thread starts, so this 0 of 0 cannot overwrite a real count posted by the
    // import.
    host.showImportProgress (0, 0);

    juce::WeakReference<Librarian> self (this);
    auto writer = CollectionWriter::forFile (CollectionDatabase::defaultFile());
    // The raw pointer stays valid for as long as the thread runs, since ~ImportRun joins before
    // the members go. The thread uses it only to reach the cancel flag.
    auto* run = importRun.get();
    run->thread = std::thread ([self, writer, path, run]
    {
        CollectionImport::Options options;
        options.cancel = &run->cancel;
        // Called during the import, away from the message thread. It therefore only posts the two
        // numbers, and the Librarian and its host are looked up when the message is handled.
        options.progress = [self] (const CollectionImport::FileOutcome&, int done, int total)
        {
            juce::MessageManager::callAsync ([self, done, total]
            {
                if (auto* l = self.get())
                    l->host.showImportProgress (done, total);
            });
        };
        auto report = CollectionImport::importPath (*writer, path, options);
        // The report is posted whenever importPath returns, after a cancel too. The thread itself
        // does not touch the Librarian, which may be gone by the time this is handled.
        juce::MessageManager::callAsync ([self, report = std::move (report)]
        {
            if (auto* l = self.get())
            {
                // Kept so that saveImportReport can write it to a file later; the next import's
                // report replaces it.
                l->importReport = report;
                l->host.showImportReport (report.text());
                l->host.refreshCollection();
            }
        });
    });
}

// Only raises the flag and returns, so the message thread does not wait. The thread is joined
// later, by the next importPath or by the destructor.
void Librarian::CancelImport()
{
    if (importRun != nullptr)
        importRun->cancel = true;
}

void Librarian::saveImportReport()
{
    // The text is taken before the dialog opens. An import that ends while the dialog is up does
    // not change what gets saved.
    const auto text = importReport.text();
    juce::WeakReference<Librarian> self (this);
    dialogs->chooseFileToSave ("Save the import report",
                               state().dialogStartFolder (DialogKind::importReport).getChildFile ("Import report.txt"),
                               "*.txt", [self, text] (const juce::File& file)
                               {
                                   auto* l = self.get();
                                   if (l == nullptr || file == juce::File())
                                       return;
                                   l->state().rememberDialogPick (DialogKind::importReport, file);
                                   // The two false arguments ask for UTF-8 rather than UTF-16 and
                                   // for no byte order mark; the last one writes plain line feeds
                                   // on every platform.
                                   if (! file.replaceWithText (text, false, false, "\n"))
                                       l->host.showMessage ("The report could not be written to \"" + file.getFullPathName() + "\".");
                               });
}

//==============================================================================
void Librarian::MakeBankFromCollection (std::vector<std::int64_t> ids)
{
    // Told at once, before the bank menu opens, since no bank could be made from nothing.
    if (ids.empty())
    {
        host.showMessage ("Choose the programs for the bank first (click, Ctrl+click, Shift+click).");
        return;
    }
    // A bank holds 100 programs. Of 130 chosen ids the first 100 are kept and the last 30 are left
    // out.
    if (ids.size() > (size_t) bankSize)
        ids.resize ((size_t) bankSize);

    juce::WeakReference<Librarian> self (this);
    // Three steps follow one another, each started by the answer to the one before: choice of the
    // bank, read of the records, question to the user. The weak reference is checked anew at every
    // step, and the library changes only in makeBank at the end.
    show (LibrarianMenus::makeBankMenu(), nullptr, [self, ids] (int id)
    {
        const int bank = id - LibrarianMenus::Ids::makeBankFirst;
        auto* l = self.get();
        if (l == nullptr || bank < 0 || bank >= numUserBanks)
            return;
        l->collectionReader().read ([ids] (CollectionDatabase& db)
                                    {
                                        // An id without a usable record is skipped and the later
                                        // ones move up, so the bank has no gaps. If the second of
                                        // three ids fails, the third program lands in program 1.
                                        std::vector<ByteArray> records;
                                        for (auto i : ids)
                                            if (auto r = recordOf (db, i))
                                                records.push_back (std::move (*r));
                                        return records;
                                    },
                                    [self, bank] (std::vector<ByteArray> records)
                                    {
                                        auto* lib = self.get();
                                        // When none of the ids gave a record there is nothing to
                                        // ask about, and the action ends without a message.
                                        if (lib == nullptr || records.empty())
                                            return;
                                        const auto range = LibrarianMenus::rangeText (bank);
                                        // Counts the records actually read, not the ids chosen, so
                                        // the question names exactly the slots that will be
                                        // replaced. Three records into bank 2 give 200 to 200 + 3
                                        // - 1 = 202.
                                        const int n = (int) records.size();
                                        lib->host.confirm ("Put the " + juce::String (n) + (n == 1 ? " program" : " programs")
                                                               + " into bank " + range + "? This replaces "
                                                               + (n == 1 ? "program " + ProgramNames::slotText (bank * 100)
                                                                         : "programs " + ProgramNames::slotText (bank * 100) + "-"
                                                                               + ProgramNames::slotText (bank * 100 + n - 1))
                                                               + ". Send it with the bank write.",
                                                           [self, bank, records]
                                                           {
                                                               if (auto* x = self.get())
                                                                   x->makeBank (bank, records);
                                                           });
                                    });
    });
}

// Overwrites the start of a user bank with the records, in their order, and leaves the rest of it
// alone. Only the library changes: nothing is sent to the instrument here, which is why the
// question before it mentions the bank write.
void Librarian::makeBank (int bank, const std::vector<ByteArray>& records)
{
    if (bank < 0 || bank >= numUserBanks || records.empty())
        return;
    endCompare();
    auto& target = *state().banks[(size_t) bank];
    // The step covers the whole bank, although fewer programs may change, and must be in place
    // before the first SetData on the target.
    const UndoHistory::LibraryChange step (history(), "Make " + UndoNames::bankLabel (bank) + " from the Collection",
                                           UndoHistory::bankSlots (bank));
    // A second bank holding the finished result, built beside the real one so that archiveBank can
    // be given the full new content while the target is still unchanged.
    Bank_Program incoming (target.getName());
    incoming.InitializeMe (false);
    // Three records fill programs 0 to 2; programs 3 to 99 are taken over from the target, so the
    // archived bank matches what the target will hold.
    for (int p = 0; p < bankSize; ++p)
        incoming.SetData (p, p < (int) records.size() ? records[(size_t) p] : target.GetData (p));
    state().archiveBank (bank, incoming.GetBankData(), SlotCause::load);
    // Only the slots that have a record are written. The second bound keeps p inside the bank if
    // more than 100 records are passed in.
    for (int p = 0; p < (int) records.size() && p < bankSize; ++p)
        target.SetData (p, records[(size_t) p]);
    libraryChanged();
    if (host.getBankGrid().shown)
        host.repopulateBankGrid();
}
