#pragma once

#include "state/MidiCntrStateListener.h"
#include "ui/window/MainCompChildren.h"
#include "ui/window/UpdateWordDecoding.h"
#include "ui/window/WindowSizing.h"
#include "ui/window/TopLevelKeys.h"
#include "ui/panel/DragReadout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <optional>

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
                 public juce::FileDragAndDropTarget,
                 public juce::DragAndDropContainer,
                 public juce::DragAndDropTarget,
                 private juce::AsyncUpdater
               , public LibrarianHost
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
        override
        ;

    // Files dropped from the desktop: program and bank files onto the bank
    // browser (the row under the pointer, the bank shown) or the panel (the
    // edit buffer), through the librarian's loads. Refused while a dialog
    // that owns the edit buffer or the transfers is open.
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    // A dialog or a transfer that waits on the edit buffer or the library is open.
    bool ownsEditBuffer() const;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    // Where a drop at (x, y) would land in the bank browser; nullopt when
    // the point is not on it.
    std::optional<Librarian::BrowserDrop> browserDropAt (juce::Point<int> point);

    // A COLLECTION view's row dragged ("collection:<id>"): over a bank tab
    // the grid of that bank comes up; dropped on a bank row the program goes
    // into that slot (one undoable step), on the panel into the edit buffer.
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void dragOperationEnded (const SourceDetails& details) override;
    // The program id a drag carries, or nullopt.
    static std::optional<std::int64_t> collectionIdOf (const juce::var& description);

    // VIEW: the popup, and what choosing item 1 (horizontal) or 2 (vertical) does.
    void showViewMenu();
    // The two styles and the zooms (ids zoomIdFirst + percent), the ones
    // shown ticked.
    static constexpr int zoomIdFirst = 1000;
    static LibrarianMenu viewMenu (bool horizontal, int zoomPercent);
    // Where the window's menus and file dialogs appear: the real popups and
    // dialogs unless given (tests give presenters that answer). Replaces the
    // librarian, so its copy buffer starts empty.
    void setMenuFrontEnds (std::unique_ptr<LibrarianMenuPresenter> librarianMenus,
                           std::unique_ptr<LibrarianMenuPresenter> viewMenus,
                           std::unique_ptr<FileDialogs> dialogs);
    void viewStyleChosen (int item);
    // Stores the zoom and has the window take it (through the change message
    // the style switch sends too).
    void zoomChosen (int percent);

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
    // The height the MIDI setup covers: what lies above the keyboard.
    int midiSetupHeight() const;
    int getKeyboardTop() const;
    int getKeyboardHeight() const;
    juce::Component* getPanelComponent() const;
    juce::Component* getKeyboardComponent() const;

    EditorPanel* getPanel() const { return panel.get(); }
    KeyBrd* getKeyboard() const { return keyboard.get(); }
    BankComp* getBankWindow() const { return bankWindow.get(); }
    WriteSnd* getWriteDialog() const { return writeDialog.get(); }
    MIDI_Setup* getMidiSetup() const { return midiSetupPanel.get(); }
    ScanPanel* getScanPanel() const { return scanPanel.get(); }
    AboutPanel* getAboutPanel() const { return about.get(); }
    ProgBar* getProgressBar() const { return progressBar.get(); }
    MsgCont* getMessageBox() const { return messageBox.get(); }
    UpdHostCont* getHostUpdateDialog() const { return hostUpdateDialog.get(); }
    ImportReportBox* getImportReportBox() const { return importReportBox.get(); }
    bool isImportProgressShown() const { return importing && progressBar != nullptr; }
    // The window's shortcuts (WindowKeys: undo, redo, previous and next
    // program, copy, paste, write) wherever the focus is in the window.
    bool keyPressed (const juce::KeyPress& key) override;
    void parentHierarchyChanged() override;
    const TopLevelKeys& getTopLevelKeys() const { return topLevelKeys; }
    Librarian& getLibrarian() { return *librarian; }
    // The value of the control being dragged, beside the pointer.
    const DragReadout& getDragReadout() const { return dragReadout; }

    // The app bar's UNDO, REDO and COMPARE, the LCD's mark and COMPARE and the
    // dimmed panel from the history and the compare as they are now.
    void refreshHistoryView();
    // The list of differences between the edit buffer and a library program.
    void showDifferences (int bank, int program) override;
    void closeDifferences();
    DifferencesBox* getDifferencesBox() const { return differencesBox.get(); }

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
    void showImportProgress (int filesDone, int filesFound) override;
    void showImportReport (const juce::String& text) override;
    void refreshCollection() override;

private:
    std::unique_ptr<CollectionComp> makeCollectionView();
    bool dispatchCollection (juce::ChangeBroadcaster* source);
    void closeImportReport();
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
    bool dispatchHistory (juce::ChangeBroadcaster* source);
    void refreshDifferences();

    VantorAudioProcessor& processor;
    MidiCntrState& controllerState;

    // One per editor; the pictures themselves are shared by the process.
    StsResor resources;

    std::unique_ptr<BankComp> bankWindow;
    bool banksShown = false;
    std::unique_ptr<EditorPanel> panel;
    std::unique_ptr<MIDI_Setup> midiSetupPanel;
    std::unique_ptr<ScanPanel> scanPanel;
    bool midiShown = false;
    std::unique_ptr<AboutPanel> about;
    std::unique_ptr<WriteSnd> writeDialog;
    bool writeShown = false;
    std::unique_ptr<ProgBar> progressBar;
    std::unique_ptr<KeyBrd> keyboard;
    std::unique_ptr<UpdHostCont> hostUpdateDialog;
    std::unique_ptr<MsgCont> messageBox;
    std::unique_ptr<DifferencesBox> differencesBox;
    std::unique_ptr<ImportReportBox> importReportBox;
    bool importing = false;   // the progress bar shown is the import's
    std::function<void()> messageOnOk;
    bool messageShown = false;
    bool aboutShown = false;
    juce::String aboutText;
    std::unique_ptr<Librarian> librarian;
    DragReadout dragReadout { *this };
    TopLevelKeys topLevelKeys { *this, [this] (const juce::KeyPress& k) { return ! cleanedUp && keyPressed (k); } };
    std::unique_ptr<LibrarianMenuPresenter> viewMenuPresenter = std::make_unique<PopupMenuPresenter>();

    juce::String statusCaption { StatusCaption::offline };
    juce::String progressCaption;
    int panelHeightNoKeys = 0;      // the panel's height while no child is placed
    bool inLayout = false;          // ResizePanels runs; a resize it causes is not laid out again
    bool cleanedUp = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MainComp)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};
