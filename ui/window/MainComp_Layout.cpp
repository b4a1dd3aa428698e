#include "ui/window/MainComp.h"

#include "plugin/PluginProcessor.h"
#include "state/MidiCntrState.h"
#include "ui/keyboard/KeyboardLogic.h"
#include "ui/panel/VantorLookAndFeel.h"
#include "ui/window/PluginEditor.h"

#include <cmath>

// Placing the panel, the bank browser and the keyboard, the corner handle's
// fit, the stored geometry and the switch between the two edit styles.

using namespace WindowSizing;

void MainComp::set_EDIT_X()
{
    panel = std::make_unique<EditorPanel> (processor, resources);
    addChildComponent (*panel);
    for (auto& button : panel->getAppBar().getButtons())
        button->addChangeListener (this);
    panel->getLCD().addChangeListener (this);
    panel->getCorner().addChangeListener (this);
    setPos_EDIT();
    panel->setVisible (true);
    panel->toBehind (nullptr);
    refreshHistoryView();
}

void MainComp::deletePanel()
{
    // A flash still animating ends before its panel goes.
    if (panel != nullptr)
        panel->endFlash();
    panel.reset();
}

void MainComp::setPos_MAIN()
{
    const auto& s = controllerState;
    const auto size = openingSize (s.getINI_int32Val (Keys::windowWidth), s.getINI_int32Val (Keys::windowHeight),
                                   s.def_Width(), s.def_Height(), metricsOf (s));
    setSize (size.x, size.y);
}

void MainComp::setPos_EDIT()
{
    const auto m = metricsOf (controllerState);
    const int height = restoredPanelHeight (controllerState.getINI_int32Val (Keys::panelHeight), m);
    if (panel != nullptr)
        setPanelBounds (getWidth(), height);
    panelHeightNoKeys = height;
}

void MainComp::setPos_PIANO()
{
    const auto m = metricsOf (controllerState);
    const float scale = restoredWindowScale (controllerState.getINI_int32Val (Keys::windowScale), getWidth(), m);
    placeKeyboard (scale, panelBottom());
}

void MainComp::placeKeyboard (float, int top)
{
    // The strip spans the window at a scale of its own that keeps it
    // readable; its key row fills the width.
    const auto m = metricsOf (controllerState);
    if (keyboard != nullptr)
    {
        const float scale = KeyboardLogic::stripScale (getWidth());
        keyboard->ScaleMe (scale, 0, top, (int) std::ceil ((float) getWidth() / scale), m.pianoHeight);
        // The title strip may be dragged up over the panel, and down as far
        // as it stays in view.
        keyboard->setDragLimits (m.titleBar, juce::jmax (top, getHeight() - (int) ((float) KeyBrd::titleHeight * scale)));
    }
}

void MainComp::setPanelBounds (int width, int height)
{
    // The panel notes its own size in the settings when it is resized; a size
    // not worth keeping (the title bar under the bank browser) must not
    // replace the one the user chose.
    auto& s = controllerState;
    const bool keep = WindowSizing::panelGeometryWorthStoring (height, banksShown, metricsOf (s));
    const int storedWidth = s.getINI_int32Val (Keys::panelWidth), storedHeight = s.getINI_int32Val (Keys::panelHeight);
    panel->setBounds (0, 0, width, height);
    if (! keep)
    {
        s.setINI_int32Val (Keys::panelWidth, storedWidth);
        s.setINI_int32Val (Keys::panelHeight, storedHeight);
    }
}

int MainComp::panelBottom() const
{
    if (panel != nullptr)
        return panel->getBottom();
    return panelHeightNoKeys;
}

int MainComp::bankWindowBottom() const
{
    if (bankWindow != nullptr)
        return bankWindow->getBottom();
    return panelBottom();
}

int MainComp::midiSetupHeight() const
{
    // The setup dims what lies above the keyboard: the keyboard stays lit
    // and playable under it.
    return keyboard != nullptr && keyboard->isVisible() ? juce::jlimit (0, getHeight(), keyboard->getY()) : getHeight();
}

int MainComp::getPanelHeight() const { return panelBottom(); }

int MainComp::getKeyboardTop() const
{
    if (keyboard != nullptr)
        return keyboard->getY();
    return panelBottom();
}

