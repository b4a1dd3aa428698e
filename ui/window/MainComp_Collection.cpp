/*
 * Joins the collection list in the bank browser to the librarian. The view's callbacks turn menus,
 * imports and loads into librarian calls. A dragged row arrives as text holding its id, which is
 * parsed, held back while a dialog is open, and then handed to the librarian for a bank slot or
 * for the panel. An import runs through two overlays in turn: showImportProgress makes the bar and
 * sets importing, showImportReport takes that bar down and puts up the report, and
 * dispatchCollection answers the buttons of both.
 */
#include "ui/window/MainComp.h"

#include "state/MidiCntrState.h"
#include "ui/collection/CollectionReader.h"
#include "ui/window/GridLogic.h"

// The COLLECTION view in the bank browser: its hooks into the librarian, the
// rows dragged out of it, and the import's progress bar and report.

namespace
{
    // The view's own menus (its category filter) go through the librarian's
    // presenter, whichever the window has now.
    class ViaLibrarian : public LibrarianMenuPresenter
    {
    public:
        explicit ViaLibrarian (std::function<Librarian*()> l) : librarian (std::move (l)) {}
        void show (const LibrarianMenu& menu, juce::Component* target, std::function<void (int)> chosen) override
        {
            // With no window or no librarian left the getter gives null: no menu opens and chosen
            // is dropped without being called.
            if (auto* l = librarian())
                l->showMenu (menu, target, std::move (chosen));
        }

    private:
        std::function<Librarian*()> librarian;
    };

    // A drag's description is this prefix and the id in decimal, such as collection:42.
    constexpr const char* dragPrefix = "collection:";
}

std::unique_ptr<CollectionComp> MainComp::makeCollectionView()
{
    // Turns null when the window is deleted, so the menu getter can still be asked then. The
    // callbacks further down capture this directly and need the view to go before the window does.
    juce::Component::SafePointer<MainComp> self (this);
    auto view = std::make_unique<CollectionComp> (librarian->collectionReader(),
                                                  std::make_unique<ViaLibrarian> ([self]() -> Librarian*
                                                  {
                                                      return self != nullptr ? self->librarian.get() : nullptr;
                                                  }));
    // The row menu needs the view's own browser, and the unique_ptr is handed to the caller. A
    // plain pointer will do, because the callback is a member of the view it points to.
    auto* v = view.get();
    view->onLoad = [this] (std::int64_t id) { librarian->loadFromCollection (id); };
    view->onRowMenu = [this, v] (std::int64_t id) { librarian->CollectionRowPopup (id, v->getBrowser().selectedInOrder()); };
    view->onImport = [this] { librarian->ImportIntoCollection(); };
    view->onImportFiles = [this] (const juce::Array<juce::File>& files) { librarian->importPaths (files); };
    // As for every drop on the window: nothing lands under a dialog that waits.
    view->canTakeFiles = [this] { return ! (writeShown || messageShown || midiShown || isHostUpdateShown() || isProgressBarShown()
                                            || importReportBox != nullptr); };
    view->onMakeBank = [this] (std::vector<std::int64_t> ids) { librarian->MakeBankFromCollection (std::move (ids)); };
    view->onNotice = [this] (const juce::String& text) { showMessage (text); };
    return view;
}

void MainComp::refreshCollection()
{
    // Does nothing when there is no browser, or when the browser has no collection view.
    if (bankWindow != nullptr)
        if (auto* view = bankWindow->getCollectionView())
            view->getBrowser().refresh();
}

//==============================================================================
std::optional<std::int64_t> MainComp::collectionIdOf (const juce::var& description)
{
    // collection:42 gives 42, while collection:, collection:-3 and collection:4x give no id at
    // all.
    const auto text = description.toString();
    if (! text.startsWith (dragPrefix))
        return std::nullopt;
    const auto digits = text.fromFirstOccurrenceOf (dragPrefix, false, false);
    // The empty test is needed on its own: containsOnly is true of an empty string, which would
    // then be read as id 0.
    if (digits.isEmpty() || ! digits.containsOnly ("0123456789"))
        return std::nullopt;
    return digits.getLargeIntValue();
}

bool MainComp::isInterestedInDragSource (const SourceDetails& details)
{
    // As for files: nothing lands under a dialog that owns the edit buffer or the library.
    if (writeShown || messageShown || midiShown || isHostUpdateShown() || isProgressBarShown() || importReportBox != nullptr)
        return false;
    return collectionIdOf (details.description).has_value();
}

