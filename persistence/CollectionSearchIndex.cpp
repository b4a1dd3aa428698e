#include "persistence/CollectionSearchIndex.h"

#include <algorithm>
#include <functional>
#include <limits>

bool CollectionSearchIndex::answers (const CollectionQuery& q)
{
    return q.tags.isEmpty() && ! q.source.has_value();
}

bool CollectionSearchIndex::refresh (sqlite::Connection& connection)
{
    // data_version moves with every other connection's commit; this
    // connection's own writes show in its count of changes.
    auto version = connection.prepare ("PRAGMA data_version");
    if (! version.valid() || version.step() != SQLITE_ROW)
        return false;
    const auto v = version.columnInt (0);
    const auto own = (std::int64_t) sqlite3_total_changes64 (connection.handle());

    if (loadedFrom == connection.handle() && v == dataVersion && own == ownChanges)
        return true;

    // The version is taken before the rows: a commit in between only means
    // one more load next time.
    dataVersion = v;
    ownChanges = own;
    loadedFrom = connection.handle();
    if (load (connection))
        return true;

    loadedFrom = nullptr;
    entries.clear();
    return false;
}

bool CollectionSearchIndex::load (sqlite::Connection& connection)
{
    // Read in the table's order (one pass over its pages) and put in name
    // order here: a walk of the name index would seek a row for every name.
    auto s = connection.prepare ("SELECT id, name_key, name, category, favourite, rating, deleted, added, source_kind FROM programs");
    if (! s.valid())
        return false;

    std::string readKeys, readNames;
    std::vector<std::uint32_t> readKeyStart { 0 }, readNameStart { 0 };
    std::vector<Entry> read;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW)
    {
        Entry e;
        e.id = s.columnInt (0);
        readKeys += s.columnTextView (1);
        readKeys.push_back ('\0');
        readNames += s.columnTextView (2);
        e.category = (std::int16_t) s.columnInt (3);
        e.favourite = s.columnInt (4) != 0;
        e.rating = (std::int8_t) s.columnInt (5);
        e.deleted = s.columnInt (6) != 0;
        e.added = s.columnInt (7);
        e.source = (std::int8_t) s.columnInt (8);
        if (readKeys.size() > std::numeric_limits<std::uint32_t>::max() || readNames.size() > std::numeric_limits<std::uint32_t>::max())
            return false;
        readKeyStart.push_back ((std::uint32_t) readKeys.size());
        readNameStart.push_back ((std::uint32_t) readNames.size());
        read.push_back (e);
    }
    if (rc != SQLITE_DONE)
        return false;

    // (name key, id): SQLite's BINARY order is the bytes' order, as string_view's.
    auto readKey = [&] (std::size_t i) { return std::string_view (readKeys.data() + readKeyStart[i], readKeyStart[i + 1] - readKeyStart[i] - 1); };
    std::vector<std::uint32_t> order (read.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = (std::uint32_t) i;
    std::sort (order.begin(), order.end(), [&] (std::uint32_t a, std::uint32_t b)
    {
        const auto c = readKey (a).compare (readKey (b));
        return c != 0 ? c < 0 : read[a].id < read[b].id;
    });

    keys.clear();
    names.clear();
    keys.reserve (readKeys.size());
    names.reserve (readNames.size());
    keyStart.assign (1, 0);
    nameStart.assign (1, 0);
    keyStart.reserve (read.size() + 1);
    nameStart.reserve (read.size() + 1);
    entries.clear();
    entries.reserve (read.size());
    for (auto i : order)
    {
        keys.append (readKeys, readKeyStart[i], readKeyStart[i + 1] - readKeyStart[i]);
        names.append (readNames, readNameStart[i], readNameStart[i + 1] - readNameStart[i]);
        keyStart.push_back ((std::uint32_t) keys.size());
        nameStart.push_back ((std::uint32_t) names.size());
        entries.push_back (read[i]);
    }
    return true;
}

