/*
 * Shows the collection and turns mouse, key and button input into calls on the CollectionBrowser,
 * which holds the query, the rows and the selection. Changes come back through the browser's
 * onChange into browserChanged, which copies them into captions and row texts and asks for a
 * repaint; paint then draws from those copies. Layout, painting and hit testing share headersTop,
 * rowsTop and columnEdges, so a change to one of these moves the drawing and the click areas
 * together. What goes beyond the collection is handed to the owner's hooks, each tested for being
 * set before it is called.
 */
#include "ui/collection/CollectionComp.h"

#include "model/ObjProgramClass.h"
#include "ui/panel/StsBut.h"
#include "ui/window/LibrarianMenus.h"

#include <chrono>

namespace
{
    // The category menu offers categories 0 to 25, as menu ids 1 to 26.
    constexpr int numCategories = 26;
    const juce::Colour background (0xff141414), rowText (0xffd6d6d6), accent (0xff35c5f4),
                       selectedFill (0x33038fbe), cursorEdge (0xff76d8f8), faded (0xff6a6a6a), field (0xff202326);

    // The day in UTC, so a picture is the same in every time zone.
    juce::String dateText (std::int64_t ms)
    {
        // Zero and negative times show a dash rather than a day in or before 1970.
        if (ms <= 0)
            return "-";
        // The division drops the time of day and leaves whole days since 1970: 2678400000 /
        // 86400000 = 31, which gives 1970-02-01.
        const std::chrono::year_month_day d { std::chrono::sys_days { std::chrono::days { ms / 86400000 } } };
        return juce::String ((int) d.year()) + "-" + juce::String ((unsigned) d.month()).paddedLeft ('0', 2) + "-"
             + juce::String ((unsigned) d.day()).paddedLeft ('0', 2);
    }
}

CollectionComp::CollectionComp (CollectionReader& reader, std::unique_ptr<LibrarianMenuPresenter> p)
    : browser (reader), presenter (p != nullptr ? std::move (p) : std::make_unique<PopupMenuPresenter>())
{
    setOpaque (true);
    setWantsKeyboardFocus (true);

    // Same order as the Button enum, since the loop below takes captions by enum value. The texts
    // for rating and source are filled in by browserChanged, because they depend on the query.
    const char* captions[numButtons] = { "FAVOURITES", "", "", "SHOW DELETED", "CATEGORY", "TAG +", "TAG -", "BY TAG", "IMPORT", "MAKE BANK" };
    for (int b = 0; b < numButtons; ++b)
    {
        const bool toggle = b == favourites || b == deleted || b == tagFilter;
        // Pushed in enum order, so buttons[b] is the button for b everywhere else;
        // changeListenerCallback depends on that to find out which one was pressed.
        buttons.push_back (std::make_unique<StsBut> (captions[b], b, toggle ? 1 : 0));
        buttons.back()->addChangeListener (this);
        addAndMakeVisible (*buttons.back());
    }
    tagField.setTextToShowWhenEmpty ("tag", faded);
    tagField.setColour (juce::TextEditor::backgroundColourId, field);
    tagField.setColour (juce::TextEditor::textColourId, rowText);
    tagField.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff3a3d40));
    addAndMakeVisible (tagField);

    // Connected only now that the buttons exist, because browserChanged indexes them. The onLoad
    // and onNotice wrappers look at the owner's hook when they are called, so the owner can set
    // its hooks after construction.
    browser.onChange = [this] { browserChanged(); };
    browser.onLoad = [this] (std::int64_t id) { if (onLoad != nullptr) onLoad (id); };
    browser.onNotice = [this] (const juce::String& m) { if (onNotice != nullptr) onNotice (m); };
    // Gives the captions and headers their first texts without waiting for the browser to report.
    // The owner's onShown cannot be set yet, so this call does not reach it.
    browserChanged();
}

// Defined here and not in the header, where StsBut and LibrarianMenuPresenter are only declared:
// the unique_ptr members need the complete types to delete them.
CollectionComp::~CollectionComp() = default;

//==============================================================================
juce::String CollectionComp::ratingCaption (int minimumRating)
{
    return minimumRating <= 0 ? juce::String ("ANY RATING") : juce::String (minimumRating) + "+ STARS";
}

juce::String CollectionComp::sourceCaption (std::optional<SourceKind> source)
{
    return source ? sourceKindText (*source).toUpperCase() : juce::String ("ANY SOURCE");
}

