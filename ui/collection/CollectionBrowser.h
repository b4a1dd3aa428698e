#pragma once

#include "persistence/CollectionTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class CollectionDatabase;
class CollectionReader;
class CollectionWriter;

// The COLLECTION view's logic, free of components: the query the filters and
// the search field make, a virtual list over it (only the pages of rows in
// sight are read, through the reader, off the message thread), the
// selection, the keys, and the edits of the selected rows (written through
// the process's collection writer). The component draws what this holds and
// hands it the mouse and the keys; tests drive it without a window.
//
// Message thread only. Reads answer later (CollectionReader): a query's
// answers from before a newer query are dropped.
class CollectionBrowser
{
public:
    static constexpr int pageSize = 64;

    explicit CollectionBrowser (CollectionReader& reader);
    ~CollectionBrowser();

    //==============================================================================
    // The query. Each change reads the rows anew.
    const CollectionQuery& getQuery() const { return query; }
    void setText (const juce::String& text);
    void toggleCategory (int category);
    void clearCategories();
    void setFavouritesOnly (bool on);
    void setMinimumRating (int rating);
    void setTagFilter (const juce::StringArray& tags);
    void setSourceFilter (std::optional<SourceKind> source);
    void setShowDeleted (bool on);
    // The programs one by one or in groups (a heading row before each).
    void setGrouping (CollectionQuery::Grouping grouping);
    // A column's header: its order, or the other direction when it has it
    // (grouped, the order is the groups').
    void sortBy (CollectionQuery::Order order);
    // Reads the rows in sight again (after an edit, an import, a new program).
    void refresh();

    //==============================================================================
    // The virtual list.
    // Every page asked for the current query (and edits) has come.
    bool isSettled() const { return answered && pending.empty() && editsPending == 0; }
    int rowCount() const { return total; }
    // The headings among the rows (grouped views).
    int groupCount() const { return groups; }
    // The row at an index, or nullptr while its page is being read.
    const CollectionRow* rowAt (int index) const;
    void setVisibleRows (int rows);
    int getVisibleRows() const { return visible; }
    int getFirstRow() const { return first; }
    void scrollTo (int firstRow);
    // Rows held now (the pages in sight and around them).
    int rowsHeld() const;

    //==============================================================================
    // The selection: the cursor row and the selected programs.
    int getCursor() const { return cursor; }
    bool isSelected (std::int64_t id) const { return selected.count (id) != 0; }
    const std::set<std::int64_t>& selection() const { return selected; }
    // The selected programs in the order shown (only those in the held pages).
    std::vector<std::int64_t> selectedInOrder() const;
    // A click: alone it selects the row and loads it; with command (ctrl) it
    // adds or takes away the row, with shift it selects from the cursor on.
    // A group's heading takes no click.
    void click (int index, const juce::ModifierKeys& mods);
    void selectAll();
    void select (const std::vector<std::int64_t>& ids);

    // Type-to-search (letters, digits, space, Backspace, Escape), arrows,
    // page keys, Home/End, Return (loads the cursor row), Delete (soft
    // delete of the selection; with "Show deleted" a deleted selection comes
    // back). False for a key it does not take.
    bool keyPressed (const juce::KeyPress& key);

    //==============================================================================
    // Edits of the selection (or the ids given), through the writer; the
    // rows held change at once and are read again after the write.
    void setFavourite (bool on);
    void setRating (int rating);
    void addTag (const juce::String& tag);
    void removeTag (const juce::String& tag);
    void setDeleted (bool deleted);

    //==============================================================================
    // Reports to the owner.
    std::function<void()> onChange;                     // rows, query or selection changed: repaint
    std::function<void (std::int64_t id)> onLoad;       // a row to the edit buffer
    std::function<void (const juce::String&)> onNotice; // the database's message (file moved aside)

private:
    void queryChanged();
    void requestPage (int page);
    void requestPagesInSight();
    void pageArrived (int generation, int page, CollectionPage result);
    void changed();
    void edit (std::function<void (CollectionDatabase&, const std::vector<std::int64_t>&)> write,
               std::function<void (CollectionRow&)> onHeld);
    void moveCursor (int to, bool extend);
    void keepCursorInSight();

    CollectionReader& reader;
    CollectionQuery query;
    int generation = 0;
    int editsPending = 0;
    bool answered = false;
    int total = 0, groups = 0;
    std::map<int, std::vector<CollectionRow>> pages;   // of this generation
    std::set<int> pagesAsked, pending;
    int visible = 10, first = 0;
    int cursor = -1, anchor = -1;
    std::set<std::int64_t> selected;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (CollectionBrowser)
};