void MainComp::itemDragMove (const SourceDetails& details)
{
    // The tabs can only be aimed at while the browser is open.
    if (! banksShown || bankWindow == nullptr)
        return;
    // Over a bank tab: that bank's rows come up to be dropped on.
    const int tab = bankWindow->bankTabAt (bankWindow->getLocalPoint (this, details.localPosition));
    if (tab < 0)
        return;
    auto& grid = bankWindow->getGrid();
    // Moves keep coming while the pointer is on a tab, so a bank already on screen is left as it
    // is. The mode is compared as well as the value, because category 2 and bank 2 both have a
    // modeValue of 2.
    if (bankWindow->isCollectionShown() || grid.mode != GridLogic::modeBank || grid.modeValue != tab)
        bankWindow->showBankUnderDrag (tab);
}

void MainComp::itemDropped (const SourceDetails& details)
{
    const auto id = collectionIdOf (details.description);
    // A dialog may have come up since the drag began, so the test is made again at the drop. The
    // id must also be known to exist before it is read below.
    if (! id || ! isInterestedInDragSource (details))
        return;
    const auto point = details.localPosition;
    // A point inside the open browser gives a value even when no row is under it. Such a drop ends
    // here and does not fall through to the panel beneath.
    if (const auto where = browserDropAt (point))
    {
        if (where->rowProgram >= 0)
            librarian->collectionIntoSlot (*id, where->rowBank, where->rowProgram);
        return;
    }
    if (panel != nullptr && panel->isVisible() && panel->getBounds().contains (point))
        librarian->loadFromCollection (*id);
}

void MainComp::dragOperationEnded (const SourceDetails&)
{
    // This comes at the end of the drag wherever the row was let go, so the browser gets its call
    // even when itemDropped did nothing.
    if (bankWindow != nullptr)
        bankWindow->settleAfterDrag();
}

//==============================================================================
void MainComp::showImportProgress (int filesDone, int filesFound)
{
    // The first report of an import makes the bar and later ones only move it. When a transfer's
    // bar is already up, importing stays false and that bar is left alone.
    if (progressBar == nullptr)
    {
        progressBar = std::make_unique<ProgBar> (0, ProgBar::trackWidth / 3, 0, getWidth(), getHeight());
        progressBar->getCancelButton().addChangeListener (this);
        addAndMakeVisible (*progressBar);
        progressBar->setAlwaysOnTop (true);
        progressBar->toFront (false);
        progressBar->enterModalState (false);
        importing = true;
    }
    if (! importing)
        return;   // a transfer's bar: the import's report comes at its end anyway
    const int steps = ProgBar::trackWidth / 3;
    // The value is the share of files done, in steps. If steps were 50, then 30 of 120 files would
    // give 30 * 50 / 120 = 12. The product is taken in 64 bits so that large counts do not
    // overflow, and a count of 0 skips the division.
    progressBar->ValueChanged (filesFound > 0 ? (int) ((juce::int64) filesDone * steps / filesFound) : 0,
                               filesFound > 0 ? "Importing: " + juce::String (filesDone) + " of " + juce::String (filesFound) + " files"
                                              : juce::String ("Importing: looking for files"));
}

void MainComp::showImportReport (const juce::String& text)
{
    // Only the import's own bar is closed here. A transfer's bar, for which importing is false,
    // stays up under the report.
    if (importing && progressBar != nullptr)
    {
        progressBar->CloseMe();
        progressBar.reset();
    }
    importing = false;

    importReportBox = std::make_unique<ImportReportBox> (text, getWidth(), getHeight());
    importReportBox->getOkButton().addChangeListener (this);
    importReportBox->getSaveButton().addChangeListener (this);
    addAndMakeVisible (*importReportBox);
    importReportBox->setAlwaysOnTop (true);
    importReportBox->toFront (false);
    importReportBox->enterModalState (false);
}

void MainComp::closeImportReport()
{
    // The modal state ends before the box is deleted. With no box the whole method does nothing.
    if (importReportBox != nullptr && importReportBox->isCurrentlyModal())
        importReportBox->exitModalState (0);
    importReportBox.reset();
}

bool MainComp::dispatchCollection (juce::ChangeBroadcaster* source)
{
    // Transfers use the same progressBar member, so importing decides whose Cancel this is. A
    // transfer's falls through to dispatchOverlays.
    if (importing && progressBar != nullptr && source == &progressBar->getCancelButton())
    {
        // The import stops after the file it is in; its report closes the bar.
        librarian->CancelImport();
        // Only the caption changes. The bar and the importing mark stay until showImportReport
        // clears them.
        progressBar->ValueChanged (progressBar->getValue(), "Cancelling after this file...");
        return true;
    }
    if (importReportBox != nullptr)
    {
        if (source == &importReportBox->getSaveButton())
        {
            // Saving leaves the report on screen, so it can still be read and closed with OK.
            librarian->saveImportReport();
            return true;
        }
        if (source == &importReportBox->getOkButton())
        {
            closeImportReport();
            return true;
        }
    }
    return false;
}
