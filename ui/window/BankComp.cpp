/*
 * Shows either the program grid or the collection view, with bank tabs, category buttons and
 * command buttons around them. SetPosition has BankLayout arrange everything once, and
 * placeChildren shifts that arrangement by the scroll position. The child controls it listens to
 * report to changeListenerCallback, which finds the sender by address, switches the view and
 * passes a command to the owner through report. collectionShown decides what a category button
 * means: a filter toggle in the collection, or a category to show in the grid.
 */
#include "ui/window/BankComp.h"

#include "state/MidiCntrState.h"
#include "ui/collection/CollectionComp.h"
#include "ui/panel/Pictures.h"
#include "ui/panel/ScrollBars.h"
#include "ui/panel/StsBut.h"
#include "ui/panel/SwitchLED.h"

#include <algorithm>

namespace
{
    constexpr int gridRowHeight = BankLayout::gridRowHeight;
    constexpr int wheelStep = 36;   // a row of tabs a notch

    void placeButton (StsBut& b, juce::Rectangle<int> r)
    {
        b.InitializeMe (r.getX(), r.getY(), r.getWidth(), r.getHeight());
    }
}

BankComp::BankComp (MidiCntrState& s, StsResor& r) : state (s), resources (r)
{
    // Holds only as long as paint fills the whole area, because JUCE then draws nothing behind
    // this component.
    setOpaque (true);

    for (int k = 0; k < numTabs; ++k)
    {
        // All tabs carry the same command, so the callback tells them apart by their index in this
        // list.
        tabs.push_back (std::make_unique<StsBut> (tabCaption (k), commandBankTab, 1));
        addAndMakeVisible (*tabs.back());
        tabs.back()->addChangeListener (this);
    }

    fileButton = std::make_unique<StsBut> ("FILE", commandFile);
    midiButton = std::make_unique<StsBut> ("MIDI", commandMidi);
    presetsButton = std::make_unique<StsBut> ("PRESETS", commandPresets);
    for (auto* b : { fileButton.get(), midiButton.get(), presetsButton.get() })
    {
        addAndMakeVisible (*b);
        b->addChangeListener (this);
    }

    useLoadedData = std::make_unique<SwitchLED> ("Use Loaded Data", juce::Colour (0xffd6d6d6));
    useLoadedData->setValue (state.useLoadedData);
    addAndMakeVisible (*useLoadedData);
    useLoadedData->addChangeListener (this);

    // The owner listens to OK itself.
    okButton = std::make_unique<StsBut> ("OK", 99);
    addAndMakeVisible (*okButton);

    for (int j = 0; j < numCategoryButtons; ++j)
    {
        // A button's index is its category number, so the buttons past visibleCategoryButtons are
        // created too and merely stay hidden.
        categoryButtons.push_back (std::make_unique<StsBut> (j == 0 ? juce::String ("-----") : ObjProgramClass::Category (j), j, 1));
        addChildComponent (*categoryButtons.back());
        categoryButtons.back()->setVisible (j < visibleCategoryButtons);
        categoryButtons.back()->addChangeListener (this);
    }

    grid = std::make_unique<StsGrid> (state);
    grid->Initialize ({ 50, 140, 100, 0 });
    grid->InitializeProp (100, gridRowHeight, 14, 2);
    grid->LoadColorSet (0);
    grid->setScrollBarWidth (32);
    addAndMakeVisible (*grid);

    collectionButton = std::make_unique<StsBut> ("COLLECTION", commandCollection, 1);
    addAndMakeVisible (*collectionButton);
    collectionButton->addChangeListener (this);

    scrollBar = std::make_unique<VerScrollClass> (0, 40);
    addChildComponent (*scrollBar);
    scrollBar->addChangeListener (this);

    lightTab (state.currentBank);
}

BankComp::~BankComp() = default;

juce::String BankComp::tabCaption (int bank)
{
    const int from = bank * 100;
    // Bank 2 gives "BANK U 200-299" and bank 5 gives "BANK F 500-599"; the padding turns bank 0
    // into "000-099".
    return juce::String (bank < 5 ? "BANK U " : "BANK F ")
         + juce::String (from).paddedLeft ('0', 3) + "-" + juce::String (from + 99).paddedLeft ('0', 3);
}

int BankComp::gridHeightFor (int height)
{
    return BankLayout::gridHeightFor (height);
}

