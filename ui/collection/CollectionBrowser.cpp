/*
 * Keeps a filtered, paged view of a collection: the query, the scroll position, the cursor, the
 * selection and the pages of rows near those in sight. A changed filter goes through queryChanged
 * and refresh to requestPage, which hands a search to the reader; pageArrived stores the answer,
 * and onChange tells the owner. A generation number ties each answer to the reading that asked for
 * it, so late ones are dropped. Edits change the held rows at once, are posted to the writer, and
 * end in another refresh.
 */
#include "ui/collection/CollectionBrowser.h"

#include "persistence/CollectionDatabase.h"
#include "persistence/CollectionWriter.h"
#include "ui/collection/CollectionReader.h"
#include "ui/window/GridLogic.h"

#include <algorithm>

CollectionBrowser::CollectionBrowser (CollectionReader& r) : reader (r)
{
    query.limit = pageSize;
    // The writer has opened the file before the reader's first job runs; a
    // file it moved aside leaves its message.
    reader.read ([w = reader.sharedWriter()] (CollectionDatabase&) { return w->takeMessage(); },
                 [this] (juce::String message)
                 {
                     if (message.isNotEmpty() && onNotice != nullptr)
                         onNotice (message);
                 });
    queryChanged();
}

CollectionBrowser::~CollectionBrowser() = default;

//==============================================================================
void CollectionBrowser::setText (const juce::String& text)
{
    if (text == query.text)
        return;
    query.text = text;
    queryChanged();
}

void CollectionBrowser::toggleCategory (int category)
{
    auto& c = query.categories;
    if (const auto it = std::find (c.begin(), c.end(), category); it != c.end())
        c.erase (it);
    else
        c.push_back (category);
    queryChanged();
}

void CollectionBrowser::clearCategories()
{
    query.categories.clear();
    queryChanged();
}

void CollectionBrowser::setFavouritesOnly (bool on)
{
    query.favouritesOnly = on;
    queryChanged();
}

void CollectionBrowser::setMinimumRating (int rating)
{
    query.minimumRating = juce::jlimit (0, 5, rating);
    queryChanged();
}

void CollectionBrowser::setTagFilter (const juce::StringArray& tags)
{
    query.tags = tags;
    queryChanged();
}

void CollectionBrowser::setSourceFilter (std::optional<SourceKind> source)
{
    query.source = source;
    queryChanged();
}

void CollectionBrowser::setShowDeleted (bool on)
{
    query.showDeleted = on;
    queryChanged();
}

void CollectionBrowser::setGrouping (CollectionQuery::Grouping grouping)
{
    if (grouping == query.grouping)
        return;
    query.grouping = grouping;
    queryChanged();
}

void CollectionBrowser::sortBy (CollectionQuery::Order order)
{
    if (query.grouping != CollectionQuery::Grouping::none)
        return;
    // Must run before the order is replaced: asking for the current order flips its direction,
    // while a new one starts ascending.
    query.descending = query.order == order ? ! query.descending : false;
    query.order = order;
    queryChanged();
}

void CollectionBrowser::refresh()
{
    // The same query read anew: the rows held stay on screen until the
    // answer replaces them.
    ++generation;
    // Forgetting what was asked lets requestPage ask again; the raised generation makes answers
    // still under way stale.
    pagesAsked.clear();
    pending.clear();
    requestPagesInSight();
}

// first must be reset before refresh, which works out from it the pages to read. The selection is
// not touched by a new filter.
void CollectionBrowser::queryChanged()
{
    first = 0;
    cursor = -1;
    anchor = -1;
    refresh();
    changed();
}

//==============================================================================
void CollectionBrowser::requestPagesInSight()
{
    // The -1 avoids reading a page for nothing: with 100 rows a page, first 90 and 10 visible end
    // at row 99, still page 0, while first 95 reaches row 104 and needs page 1.
    const int firstPage = first / pageSize;
    const int lastPage = (first + std::max (1, visible) - 1) / pageSize;
    for (int p = firstPage; p <= lastPage; ++p)
        requestPage (p);
}

void CollectionBrowser::requestPage (int page)
{
    // insert reports false for a page already asked for in this reading, so scrolling can call
    // this as often as it likes.
    if (! pagesAsked.insert (page).second)
        return;
    pending.insert (page);
    auto q = query;
    q.offset = page * pageSize;
    q.limit = pageSize;
    const int asked = generation;
    reader.read ([q] (CollectionDatabase& db) { return db.searchWithoutWaiting (q); },
                 [this, asked, page] (CollectionPage result) { pageArrived (asked, page, std::move (result)); });
}

