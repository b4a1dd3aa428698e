/*
 * Keeps a bank and an edit buffer as two fixed-length byte arrays and moves whole records, names,
 * categories and single bytes in and out of them. Slot methods check the slot number first, then
 * take the lock for one access and hand back copies, never references into the arrays. Incoming
 * records are brought to full length before they are stored, which is what lets the other methods
 * index without checking sizes. Dumps are packed from a copied record, so the encoding runs
 * outside the lock.
 */
#include "model/DSIProgBank.h"

#include "model/BankFolder.h"
#include "model/DSIProgram.h"
#include "model/ProgramNames.h"
#include "model/ProgramPacking.h"

#include <algorithm>

namespace
{
    // Byte offset of slot p: slot 2 starts at 2048. For p = 100 it gives the end of the bank.
    std::size_t base (int p) { return (std::size_t) p * Bank_Program::recordSize; }
}

// Both arrays get their full length here, filled with zeros, so reads are valid even before
// InitializeMe runs.
Bank_Program::Bank_Program (const juce::String& bankName)
    : name (bankName),
      bankData ((std::size_t) bankSize, 0),
      editBuffer ((std::size_t) recordSize, 0)
{
}

// Brings input of any length to exactly one record: 1000 bytes gain 24 zeros, and bytes past 1024
// are dropped.
ByteArray Bank_Program::toRecord (const std::uint8_t* bytes, std::size_t size)
{
    ByteArray record ((std::size_t) recordSize, 0);
    std::copy_n (bytes, std::min (size, (std::size_t) recordSize), record.begin());
    return record;
}

//==============================================================================
void Bank_Program::InitializeMe (bool programBank)
{
    const auto basic = BankFolder::basicProgram();

    if (programBank)
    {
        // Takes the lock itself. If factory bank 0 is unavailable, the slots keep what they held,
        // while the edit buffer is still reset below.
        PreloadFactoryData (0);
    }
    else
    {
        const juce::ScopedLock sl (lock);
        for (int p = 0; p < numPrograms; ++p)
            std::copy (basic.begin(), basic.end(), bankData.begin() + (std::ptrdiff_t) base (p));
    }

    const juce::ScopedLock sl (lock);
    editBuffer = basic;
}

void Bank_Program::PreloadFactoryData (int j)
{
    auto factory = BankFolder::factoryBank (j);
    // An empty or short result must not replace bankData, since slot offsets rely on its full
    // length.
    if (factory.size() != (std::size_t) bankSize)
        return;

    const juce::ScopedLock sl (lock);
    bankData = std::move (factory);
}

bool Bank_Program::LoadBankFromAllData (int j, const juce::MemoryBlock& data)
{
    // Must come before the cast below, which would turn a negative offset into a huge unsigned
    // one.
    if (j < 0)
        return false;

    const auto offset = (std::size_t) DataContainer::bankOffset (j);
    // Bank 1 starts at 102413, so the data must hold at least 204813 bytes. The tail marker is not
    // required.
    if (data.getSize() < offset + (std::size_t) bankSize)
        return false;

    const auto* bytes = static_cast<const std::uint8_t*> (data.getData()) + offset;
    const juce::ScopedLock sl (lock);
    std::copy_n (bytes, bankSize, bankData.begin());
    return true;
}

ByteArray Bank_Program::GetBankData() const
{
    const juce::ScopedLock sl (lock);
    return bankData;
}

ByteArray Bank_Program::PackBank (int bankNumber) const
{
    ByteArray result;
    result.reserve ((std::size_t) numPrograms * ProgramPacking::programDumpSize);

    for (int p = 0; p < numPrograms; ++p)
    {
        // The lock is held per record, not for the whole loop, so a write from another thread can
        // land between two dumps.
        const auto message = Pack_Data (true, bankNumber, p);
        result.insert (result.end(), message.begin(), message.end());
    }

    return result;
}

int Bank_Program::AddPBankPackedData (const ByteArray& packed)
{
    constexpr auto span = ProgramPacking::programDumpSize;
    // Division drops an incomplete last dump: 2400 bytes give 2 dumps, and the remaining 44 bytes
    // are ignored.
    const auto n = std::min (packed.size() / span, (std::size_t) numPrograms);

    for (std::size_t k = 0; k < n; ++k)
    {
        // A new object for each dump keeps data decoded from one slot out of the next.
        DSI_Program scratch;
        const ByteArray message (packed.begin() + (std::ptrdiff_t) (k * span),
                                 packed.begin() + (std::ptrdiff_t) ((k + 1) * span));
        scratch.DataFilter (message);
        SetData ((int) k, scratch.data);
    }

    return (int) n;
}

//==============================================================================
ByteArray Bank_Program::GetData (int p) const
{
    if (! validSlot (p))
        return ByteArray ((std::size_t) recordSize, 0);

    const juce::ScopedLock sl (lock);
    // For slot 99 the end offset is 102400, exactly the end of the bank.
    return ByteArray (bankData.begin() + (std::ptrdiff_t) base (p),
                      bankData.begin() + (std::ptrdiff_t) base (p + 1));
}