void BankComp::SetPosition (int x, int y, int width, int height)
{
    layout = BankLayout::arrange (width, height);
    setBounds (x, y, width, height);
    // A content height of 1000 in a height of 800 leaves 200 to scroll, and the thumb gets 800 *
    // 800 / 1000 = 640.
    const int range = layout.scrolls ? layout.contentHeight - height : 0;
    scrollBar->setMaximum ((float) range);
    if (layout.scrolls)
    {
        scrollBar->setBounds (width - BankLayout::barWidth, 0, BankLayout::barWidth, height);
        scrollBar->setThumbLength (height * height / juce::jmax (1, layout.contentHeight));
        scrollBar->setArrowStep (wheelStep);
        // A page keeps one wheel step of the old view in sight: 764 at a height of 800. It never
        // drops below a single step.
        scrollBar->setPageStep (juce::jmax (wheelStep, height - wheelStep));
        scrollBar->toFront (false);
    }
    // Comes last, as it reads both the new layout and the scroll bar's position.
    placeChildren();
}

void BankComp::placeChildren()
{
    // The shift is applied to the stored layout and not to the current bounds, so scrolling back
    // and forth cannot make the children drift.
    const juce::Point<int> by { 0, -scrollBar->getPosition() };
    for (int k = 0; k < numTabs; ++k)
        placeButton (*tabs[(size_t) k], layout.tabs[(size_t) k] + by);
    placeButton (*fileButton, layout.file + by);
    placeButton (*midiButton, layout.midi + by);
    placeButton (*presetsButton, layout.presets + by);
    useLoadedData->setBounds (layout.useLoadedData + by);
    placeButton (*collectionButton, layout.collectionButton + by);
    // Buttons beyond the layout's categories share its last place, which keeps the index inside
    // the array.
    for (int j = 0; j < numCategoryButtons; ++j)
        placeButton (*categoryButtons[(size_t) j], j < BankLayout::numCategories ? layout.categories[(size_t) j] + by
                                                                                 : layout.categories.back() + by);
    grid->setBounds (layout.grid + by);
    placeButton (*okButton, layout.ok + by);
    placeCollection();
    repaint();
}

void BankComp::placeCollection()
{
    if (collection != nullptr)
        collection->setBounds (layout.collection.translated (0, -scrollBar->getPosition()));
}

void BankComp::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (! scrollBar->isVisible())
        return;
    // Positive means towards the end of the content. Only the sign is used, so each wheel event
    // moves one step however large its delta is, and a purely sideways movement does nothing.
    const float down = wheel.isReversed ? wheel.deltaY : -wheel.deltaY;
    if (down != 0.0f)
        scrollBar->Increase (down > 0.0f ? wheelStep : -wheelStep);
}

void BankComp::showCollection (bool show)
{
    // The view is made the first time it is asked for. Without a factory, or when the factory
    // returns null, collectionShown stays false and the grid remains in view.
    if (show && collection == nullptr && makeCollectionView != nullptr)
    {
        collection = makeCollectionView();
        if (collection != nullptr)
        {
            addChildComponent (*collection);
            // The handler checks collectionShown because the view can still be visible after
            // showBankUnderDrag has put the grid in front; the tab's light must then stay.
            collection->onShown = [this] { if (collectionShown) lightCollectionCategories(); };
            placeCollection();
        }
    }
    collectionShown = show && collection != nullptr;
    collectionButton->SetValue (collectionShown);
    if (collection != nullptr)
        collection->setVisible (collectionShown);
    grid->setVisible (! collectionShown);

    if (collectionShown)
    {
        collection->toFront (false);
        collection->getBrowser().refresh();
        lightCollectionCategories();
        if (isShowing())
            collection->grabKeyboardFocus();
    }
    else
    {
        grid->toFront (false);
        // The grid kept its mode and value while it was hidden, so the matching button can be lit
        // again from them.
        if (grid->mode == GridLogic::modeCategory)
            lightCategory (grid->modeValue);
        else
            lightTab (grid->modeValue);
    }
}

void BankComp::dropCollectionView()
{
    // Brings the grid back and clears collectionShown before the view is destroyed; other methods
    // use the view without a null check while that flag is set. The next showCollection (true)
    // makes a new one.
    showCollection (false);
    if (collection != nullptr)
        removeChildComponent (collection.get());
    collection.reset();
}

void BankComp::showBankUnderDrag (int bank)
{
    if (bank < 0 || bank >= numTabs)
        return;
    // The collection view is not hidden here, only covered by the grid; settleAfterDrag hides it
    // later. chosenBank stays as it was and nothing is reported to the owner.
    collectionShown = false;
    collectionButton->SetValue (false);
    grid->Populate (GridLogic::modeBank, bank);
    grid->setVisible (true);
    grid->toFront (false);
    lightTab (bank);
}

