/*
 * Turns programs that are replaced, received, loaded or written into entries, each a record with
 * its source, and queues them for the collection. The public calls build a list stamped with the
 * current time and pass it to store(), which posts one job to the shared writer. The job adds the
 * list to the database in one transaction, so a list goes in whole or not at all.
 */
#include "persistence/CollectionArchive.h"
#include "model/ProgramNames.h"

#include "persistence/CollectionWriter.h"

namespace
{
    constexpr int recordSize = 1024;

    // Sizes are compared after capping at 1022, so a 1022-byte and a 1024-byte record with equal
    // carried bytes count as the same, while an empty one differs from a full one.
    bool sameCarried (const ByteArray& a, const ByteArray& b)
    {
        // Bytes 1022-1023 are never carried, so they do not make a new program.
        constexpr size_t carried = 1022;
        const auto n = std::min ({ a.size(), b.size(), carried });
        return std::equal (a.begin(), a.begin() + (std::ptrdiff_t) n, b.begin())
               && std::min (a.size(), carried) == std::min (b.size(), carried);
    }
}

CollectionArchive::CollectionArchive (std::shared_ptr<CollectionWriter> w) : collectionWriter (std::move (w)) {}
CollectionArchive::~CollectionArchive() = default;

juce::String CollectionArchive::beforeText (int slot, SlotCause cause)
{
    return "slot " + ProgramNames::slotText (slot) + " before " + slotCauseText (cause);
}

void CollectionArchive::slotReplaced (int slot, const ByteArray& before, const ByteArray& after, SlotCause cause)
{
    if (before.empty() || sameCarried (before, after))
        return;
    const auto time = juce::Time::currentTimeMillis();
    std::vector<Entry> entries;
    entries.push_back ({ before, { SourceKind::replaced, beforeText (slot, cause), slot, time } });
    store (std::move (entries));
}

void CollectionArchive::bankReplaced (int bank, const ByteArray& before, const ByteArray& after, SlotCause cause)
{
    const auto time = juce::Time::currentTimeMillis();
    std::vector<Entry> entries;
    // Stops at the first record that `before` does not hold whole: 2,500 bytes give programs 0 and
    // 1.
    for (int p = 0; p < 100 && (size_t) (p + 1) * recordSize <= before.size(); ++p)
    {
        const ByteArray old (before.begin() + p * recordSize, before.begin() + (p + 1) * recordSize);
        // Where `after` is too short the incoming record is empty, so the old one counts as
        // changed and is kept.
        const ByteArray incoming = (size_t) (p + 1) * recordSize <= after.size()
                                       ? ByteArray (after.begin() + p * recordSize, after.begin() + (p + 1) * recordSize)
                                       : ByteArray();
        if (sameCarried (old, incoming))
            continue;
        // Program 5 of bank 2 is slot 205.
        const int slot = bank * 100 + p;
        entries.push_back ({ old, { SourceKind::replaced, beforeText (slot, cause), slot, time } });
    }
    store (std::move (entries));
}

void CollectionArchive::programSeen (const ByteArray& record, SourceKind kind, const juce::String& origin, int slot)
{
    std::vector<Entry> entries;
    entries.push_back ({ record, { kind, origin, slot, juce::Time::currentTimeMillis() } });
    store (std::move (entries));
}

void CollectionArchive::programsSeen (std::vector<ByteArray> records, SourceKind kind, const juce::String& origin)
{
    const auto time = juce::Time::currentTimeMillis();
    std::vector<Entry> entries;
    entries.reserve (records.size());
    for (auto& r : records)
        entries.push_back ({ std::move (r), { kind, origin, -1, time } });
    store (std::move (entries));
}

void CollectionArchive::store (std::vector<Entry> entries)
{
    if (entries.empty() || collectionWriter == nullptr)
        return;
    // The lambda owns the entries and, not being mutable, cannot alter them; inTransaction() may
    // run its body again and must find them intact.
    collectionWriter->post ([entries = std::move (entries)] (CollectionDatabase& db)
    {
        db.inTransaction ([&]
        {
            for (const auto& e : entries)
                if (! db.add (e.record, e.source))
                    return false;
            return true;
        });
    });
}