void Bank_Program::SetData (int p, const ByteArray& record)
{
    if (! validSlot (p))
        return;

    // Padding first means a short record also clears the rest of the slot, and the allocation
    // stays outside the lock.
    const auto padded = toRecord (record.data(), record.size());
    const juce::ScopedLock sl (lock);
    std::copy (padded.begin(), padded.end(), bankData.begin() + (std::ptrdiff_t) base (p));
}

juce::String Bank_Program::get_ProgramName (int p) const
{
    if (! validSlot (p))
        return {};

    const juce::ScopedLock sl (lock);
    // Trailing blanks are trimmed here, whereas PatchGetName returns the name as read.
    return ProgramNames::readName (bankData, base (p)).trimEnd();
}

void Bank_Program::set_ProgramName (int p, const juce::String& newName)
{
    if (! validSlot (p))
        return;

    const juce::ScopedLock sl (lock);
    ProgramNames::writeName (bankData, base (p), newName);
}

int Bank_Program::CategoryNo (int p) const
{
    if (! validSlot (p))
        return 0;

    const juce::ScopedLock sl (lock);
    return bankData[base (p) + ProgramNames::categoryOffset];
}

void Bank_Program::SetCategory (int p, int category)
{
    if (! validSlot (p))
        return;

    const juce::ScopedLock sl (lock);
    // The cast keeps the low 8 bits, so 256 is stored as 0.
    bankData[base (p) + ProgramNames::categoryOffset] = (std::uint8_t) category;
}

juce::String Bank_Program::get_ArpState (int p) const
{
    if (! validSlot (p))
        return {};

    const juce::ScopedLock sl (lock);
    return ProgramNames::arpMark (bankData, base (p));
}

juce::String Bank_Program::get_SeqState (int p) const
{
    if (! validSlot (p))
        return {};

    const juce::ScopedLock sl (lock);
    return ProgramNames::seqMark (bankData, base (p), false);
}

ByteArray Bank_Program::Pack_Data (bool toBank, int bank, int p) const
{
    // An invalid p reaches the packer as an all-zero record, because GetData returns one.
    return DSI_Program::Pack_Data (GetData (p), toBank, bank, p);
}

//==============================================================================
ByteArray Bank_Program::Patch_Get() const
{
    const juce::ScopedLock sl (lock);
    return editBuffer;
}

void Bank_Program::Patch_Set (const ByteArray& record)
{
    auto padded = toRecord (record.data(), record.size());
    const juce::ScopedLock sl (lock);
    // The moved array has recordSize bytes, so the fixed offsets used on the edit buffer stay
    // valid.
    editBuffer = std::move (padded);
}

juce::String Bank_Program::PatchGetName() const
{
    const juce::ScopedLock sl (lock);
    return ProgramNames::readName (editBuffer, 0);
}

void Bank_Program::PatchSetName (const juce::String& newName)
{
    const juce::ScopedLock sl (lock);
    ProgramNames::writeName (editBuffer, 0, newName);
}

int Bank_Program::PatchGetCat() const
{
    const juce::ScopedLock sl (lock);
    return editBuffer[ProgramNames::categoryOffset];
}

void Bank_Program::PatchSetCat (int category)
{
    const juce::ScopedLock sl (lock);
    editBuffer[ProgramNames::categoryOffset] = (std::uint8_t) category;
}

juce::String Bank_Program::PatchGetArp() const
{
    const juce::ScopedLock sl (lock);
    return ProgramNames::arpMark (editBuffer, 0);
}

juce::String Bank_Program::PatchGetSeq() const
{
    const juce::ScopedLock sl (lock);
    // Passes true where get_SeqState passes false, so the two marks need not match for the same
    // record.
    return ProgramNames::seqMark (editBuffer, 0, true);
}

ByteArray Bank_Program::PatchPack_Data (bool toBank, int bank, int p) const
{
    return DSI_Program::Pack_Data (Patch_Get(), toBank, bank, p);
}

juce::MemoryBlock Bank_Program::PatchGetCollect (int p)
{
    // One copy serves both the slot and the returned block, so they agree even if the edit buffer
    // changes meanwhile. With an invalid p only the slot write is skipped.
    const auto record = Patch_Get();
    SetData (p, record);
    return juce::MemoryBlock (record.data(), record.size());
}

void Bank_Program::PatchSetCollect (int p, const juce::MemoryBlock& record)
{
    // Padding once gives the slot and the edit buffer identical bytes. An invalid p still updates
    // the edit buffer.
    const auto bytes = toRecord (static_cast<const std::uint8_t*> (record.getData()), record.getSize());
    SetData (p, bytes);
    Patch_Set (bytes);
}

std::uint8_t Bank_Program::PatchGetByte (int index) const
{
    if (index < 0 || index >= recordSize)
        return 0;

    const juce::ScopedLock sl (lock);
    return editBuffer[(std::size_t) index];
}

void Bank_Program::PatchSetByte (int index, std::uint8_t value)
{
    // Valid indexes are 0 to 1023; others leave the buffer unchanged.
    if (index < 0 || index >= recordSize)
        return;

    const juce::ScopedLock sl (lock);
    editBuffer[(std::size_t) index] = value;
}
