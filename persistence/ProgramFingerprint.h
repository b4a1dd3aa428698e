#pragma once

#include "model/Bytes.h"

#include <juce_core/juce_core.h>

#include <string>

// What makes two programs the same. A record taken from any dump has bytes
// 1022-1023 at 0 (they are not carried), so records are compared with them
// cleared: a program fingerprints the same whether it came as a program
// dump, an edit-buffer dump, inside a bank file or as a raw record.
namespace ProgramFingerprint
{
    constexpr int recordSize = 1024;
    constexpr int carriedSize = 1022;
    constexpr int categoryByte = 106;
    constexpr int nameStart = 107, nameEnd = 127;   // the 20 name bytes
    constexpr int shownNameLength = 16;

    // 1024 bytes: missing bytes 0, the two bytes that are not carried 0.
    ByteArray normalised (const ByteArray& record);

    // All record bytes (as normalised): equal exactly when the records are.
    std::string exact (const ByteArray& record);
    // The parameter bytes without the category and the name: the sound.
    std::string sound (const ByteArray& record);

    // The listed name: the 16 shown name bytes, trailing spaces removed.
    juce::String name (const ByteArray& record);
    int category (const ByteArray& record);
}
