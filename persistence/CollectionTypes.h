#pragma once

#include "model/Bytes.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <vector>

// The values the collection stores and answers with.

// Where a program came from. Stored as numbers: never renumber.
enum class SourceKind : int
{
    received = 1,   // from the instrument (single, edit buffer, bank)
    loaded = 2,     // from a program or bank file opened in the librarian
    imported = 3,   // by an import of files into the collection
    written = 4,    // written into a slot (and to the instrument)
    replaced = 5,   // what a slot held before something replaced it
};

juce::String sourceKindText (SourceKind kind);

// What replaced a slot's program.
enum class SlotCause { paste, load, drop, receive, write, initialise, factoryRestore };

juce::String slotCauseText (SlotCause cause);

struct ProgramSource
{
    SourceKind kind = SourceKind::imported;
    juce::String origin;        // a file's path, "received", "slot U 012 before paste"...
    int slot = -1;              // bank * 100 + program, or -1
    std::int64_t time = 0;      // milliseconds since 1970
};

struct CollectionRow
{
    std::int64_t id = 0;
    juce::String name;
    int category = 0;
    bool favourite = false;
    int rating = 0;             // 0 none, 1-5
    bool deleted = false;
    std::int64_t added = 0;     // when first seen
    SourceKind source = SourceKind::imported;   // of the first source
    // A group's heading in a grouped view (id 0): the programs under it,
    // with the first one's name. 0 for a program's row.
    int groupSize = 0;
    bool isHeading() const { return groupSize > 0; }
};

struct StoredProgram
{
    CollectionRow row;
    ByteArray record;
    std::vector<ProgramSource> sources;   // oldest first
    juce::StringArray tags;
};

struct CollectionQuery
{
    enum class Order { name, category, rating, date, source };
    // The programs one by one, or in groups: one sound kept under several
    // names (by the first name), one name given to several sounds (by the
    // name). A group is shown whole when one of its programs passes the
    // filters; deleted programs are in no group; the order is the groups'.
    enum class Grouping { none, sameSoundOtherNames, sameNameOtherSound };

    juce::String text;                 // a piece of the name, any case
    std::vector<int> categories;       // any of these; empty: all
    bool favouritesOnly = false;
    int minimumRating = 0;
    juce::StringArray tags;            // every one of these
    std::optional<SourceKind> source;  // has a source of this kind
    bool showDeleted = false;
    Order order = Order::name;
    bool descending = false;
    int offset = 0;
    int limit = 100;
    Grouping grouping = Grouping::none;

    bool operator== (const CollectionQuery&) const = default;
};

struct CollectionPage
{
    int total = 0;                     // rows matching, beyond this page too (with the groups' headings)
    int groups = 0;                    // headings among them
    std::vector<CollectionRow> rows;
};

// One earlier program of a slot: what it held until `time`.
struct SlotHistoryEntry
{
    CollectionRow row;
    juce::String origin;
    std::int64_t time = 0;
};