int MainComp::getKeyboardHeight() const
{
    if (keyboard != nullptr)
        return keyboard->getHeight();
    return (int) ((float) controllerState.Piano_Height() * KeyboardLogic::stripScale (getWidth()));
}

juce::Component* MainComp::getPanelComponent() const
{
    return panel.get();
}

juce::Component* MainComp::getKeyboardComponent() const
{
    return keyboard.get();
}

//==============================================================================
void MainComp::resized()
{
    // Nothing is placed or stored before the construction has placed it all.
    if (! controllerState.windowBuilt || cleanedUp || inLayout)
        return;

    ResizePanels();
    storeGeometry();
}

void MainComp::ResizePanels()
{
    if (inLayout || cleanedUp)
        return;
    const juce::ScopedValueSetter<bool> layingOut (inLayout, true);

    const auto m = metricsOf (controllerState);
    const int w = getWidth(), h = getHeight();
    const float scale = windowScale (w, m);
    controllerState.windowScale = scale;

    if (writeShown && writeDialog != nullptr)
        writeDialog->SetPosition (0, m.titleBar, w, h - m.titleBar);
    if (hostUpdateDialog != nullptr)
        hostUpdateDialog->setBounds (getLocalBounds());

    if (banksShown)
    {
        if (panel != nullptr)
            setPanelBounds (w, m.titleBar);
        panelHeightNoKeys = m.titleBar;
        if (bankWindow != nullptr)
        {
            bankWindow->toFront (false);
            // The whole keyboard stays in view and playable under the browser.
            bankWindow->SetPosition (0, m.titleBar, w, juce::jmax (0, h - m.titleBar - getKeyboardHeight()));
        }
        placeKeyboard (scale, bankWindowBottom());
    }
    else
    {
        placeKeyboard (scale, panelBottom());
        if (panel != nullptr)
            panel->getCorner().setMode (Corner::released);
        // The panel fits the window above the keyboard: shorter windows scale
        // the horizontal panel down and let the vertical one page.
        CornerActH (h - getKeyboardHeight());
    }

    if (about != nullptr)
        about->setMidPos (w, h);
    if (midiSetupPanel != nullptr)
        midiSetupPanel->ShowMe (w, midiSetupHeight());
    if (progressBar != nullptr)
        progressBar->setBounds (getLocalBounds());   // it dims the whole window
    if (messageBox != nullptr)
        messageBox->setBounds (getLocalBounds());
    if (differencesBox != nullptr)
        differencesBox->setBounds (getLocalBounds());
    if (importReportBox != nullptr)
        importReportBox->setBounds (getLocalBounds());
}

void MainComp::CornerActH (int proposedHeight)
{
    const auto m = metricsOf (controllerState);
    int mode = Corner::released;

    // Under the bank browser only the title bar shows: nothing to fit.
    if (panel == nullptr || banksShown)
        return;
    mode = panel->getCorner().getMode();
    if (mode == Corner::pressedLeft)
        return;
    panel->hideFlash();
    panel->scrollToStart();

    const auto fit = fitCorner (proposedHeight, mode, m, getHeight() - getKeyboardHeight());

    setPanelBounds (getWidth(), fit.panelHeight);
    if (fit.rescale)
        panel->ScaleEditor (fit.scale);
    panel->Set_Scroll();
    panel->getCorner().setPercent ((int) (fit.scale * 100.0f));
    panelHeightNoKeys = fit.panelHeight;

    const float scale = windowScale (getWidth(), m);
    placeKeyboard (scale, fit.panelHeight);

    // A horizontal window taller than its content shrinks to it. The resize
    // comes back through resized(), which does not lay out again while this runs.
    const int fitted = fittedWindowHeight (getHeight(), fit.panelHeight, getKeyboardHeight(), m);
    if (fitted != getHeight())
    {
        const juce::ScopedValueSetter<bool> layingOut (inLayout, true);
        if (auto* editor = dynamic_cast<VantorAudioProcessorEditor*> (getParentComponent()))
            editor->setLayoutHeight (fitted);   // the window is that, at the zoom
        else if (auto* parent = getParentComponent())
            parent->setSize (parent->getWidth(), fitted);
        else
            setSize (getWidth(), fitted);
    }

    if (mode == Corner::released && ! inLayout)
        storeGeometry();
}