void CollectionBrowser::pageArrived (int asked, int page, CollectionPage result)
{
    if (asked != generation)
        return;   // for a query typed over since

    // Pages of an older reading that this one does not read again go; the
    // others stay on screen until their new answer replaces them.
    std::erase_if (pages, [this] (const auto& p) { return pagesAsked.count (p.first) == 0; });
    pending.erase (page);
    answered = true;
    total = result.total;
    groups = result.groups;
    pages[page] = std::move (result.rows);

    // Only the pages around the rows in sight are held.
    const int firstPage = first / pageSize - 1, lastPage = (first + visible) / pageSize + 1;
    // One page is kept on each side: at 100 rows a page, first 250 with 20 visible keeps pages 1
    // to 3.
    std::erase_if (pages, [&] (const auto& p) { return p.first < firstPage || p.first > lastPage; });
    // A dropped page must be forgotten here too, or scrolling back would not ask for it again. One
    // still pending stays listed, so it is not read twice.
    std::erase_if (pagesAsked, [&] (int p) { return (p < firstPage || p > lastPage) && pending.count (p) == 0; });

    // An empty result puts the cursor at -1, meaning no row.
    if (cursor >= total)
        cursor = total - 1;
    first = GridLogic::clampFirstRow (first, total, visible);
    changed();
}

// Null means that the index is out of range or its page isn't held. The pointer leads into pages,
// so it holds only until that page is replaced or dropped.
const CollectionRow* CollectionBrowser::rowAt (int index) const
{
    if (index < 0 || index >= total)
        return nullptr;
    const auto it = pages.find (index / pageSize);
    if (it == pages.end() || (size_t) (index % pageSize) >= it->second.size())
        return nullptr;
    return &it->second[(size_t) (index % pageSize)];
}

int CollectionBrowser::rowsHeld() const
{
    int n = 0;
    for (const auto& p : pages)
        n += (int) p.second.size();
    return n;
}

void CollectionBrowser::setVisibleRows (int rows)
{
    visible = std::max (1, rows);
    first = GridLogic::clampFirstRow (first, total, visible);
    requestPagesInSight();
}

void CollectionBrowser::scrollTo (int firstRow)
{
    const int clamped = GridLogic::clampFirstRow (firstRow, total, visible);
    if (clamped == first)
        return;
    first = clamped;
    requestPagesInSight();
    changed();
}

void CollectionBrowser::changed()
{
    if (onChange != nullptr)
        onChange();
}

//==============================================================================
std::vector<std::int64_t> CollectionBrowser::selectedInOrder() const
{
    // Looks only at held pages: a selected row whose page isn't held is left out, while edit takes
    // its ids from the selection itself.
    std::vector<std::int64_t> ids;
    for (const auto& p : pages)
        for (const auto& row : p.second)
            if (selected.count (row.id) != 0)
                ids.push_back (row.id);
    return ids;
}

void CollectionBrowser::click (int index, const juce::ModifierKeys& mods)
{
    const auto* row = rowAt (index);
    if (row == nullptr || row->isHeading())
        return;

    if (mods.isCommandDown())
    {
        if (! selected.erase (row->id))
            selected.insert (row->id);
        cursor = anchor = index;
    }
    else if (mods.isShiftDown() && anchor >= 0)
    {
        // The anchor stays, so a later Shift click measures from the same row: anchor 4, then 9,
        // then 2 leaves rows 2 to 4 selected. Headings and rows not held are skipped.
        selected.clear();
        for (int i = std::min (anchor, index); i <= std::max (anchor, index); ++i)
            if (const auto* r = rowAt (i); r != nullptr && ! r->isHeading())
                selected.insert (r->id);
        cursor = index;
    }
    else
    {
        selected = { row->id };
        cursor = anchor = index;
        if (onLoad != nullptr)
            onLoad (row->id);
    }
    changed();
}

// Reaches only the rows held, not all that match the query, and adds to what was selected before.
void CollectionBrowser::selectAll()
{
    for (const auto& p : pages)
        for (const auto& row : p.second)
            if (! row.isHeading())
                selected.insert (row.id);
    changed();
}

void CollectionBrowser::select (const std::vector<std::int64_t>& ids)
{
    selected = std::set<std::int64_t> (ids.begin(), ids.end());
    changed();
}

// Unlike a plain click, moving the cursor selects without loading. Without extend the anchor
// follows, so the range below shrinks to one row, or to none on a heading.
void CollectionBrowser::moveCursor (int to, bool extend)
{
    if (to < 0)
        return;
    cursor = to;
    if (! extend || anchor < 0)
        anchor = to;
    keepCursorInSight();
    selected.clear();
    for (int i = std::min (anchor, cursor); i <= std::max (anchor, cursor); ++i)
        if (const auto* r = rowAt (i); r != nullptr && ! r->isHeading())
            selected.insert (r->id);
    changed();
}

void CollectionBrowser::keepCursorInSight()
{
    const int newFirst = GridLogic::firstRowKeeping (cursor, first, total, visible);
    if (newFirst != first)
    {
        first = newFirst;
        requestPagesInSight();
    }
}

