#pragma once

#include "state/MidiCntrStateListener.h"
#include "ui/window/MainCompChildren.h"
#include "ui/window/UpdateWordDecoding.h"
#include "ui/window/WindowSizing.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

class MidiCntrState;
class VantorAudioProcessor;

// The hub of the editor window: it owns the panel, the bank browser, the
// keyboard, the librarian and every overlay; it turns the state's update
// words into screen work on the message thread and dispatches its children's
// reports. Everything that must outlive the window lives in the state.
class MainComp : public juce::Component,
                 public juce::ChangeListener,
                 public juce::ChangeBroadcaster,
                 public MidiCntrStateListener,
                 private juce::AsyncUpdater
#if VANTOR_HAS_LIBRARIAN
               , public LibrarianHost
#endif
{
public:
    // Overlay ids of Show_Window.
    enum WindowId { idWrite = 100, idAbout = 102, idBanks = 103, idMidi = 104, idHostUpdate = 107 };
    static constexpr int aboutCloseMs = 2000;
    static constexpr const char* versionText = "1.2.2";

    explicit MainComp (VantorAudioProcessor& processor);
    ~MainComp() override;

    // Any thread: only arranges the drain on the message thread.
    void handle_Update (MidiCntrState* state) override;
    // Applies one update word (message thread).
    void Update_From_State (std::uint32_t word);

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void Action_Button (int command);
    void StsLCDAct (int type);
    void Action_Piano();
    void Config_MIDI (int action, int value);

    void Show_Window (int id, bool show, int arg);
    void show_Write (bool show);
    void show_Banks (bool show);
    void show_About (bool show, int closeAfterMs);
    void show_MIDI (bool show);
    void show_UpHost (bool show, int slot);
    void show_Scan (bool show);
    void showMSG (bool modal, bool showCancel, const juce::String& text);
    void MSG_Action (int answer);
    void hideProgressBar()
#if VANTOR_HAS_LIBRARIAN
        override
#endif
        ;

    // VIEW: the popup, and what choosing item 1 (horizontal) or 2 (vertical) does.
    void showViewMenu();
    void viewStyleChosen (int item);

    void Display_Program();

    // Layout.
    void set_EDIT_X();
    void setPos_MAIN();
    void setPos_EDIT();
    void setPos_PIANO();
    void ResizePanels();
    void resized() override;
    void CornerActH (int proposedHeight);
    void paint (juce::Graphics&) override;

    // Host notifications the processor queued for the editor (code 180: the
    // host selected a program while the host-update dialog is open).
    void hostCodesArrived (const std::vector<std::uint8_t>& codes);

    // Closes everything and unregisters (the destructor's work; idempotent).
    void Clean_Up();

    //==============================================================================
    // What is on screen (for the editor, the tests and the benchmarks).
    MidiCntrState& state() { return controllerState; }
    bool isAboutShown() const { return aboutShown; }
    bool isBankBrowserShown() const { return banksShown; }
    bool isWriteShown() const { return writeShown; }
    bool isMidiSetupShown() const { return midiShown; }
    bool isMessageShown() const { return messageShown; }
    bool isScanShown() const;
    bool isHostUpdateShown() const;
    bool isProgressBarShown() const;
    juce::String getStatusCaption() const { return statusCaption; }
    juce::String getProgressCaption() const { return progressCaption; }
    int getPanelHeight() const;
    int getKeyboardTop() const;
    int getKeyboardHeight() const;
    juce::Component* getPanelComponent() const;
    juce::Component* getKeyboardComponent() const;

#if VANTOR_HAS_PANEL
    EditorPanel* getPanel() const { return panel.get(); }
#endif
#if VANTOR_HAS_KEYBOARD
    KeyBrd* getKeyboard() const { return keyboard.get(); }
#endif
#if VANTOR_HAS_BANKS
    BankComp* getBankWindow() const { return bankWindow.get(); }
#endif
#if VANTOR_HAS_WRITE
    WriteSnd* getWriteDialog() const { return writeDialog.get(); }
#endif
#if VANTOR_HAS_MIDI_SETUP
    MIDI_Setup* getMidiSetup() const { return midiSetupPanel.get(); }
#endif
#if VANTOR_HAS_SCAN
    ScanPanel* getScanPanel() const { return scanPanel.get(); }
#endif
#if VANTOR_HAS_ABOUT
    AboutPanel* getAboutPanel() const { return about.get(); }
#endif
#if VANTOR_HAS_PROGBAR
    ProgBar* getProgressBar() const { return progressBar.get(); }
#endif
#if VANTOR_HAS_MSG
    MsgCont* getMessageBox() const { return messageBox.get(); }
#endif
#if VANTOR_HAS_UPHOST
    UpdHostCont* getHostUpdateDialog() const { return hostUpdateDialog.get(); }
#endif
#if VANTOR_HAS_LIBRARIAN
    Librarian& getLibrarian() { return *librarian; }

    //==============================================================================
    // What the librarian asks of the window.
    MidiCntrState& getState() override { return controllerState; }
    VantorAudioProcessor& getProcessor() override { return processor; }
    void confirm (const juce::String& text, std::function<void()> onOk) override;
    void showMessage (const juce::String& text) override;
    void showProgressBar (int kind) override;
    GridView getBankGrid() override;
    void repopulateBankGrid() override;
    void showCategoryInBankGrid (int category) override;
    GridView getWriteGrid() override;
    void repopulateWriteGrid() override;
    void showCategoryInWriteGrid (int category) override;
    void setWriteDialogCategory (int category) override;
    void refreshPanel() override { Display_Program(); }
    void refreshLcd() override;
    void toggleAbout() override { Show_Window (idAbout, ! aboutShown, 0); }
    void closeHostUpdateDialog() override;
#endif

private:
    void handleAsyncUpdate() override;
    void setStatus (bool online);
    void storeGeometry();
    void placeKeyboard (float scale, int top);
    void deletePanel();
    void setPanelBounds (int width, int height);
    int panelBottom() const;
    int bankWindowBottom() const;
    bool dispatchPanel (juce::ChangeBroadcaster* source);
    bool dispatchOverlays (juce::ChangeBroadcaster* source);

    VantorAudioProcessor& processor;
    MidiCntrState& controllerState;

    // One per editor; the pictures themselves are shared by the process.
    StsResor resources;

#if VANTOR_HAS_BANKS
    std::unique_ptr<BankComp> bankWindow;
#endif
    bool banksShown = false;
#if VANTOR_HAS_PANEL
    std::unique_ptr<EditorPanel> panel;
#endif
#if VANTOR_HAS_MIDI_SETUP
    std::unique_ptr<MIDI_Setup> midiSetupPanel;
#endif
#if VANTOR_HAS_SCAN
    std::unique_ptr<ScanPanel> scanPanel;
#endif
    bool midiShown = false;
#if VANTOR_HAS_ABOUT
    std::unique_ptr<AboutPanel> about;
#endif
#if VANTOR_HAS_WRITE
    std::unique_ptr<WriteSnd> writeDialog;
#endif
    bool writeShown = false;
#if VANTOR_HAS_PROGBAR
    std::unique_ptr<ProgBar> progressBar;
#endif
#if VANTOR_HAS_KEYBOARD
    std::unique_ptr<KeyBrd> keyboard;
#endif
#if VANTOR_HAS_UPHOST
    std::unique_ptr<UpdHostCont> hostUpdateDialog;
#endif
#if VANTOR_HAS_MSG
    std::unique_ptr<MsgCont> messageBox;
#endif
    std::function<void()> messageOnOk;
    bool messageShown = false;
    bool aboutShown = false;
    juce::String aboutText;
#if VANTOR_HAS_LIBRARIAN
    std::unique_ptr<Librarian> librarian;
#endif

    juce::String statusCaption { StatusCaption::offline };
    juce::String progressCaption;
    int panelHeightNoKeys = 0;      // the panel's height while no child is placed
    bool inLayout = false;          // ResizePanels runs; a resize it causes is not laid out again
    bool cleanedUp = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MainComp)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};