void MainComp::storeGeometry()
{
    auto& s = controllerState;
    if (! s.windowBuilt || cleanedUp)
        return;

    const auto m = metricsOf (s);
    const float scale = windowScale (getWidth(), m);

    s.setINI_int32Val (Keys::windowWidth, getWidth());
    s.setINI_int32Val (Keys::windowHeight, getHeight());
    s.setINI_int32Val (Keys::windowScale, (int) (scale * 1000.0f));

    if (keyboard != nullptr)
    {
        s.setINI_int32Val (Keys::keyboardX, keyboard->getX());
        s.setINI_int32Val (Keys::keyboardY, keyboard->getY());
        s.setINI_int32Val (Keys::keyboardWidth, keyboard->getWidth());
        s.setINI_int32Val (Keys::keyboardHeight, keyboard->getHeight());
    }

    // The panel's own size only while it shows whole: under the bank browser
    // it is the title bar alone, which is no size to reopen with.
    const int panelHeight = panelBottom();
    if (panelGeometryWorthStoring (panelHeight, banksShown, m))
    {
        s.setINI_int32Val (Keys::panelWidth, getWidth());
        s.setINI_int32Val (Keys::panelHeight, panelHeight);
        s.set_EditScale (fitCorner (panelHeight, Corner::released, m).scale);
    }
}

//==============================================================================
LibrarianMenu MainComp::viewMenu (bool horizontal, int zoomPercent)
{
    LibrarianMenu menu { { 1, "Horizontal Editing Panel", horizontal }, { 2, "Vertical Editing Panel", ! horizontal } };
    menu.push_back ({ .separator = true });
    for (const int step : zoomSteps)
        menu.push_back ({ zoomIdFirst + step, "Zoom " + juce::String (step) + "%", step == zoomPercent });
    return menu;
}

void MainComp::showViewMenu()
{
    juce::Component* target = panel != nullptr ? panel->getAppBar().getButton (808) : nullptr;
    const int zoom = zoomPercent (controllerState.getINI_int32Val (Keys::zoom));
    viewMenuPresenter->show (viewMenu (controllerState.is_HOR(), zoom), target, [safe = juce::Component::SafePointer<MainComp> (this)] (int item)
    {
        if (safe == nullptr)
            return;
        if (item > zoomIdFirst)
            safe->zoomChosen (item - zoomIdFirst);
        else
            safe->viewStyleChosen (item);
    });
}

void MainComp::setMenuFrontEnds (std::unique_ptr<LibrarianMenuPresenter> librarianMenus,
                                 std::unique_ptr<LibrarianMenuPresenter> viewMenus,
                                 std::unique_ptr<FileDialogs> dialogs)
{
    // The COLLECTION view reads through the librarian's reader: it goes first.
    if (bankWindow != nullptr)
        bankWindow->dropCollectionView();
    librarian = std::make_unique<Librarian> (*this, std::move (librarianMenus), std::move (dialogs));
    viewMenuPresenter = viewMenus != nullptr ? std::move (viewMenus) : std::make_unique<PopupMenuPresenter>();
}

void MainComp::viewStyleChosen (int item)
{
    auto& s = controllerState;
    if ((item != 1 && item != 2) || (item == 1) == s.is_HOR())
        return;

    s.set_EditStyle (item == 1 ? 1 : 0);
    deletePanel();
    set_EDIT_X();
    Display_Program();

    // The size the window had, as far as the new style's limits allow.
    const auto size = withinLimits ({ getWidth(), getHeight() }, metricsOf (s));
    if (getParentComponent() == nullptr)
        setSize (size.x, size.y);
    ResizePanels();

    // The editor reapplies its limits and the new size.
    sendSynchronousChangeMessage();
}

void MainComp::zoomChosen (int percent)
{
    auto& s = controllerState;
    if (zoomPercent (percent) != percent || percent == zoomPercent (s.getINI_int32Val (Keys::zoom)))
        return;
    s.setINI_int32Val (Keys::zoom, percent);
    sendSynchronousChangeMessage();
}
