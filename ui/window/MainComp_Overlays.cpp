/*
 * Opens and closes what lies over the main component, and answers questions about the program
 * lists shown there. Show_Window picks an overlay by id, while messages, progress, scans and the
 * import have entry points of their own. An overlay is built, given this component as listener,
 * made visible and raised, and some are made modal. The bank browser is the exception: it outlives
 * its closing and is only hidden. Dispatching and drops read the pointers and the shown marks, so
 * both must change together.
 */
#include "ui/window/MainComp.h"

#include "plugin/PluginProcessor.h"
#include "state/MidiCntrState.h"

// The overlays: created when shown, deleted when hidden. Each mark the state
// keeps for an overlay is cleared wherever that overlay goes.

void MainComp::Show_Window (int id, bool show, int arg)
{
    // This comes before the test below because it changes writeShown. The other way round, an open
    // write dialog would block the very call that closes it.
    if (id == idWrite)
        show_Write (show);

    // While the write dialog is open it is the only thing that changes.
    if (writeShown)
        return;

    // The argument is a closing delay in milliseconds for the about panel and a slot for the host
    // dialog; the other ids ignore it.
    switch (id)
    {
        case idAbout:      show_About (show, arg); break;
        case idBanks:      show_Banks (show); break;
        case idMidi:       show_MIDI (show); break;
        case idHostUpdate: show_UpHost (show, arg); break;
        default:           break;
    }
}

void MainComp::show_Write (bool show)
{
    // A second request to open leaves the present dialog, and what has been entered in it, alone.
    if (show && writeDialog == nullptr)
    {
        auto& s = controllerState;
        const int bank = s.currentBank, program = s.currentProgram;
        writeDialog = std::make_unique<WriteSnd> (s, resources, bank, program,
                                                  s.editBuffer->PatchGetName(), s.editBuffer->PatchGetCat());
        const int top = s.TBar_Height();
        // The dialog starts under the title bar and fills the rest: with a title bar of 40 in a
        // window 700 high, it is 660 high.
        writeDialog->SetPosition (0, top, getWidth(), getHeight() - top);
        // Dispatching tells four senders apart: the dialog, its two buttons and its LCD. Each must
        // be registered, or its messages never arrive.
        writeDialog->addChangeListener (this);
        writeDialog->getConfirmButton().addChangeListener (this);
        writeDialog->getCancelButton().addChangeListener (this);
        writeDialog->getLCD().addChangeListener (this);
        addAndMakeVisible (*writeDialog);
        writeDialog->setAlwaysOnTop (true);
        writeDialog->toFront (false);
        writeShown = true;
    }
    else if (! show)
    {
        writeDialog.reset();
        writeShown = false;
    }
}

void MainComp::show_Banks (bool show)
{
    const auto m = WindowSizing::metricsOf (controllerState);
    // The keyboard is placed even when there is no browser or its state does not change.
    placeKeyboard (WindowSizing::windowScale (getWidth(), m), panelBottom());

    if (bankWindow == nullptr)
        return;

    if (show && ! banksShown)
    {
        bankWindow->showCurrent();
        // Set before the panel shrinks: setPanelBounds reads this mark to decide that the title
        // bar's height must not replace the stored panel height.
        banksShown = true;
        if (panel != nullptr)
        {
            // Noted while the panel still has its full height, so that closing the browser can
            // bring it back.
            panel->rememberedHeight = panel->getHeight();
            setPanelBounds (getWidth(), m.titleBar);
        }
        bankWindow->setVisible (true);
    }
    else if (! show && banksShown)
    {
        bankWindow->setVisible (false);
        // Parks the hidden browser outside the window: from x -20 with a width of 10 it ends at
        // -10.
        bankWindow->setBounds (-20, m.titleBar, 10, 10);
        // Cleared before the panel grows again, so that setPanelBounds judges the height as that
        // of a panel shown whole.
        banksShown = false;
        // A remembered height no greater than the title bar is no use, so editHeight stands in.
        // With a title bar of 40, a remembered 600 is restored, while 40 or 0 gives editHeight.
        if (panel != nullptr)
            setPanelBounds (getWidth(), panel->rememberedHeight > m.titleBar ? panel->rememberedHeight : m.editHeight);
    }

    ResizePanels();
    // ResizePanels does not store by itself: it holds inLayout, which keeps CornerActH from
    // storing, so the geometry is saved here.
    storeGeometry();
}