// Steps to the next enumerator by number, so the kinds from received to replaced must have
// consecutive values. A kind placed after replaced would not be reached, as replaced leads back to
// no filter.
std::optional<SourceKind> CollectionComp::nextSource (std::optional<SourceKind> source)
{
    if (! source)
        return SourceKind::received;
    if (*source == SourceKind::replaced)
        return std::nullopt;
    return (SourceKind) ((int) *source + 1);
}

// Column c runs from edge c to edge c + 1. A width of 800 gives 0, 496, 580, 642, 720, 800; a
// width of 400 gives 0, 184, 260, 322, 400, 400, where the source column is empty. Below 276 the
// name's minimum of 60 pushes the fifth edge past the last, so users of the edges must cope with a
// column of zero or negative width.
std::array<int, 6> CollectionComp::columnEdges (int width)
{
    // Name takes what the others leave; a narrow view leaves out the source
    // (its filter button stays) so that names still read.
    const bool narrow = width < narrowWidth;
    const int source = narrow ? 0 : 80, date = 78, rating = 62, category = narrow ? 76 : 84;
    const int nameWidth = juce::jmax (60, width - source - date - rating - category);
    return { 0, nameWidth, nameWidth + category, nameWidth + category + rating, nameWidth + category + rating + date, width };
}

// With the rows starting at 76 and row 40 first, a point at y = 130 is 54 / 22 = 2 rows down, so
// index 42. Points above the rows, beside the view, after the last row or below the last visible
// one give -1.
int CollectionComp::rowIndexAt (juce::Point<int> p) const
{
    if (p.y < rowsTop() || p.x < 0 || p.x >= getWidth())
        return -1;
    const int index = browser.getFirstRow() + (p.y - rowsTop()) / rowHeight;
    return index < browser.rowCount() && index < browser.getFirstRow() + browser.getVisibleRows() ? index : -1;
}

//==============================================================================
void CollectionComp::resized()
{
    const int w = contentWidth();
    const int step = barHeight + gap;
    const auto place = [this] (Button b, int x, int y, int width) { buttons[(size_t) b]->InitializeMe (x, y, width, 18); };

    // With a single bar only the search box, import and make bank stay; the other buttons and the
    // tag field are hidden.
    const int bars = barsFor (getWidth(), getHeight());
    for (int b = 0; b < numButtons; ++b)
        buttons[(size_t) b]->setVisible (bars > 1 || b == import || b == makeBank);
    tagField.setVisible (bars > 1);

    if (bars == 2)
    {
        // Search and the four filters; categories, tags, import and make bank.
        searchBox = { 0, 1, juce::jmax (120, w - 4 * (92 + gap)), 20 };
        // At a view width of 800, w is 794: the search box ends at 402 and the buttons start at
        // 408, 506, 604 and 702, so the last one ends exactly at 794.
        int x = searchBox.getRight() + gap;
        for (auto b : { favourites, rating, source, deleted })
        {
            place (b, x, 2, 92);
            x += 92 + gap;
        }
        const int y2 = step + 2;
        x = 0;
        place (category, x, y2, 84);
        x += 84 + gap;
        tagField.setBounds (x, y2 - 1, 110, 20);
        x += 110 + gap;
        for (auto b : { tagAdd, tagRemove, tagFilter })
        {
            place (b, x, y2, 58);
            x += 58 + gap;
        }
        // These two are placed from the right edge, the rest of the bar from the left. At 600, the
        // least width for two bars, the left group ends at 392 and import starts at 420, so they
        // do not meet.
        place (makeBank, w - 84, y2, 84);
        place (import, w - 2 * 84 - gap, y2, 84);
    }
    else
    {
        // Search with import and make bank; the four filters; categories and tags.
        const int side = 78;
        // A single bar comes through here too: its visible buttons share this first line, and the
        // hidden ones still get their places further down.
        searchBox = { 0, 1, juce::jmax (60, w - 2 * (side + gap)), 20 };
        place (import, searchBox.getRight() + gap, 2, side);
        place (makeBank, searchBox.getRight() + 2 * gap + side, 2, side);

        // SHOW DELETED is the longest caption: it gets the rest.
        const int filter = juce::jmax (40, (w - 3 * gap) * 23 / 100);
        // With w = 394 each of the first three is 376 * 23 / 100 = 86 wide, they start at 0, 92
        // and 184, and 118 remain for the last from 276 on.
        int x = 0;
        for (auto b : { favourites, rating, source })
        {
            place (b, x, step + 2, filter);
            x += filter + gap;
        }
        place (deleted, x, step + 2, juce::jmax (40, w - x));

        const int y3 = 2 * step + 2, tagButton = 52;
        place (category, 0, y3, side);
        // The field takes what the category button, three tag buttons and four gaps leave: with w
        // = 394 that is 394 - 78 - 156 - 24 = 136.
        const int tagWidth = juce::jmax (40, w - side - 3 * tagButton - 4 * gap);
        tagField.setBounds (side + gap, y3 - 1, tagWidth, 20);
        x = side + tagWidth + 2 * gap;
        for (auto b : { tagAdd, tagRemove, tagFilter })
        {
            place (b, x, y3, tagButton);
            x += tagButton + gap;
        }
    }

    // The 18 pixels kept free at the bottom hold the count line. A view 400 by 300 has its rows
    // from 104 on, so (300 - 104 - 18) / 22 = 8 whole rows fit; even the smallest view asks for
    // one.
    browser.setVisibleRows (juce::jmax (1, (getHeight() - rowsTop() - 18) / rowHeight));
    // Rebuilds the row texts for the new number of rows, whether or not the browser reported a
    // change itself.
    browserChanged();
}

