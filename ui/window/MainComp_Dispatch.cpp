/*
 * Turns the change messages of the window's children into actions. changeListenerCallback offers
 * the sender to the panel, the import, the overlays and the history in turn; each compares
 * addresses and returns true once the message is dealt with. The overlay tests mostly check a
 * shown mark as well as the pointer, so the two have to agree for a message to be answered. Button
 * commands meet in Action_Button, which the browser's close button also uses, and the MIDI setup's
 * requests meet in Config_MIDI.
 */
#include "ui/window/MainComp.h"

#include "plugin/PluginProcessor.h"
#include "state/MidiCntrState.h"

// The children's reports, in a fixed order: the first that names the sender
// acts and ends the call. Children report as their last act, so whatever is
// deleted here is no longer running.

void MainComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A message that comes after cleanup is dropped here, before a handler reaches for the panel,
    // the librarian or an overlay.
    if (cleanedUp || source == nullptr)
        return;

    if (dispatchPanel (source))
        return;
    if (dispatchCollection (source))
        return;
    if (dispatchOverlays (source))
        return;
    if (dispatchHistory (source))
        return;

    // Reached only when none of the four dispatchers above took the message.
    if (keyboard != nullptr && source == keyboard.get())
        Action_Piano();
}

bool MainComp::dispatchPanel (juce::ChangeBroadcaster* source)
{
    if (panel == nullptr)
        return false;

    for (auto& button : panel->getAppBar().getButtons())
        if (source == button.get())
        {
            Action_Button (button->command);
            // Leave the loop at once. If the view menu is answered within the call, a new view
            // style rebuilds the panel, and this list of buttons goes with the old one.
            return true;
        }

    if (source == &panel->getLCD())
    {
        StsLCDAct (panel->getLCD().action);
        return true;
    }

    if (source == &panel->getCorner())
    {
        // The corner only proposes a height. CornerActH fits it to the window and the keyboard
        // before the panel takes it.
        CornerActH (panel->getCorner().getProposedHeight());
        return true;
    }
    return false;
}

bool MainComp::dispatchOverlays (juce::ChangeBroadcaster* source)
{
    if (aboutShown && about != nullptr && source == about.get())
    {
        Show_Window (idAbout, false, 0);
        return true;
    }

    // The setup has two senders: the panel itself, with an action and a value for Config_MIDI, and
    // its sync part, whose modes go straight to the state.
    if (midiShown && midiSetupPanel != nullptr)
    {
        if (source == midiSetupPanel.get())
        {
            Config_MIDI (midiSetupPanel->action, midiSetupPanel->value);
            return true;
        }
        if (source == &midiSetupPanel->getSync())
        {
            auto& sync = midiSetupPanel->getSync();
            controllerState.SetSyncModes (sync.getMode(), sync.getValues());
            return true;
        }
    }

    // An import's Cancel was already taken by dispatchCollection, so transferActive marks the bar
    // as a transfer's.
    if (progressBar != nullptr && controllerState.transferActive && source == &progressBar->getCancelButton())
    {
        librarian->CancelTransfer();
        return true;
    }

    if (writeShown && writeDialog != nullptr)
    {
        // This refers into the dialog, so it must not be used once Show_Window has deleted the
        // dialog.
        auto& lcd = writeDialog->getLCD();
        if (source == &writeDialog->getConfirmButton())
        {
            // Name, category, bank and program are read from the dialog's LCD, so the write has to
            // come before the dialog closes.
            librarian->WriteProgram (lcd.getName(), lcd.getCategory(), lcd.getBank(), lcd.getProgram());
            Show_Window (idWrite, false, 0);
            return true;
        }
        if (source == &writeDialog->getCancelButton())
        {
            Show_Window (idWrite, false, 0);
            return true;
        }
        if (source == writeDialog.get())
        {
            librarian->ComAction_WRITE (writeDialog->command);
            return true;
        }
        if (source == &lcd)
        {
            // Action 3 asks for the category menu and 2 passes on an edited name. Other actions
            // count as handled but do nothing here.
            if (lcd.action == 3)
            {
                librarian->CategoryPopup (89, 0, 0);
            }
            else if (lcd.action == 2)
            {
                writeDialog->ChangeName (lcd.getName());
            }
            return true;
        }
    }

    if (banksShown && bankWindow != nullptr)
    {
        if (source == &bankWindow->getGrid())
        {
            librarian->Action_Bank (bankWindow->getGrid());
            return true;
        }
        if (source == &bankWindow->getCloseButton())
        {
            // Command 99 is a toggle, and banksShown is true at this point, so it closes the
            // browser.
            Action_Button (99);
            return true;
        }
        if (source == bankWindow.get())
        {
            // The browser has already put the view in the grid's place or taken it away.
            if (bankWindow->command == BankComp::commandCollection)
                return true;
            librarian->ComAction_BANK (bankWindow->command);
            return true;
        }
    }

    if (messageShown && messageBox != nullptr
        && (source == &messageBox->getOkButton() || source == &messageBox->getCancelButton()))
    {
        // OK gives 1 and Cancel 0. MSG_Action runs the stored callback only for 1.
        MSG_Action (source == &messageBox->getOkButton() ? 1 : 0);
        return true;
    }

    if (controllerState.hostUpdateShown && hostUpdateDialog != nullptr)
    {
        if (source == &hostUpdateDialog->getCancelButton())
        {
            // Cancel is reported as slot -1, where OK passes the slot chosen in the dialog.
            librarian->showUPHOST_Act (-1);
            return true;
        }
        if (source == &hostUpdateDialog->getOkButton())
        {
            // OK writes only a real host slot; otherwise the dialog stays.
            if (hostUpdateDialog->answerOf (source) == OverlayBox::answerOk)
                librarian->showUPHOST_Act (hostUpdateDialog->slot);
            return true;
        }
    }

    // Whatever the scan panel reports, it is taken down.
    if (scanPanel != nullptr && source == scanPanel.get())
    {
        show_Scan (false);
        return true;
    }

    juce::ignoreUnused (source);
    return false;
}