// A second request to show is ignored, so the closing delay given to the first panel stands.
void MainComp::show_About (bool show, int closeAfterMs)
{
    if (show && about == nullptr)
    {
        const auto& s = controllerState;
        about = std::make_unique<AboutPanel> (versionText, aboutText, s.def_Width(), s.def_Height(), closeAfterMs);
        about->setMidPos (getWidth(), getHeight());
        about->addChangeListener (this);
        addAndMakeVisible (*about);
        about->setAlwaysOnTop (true);
        about->toFront (false);
        about->enterModalState (false);
        aboutShown = true;
    }
    else if (! show && about != nullptr)
    {
        // A device scan the panel covered goes on: it ends on its own.
        about->CloseMe();
        about.reset();
        aboutShown = false;
    }
}

void MainComp::show_MIDI (bool show)
{
    if (show && midiSetupPanel == nullptr)
    {
        midiSetupPanel = std::make_unique<MIDI_Setup> (controllerState, resources);
        midiSetupPanel->addChangeListener (this);
        midiSetupPanel->getSync().addChangeListener (this);
        addAndMakeVisible (*midiSetupPanel);
        midiSetupPanel->toFront (false);
        // The height reaches down only to the keyboard while that is visible, and otherwise covers
        // the whole window.
        midiSetupPanel->ShowMe (getWidth(), midiSetupHeight());
        // While this is set, files and collection rows dropped on the window are refused.
        midiShown = true;
        controllerState.getPOLL();
    }
    else if (! show && midiSetupPanel != nullptr)
    {
        midiSetupPanel.reset();
        midiShown = false;
    }
}

// Hiding only clears the state's mark. isHostUpdateShown goes by the dialog itself, so it stays
// true until closeHostUpdateDialog deletes it.
void MainComp::show_UpHost (bool show, int slot)
{
    if (! show)
    {
        // The librarian action that answered the dialog deletes it.
        controllerState.hostUpdateShown = false;
        return;
    }

    if (hostUpdateDialog != nullptr)
        return;

    controllerState.hostUpdateShown = true;
    // The function lets the dialog look up the name of another slot. It holds a reference to the
    // state and not to this component, so the state must outlive the dialog.
    hostUpdateDialog = std::make_unique<UpdHostCont> (slot, controllerState.editBuffer->get_ProgramName (slot),
                                                      getWidth(), getHeight(),
                                                      [&s = controllerState] (int chosen) { return s.editBuffer->get_ProgramName (chosen); });
    hostUpdateDialog->getOkButton().addChangeListener (this);
    hostUpdateDialog->getCancelButton().addChangeListener (this);
    addAndMakeVisible (*hostUpdateDialog);
    hostUpdateDialog->setAlwaysOnTop (true);
    hostUpdateDialog->toFront (false);
    hostUpdateDialog->enterModalState (false);
}

void MainComp::closeHostUpdateDialog()
{
    hostUpdateDialog.reset();
    controllerState.hostUpdateShown = false;
}

bool MainComp::isHostUpdateShown() const
{
    return hostUpdateDialog != nullptr;
}

void MainComp::show_Scan (bool show)
{
    if (show && scanPanel == nullptr)
    {
        controllerState.scanShown = true;
        scanPanel = std::make_unique<ScanPanel> (controllerState);
        scanPanel->addChangeListener (this);
        addAndMakeVisible (*scanPanel);
        scanPanel->setAlwaysOnTop (true);
        scanPanel->toFront (false);
        // Started last, when the listener is registered and the panel is in place, so that its
        // report finds its way to dispatchOverlays.
        scanPanel->startScan (controllerState.def_Width(), controllerState.TBar_Height());
    }
    else if (! show)
    {
        // Harmless when no scan is up; Config_MIDI relies on that to clear the way for a new one.
        scanPanel.reset();
        controllerState.scanShown = false;
    }
    // The setup is told after every call, and by the pointer, so it gets the true state even when
    // nothing changed above.
    if (midiSetupPanel != nullptr)
        midiSetupPanel->setScanShown (scanPanel != nullptr);
}

bool MainComp::isScanShown() const
{
    return scanPanel != nullptr;
}

void MainComp::showMSG (bool modal, bool showCancel, const juce::String& text)
{
    // A message already on screen is replaced and not stacked: there is one box at a time.
    messageBox = std::make_unique<MsgCont> (modal, showCancel, text, getWidth(), getHeight());
    messageBox->getOkButton().addChangeListener (this);
    messageBox->getCancelButton().addChangeListener (this);
    addAndMakeVisible (*messageBox);
    messageBox->setAlwaysOnTop (true);
    messageBox->toFront (false);
    if (modal)
        messageBox->enterModalState (false);
    messageShown = true;
}

