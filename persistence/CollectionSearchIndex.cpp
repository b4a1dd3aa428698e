#include "persistence/CollectionSearchIndex.h"

#include <algorithm>
#include <functional>
#include <limits>

bool CollectionSearchIndex::answers (const CollectionQuery& q)
{
    return q.tags.isEmpty() && ! q.source.has_value() && q.grouping == CollectionQuery::Grouping::none;
}

bool CollectionSearchIndex::refresh (sqlite::Connection& connection, bool mayLoadAll)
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
    // one more look next time.
    const bool held = isLoadedFrom (connection);
    if (! held && ! mayLoadAll)
        return false;
    dataVersion = v;
    ownChanges = own;
    loadedFrom = connection.handle();
    if (held ? update (connection) || (mayLoadAll && load (connection)) : load (connection))
        return true;

    loadedFrom = nullptr;
    heldChange = -1;
    entries.clear();
    return false;
}

std::size_t CollectionSearchIndex::find (std::string_view k, std::int64_t id) const
{
    const auto lo = lowerBound (k, id, 0);
    return lo < entries.size() && entries[lo].id == id && key (lo) == k ? lo : entries.size();
}

std::size_t CollectionSearchIndex::lowerBound (std::string_view k, std::int64_t id, std::size_t from) const
{
    std::size_t lo = from, hi = entries.size();
    while (lo < hi)
    {
        const auto mid = lo + (hi - lo) / 2;
        const auto c = key (mid).compare (k);
        if (c < 0 || (c == 0 && entries[mid].id < id))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

bool CollectionSearchIndex::update (sqlite::Connection& connection)
{
    // One statement: one snapshot of the file, whatever commits meanwhile.
    auto s = connection.prepare ("SELECT id, name_key, name, category, favourite, rating, deleted, added, source_kind, changed"
                                 " FROM programs WHERE changed > ?1 ORDER BY changed");
    if (! s.valid())
        return false;
    s.bind (1, heldChange);

    // A row found at its (name key, id) changes in place; the others are
    // new, or moved in the name order (their old place is found below).
    std::vector<Read> moved;
    auto change = heldChange;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW)
    {
        std::string_view rowKey, rowName;
        Read r { entryAt (s, rowKey, rowName), std::string (rowKey), std::string (rowName) };
        change = std::max (change, s.columnInt (9));

        // A large change (an import) is read in one pass instead.
        if (moved.size() > 4096 && moved.size() > entries.size() / 8)
            return false;

        const auto at = find (r.key, r.entry.id);
        if (at < entries.size() && name (at) == r.name)
            entries[at] = r.entry;
        else
            moved.push_back (std::move (r));
    }
    if (rc != SQLITE_DONE)
        return false;
    heldChange = change;
    if (moved.empty())
        return true;

    // Where the moved ones were: one pass, and only ids in their range are looked up.
    std::vector<std::int64_t> ids;
    for (const auto& r : moved)
        ids.push_back (r.entry.id);
    std::sort (ids.begin(), ids.end());
    std::vector<std::size_t> drop;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (const auto id = entries[i].id; id >= ids.front() && id <= ids.back() && std::binary_search (ids.begin(), ids.end(), id))
            drop.push_back (i);

    std::sort (moved.begin(), moved.end(), [] (const Read& a, const Read& b)
    {
        const auto c = a.key.compare (b.key);
        return c != 0 ? c < 0 : a.entry.id < b.entry.id;
    });
    return merge (drop, moved);
}

CollectionSearchIndex::Entry CollectionSearchIndex::entryAt (sqlite::Statement& s, std::string_view& key, std::string_view& name)
{
    Entry e;
    e.id = s.columnInt (0);
    key = s.columnTextView (1);
    name = s.columnTextView (2);
    e.category = (std::int16_t) s.columnInt (3);
    e.favourite = s.columnInt (4) != 0;
    e.rating = (std::int8_t) s.columnInt (5);
    e.deleted = s.columnInt (6) != 0;
    e.added = s.columnInt (7);
    e.source = (std::int8_t) s.columnInt (8);
    return e;
}

bool CollectionSearchIndex::merge (const std::vector<std::size_t>& drop, const std::vector<Read>& add)
{
    // Into the buffers of the merge before (their memory stays, so a small
    // change touches no new pages), the held rows copied in runs.
    auto& k = spare.keys;
    auto& nm = spare.names;
    auto& ks = spare.keyStart;
    auto& ns = spare.nameStart;
    auto& es = spare.entries;
    k.clear();
    nm.clear();
    ks.assign (1, 0);
    ns.assign (1, 0);
    es.clear();
    const auto n = entries.size() + add.size();
    k.reserve (keys.size() + add.size() * 24);
    nm.reserve (names.size() + add.size() * 24);
    ks.reserve (n + 1);
    ns.reserve (n + 1);
    es.reserve (n);

    auto copyRun = [&] (std::size_t from, std::size_t to)
    {
        if (from >= to)
            return;
        const auto keyShift = (std::uint32_t) k.size() - keyStart[from];
        const auto nameShift = (std::uint32_t) nm.size() - nameStart[from];
        k.append (keys, keyStart[from], keyStart[to] - keyStart[from]);
        nm.append (names, nameStart[from], nameStart[to] - nameStart[from]);
        for (auto i = from + 1; i <= to; ++i)
        {
            ks.push_back (keyStart[i] + keyShift);
            ns.push_back (nameStart[i] + nameShift);
        }
        es.insert (es.end(), entries.begin() + (std::ptrdiff_t) from, entries.begin() + (std::ptrdiff_t) to);
    };
    auto push = [&] (const Read& r)
    {
        k += r.key;
        k.push_back ('\0');
        nm += r.name;
        ks.push_back ((std::uint32_t) k.size());
        ns.push_back ((std::uint32_t) nm.size());
        es.push_back (r.entry);
    };

    // Each added row goes before the first held row after it in (key, id).
    std::size_t i = 0, d = 0;
    for (const auto& r : add)
    {
        const auto lo = lowerBound (r.key, r.entry.id, i);
        for (; d < drop.size() && drop[d] < lo; ++d)
        {
            copyRun (i, drop[d]);
            i = drop[d] + 1;
        }
        copyRun (i, lo);
        i = std::max (i, lo);
        push (r);
    }
    for (; d < drop.size(); ++d)
    {
        copyRun (i, drop[d]);
        i = drop[d] + 1;
    }
    copyRun (i, entries.size());

    if (k.size() > std::numeric_limits<std::uint32_t>::max() || nm.size() > std::numeric_limits<std::uint32_t>::max())
        return false;
    std::swap (keys, k);
    std::swap (names, nm);
    std::swap (keyStart, ks);
    std::swap (nameStart, ns);
    std::swap (entries, es);
    return true;
}

bool CollectionSearchIndex::load (sqlite::Connection& connection)
{
    loading = {};
    // Read in the table's order (one pass over its pages) and put in name
    // order here: a walk of the name index would seek a row for every name.
    auto s = connection.prepare ("SELECT id, name_key, name, category, favourite, rating, deleted, added, source_kind, changed FROM programs");
    if (! s.valid())
        return false;
    std::int64_t change = 0;

    std::string readKeys, readNames;
    std::vector<std::uint32_t> readKeyStart { 0 }, readNameStart { 0 };
    std::vector<Entry> read;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW)
    {
        std::string_view rowKey, rowName;
        const auto e = entryAt (s, rowKey, rowName);
        readKeys += rowKey;
        readKeys.push_back ('\0');
        readNames += rowName;
        change = std::max (change, s.columnInt (9));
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
    heldChange = change;
    // What was read first is of the size a merge needs, and in memory already.
    spare = { std::move (readKeys), std::move (readNames), std::move (readKeyStart), std::move (readNameStart), std::move (read) };
    return true;
}

CollectionSearchIndex::Load CollectionSearchIndex::loadSome (sqlite::Connection& connection, int rows)
{
    if (isLoadedFrom (connection))
        return Load::loaded;
    auto clear = [this]
    {
        loading = {};
        loadedFrom = nullptr;
        heldChange = -1;
        keys.clear();
        names.clear();
        keyStart.assign (1, 0);
        nameStart.assign (1, 0);
        entries.clear();
    };
    auto fail = [&clear] { clear(); return Load::failed; };

    if (loading.from != connection.handle())
    {
        // What is held (of another connection, or dropped) goes; the rows
        // come in sorted, slice by slice.
        clear();
        auto last = connection.prepare ("SELECT coalesce (max (changed), 0) FROM programs");
        if (! last.valid() || last.step() != SQLITE_ROW)
            return fail();
        loading.firstChange = last.columnInt (0);
        loading.from = connection.handle();
    }

    // In the table's order, after the last id read: one statement (and
    // snapshot) per slice. Each slice is sorted and merged into the rows
    // held, so that no step puts them all in order at once.
    rows = std::max (1, rows);
    auto s = connection.prepare ("SELECT id, name_key, name, category, favourite, rating, deleted, added, source_kind, changed"
                                 " FROM programs WHERE id > ?1 ORDER BY id LIMIT ?2");
    if (! s.valid())
        return fail();
    s.bind (1, loading.afterId).bind (2, rows);

    std::vector<Read> slice;
    slice.reserve ((std::size_t) rows);
    int rc;
    while ((rc = s.step()) == SQLITE_ROW)
    {
        std::string_view rowKey, rowName;
        Read r { entryAt (s, rowKey, rowName), std::string (rowKey), std::string (rowName) };
        loading.rowsChange = std::max (loading.rowsChange, s.columnInt (9));
        loading.afterId = r.entry.id;
        slice.push_back (std::move (r));
    }
    if (rc != SQLITE_DONE)
        return fail();
    ++loading.statements;

    std::sort (slice.begin(), slice.end(), [] (const Read& a, const Read& b)
    {
        const auto c = a.key.compare (b.key);
        return c != 0 ? c < 0 : a.entry.id < b.entry.id;
    });
    if (! merge ({}, slice))
        return fail();
    if (slice.size() == (std::size_t) rows)
        return Load::more;

    // One snapshot gives the exact highest change; over several, every row
    // holds at least what the first one saw, and the next refresh takes in
    // every row changed since.
    heldChange = loading.statements == 1 ? loading.rowsChange : loading.firstChange;
    loadedFrom = connection.handle();
    dataVersion = -1;
    ownChanges = -1;
    loading = {};
    return Load::loaded;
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