// True tells JUCE that the key was used, false lets it travel on. Named keys are tested first, and
// what is left and printable extends the search text.
bool CollectionBrowser::keyPressed (const juce::KeyPress& key)
{
    using K = GridLogic::Key;
    const bool shift = key.getModifiers().isShiftDown();
    const auto move = [&] (K k)
    {
        moveCursor (GridLogic::rowAfterKey (k, cursor, total, visible), shift);
        return true;
    };

    const int code = key.getKeyCode();
    if (code == juce::KeyPress::upKey)       return move (K::up);
    if (code == juce::KeyPress::downKey)     return move (K::down);
    if (code == juce::KeyPress::pageUpKey)   return move (K::pageUp);
    if (code == juce::KeyPress::pageDownKey) return move (K::pageDown);
    if (code == juce::KeyPress::homeKey)     return move (K::home);
    if (code == juce::KeyPress::endKey)      return move (K::end);

    if (code == juce::KeyPress::returnKey)
    {
        if (const auto* row = rowAt (cursor); row != nullptr && ! row->isHeading() && onLoad != nullptr)
            onLoad (row->id);
        return true;
    }
    if (code == juce::KeyPress::deleteKey)
    {
        if (selected.empty())
            return true;
        // With "Show deleted" a selection of deleted rows only comes back.
        bool allDeleted = true;
        // One live row among them is enough to make this a deletion; only rows held are looked at.
        for (const auto& p : pages)
            for (const auto& row : p.second)
                if (selected.count (row.id) != 0 && ! row.deleted)
                    allDeleted = false;
        setDeleted (! (query.showDeleted && allDeleted));
        return true;
    }
    if (code == juce::KeyPress::backspaceKey)
    {
        setText (query.text.dropLastCharacters (1));
        return true;
    }
    if (code == juce::KeyPress::escapeKey)
    {
        if (query.text.isEmpty())
            return false;
        setText ({});
        return true;
    }
    if (key.getModifiers().isCommandDown() && (code == 'A' || code == 'a'))
    {
        selectAll();
        return true;
    }

    const auto c = key.getTextCharacter();
    if (c >= ' ' && ! key.getModifiers().isCommandDown() && ! key.getModifiers().isAltDown())
    {
        setText (query.text + juce::String::charToString (c));
        return true;
    }
    return false;
}

//==============================================================================
void CollectionBrowser::edit (std::function<void (CollectionDatabase&, const std::vector<std::int64_t>&)> write,
                              std::function<void (CollectionRow&)> onHeld)
{
    if (selected.empty())
        return;
    // A copy, since the selection may change before the writer gets to the job.
    std::vector<std::int64_t> ids (selected.begin(), selected.end());

    // onHeld shows the edit on screen at once, ahead of the database; the later refresh brings the
    // stored state.
    for (auto& p : pages)
        for (auto& row : p.second)
            if (selected.count (row.id) != 0)
                onHeld (row);
    changed();

    // Written on the writer's thread; then the rows are read again, since
    // the edit may take them out of the filter.
    ++editsPending;
    // The browser may be gone when the job ends. The write itself needs only db and ids; the weak
    // pointer is tested on the message thread before this is touched.
    reader.writer().post ([write = std::move (write), ids, alive = std::weak_ptr<bool> (alive), this] (CollectionDatabase& db)
    {
        write (db, ids);
        juce::MessageManager::callAsync ([alive, this]
        {
            if (alive.lock() == nullptr)
                return;
            --editsPending;
            // refresh, not queryChanged, so that the scroll position and cursor stay.
            refresh();
        });
    });
}

void CollectionBrowser::setFavourite (bool on)
{
    edit ([on] (CollectionDatabase& db, const auto& ids) { db.setFavourite (ids, on); },
          [on] (CollectionRow& row) { row.favourite = on; });
}

void CollectionBrowser::setRating (int rating)
{
    rating = juce::jlimit (0, 5, rating);
    edit ([rating] (CollectionDatabase& db, const auto& ids) { db.setRating (ids, rating); },
          [rating] (CollectionRow& row) { row.rating = rating; });
}

void CollectionBrowser::addTag (const juce::String& tag)
{
    if (tag.trim().isEmpty())
        return;
    // Held rows are left as they are, so a tag takes effect on screen only with the reading that
    // follows the write.
    edit ([tag = tag.trim()] (CollectionDatabase& db, const auto& ids) { db.addTag (ids, tag); }, [] (CollectionRow&) {});
}

void CollectionBrowser::removeTag (const juce::String& tag)
{
    edit ([tag = tag.trim()] (CollectionDatabase& db, const auto& ids) { db.removeTag (ids, tag); }, [] (CollectionRow&) {});
}

void CollectionBrowser::setDeleted (bool deleted)
{
    edit ([deleted] (CollectionDatabase& db, const auto& ids) { db.setDeleted (ids, deleted); },
          [deleted] (CollectionRow& row) { row.deleted = deleted; });
    // edit has copied the ids by now, so clearing cannot lose the deletion. The rows are about to
    // leave the list, and a selection kept would point at rows out of sight.
    if (deleted && ! query.showDeleted)
        selected.clear();
}