CollectionRow CollectionSearchIndex::row (std::size_t i) const
{
    const auto& e = entries[i];
    CollectionRow r;
    r.id = e.id;
    r.name = juce::String::fromUTF8 (names.data() + nameStart[i], (int) (nameStart[i + 1] - nameStart[i]));
    r.category = e.category;
    r.favourite = e.favourite;
    r.rating = e.rating;
    r.deleted = e.deleted;
    r.added = e.added;
    r.source = (SourceKind) e.source;
    return r;
}

CollectionPage CollectionSearchIndex::search (const CollectionQuery& q) const
{
    auto passes = [&q] (const Entry& e)
    {
        return (q.showDeleted || ! e.deleted)
            && (! q.favouritesOnly || e.favourite)
            && (q.minimumRating <= 0 || e.rating >= q.minimumRating)
            && (q.categories.empty() || std::find (q.categories.begin(), q.categories.end(), (int) e.category) != q.categories.end());
    };

    // Every match, in name order. The name keys are lower case as the
    // file's are, and UTF-8 matches whole characters only.
    std::vector<std::uint32_t> matching;
    const auto needle = q.text.toLowerCase().toStdString();
    if (needle.empty())
    {
        matching.reserve (entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (passes (entries[i]))
                matching.push_back ((std::uint32_t) i);
    }
    else
    {
        const std::string_view all (keys);
        std::size_t entry = 0;
        for (auto at = all.find (needle); at != std::string_view::npos; at = all.find (needle, keyStart[entry]))
        {
            while (keyStart[entry + 1] <= at)
                ++entry;
            if (passes (entries[entry]))
                matching.push_back ((std::uint32_t) entry);
            ++entry;   // one match per name; go on after it
            if (entry >= entries.size())
                break;
        }
    }

    CollectionPage page;
    page.total = (int) matching.size();
    const auto first = std::min (matching.size(), (std::size_t) std::max (0, q.offset));
    const auto last = std::min (matching.size(), first + (std::size_t) std::max (0, q.limit));
    if (first == last)
        return page;

    // The position in `entries` is the order of (name key, id).
    const bool down = q.descending;
    auto byValue = [down] (auto a, auto b) { return down ? a > b : a < b; };
    std::function<bool (std::uint32_t, std::uint32_t)> before;
    switch (q.order)
    {
        case CollectionQuery::Order::name:
            if (down)
                before = [this] (std::uint32_t a, std::uint32_t b)
                {
                    const auto c = key (a).compare (key (b));
                    return c != 0 ? c > 0 : a < b;
                };
            break;
        case CollectionQuery::Order::category:
            before = [this, byValue] (std::uint32_t a, std::uint32_t b)
            {
                return entries[a].category != entries[b].category ? byValue (entries[a].category, entries[b].category) : a < b;
            };
            break;
        case CollectionQuery::Order::rating:
            before = [this, byValue] (std::uint32_t a, std::uint32_t b)
            {
                return entries[a].rating != entries[b].rating ? byValue (entries[a].rating, entries[b].rating) : a < b;
            };
            break;
        case CollectionQuery::Order::date:
            before = [this, byValue] (std::uint32_t a, std::uint32_t b)
            {
                return entries[a].added != entries[b].added ? byValue (entries[a].added, entries[b].added)
                                                            : byValue (entries[a].id, entries[b].id);
            };
            break;
        case CollectionQuery::Order::source:
            before = [this, byValue] (std::uint32_t a, std::uint32_t b)
            {
                return entries[a].source != entries[b].source ? byValue (entries[a].source, entries[b].source) : a < b;
            };
            break;
    }
    if (before)
    {
        // Only as far as the page reaches.
        if (last < matching.size())
            std::partial_sort (matching.begin(), matching.begin() + (std::ptrdiff_t) last, matching.end(), before);
        else
            std::sort (matching.begin(), matching.end(), before);
    }

    page.rows.reserve (last - first);
    for (auto i = first; i < last; ++i)
        page.rows.push_back (row (matching[i]));
    return page;
}