void BankComp::settleAfterDrag()
{
    // Does nothing if the collection has been chosen again in the meantime.
    if (! collectionShown && collection != nullptr && collection->isVisible())
        collection->setVisible (false);
}

int BankComp::bankTabAt (juce::Point<int> point) const
{
    // The point must be in this component's coordinates. The tabs' bounds already include the
    // scroll shift, so none is added here. The -1 for no hit can go straight to showBankUnderDrag,
    // which ignores it.
    for (int k = 0; k < numTabs; ++k)
        if (tabs[(size_t) k]->getBounds().contains (point))
            return k;
    return -1;
}

void BankComp::showCurrent()
{
    // Read once and clamped, so that the grid, the selected slot and the lit tab all refer to the
    // same existing bank.
    const int bank = juce::jlimit (0, numTabs - 1, state.currentBank.load());
    grid->Populate (GridLogic::modeBank, bank);
    grid->selectSlot (bank, state.currentProgram);
    useLoadedData->setValue (state.useLoadedData);
    // Follows Populate because leaving the collection lights a button from the grid's mode.
    showCollection (false);
    lightTab (bank);
}

// The lit button names the view: a bank tab, or a category button.
void BankComp::lightTab (int bank)
{
    // A bank outside the tabs lights none of them. The category buttons go dark too, so that only
    // one kind of view is ever marked.
    for (int k = 0; k < numTabs; ++k)
        tabs[(size_t) k]->SetValue (k == bank);
    for (auto& b : categoryButtons)
        b->SetValue (false);
}

// While the view is shown: COLLECTION and the categories of its filter.
void BankComp::lightCollectionCategories()
{
    for (auto& t : tabs)
        t->SetValue (false);
    // Several categories can be lit at once here, unlike in lightCategory. The view must exist, so
    // callers check or set collectionShown first.
    const auto& shown = collection->getBrowser().getQuery().categories;
    for (int j = 0; j < numCategoryButtons; ++j)
        categoryButtons[(size_t) j]->SetValue (std::find (shown.begin(), shown.end(), j) != shown.end());
}

void BankComp::lightCategory (int category)
{
    for (auto& t : tabs)
        t->SetValue (false);
    for (int j = 0; j < numCategoryButtons; ++j)
        categoryButtons[(size_t) j]->SetValue (j == category);
}

void BankComp::report (int newCommand)
{
    // Stored before the message, because listeners run inside the call and read it there.
    command = newCommand;
    sendSynchronousChangeMessage();
}

void BankComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == scrollBar.get())
    {
        placeChildren();
        return;
    }
    if (source == collectionButton.get())
    {
        // The view has already switched when the owner hears of it.
        showCollection (! collectionShown);
        report (commandCollection);
        return;
    }

    for (int j = 0; j < numCategoryButtons; ++j)
        if (source == categoryButtons[(size_t) j].get())
        {
            // Neither branch reports to the owner: a category changes only what is listed here.
            if (collectionShown)
            {
                collection->getBrowser().toggleCategory (j);
                lightCollectionCategories();
                return;
            }
            grid->Populate (GridLogic::modeCategory, j);
            lightCategory (j);
            return;
        }

    for (int k = 0; k < numTabs; ++k)
        if (source == tabs[(size_t) k].get())
        {
            // Has to come before the grid is filled and the tab lit, since it lights the button of
            // the grid's previous view.
            if (collectionShown)
                showCollection (false);
            // Set ahead of the report, as the command is the same for every tab and does not say
            // which bank was pressed.
            chosenBank = k;
            grid->Populate (GridLogic::modeBank, k);
            grid->selectSlot (k, state.currentProgram);
            lightTab (k);
            report (commandBankTab);
            return;
        }

    if (source == fileButton.get())
        report (commandFile);
    else if (source == midiButton.get())
        report (commandMidi);
    else if (source == presetsButton.get())
        report (commandPresets);
    else if (source == useLoadedData.get())
        report (commandUseLoadedData);
}

void BankComp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff141414));
    // The wordmark is painted and not a child, so it subtracts the scroll position itself and
    // relies on the repaint in placeChildren to move along.
    const auto mark = Pictures::sizeOf (Picture::wordmark).toFloat();
    // Under the category columns, where they leave room for it.
    if (layout.categoriesBeside)
        Pictures::draw (g, Picture::wordmark, mark.withPosition (596.0f, 350.0f - (float) scrollBar->getPosition()), {}, 0.73f);
}
