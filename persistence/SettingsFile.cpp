/*
 * Works on a settings record held as raw bytes and moves it to and from its file. The number
 * accessors check each slot against the record's current size, so a setter has no effect until
 * applyDefaults or read has given the record its bytes. Named texts sit behind the fixed part, and
 * setting one rebuilds that whole tail without touching the numeric slots.
 */
#include "persistence/SettingsFile.h"

#include "persistence/FileMan.h"

#include <cstdint>

namespace SettingsFile
{
    void applyDefaults (juce::MemoryBlock& record)
    {
        // Brings a longer block down to the fixed record too, so named texts behind it are
        // dropped.
        record.setSize ((size_t) recordSize, false);
        record.fillWith (0);

        setInt8 (record, 0, 255);   // MIDI input: none
        setInt8 (record, 1, 255);   // MIDI output: none
        setInt8 (record, 2, 255);   // controller input: none
        setInt8 (record, 3, 100);
        setInt32 (record, 28, 1000);   // horizontal panel scale x 1000
        setInt32 (record, 60, 1);      // keyboard scale
    }

    int getInt8 (const juce::MemoryBlock& record, int pos)
    {
        if (pos < 0 || (size_t) pos >= record.getSize())
            return 0;

        // The cast fixes the sign whatever the platform's char is: a stored 200 reads as -56.
        return (int) (std::int8_t) record[pos];
    }

    void setInt8 (juce::MemoryBlock& record, int pos, int value)
    {
        // Only the low 8 bits are kept, so 300 is stored as 44.
        if (pos >= 0 && (size_t) pos < record.getSize())
            record[pos] = (char) (std::uint8_t) value;
    }

    int getInt32 (const juce::MemoryBlock& record, int pos)
    {
        if (pos < 0 || (size_t) pos + 4 > record.getSize())
            return 0;

        const auto* b = static_cast<const std::uint8_t*> (record.getData()) + pos;
        // Each byte is widened to unsigned before its shift, since a top byte of 128 or more would
        // not fit a signed int. Bytes 0, 0, 3, 232 give 1000.
        return (int) (((std::uint32_t) b[0] << 24) | ((std::uint32_t) b[1] << 16) | ((std::uint32_t) b[2] << 8) | b[3]);
    }

    void setInt32 (juce::MemoryBlock& record, int pos, int value)
    {
        if (pos < 0 || (size_t) pos + 4 > record.getSize())
            return;

        auto* b = static_cast<std::uint8_t*> (record.getData()) + pos;
        const auto v = (std::uint32_t) value;
        b[0] = (std::uint8_t) (v >> 24);
        b[1] = (std::uint8_t) (v >> 16);
        b[2] = (std::uint8_t) (v >> 8);
        b[3] = (std::uint8_t) v;
    }

    namespace
    {
        juce::StringArray textLines (const juce::MemoryBlock& record)
        {
            if (record.getSize() <= (size_t) recordSize)
                return {};
            const auto* tail = static_cast<const char*> (record.getData()) + recordSize;
            return juce::StringArray::fromLines (juce::String::fromUTF8 (tail, (int) (record.getSize() - (size_t) recordSize)));
        }
    }

    juce::String getText (const juce::MemoryBlock& record, const juce::String& name)
    {
        // The first matching line wins. The test for "=" is needed because a line without one
        // comes back whole from upToFirstOccurrenceOf and could equal the name.
        for (const auto& line : textLines (record))
            if (line.upToFirstOccurrenceOf ("=", false, false) == name && line.containsChar ('='))
                return line.fromFirstOccurrenceOf ("=", false, false);
        return {};
    }

    void setText (juce::MemoryBlock& record, const juce::String& name, const juce::String& value)
    {
        if (record.getSize() < (size_t) recordSize || name.isEmpty() || name.containsAnyOf ("=\r\n")
            || value.containsAnyOf ("\r\n"))
            return;

        juce::StringArray kept;
        // Drops the old entry of this name and also lines without "=", so a name stands at most
        // once after a change.
        for (const auto& line : textLines (record))
            if (line.containsChar ('=') && line.upToFirstOccurrenceOf ("=", false, false) != name)
                kept.add (line);
        if (value.isNotEmpty())
            kept.add (name + "=" + value);

        const auto text = kept.isEmpty() ? juce::String() : kept.joinIntoString ("\n") + "\n";
        record.setSize ((size_t) recordSize, false);
        record.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    Loaded read (const juce::File& file)
    {
        if (! file.existsAsFile())
        {
            juce::MemoryBlock defaults;
            applyDefaults (defaults);
            FileMan::SaveFileM (file, defaults);
        }

        Loaded loaded;
        if (auto stored = FileMan::OpenFileM (file); stored.getSize() >= (size_t) recordSize)
        {
            loaded.record = std::move (stored);
        }
        else
        {
            applyDefaults (loaded.record);
            loaded.initialised = true;
        }
        return loaded;
    }

    void write (const juce::File& file, juce::MemoryBlock& record)
    {
        if (! file.existsAsFile())
            applyDefaults (record);

        FileMan::SaveFileM (file, record);
    }
}