// Copies the browser's whole state afresh instead of tracking what changed. It runs on each
// onChange, after a layout and once from the constructor, so it must work with no rows at all.
void CollectionComp::browserChanged()
{
    const auto& q = browser.getQuery();
    buttons[favourites]->SetValue (q.favouritesOnly);
    buttons[deleted]->SetValue (q.showDeleted);
    buttons[tagFilter]->SetValue (! q.tags.isEmpty());
    buttons[rating]->setCaption (ratingCaption (q.minimumRating));
    buttons[source]->setCaption (sourceCaption (q.source));
    // No category shows the plain word, one shows its name, and several show how many there are.
    buttons[category]->setCaption (q.categories.empty() ? juce::String ("CATEGORY")
                                   : q.categories.size() == 1 ? ObjProgramClass::Category (q.categories.front()).toUpperCase()
                                   : juce::String ((int) q.categories.size()) + " CATEGORIES");
    buttons[category]->SetValue (! q.categories.empty());

    searchText = q.text;
    // "reading..." appears only while no row is known yet; later page reads keep the count on
    // screen.
    countText = ! browser.isSettled() && browser.rowCount() == 0 ? juce::String ("reading...")
              : juce::String (browser.rowCount()) + (browser.rowCount() == 1 ? " program" : " programs")
                    + (browser.selection().empty() ? juce::String() : ", " + juce::String ((int) browser.selection().size()) + " selected");

    const char* names[5] = { "NAME", "CATEGORY", "RATING", "DATE", "SOURCE" };
    // Column c stands for the Order with the same number, here, in paint and in mouseDown, so the
    // enum and these names must keep the same order.
    for (int c = 0; c < 5; ++c)
        headers[(size_t) c] = juce::String (names[c]) + ((int) q.order == c ? (q.descending ? " v" : " ^") : "");

    texts.clear();
    // One entry for each visible line, ending at the last row: with first row 95, ten visible and
    // 100 rows, five entries are made.
    for (int i = 0; i < browser.getVisibleRows(); ++i)
    {
        RowTexts t;
        t.index = browser.getFirstRow() + i;
        if (t.index >= browser.rowCount())
            break;
        // A row whose page is still being read keeps its entry with held false, so paint leaves
        // its line blank and the rows below stay where rowIndexAt expects them.
        if (const auto* row = browser.rowAt (t.index))
        {
            t.held = true;
            t.selected = browser.isSelected (row->id);
            t.deleted = row->deleted;
            t.favourite = row->favourite;
            t.name = row->name;
            t.category = ObjProgramClass::Category (row->category);
            t.stars = row->rating;
            t.date = dateText (row->added);
            t.source = sourceKindText (row->source);
        }
        // Set outside the test above, so the cursor frame shows even on a row that is still being
        // read.
        t.cursor = t.index == browser.getCursor();
        texts.push_back (std::move (t));
    }
    repaint();
    // Called last, so the owner finds captions and rows already up to date.
    if (onShown != nullptr)
        onShown();
}

