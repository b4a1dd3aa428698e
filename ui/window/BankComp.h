#pragma once

#include "ui/window/BankLayout.h"
#include "ui/window/StsGrid.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class CollectionComp;
class MidiCntrState;
class StsResor;
class StsBut;
class SwitchLED;
class VerScrollClass;

// The bank window: ten bank tabs, FILE / MIDI / PRESETS, the "Use Loaded
// Data" switch, the program list, 26 category buttons and OK.
//
// A category button shows that category over the user banks (no report).
// COLLECTION puts the COLLECTION view in the grid's place (made the first time
// by makeCollectionView) and takes it away again; while the view is shown the
// category buttons add or take away categories of its filter and light the
// ones it shows, and a bank tab brings the grid back. The other children
// report with `command` (last act):
//   200 a bank tab (the grid already shows bank chosenBank; the owner makes
//       it current), 201 PRESETS, 206 "Use Loaded Data"
//   toggled (the switch already shows the new value), 207 COLLECTION (the
//   view is already shown or gone), 890 FILE, 891 MIDI.
// OK is heard by the owner directly (getCloseButton()); so is the grid.
class BankComp : public juce::Component,
                 public juce::ChangeListener,
                 public juce::ChangeBroadcaster
{
public:
    static constexpr int numTabs = 10;
    static constexpr int numCategoryButtons = 28;
    static constexpr int visibleCategoryButtons = 26;

    static constexpr int commandBankTab = 200;
    static constexpr int commandPresets = 201;
    static constexpr int commandUseLoadedData = 206;
    static constexpr int commandCollection = 207;
    static constexpr int commandFile = 890;
    static constexpr int commandMidi = 891;

    BankComp (MidiCntrState& state, StsResor& resources);
    ~BankComp() override;

    // Lays out the children and takes the bounds (height: window height -
    // title bar - 20 * scale).
    void SetPosition (int x, int y, int width, int height);
    // Each time the window is shown: bank view of the current bank with the
    // current program selected, tab and switch from the state.
    void showCurrent();

    StsGrid& getGrid() { return *grid; }
    StsBut& getCloseButton() { return *okButton; }
    StsBut& getBankTab (int k) { return *tabs[(size_t) k]; }
    StsBut& getCategoryButton (int j) { return *categoryButtons[(size_t) j]; }
    StsBut& getFileButton() { return *fileButton; }
    StsBut& getMidiButton() { return *midiButton; }
    StsBut& getPresetsButton() { return *presetsButton; }
    SwitchLED& getUseLoadedData() { return *useLoadedData; }
    // Shown while the browser is too short for its children.
    VerScrollClass& getScrollBar() { return *scrollBar; }
    const BankLayout::Layout& getLayout() const { return layout; }
    StsBut& getCollectionButton() { return *collectionButton; }

    // The COLLECTION view: made by the owner (it needs the librarian's
    // reader) the first time it is shown; nullptr none.
    std::function<std::unique_ptr<CollectionComp>()> makeCollectionView;
    CollectionComp* getCollectionView() const { return collection.get(); }
    bool isCollectionShown() const { return collectionShown; }
    // Shows the view in the grid's place, or the grid again.
    void showCollection (bool show);
    // Takes the view away for good (its reader is going).
    void dropCollectionView();
    // A collection row dragged over a bank tab: the grid of that bank comes
    // over the view (the view, the drag's source, stays alive and visible
    // under it) so the row can be dropped on a slot.
    void showBankUnderDrag (int bank);
    // When the drag ends: a view left under the grid goes (COLLECTION shows it again).
    void settleAfterDrag();
    // Which bank tab lies under a point of this component, or -1.
    int bankTabAt (juce::Point<int> point) const;

    // "BANK U 000-099" ... "BANK F 900-999".
    static juce::String tabCaption (int bank);
    // The grid's height for a window height: ((height - 60) / 46) * 46.
    static int gridHeightFor (int height);

    int command = 0;
    int chosenBank = 0;   // the tab of the last command 200

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void paint (juce::Graphics&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }

private:
    void report (int newCommand);
    void lightTab (int bank);
    void lightCategory (int category);
    void lightCollectionCategories();
    void placeCollection();
    void placeChildren();

    MidiCntrState& state;
    StsResor& resources;

    std::vector<std::unique_ptr<StsBut>> tabs;
    std::unique_ptr<StsBut> fileButton, midiButton, presetsButton;
    std::unique_ptr<SwitchLED> useLoadedData;
    std::unique_ptr<StsBut> okButton;
    std::vector<std::unique_ptr<StsBut>> categoryButtons;
    std::unique_ptr<StsGrid> grid;
    std::unique_ptr<StsBut> collectionButton;
    std::unique_ptr<CollectionComp> collection;
    bool collectionShown = false;
    std::unique_ptr<VerScrollClass> scrollBar;
    BankLayout::Layout layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankComp)
};
