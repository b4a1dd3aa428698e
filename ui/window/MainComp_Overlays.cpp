#include "ui/window/MainComp.h"

#include "plugin/PluginProcessor.h"
#include "state/MidiCntrState.h"

// The overlays: created when shown, deleted when hidden. Each mark the state
// keeps for an overlay is cleared wherever that overlay goes.

void MainComp::Show_Window (int id, bool show, int arg)
{
    if (id == idWrite)
        show_Write (show);

    // While the write dialog is open it is the only thing that changes.
    if (writeShown)
        return;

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
#if VANTOR_HAS_WRITE
    if (show && writeDialog == nullptr)
    {
        auto& s = controllerState;
        const int bank = s.currentBank, program = s.currentProgram;
        writeDialog = std::make_unique<WriteSnd> (s, resources, bank, program,
                                                  s.editBuffer->PatchGetName(), s.editBuffer->PatchGetCat());
        const int top = s.TBar_Height();
        writeDialog->SetPosition (0, top, getWidth(), getHeight() - top);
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
#else
    juce::ignoreUnused (show);
#endif
}

void MainComp::show_Banks (bool show)
{
    const auto m = WindowSizing::metricsOf (controllerState);
    placeKeyboard (WindowSizing::windowScale (getWidth(), m), panelBottom());

#if VANTOR_HAS_BANKS
    if (bankWindow == nullptr)
        return;

    if (show && ! banksShown)
    {
        bankWindow->showCurrent();
        banksShown = true;
 #if VANTOR_HAS_PANEL
        if (panel != nullptr)
        {
            panel->rememberedHeight = panel->getHeight();
            setPanelBounds (getWidth(), m.titleBar);
        }
 #endif
        bankWindow->setVisible (true);
    }
    else if (! show && banksShown)
    {
        bankWindow->setVisible (false);
        bankWindow->setBounds (-20, m.titleBar, 10, 10);
        banksShown = false;
 #if VANTOR_HAS_PANEL
        if (panel != nullptr)
            setPanelBounds (getWidth(), panel->rememberedHeight > m.titleBar ? panel->rememberedHeight : m.editHeight);
 #endif
    }
#else
    juce::ignoreUnused (show);
#endif

    ResizePanels();
    storeGeometry();
}

void MainComp::show_About (bool show, int closeAfterMs)
{
#if VANTOR_HAS_ABOUT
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
#else
    juce::ignoreUnused (closeAfterMs);
    aboutShown = show;
#endif
}

void MainComp::show_MIDI (bool show)
{
#if VANTOR_HAS_MIDI_SETUP
    if (show && midiSetupPanel == nullptr)
    {
        midiSetupPanel = std::make_unique<MIDI_Setup> (controllerState, resources);
        midiSetupPanel->addChangeListener (this);
        midiSetupPanel->getSync().addChangeListener (this);
        addAndMakeVisible (*midiSetupPanel);
        midiSetupPanel->toFront (false);
        midiSetupPanel->ShowMe (getWidth(), getHeight());
        midiShown = true;
        controllerState.getPOLL();
    }
    else if (! show && midiSetupPanel != nullptr)
    {
        midiSetupPanel.reset();
        midiShown = false;
    }
#else
    midiShown = false;
    juce::ignoreUnused (show);
#endif
}

void MainComp::show_UpHost (bool show, int slot)
{
    if (! show)
    {
        // The librarian action that answered the dialog deletes it.
        controllerState.hostUpdateShown = false;
        return;
    }

#if VANTOR_HAS_UPHOST
    if (hostUpdateDialog != nullptr)
        return;

    controllerState.hostUpdateShown = true;
    hostUpdateDialog = std::make_unique<UpdHostCont> (slot, controllerState.editBuffer->get_ProgramName (slot),
                                                      getWidth(), getHeight());
    hostUpdateDialog->getOkButton().addChangeListener (this);
    hostUpdateDialog->getCancelButton().addChangeListener (this);
    addAndMakeVisible (*hostUpdateDialog);
    hostUpdateDialog->setAlwaysOnTop (true);
    hostUpdateDialog->toFront (false);
    hostUpdateDialog->enterModalState (false);
#else
    juce::ignoreUnused (slot);
#endif
}

#if VANTOR_HAS_LIBRARIAN
void MainComp::closeHostUpdateDialog()
{
 #if VANTOR_HAS_UPHOST
    hostUpdateDialog.reset();
 #endif
    controllerState.hostUpdateShown = false;
}
#endif

bool MainComp::isHostUpdateShown() const
{
#if VANTOR_HAS_UPHOST
    return hostUpdateDialog != nullptr;
#else
    return false;
#endif
}

void MainComp::show_Scan (bool show)
{
#if VANTOR_HAS_SCAN
    if (show && scanPanel == nullptr)
    {
        controllerState.scanShown = true;
        scanPanel = std::make_unique<ScanPanel> (controllerState);
        scanPanel->addChangeListener (this);
        addAndMakeVisible (*scanPanel);
        scanPanel->setAlwaysOnTop (true);
        scanPanel->toFront (false);
        scanPanel->startScan (controllerState.def_Width(), controllerState.TBar_Height());
    }
    else if (! show)
    {
        scanPanel.reset();
        controllerState.scanShown = false;
    }
 #if VANTOR_HAS_MIDI_SETUP
    if (midiSetupPanel != nullptr)
        midiSetupPanel->setScanShown (scanPanel != nullptr);
 #endif
#else
    // Without a scan panel no scan runs, and no mark stays behind.
    juce::ignoreUnused (show);
    controllerState.scanShown = false;
#endif
}

bool MainComp::isScanShown() const
{
#if VANTOR_HAS_SCAN
    return scanPanel != nullptr;
#else
    return false;
#endif
}

void MainComp::showMSG (bool modal, bool showCancel, const juce::String& text)
{
#if VANTOR_HAS_MSG
    messageBox = std::make_unique<MsgCont> (modal, showCancel, text, getWidth(), getHeight());
    messageBox->getOkButton().addChangeListener (this);
    messageBox->getCancelButton().addChangeListener (this);
    addAndMakeVisible (*messageBox);
    messageBox->setAlwaysOnTop (true);
    messageBox->toFront (false);
    if (modal)
        messageBox->enterModalState (false);
    messageShown = true;
#else
    juce::ignoreUnused (modal, showCancel, text);
#endif
}

void MainComp::MSG_Action (int answer)
{
    auto onOk = std::move (messageOnOk);
    messageOnOk = nullptr;
#if VANTOR_HAS_MSG
    if (messageBox != nullptr && messageBox->isCurrentlyModal())
        messageBox->exitModalState (0);
    messageBox.reset();
#endif
    messageShown = false;

    if (answer == 1 && onOk)
        onOk();
}

void MainComp::hideProgressBar()
{
    auto& s = controllerState;
    s.CancelTransfer();
#if VANTOR_HAS_PROGBAR
    if (progressBar != nullptr)
    {
        progressBar->CloseMe();
        progressBar.reset();
    }
#endif
    progressCaption.clear();
}

bool MainComp::isProgressBarShown() const
{
#if VANTOR_HAS_PROGBAR
    return progressBar != nullptr;
#else
    return false;
#endif
}

void MainComp::Display_Program()
{
#if VANTOR_HAS_PANEL
    if (panel != nullptr)
        panel->PROGRAM_EDIT();
#endif
}

//==============================================================================
#if VANTOR_HAS_LIBRARIAN
void MainComp::confirm (const juce::String& text, std::function<void()> onOk)
{
    showMSG (true, true, text);
    messageOnOk = std::move (onOk);
 #if ! VANTOR_HAS_MSG
    // No box to ask with: the question stays unanswered, nothing is done.
    messageOnOk = nullptr;
 #endif
}

void MainComp::showMessage (const juce::String& text)
{
    showMSG (true, false, text);
}

void MainComp::showProgressBar (int kind)
{
    juce::ignoreUnused (kind);
 #if VANTOR_HAS_PROGBAR
    progressBar = std::make_unique<ProgBar> (0, 99, 0, getWidth(), getHeight());
    progressBar->getCancelButton().addChangeListener (this);
    addAndMakeVisible (*progressBar);
    progressBar->setAlwaysOnTop (true);
    progressBar->toFront (false);
    progressBar->enterModalState (false);
 #endif
}

LibrarianHost::GridView MainComp::getBankGrid()
{
    GridView view;
 #if VANTOR_HAS_BANKS
    if (bankWindow != nullptr)
    {
        auto& grid = bankWindow->getGrid();
        view.shown = banksShown;
        view.categoryView = grid.mode == GridLogic::modeCategory;
        view.bank = grid.modeValue;
    }
 #endif
    return view;
}

void MainComp::repopulateBankGrid()
{
 #if VANTOR_HAS_BANKS
    if (bankWindow != nullptr)
        bankWindow->getGrid().Repopulate();
 #endif
}

void MainComp::showCategoryInBankGrid (int category)
{
 #if VANTOR_HAS_BANKS
    if (bankWindow != nullptr)
        bankWindow->getGrid().Populate (GridLogic::modeCategory, category);
 #else
    juce::ignoreUnused (category);
 #endif
}

LibrarianHost::GridView MainComp::getWriteGrid()
{
    GridView view;
 #if VANTOR_HAS_WRITE
    if (writeDialog != nullptr)
    {
        auto& grid = writeDialog->getGrid();
        view.shown = true;
        view.categoryView = grid.mode == GridLogic::modeCategory;
        view.bank = grid.modeValue;
    }
 #endif
    return view;
}

void MainComp::repopulateWriteGrid()
{
 #if VANTOR_HAS_WRITE
    if (writeDialog != nullptr)
        writeDialog->getGrid().Repopulate();
 #endif
}

void MainComp::showCategoryInWriteGrid (int category)
{
 #if VANTOR_HAS_WRITE
    if (writeDialog != nullptr)
        writeDialog->getGrid().Populate (GridLogic::modeCategory, category);
 #else
    juce::ignoreUnused (category);
 #endif
}

void MainComp::setWriteDialogCategory (int category)
{
 #if VANTOR_HAS_WRITE
    if (writeDialog != nullptr)
        writeDialog->setCategory (category);
 #else
    juce::ignoreUnused (category);
 #endif
}

void MainComp::refreshLcd()
{
 #if VANTOR_HAS_PANEL
    if (panel != nullptr)
        panel->refreshLCD();
 #endif
}
#endif
