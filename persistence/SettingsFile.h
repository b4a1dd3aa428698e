#pragma once

#include <juce_core/juce_core.h>

// The settings record and its file (p6plugst.dat): 400 bytes of 8-bit slots
// and big-endian 32-bit slots, kept on disk byte for byte with no header. The
// record itself is held by whoever uses the settings; these work on its bytes.
namespace SettingsFile
{
    constexpr int recordSize = 400;

    // 400 zero bytes with the defaults of the first slots.
    void applyDefaults (juce::MemoryBlock& record);

    // Slots outside the record read 0 and are not written. 8-bit slots read
    // signed, so a stored 255 is -1.
    int getInt8 (const juce::MemoryBlock& record, int pos);
    void setInt8 (juce::MemoryBlock& record, int pos, int value);
    int getInt32 (const juce::MemoryBlock& record, int pos);
    void setInt32 (juce::MemoryBlock& record, int pos, int value);

    // Named texts kept after the fixed record, as "name=value" lines in
    // UTF-8: an older version takes a longer file whole and writes it back
    // unchanged, so they survive it. A missing name reads empty; an empty
    // value removes the name; a value with a line break is not stored.
    juce::String getText (const juce::MemoryBlock& record, const juce::String& name);
    void setText (juce::MemoryBlock& record, const juce::String& name, const juce::String& value);

    struct Loaded
    {
        juce::MemoryBlock record;
        bool initialised = false;   // the file held less than a record: these are the defaults
    };

    // A missing file is first created from the defaults. A file shorter than
    // a record gives the defaults and stays as it is until the next write; a
    // longer one is taken whole.
    Loaded read (const juce::File& file);

    // With the file missing the record becomes the defaults before it is
    // written, so a settings folder that was deleted starts over cleanly.
    void write (const juce::File& file, juce::MemoryBlock& record);
}
