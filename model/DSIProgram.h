#pragma once

#include "model/Bytes.h"

#include <juce_core/juce_core.h>

// One program record of 1024 bytes: the scratch object for packing, unpacking
// and file reading, and the librarian's copy buffer.
class DSI_Program
{
public:
    DSI_Program();
    virtual ~DSI_Program() = default;

    // The record becomes a copy of the basic program.
    void InitializeMe();

    // The 16-character display name (bytes 107-122; a byte of 31 or less shows
    // as "A"); also kept in `name`.
    juce::String GetName();

    // Byte code for a one-character string: the first code 20-159 whose
    // character equals it, else 32.
    static int fromASC (const juce::String& c);

    void CopyFrom (const ByteArray& record);

    // The complete message for the given record (not this object's own).
    static ByteArray Pack_Data (const ByteArray& record, bool toBank, int bank, int program);

    // The record becomes the decoding of the packed bytes from `offset` on.
    void UnPack_Data (const ByteArray& packed, int offset);

    // Takes a record from a raw record (1024 bytes), an edit buffer dump (1176)
    // or a program dump (1178); false and unchanged for any other length.
    bool DataFilter (const ByteArray& input);

    // Collects every 1178-byte F0...F7 message of the input into `data`;
    // returns how many were found.
    int SortSysexData (const ByteArray& input);

    juce::String name;
    ByteArray data;
    int count = 0;
};
