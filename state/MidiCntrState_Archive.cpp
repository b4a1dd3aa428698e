// The controller state's hooks into the collection: they copy what is to be
// kept and hand it to the process's collection writer, so the message thread
// and the MIDI input threads never wait for the database.

#include "state/MidiCntrState.h"
#include "model/ProgramNames.h"

#include "persistence/CollectionArchive.h"
#include "persistence/CollectionDatabase.h"
#include "persistence/CollectionWriter.h"

namespace
{
    // Tests both indices, so the negative bank that stands for the edit buffer fails here as well
    // as a number past the end.
    bool librarySlot (int bank, int program)
    {
        return bank >= 0 && bank < MidiCntrState::numBanks && program >= 0 && program < Bank_Program::numPrograms;
    }
}

void MidiCntrState::makeCollectionArchive()
{
    archive = std::make_shared<CollectionArchive> (CollectionWriter::forFile (CollectionDatabase::defaultFile()));
}

void MidiCntrState::archiveSlot (int bank, int program, const ByteArray& incoming, SlotCause cause)
{
    // The slot number packs both indices: bank 3, program 7 gives 307. Call this before the new
    // program is stored, because GetData reads what the slot holds now. A pair outside the library
    // is ignored.
    if (librarySlot (bank, program))
        archive->slotReplaced (bank * 100 + program, banks[(size_t) bank]->GetData (program), incoming, cause);
}

void MidiCntrState::archiveBank (int bank, const ByteArray& incoming, SlotCause cause)
{
    // Same order as for a single slot: the bank is read here, so it must still hold its old
    // programs.
    if (bank >= 0 && bank < numBanks)
        archive->bankReplaced (bank, banks[(size_t) bank]->GetBankData(), incoming, cause);
}

void MidiCntrState::archiveReceived (int bank, int program, const ByteArray& record)
{
    // Any pair outside the library takes this path, not just a negative bank, and is recorded
    // without touching a slot.
    if (! librarySlot (bank, program))
    {
        archive->programSeen (record, SourceKind::received, "received (edit buffer)");
        return;
    }
    const int slot = bank * 100 + program;
    // The outgoing program is handed over first, then the received one, so the caller must not
    // have written the record into the bank yet.
    archiveSlot (bank, program, record, SlotCause::receive);
    archive->programSeen (record, SourceKind::received, "received into slot " + ProgramNames::slotText (slot), slot);
}

void MidiCntrState::archiveSeen (const ByteArray& record, SourceKind kind, const juce::String& origin, int slot)
{
    archive->programSeen (record, kind, origin, slot);
}

void MidiCntrState::archiveSeen (std::vector<ByteArray> records, SourceKind kind, const juce::String& origin)
{
    // The vector is taken by value and moved on, so a caller that moves its own in avoids copying
    // the records.
    archive->programsSeen (std::move (records), kind, origin);
}

juce::String MidiCntrState::takeCollectionMessage()
{
    return archive->writer().takeMessage();
}
