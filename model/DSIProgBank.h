#pragma once

#include "model/Bytes.h"

#include <juce_core/juce_core.h>

// One bank of exactly 100 program records held back to back, plus one record
// used as the edit buffer (only in the "Program Bank" object, whose bank data
// are the host's 100 program slots). A lock held for one record copy keeps
// writers on the MIDI, audio and message threads from interleaving.
class Bank_Program
{
public:
    static constexpr int numPrograms = 100;
    static constexpr int recordSize = 1024;
    static constexpr int bankSize = numPrograms * recordSize; // 102,400

    explicit Bank_Program (const juce::String& bankName);
    virtual ~Bank_Program() = default;

    const juce::String& getName() const { return name; }

    // Whole bank.
    void InitializeMe (bool programBank);
    void PreloadFactoryData (int j);                                   // j = 0-4
    // Fills the bank from bank j of a data container; false (and the bank
    // unchanged) when the data does not cover the bank completely.
    bool LoadBankFromAllData (int j, const juce::MemoryBlock& data);
    ByteArray GetBankData() const;                                     // 102,400 bytes
    ByteArray PackBank (int bankNumber) const;                         // 100 program dumps
    // Fills slots 0.. from concatenated 1178-byte program dumps; at most 100
    // are taken, the rest is ignored. Returns how many slots were written.
    int AddPBankPackedData (const ByteArray& packed);

    // One program, p = 0-99; writes to other slots are ignored, reads give 0.
    ByteArray GetData (int p) const;
    void SetData (int p, const ByteArray& record);
    juce::String get_ProgramName (int p) const;
    void set_ProgramName (int p, const juce::String& newName);
    int CategoryNo (int p) const;
    void SetCategory (int p, int category);
    juce::String get_ArpState (int p) const;
    juce::String get_SeqState (int p) const;
    ByteArray Pack_Data (bool toBank, int bank, int p) const;

    // Edit buffer.
    ByteArray Patch_Get() const;
    void Patch_Set (const ByteArray& record);
    juce::String PatchGetName() const;
    void PatchSetName (const juce::String& newName);
    int PatchGetCat() const;
    void PatchSetCat (int category);
    juce::String PatchGetArp() const;
    juce::String PatchGetSeq() const;
    ByteArray PatchPack_Data (bool toBank, int bank, int p) const;
    juce::MemoryBlock PatchGetCollect (int p);
    void PatchSetCollect (int p, const juce::MemoryBlock& record);

    // One byte of the edit buffer (parameter values 0-126).
    std::uint8_t PatchGetByte (int index) const;
    void PatchSetByte (int index, std::uint8_t value);

private:
    static bool validSlot (int p) { return p >= 0 && p < numPrograms; }
    static ByteArray toRecord (const std::uint8_t* bytes, std::size_t size);

    juce::String name;
    ByteArray bankData;     // always bankSize bytes
    ByteArray editBuffer;   // always recordSize bytes
    mutable juce::CriticalSection lock;
};
