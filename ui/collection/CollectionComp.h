#pragma once

#include "ui/collection/CollectionBrowser.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class StsBut;
class LibrarianMenuPresenter;

// The COLLECTION view of the bank browser: the search field (typed into
// from anywhere in the view), the filters, the sortable columns and the rows
// in sight. Everything it shows comes from its CollectionBrowser; what it is
// asked to do beyond the collection (load a row, the row menu, import, make
// a bank) it reports through the hooks below.
class CollectionComp : public juce::Component,
                       public juce::ChangeListener
{
public:
    // presenter: the view's own filter menus (the category menu); nullptr
    // uses the real popup menus.
    CollectionComp (CollectionReader& reader, std::unique_ptr<LibrarianMenuPresenter> presenter = nullptr);
    ~CollectionComp() override;

    CollectionBrowser& getBrowser() { return browser; }

    // Reports to the owner.
    std::function<void (std::int64_t id)> onLoad;
    std::function<void (std::int64_t id)> onRowMenu;
    std::function<void()> onImport;
    std::function<void (std::vector<std::int64_t> idsInOrder)> onMakeBank;
    std::function<void (const juce::String&)> onNotice;
    // The query or the rows changed (the bank browser lights its category
    // buttons from the query).
    std::function<void()> onShown;

    static constexpr int rowHeight = 22, headerHeight = 20, barHeight = 22, gap = 6;
    // Below this width the filters take three bars instead of two (the view
    // in the bank browser's grid place is narrow).
    static constexpr int narrowWidth = 600;
    // The lane at the right edge that only the scroll thumb uses: buttons
    // and rows stop short of it, so nothing runs into the edge or the thumb.
    static constexpr int thumbLane = 6;
    int contentWidth() const { return juce::jmax (0, getWidth() - thumbLane); }
    // A view too short for its filters and two rows keeps the search bar alone.
    static int barsFor (int width, int height)
    {
        const int bars = width < narrowWidth ? 3 : 2;
        return height < bars * (barHeight + gap) + headerHeight + 2 * rowHeight + 18 ? 1 : bars;
    }
    // The top of the column headers and of the first row.
    int headersTop() const { return barsFor (getWidth(), getHeight()) * (barHeight + gap); }
    int rowsTop() const { return headersTop() + headerHeight; }
    // The row index at a point, or -1.
    int rowIndexAt (juce::Point<int> p) const;
    // The columns' left edges and the right end, for a width.
    static std::array<int, 6> columnEdges (int width);

    enum Button { favourites, rating, source, deleted, category, tagAdd, tagRemove, tagFilter, import, makeBank, numButtons };
    StsBut& getButton (Button b) { return *buttons[(size_t) b]; }
    juce::TextEditor& getTagField() { return tagField; }

    // Buttons' and headers' texts for the current query.
    static juce::String ratingCaption (int minimumRating);
    static juce::String sourceCaption (std::optional<SourceKind> source);
    // The next source filter: all, received, loaded, imported, written, replaced, all...
    static std::optional<SourceKind> nextSource (std::optional<SourceKind> source);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    void browserChanged();
    void buttonPressed (Button b);

    // What paint draws of a row, made when the rows change (paint only reads).
    struct RowTexts
    {
        int index = -1;
        bool held = false, selected = false, cursor = false, deleted = false, favourite = false;
        int stars = 0;
        juce::String name, category, date, source;
    };

    CollectionBrowser browser;
    std::unique_ptr<LibrarianMenuPresenter> presenter;
    std::vector<std::unique_ptr<StsBut>> buttons;
    juce::TextEditor tagField;
    std::vector<RowTexts> texts;
    juce::Rectangle<int> searchBox;   // laid out in resized, drawn in paint
    juce::String searchText, countText;
    std::array<juce::String, 5> headers;
    bool dragStarted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CollectionComp)
};
