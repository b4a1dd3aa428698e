#pragma once

#include "persistence/CollectionTypes.h"

#include <memory>
#include <vector>

class CollectionWriter;

// What the controller state tells the collection: the program a slot held
// before something replaced it, and the programs received, loaded or
// written. Each call copies the records, stamps the time and hands them to
// the process's writer; nothing here touches the database on the caller's
// thread.
class CollectionArchive
{
public:
    explicit CollectionArchive (std::shared_ptr<CollectionWriter> writer);
    ~CollectionArchive();

    struct Entry
    {
        ByteArray record;
        ProgramSource source;
    };

    // `before` is what slot (bank * 100 + program) held until `cause` put
    // `after` there. An unchanged slot keeps no history entry.
    void slotReplaced (int slot, const ByteArray& before, const ByteArray& after, SlotCause cause);
    // A bank's 100 records (102,400 bytes each side) before and after `cause`;
    // only the slots that changed keep a history entry.
    void bankReplaced (int bank, const ByteArray& before, const ByteArray& after, SlotCause cause);
    // Programs that passed through: received, loaded from `origin`, written.
    void programSeen (const ByteArray& record, SourceKind kind, const juce::String& origin, int slot = -1);
    void programsSeen (std::vector<ByteArray> records, SourceKind kind, const juce::String& origin);

    // Stores entries in one transaction, on the writer's thread.
    void store (std::vector<Entry> entries);

    CollectionWriter& writer() { return *collectionWriter; }

    static juce::String beforeText (int slot, SlotCause cause);

private:
    std::shared_ptr<CollectionWriter> collectionWriter;
};