void CollectionComp::paint (juce::Graphics& g)
{
    g.fillAll (background);
    const int w = contentWidth();

    // The search field: what was typed, or how to begin.
    const auto search = searchBox;
    g.setColour (field);
    g.fillRect (search);
    // The true argument counts children as well, so the frame is also lit while the tag field has
    // the focus.
    g.setColour (hasKeyboardFocus (true) ? accent : juce::Colour (0xff3a3d40));
    g.drawRect (search);
    g.setFont (13.0f);
    g.setColour (searchText.isEmpty() ? faded : rowText);
    g.drawText (searchText.isEmpty() ? juce::String ("type to search the collection") : searchText,
                search.reduced (6, 0), juce::Justification::centredLeft, true);

    // Column headers.
    const auto edges = columnEdges (w);
    const int headerTop = headersTop();
    g.setFont (11.0f);
    for (int c = 0; c < 5; ++c)
    {
        // Skips the source column when a narrow view gives it no width.
        if (edges[(size_t) c + 1] <= edges[(size_t) c])
            continue;
        g.setColour ((int) browser.getQuery().order == c ? accent : faded);
        g.drawText (headers[(size_t) c], edges[(size_t) c] + 4, headerTop, edges[(size_t) c + 1] - edges[(size_t) c] - 8,
                    headerHeight, juce::Justification::centredLeft, true);
    }
    g.setColour (juce::Colour (0xff3a3d40));
    g.drawHorizontalLine (rowsTop() - 1, 0.0f, (float) w);

    // Rows.
    g.setFont (13.0f);
    int y = rowsTop();
    for (const auto& t : texts)
    {
        if (t.selected)
        {
            g.setColour (selectedFill);
            g.fillRect (0, y, w, rowHeight);
        }
        if (t.cursor)
        {
            g.setColour (cursorEdge);
            g.drawRect (0, y, w, rowHeight);
        }
        if (t.held)
        {
            const auto colour = t.deleted ? faded : rowText;
            // A favourite: a gold dot before the name. The rating: five dots, the given ones lit.
            if (t.favourite)
            {
                g.setColour (juce::Colour (0xffffc24a));
                g.fillEllipse ((float) edges[0] + 5.0f, (float) y + 7.0f, 8.0f, 8.0f);
            }
            // The fifth dot ends 52 pixels into the column, inside its width of 62.
            for (int k = 0; k < 5; ++k)
            {
                const juce::Rectangle<float> dot ((float) (edges[2] + 6 + k * 10), (float) y + 8.0f, 6.0f, 6.0f);
                g.setColour (k < t.stars ? (t.deleted ? faded : juce::Colour (0xffffc24a)) : juce::Colour (0xff3a3d40));
                g.fillEllipse (dot);
            }
            g.setColour (colour);
            g.drawText (t.name, edges[0] + 18, y, edges[1] - edges[0] - 22, rowHeight, juce::Justification::centredLeft, true);
            g.setColour (t.deleted ? faded : accent);
            g.drawText (t.category, edges[1] + 4, y, edges[2] - edges[1] - 8, rowHeight, juce::Justification::centredLeft, true);
            g.setColour (colour);
            g.drawText (t.date, edges[3] + 4, y, edges[4] - edges[3] - 8, rowHeight, juce::Justification::centredLeft, true);
            if (edges[5] > edges[4])
                g.drawText (t.source, edges[4] + 4, y, edges[5] - edges[4] - 8, rowHeight, juce::Justification::centredLeft, true);
        }
        // Advances for rows not held as well, which keeps each entry on its own line.
        y += rowHeight;
    }

    // The count, and the thumb when rows are hidden.
    g.setFont (11.0f);
    g.setColour (faded);
    g.drawText (countText, 4, getHeight() - 16, w - 8, 14, juce::Justification::centredLeft, true);
    const int visibleRows = browser.getVisibleRows(), total = browser.rowCount();
    // With 8 of 100 rows visible from y = 104, the track is 176 high and the thumb 176 * 8 / 100 =
    // 14. At the last scroll position, first row 92, its top is 104 + 162 = 266 and it ends at
    // 280, level with the end of the rows. The minimum of 12 keeps it visible in long lists.
    if (total > visibleRows)
    {
        const int track = visibleRows * rowHeight;
        const int thumb = juce::jmax (12, track * visibleRows / total);
        const int top = rowsTop() + (track - thumb) * browser.getFirstRow() / juce::jmax (1, total - visibleRows);
        g.setColour (juce::Colour (0xff3a3d40));
        g.fillRect (getWidth() - 4, top, 4, thumb);
    }
}