void MainComp::MSG_Action (int answer)
{
    // Taken out before the cleanup and run after it, because the callback may put up a message of
    // its own. Run any earlier, its new box and callback would be cleared away below.
    auto onOk = std::move (messageOnOk);
    // A moved-from std::function may still hold something, so it is emptied explicitly.
    messageOnOk = nullptr;
    if (messageBox != nullptr && messageBox->isCurrentlyModal())
        messageBox->exitModalState (0);
    messageBox.reset();
    messageShown = false;

    // Cancel, or a message without a callback, ends with the box closed and nothing run.
    if (answer == 1 && onOk)
        onOk();
}

void MainComp::hideProgressBar()
{
    auto& s = controllerState;
    // The transfer is cancelled in the state even when the bar on screen belongs to an import and
    // stays up.
    s.CancelTransfer();
    // The import's bar stays until its report comes.
    if (progressBar != nullptr && ! importing)
    {
        progressBar->CloseMe();
        progressBar.reset();
    }
    progressCaption.clear();
}

bool MainComp::isProgressBarShown() const
{
    // True for an import's bar as well as a transfer's, so either one holds off drops.
    return progressBar != nullptr;
}

void MainComp::Display_Program()
{
    // Does nothing without a panel, so a call between deletePanel and set_EDIT_X has no effect.
    if (panel != nullptr)
        panel->PROGRAM_EDIT();
}

//==============================================================================
void MainComp::confirm (const juce::String& text, std::function<void()> onOk)
{
    showMSG (true, true, text);
    // MSG_Action takes this out at the answer, so it runs at most once, and Cancel discards it.
    messageOnOk = std::move (onOk);
}

void MainComp::showMessage (const juce::String& text)
{
    showMSG (true, false, text);
}

void MainComp::showProgressBar (int kind)
{
    juce::ignoreUnused (kind);
    // A transfer's bar is made with 99 where the import's has trackWidth / 3. importing is not set
    // here, which is how dispatchCollection knows to leave this bar's Cancel alone.
    progressBar = std::make_unique<ProgBar> (0, 99, 0, getWidth(), getHeight());
    progressBar->getCancelButton().addChangeListener (this);
    addAndMakeVisible (*progressBar);
    progressBar->setAlwaysOnTop (true);
    progressBar->toFront (false);
    progressBar->enterModalState (false);
}

namespace
{
    // What the librarian needs to know of a program list on screen.
    LibrarianHost::GridView viewOf (const StsGrid& grid, bool shown)
    {
        LibrarianHost::GridView view;
        view.shown = shown;
        view.categoryView = grid.mode == GridLogic::modeCategory;
        // Copied whatever the mode, so it is a bank number only while the grid is in bank mode.
        // Check categoryView before using it as one.
        view.bank = grid.modeValue;
        return view;
    }
}

LibrarianHost::GridView MainComp::getBankGrid()
{
    // The browser exists while hidden, so its shown mark has to be passed along. Without a browser
    // the caller gets a default view.
    return bankWindow != nullptr ? viewOf (bankWindow->getGrid(), banksShown) : GridView {};
}

void MainComp::repopulateBankGrid()
{
    if (bankWindow != nullptr)
        bankWindow->getGrid().Repopulate();
}

void MainComp::showCategoryInBankGrid (int category)
{
    // This also works on a hidden browser, since closing does not delete its grid.
    if (bankWindow != nullptr)
        bankWindow->getGrid().Populate (GridLogic::modeCategory, category);
}

LibrarianHost::GridView MainComp::getWriteGrid()
{
    // The write dialog exists only while it is open, so its list counts as shown whenever there is
    // one.
    return writeDialog != nullptr ? viewOf (writeDialog->getGrid(), true) : GridView {};
}

void MainComp::repopulateWriteGrid()
{
    if (writeDialog != nullptr)
        writeDialog->getGrid().Repopulate();
}

void MainComp::showCategoryInWriteGrid (int category)
{
    if (writeDialog != nullptr)
        writeDialog->getGrid().Populate (GridLogic::modeCategory, category);
}

void MainComp::setWriteDialogCategory (int category)
{
    // Without an open dialog the category is dropped; nothing is kept for the next one.
    if (writeDialog != nullptr)
        writeDialog->setCategory (category);
}

void MainComp::refreshLcd()
{
    if (panel != nullptr)
        panel->refreshLCD();
}