//==============================================================================
void MainComp::Action_Button (int command)
{
    // The button that carries this command, given to the menus below as their target. It stays
    // null when there is no panel.
    juce::Component* target = nullptr;
    if (panel != nullptr)
        target = panel->getAppBar().getButton (command);
    juce::ignoreUnused (target);

    switch (command)
    {
        case 70:  librarian->TransmitBuffer(); break;
        case 71:  librarian->ReceiveBuffer(); break;
        case 73:  librarian->showEditMenu (target); break;
        case 75:  librarian->showFileMenu (target); break;
        case 701: librarian->PopupSEND (target); break;
        // The setup closes with its OK button only: a second press on MIDI
        // leaves it open.
        case 77:  Show_Window (idMidi, true, 0); break;
        // This command, 968 and 969 ask for the opposite of their shown mark, so a second press
        // closes what the first one opened.
        case 99:  Show_Window (idBanks, ! banksShown, 0); break;
        case 729: Show_Window (idHostUpdate, true, controllerState.hostProgram); break;
        case 808: showViewMenu(); break;
        case 968: Show_Window (idAbout, ! aboutShown, 0); break;
        case 969: Show_Window (idWrite, ! writeShown, 0); break;
        case AppBar::undoCommand: librarian->Undo(); break;
        case AppBar::redoCommand: librarian->Redo(); break;
        case AppBar::compareCommand: processor.getCompare().toggle(); break;
        default:  break;
    }
}

// Type 3 opens the category menu and 1 the program menu; other types do nothing. The first
// argument, 87, is what differs from the write dialog's call, which passes 89.
void MainComp::StsLCDAct (int type)
{
    // The category menu sets the LCD itself when a category is chosen.
    if (type == 3)
        librarian->CategoryPopup (87, 0, 0);
    else if (type == 1)
        librarian->PopupProgramSelect();
}

void MainComp::Action_Piano()
{
    if (keyboard == nullptr)
        return;

    const int bottom = banksShown ? bankWindowBottom() : panelBottom();
    const float scale = keyboard->getScale();
    // A keyboard left near the lower edge of what lies above it, or below that edge, snaps to the
    // edge; one dragged further up stays where it is. With bottom 600 and scale 1 the limit is
    // 460: a top at 500 moves to 600, and a top at 400 stays. The horizontal position is kept.
    if ((float) keyboard->getY() > (float) bottom - 140.0f * scale)
        keyboard->setTopLeftPosition (keyboard->getX(), bottom);
    keyboard->toFront (false);
}

void MainComp::Config_MIDI (int action, int value)
{
    if (action == 211)
    {
        // A new scan in place of any running one.
        show_Scan (false);
        // show_Scan makes a panel only when there is none, so without the call above the old scan
        // would simply go on.
        show_Scan (true);
        return;
    }

    // The state gets the action before the test for 203, so the request that closes the setup is
    // passed on too.
    const bool carriedOut = MIDI_Setup::carryOut (controllerState, action, value);

    if (action == 203)
    {
        // This deletes the setup panel, so there is nothing left to update.
        Show_Window (idMidi, false, 0);
        return;
    }

    // The setup shows what the state now holds, not what it asked for.
    if (carriedOut && midiSetupPanel != nullptr)
        midiSetupPanel->updateFromState();
}
