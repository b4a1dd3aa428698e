#include "ui/window/MainComp.h"

#include "plugin/PluginProcessor.h"
#include "state/MidiCntrState.h"

// Construction and closing, and the road of the update words from the state
// to the screen.

MainComp::MainComp (VantorAudioProcessor& p)
    : processor (p), controllerState (p.getState())
{
    auto& s = controllerState;
    setOpaque (true);

    // The screen that will show the window decides the default size.
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
    {
        const auto area = display->userArea;
        s.monitorArea = { area.getX(), area.getY(), area.getWidth(), area.getHeight() };
    }

    // What was posted while no window existed is shown by the construction
    // itself: the words are dropped before listening starts.
    s.takeUpdates();
    s.addListener (this);

    resources.MakeKnob();
    resources.MakeEnvelope();

    // A transfer's progress bar went with the last window.
    s.transferActive = false;
    s.bankReceiveMode = false;

    librarian = std::make_unique<Librarian> (*this);

    bankWindow = std::make_unique<BankComp> (s, resources);
    addChildComponent (*bankWindow);
    bankWindow->addChangeListener (this);
    bankWindow->getGrid().addChangeListener (this);
    bankWindow->getCloseButton().addChangeListener (this);
    bankWindow->makeCollectionView = [this] { return makeCollectionView(); };

    set_EDIT_X();

    keyboard = std::make_unique<KeyBrd> (s, resources);
    keyboard->addChangeListener (this);
    addAndMakeVisible (*keyboard);
    keyboard->setAlwaysOnTop (true);
    setPos_PIANO();
    setPos_MAIN();

    if (! s.aboutShownOnce)
    {
        Show_Window (idAbout, true, aboutCloseMs);
        s.aboutShownOnce = true;
    }

    Display_Program();
    ResizePanels();
    p.getUndoHistory().addChangeListener (this);
    p.getCompare().addChangeListener (this);
    refreshHistoryView();

    // The instrument counts as off-line until it answers.
    s.getPOLL();

    // Settings just made from defaults and nobody answering: the first window
    // of the instance helps find the instrument.
    if (s.settingsInitialised && ! s.mainReceived && ! s.windowBuilt)
        show_Scan (true);

    if (! s.windowBuilt)
        s.progChangeAutomation = true;

    s.windowBuilt = true;
}

MainComp::~MainComp()
{
    Clean_Up();
}

void MainComp::Clean_Up()
{
    if (cleanedUp)
        return;
    cleanedUp = true;
    topLevelKeys.detach();

    // Waits for a call in progress on another thread: none comes after this.
    controllerState.removeListener (this);
    cancelPendingUpdate();
    processor.getUndoHistory().removeChangeListener (this);
    processor.getCompare().removeChangeListener (this);
    differencesBox.reset();

    auto& s = controllerState;

    // No note or bend stays hanging on the instrument.
    if (keyboard != nullptr)
        keyboard->releaseAll();

    // A running transfer ends with its progress bar, as by its CANCEL: the
    // replies still on their way are dropped when they come.
    if (s.transferActive)
        s.CancelTransfer();

    // The overlays' marks in the state go with the overlays.
    s.hostUpdateShown = false;
    s.scanShown = false;

    importReportBox.reset();
    bankWindow.reset();
    deletePanel();
    midiSetupPanel.reset();
    scanPanel.reset();
    s.scanShown = false;
    about.reset();
    writeDialog.reset();
    progressBar.reset();
    keyboard.reset();
    hostUpdateDialog.reset();
    librarian.reset();
    messageBox.reset();
    messageOnOk = nullptr;
}

//==============================================================================
void MainComp::handle_Update (MidiCntrState*)
{
    triggerAsyncUpdate();
}

void MainComp::handleAsyncUpdate()
{
    // Words posted while this pass runs wait for the next one.
    for (const auto word : wordsWorthApplying (controllerState.takeUpdates()))
    {
        Update_From_State (word);
        if (cleanedUp)
            return;
    }
    // The mark follows every change of the edit buffer.
    refreshHistoryView();
}

void MainComp::Update_From_State (std::uint32_t word)
{
    using Kind = WindowAction::Kind;
    const auto a = decodeUpdateWord (word);

    switch (a.kind)
    {
        case Kind::modulationWheel:
            if (keyboard != nullptr)
                keyboard->setModWheel (a.value);
            break;

        case Kind::pitchWheel:
            if (keyboard != nullptr)
                keyboard->setPitchWheel (a.value);
            break;

        case Kind::parameter:
            if (panel != nullptr)
                panel->UpdateControl (a.index, a.value, false);
            break;

        case Kind::wholeProgram:
            Display_Program();
            break;

        case Kind::online:
            setStatus (true);
            break;

        case Kind::offline:
            setStatus (false);
            break;

        case Kind::transferEnded:
            hideProgressBar();
            // Tells what did not arrive or could not be verified, once the run is over.
            if (librarian != nullptr)
                librarian->transferEnded();
            break;

        case Kind::transferProgress:
            // Without a progress bar (closed, or never opened) nothing moves.
            if (isProgressBarShown())
            {
                progressCaption = transferCaption (a.index, a.value);
                progressBar->ValueChanged (a.value, progressCaption);
            }
            break;

        case Kind::bankContents:
            if (bankWindow != nullptr)
                bankWindow->getGrid().Repopulate();
            break;

        case Kind::channelChanged:
            if (panel != nullptr)
                panel->refreshChannel();
            break;

        case Kind::noteOn:
        case Kind::noteOff:
            if (keyboard != nullptr)
                keyboard->showReceivedNote (a.index, a.kind == Kind::noteOn);
            break;

        case Kind::none:
            break;
    }
}

void MainComp::setStatus (bool online)
{
    statusCaption = online ? StatusCaption::online : StatusCaption::offline;

    if (keyboard != nullptr)
        keyboard->setOnline (online);

    if (midiSetupPanel != nullptr)
    {
        midiSetupPanel->setStatus (statusCaption);
        if (online)
        {
            midiSetupPanel->setClockSelection (controllerState.GetValue_Main (3));
            // A scan that found the instrument: the setup shows the ports it kept.
            if (isScanShown())
                midiSetupPanel->reloadPorts();
        }
    }
}

void MainComp::hostCodesArrived (const std::vector<std::uint8_t>& codes)
{
    for (const auto code : codes)
    {
        if (code != 180 || ! controllerState.hostUpdateShown)
            continue;
        if (hostUpdateDialog != nullptr)
        {
            const int slot = controllerState.hostProgram;
            hostUpdateDialog->SetPatchIndex (slot, controllerState.editBuffer->get_ProgramName (slot));
        }
    }
}

void MainComp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}
