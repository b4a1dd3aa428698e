#include "ui/window/MainComp.h"

#include "state/MidiCntrState.h"
#include "ui/window/GridLogic.h"

// Files dropped from the desktop onto the window.

bool MainComp::ownsEditBuffer() const
{
    // The write dialog, a message, the MIDI setup, the host slot dialog and
    // a transfer's progress bar each wait on the edit buffer or the library.
    return writeShown || messageShown || midiShown || isHostUpdateShown() || isProgressBarShown() || importReportBox != nullptr;
}

bool MainComp::isInterestedInFileDrag (const juce::StringArray& files)
{
    return ! ownsEditBuffer() && Librarian::isInterestedInFiles (files);
}

std::optional<Librarian::BrowserDrop> MainComp::browserDropAt (juce::Point<int> point)
{
    if (! banksShown || bankWindow == nullptr || ! bankWindow->getBounds().contains (point))
        return std::nullopt;

    auto& grid = bankWindow->getGrid();
    Librarian::BrowserDrop where;
    // The COLLECTION view in the grid's place: no bank, no row.
    if (! grid.isVisible())
        return where;
    where.bankShown = grid.mode == GridLogic::modeBank ? grid.modeValue : -1;

    // A row under the pointer: in the grid, left of its scroll bar, and on
    // a row that is there (not below a short list).
    const auto inGrid = grid.getLocalPoint (this, point);
    if (grid.getLocalBounds().contains (inGrid)
        && GridLogic::zoneAt (inGrid.x, grid.getWidth(), grid.getScrollBarWidth()) == GridLogic::PressZone::row
        && grid.getRowHeight() > 0)
    {
        const int row = grid.getFirstVisibleRow() + inGrid.y / grid.getRowHeight();
        if (row >= 0 && row < grid.getRowCount())
        {
            const auto r = grid.getRow (row);
            where.rowBank = r.bank;
            where.rowProgram = r.program;
        }
    }
    return where;
}

void MainComp::filesDropped (const juce::StringArray& files, int x, int y)
{
    if (! isInterestedInFileDrag (files))
        return;

    const juce::Point<int> point (x, y);
    // The bank browser lies over the panel when both are there.
    if (const auto where = browserDropAt (point))
    {
        librarian->filesDroppedOnBankBrowser (files, *where);
        return;
    }

    if (panel != nullptr && panel->isVisible() && panel->getBounds().contains (point))
        librarian->filesDroppedOnPanel (files);
}