//==============================================================================
void CollectionComp::mouseDown (const juce::MouseEvent& e)
{
    // Takes the focus back from the tag field, so that typing goes to the search again.
    grabKeyboardFocus();
    dragStarted = false;

    const auto p = e.getPosition();
    const int headerTop = headersTop();
    // Uses the same edges as paint, so a click sorts by the header drawn under it. The return also
    // covers the lane right of the last column, where nothing is sorted.
    if (p.y >= headerTop && p.y < rowsTop())
    {
        const auto edges = columnEdges (contentWidth());
        for (int c = 0; c < 5; ++c)
            if (p.x >= edges[(size_t) c] && p.x < edges[(size_t) c + 1])
                browser.sortBy ((CollectionQuery::Order) c);
        return;
    }

    const int index = rowIndexAt (p);
    if (index < 0)
        return;
    if (e.mods.isPopupMenu())
    {
        const auto* row = browser.rowAt (index);
        // The menu needs the row's id, which is unknown until its page has come.
        if (row == nullptr)
            return;
        // A row that is already selected leaves the selection alone, so several selected rows
        // survive the right click.
        if (! browser.isSelected (row->id))
            browser.click (index, juce::ModifierKeys::commandModifier), browser.click (index, {});   // select it alone
        if (onRowMenu != nullptr)
            onRowMenu (row->id);
        return;
    }
    browser.click (index, e.mods);
}

void CollectionComp::mouseDrag (const juce::MouseEvent& e)
{
    // A row dragged onto a bank row or onto the panel: its id travels as
    // "collection:<id>" (see CollectionDrag in the window).
    if (dragStarted || e.getDistanceFromDragStart() < 6)
        return;
    // Looks up where the button went down, not where the mouse is now, as by then it may be over
    // another row.
    const int index = rowIndexAt (e.getMouseDownPosition());
    const auto* row = browser.rowAt (index);
    if (row == nullptr)
        return;
    // The flag is set only once a container is found, and mouseDown clears it, so one press starts
    // at most one drag. Just the pressed row's id travels, not the selection.
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
    {
        dragStarted = true;
        container->startDragging ("collection:" + juce::String (row->id), this);
    }
}

void CollectionComp::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // A positive delta moves towards the first row: 0.25 gives 2.5, rounded to 3, so row 40
    // becomes 37. A delta as small as 0.04 rounds to 0 and does not scroll.
    browser.scrollTo (browser.getFirstRow() - (int) std::round (wheel.deltaY * 10.0f));
}

bool CollectionComp::keyPressed (const juce::KeyPress& key)
{
    // A key the browser does not take returns false, and JUCE then offers it to the parent
    // components.
    return browser.keyPressed (key);
}

void CollectionComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (int b = 0; b < numButtons; ++b)
        if (source == buttons[(size_t) b].get())
            buttonPressed ((Button) b);
}

void CollectionComp::buttonPressed (Button b)
{
    // This refers to the browser's live query. Each case reads the old value while building its
    // argument, before the setter changes it.
    const auto& q = browser.getQuery();
    const auto tag = tagField.getText().trim();
    switch (b)
    {
        case favourites: browser.setFavouritesOnly (! q.favouritesOnly); break;
        // Goes round from 0 to 5 and back: 5 + 1 = 6 leaves 0, which is any rating.
        case rating:     browser.setMinimumRating ((q.minimumRating + 1) % 6); break;
        case source:     browser.setSourceFilter (nextSource (q.source)); break;
        case deleted:    browser.setShowDeleted (! q.showDeleted); break;
        case tagAdd:     browser.addTag (tag); break;
        case tagRemove:  browser.removeTag (tag); break;
        // Works as a switch: a filter that is on is cleared whatever the field says; otherwise the
        // field's tag becomes the only one, and an empty field leaves the filter off.
        case tagFilter:  browser.setTagFilter (q.tags.isEmpty() && tag.isNotEmpty() ? juce::StringArray (tag) : juce::StringArray()); break;
        case import:     if (onImport != nullptr) onImport(); break;
        case makeBank:   if (onMakeBank != nullptr) onMakeBank (browser.selectedInOrder()); break;
        case category:
        {
            // Ticked: the categories shown; a choice adds or takes one away.
            LibrarianMenu menu;
            // The id 1000 lies well above the category ids 1 to 26, so the two cannot be confused.
            menu.push_back ({ 1000, "All categories", q.categories.empty() });
            menu.push_back ({ 0, {}, false, true, true });
            // Ids are the category plus one, because 0 means that nothing was chosen; the callback
            // takes the one off again.
            for (int c = 0; c < numCategories; ++c)
                menu.push_back ({ c + 1, ObjProgramClass::Category (c),
                                  std::find (q.categories.begin(), q.categories.end(), c) != q.categories.end() });
            // The answer may come after this view is gone. The SafePointer turns null then, and
            // the callback returns before touching the browser.
            juce::Component::SafePointer<CollectionComp> self (this);
            presenter->show (menu, buttons[category].get(), [self] (int id)
            {
                if (self == nullptr || id == 0)
                    return;
                if (id == 1000)
                    self->browser.clearCategories();
                else
                    self->browser.toggleCategory (id - 1);
            });
            break;
        }
        case numButtons: break;
    }
}
