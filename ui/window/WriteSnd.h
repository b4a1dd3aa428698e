#pragma once

#include "ui/window/StsGrid.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class MidiCntrState;
class StsResor;
class StsBut;
class StsLabel;
class LCD_Comp;
class RenameCnt;

// The write dialog: five user-bank buttons, the chosen bank's programs, an
// LCD with the target slot, name and category, WRITE and CANCEL. It writes
// nothing itself: the owner hears WRITE and CANCEL (and the LCD) directly and
// reads the target, name and category from the LCD.
//
// Factory slots (banks 5-9) can be shown and picked, but never written: a
// notice in the dialog says so as soon as one is the target, and checkWrite()
// refuses it; WRITE cannot be pressed then. A bank button reports command
// 200 (last act).
class WriteSnd : public juce::Component,
                 public juce::ChangeListener,
                 public juce::ChangeBroadcaster
{
public:
    static constexpr int numBankButtons = 5;
    static constexpr int commandBank = 200;
    static constexpr int nameLength = 16;

    WriteSnd (MidiCntrState& state, StsResor& resources, int bank, int program,
              const juce::String& name, int category);
    ~WriteSnd() override;

    void SetPosition (int x, int y, int width, int height);
    // The grid's height for a dialog height: ((height - 80) / 46) * 46.
    static int gridHeightFor (int height);

    StsBut& getConfirmButton() { return *writeButton; }
    StsBut& getCancelButton() { return *cancelButton; }
    LCD_Comp& getLCD() { return *lcd; }
    StsGrid& getGrid() { return *grid; }
    StsBut& getBankButton (int j) { return *bankButtons[(size_t) j]; }

    // Opens the rename box on the LCD's name; while it is open, a second call
    // brings the open box to the front (never a second box).
    void ChangeName (const juce::String& text);
    // Accepts a name: the LCD shows it as typed, the name member keeps it cut
    // or padded to 16.
    void Rename (const juce::String& text);
    bool isRenameShown() const { return renameBox != nullptr; }
    RenameCnt* getRenameBox() const { return renameBox.get(); }
    const juce::String& getName() const { return name; }

    // The category menu's choice (the user's: later program changes keep it).
    void setCategory (int category);

    // A new program in the edit buffer (the dialog hears the state's
    // whole-program notice itself; the window may call it as well): it gives
    // the dialog its name and category, unless the user already changed them
    // here, so WRITE never stores one program under another's name.
    void EditBufferChanged();
    bool nameChangedByUser() const;
    bool categoryChangedByUser() const;

    // Whether WRITE may store into the LCD's target (a user bank 0-4). If
    // not, the dialog shows why and nothing must be written.
    bool checkWrite();
    static bool isWritableSlot (int bank, int program);
    // The notice for a target that cannot be written ("" when it can).
    static juce::String refusalFor (int bank, int program);
    juce::String getNotice() const;

    int command = 0;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void paint (juce::Graphics&) override;

private:
    void closeRename();
    juce::Point<int> renameBoxPosition() const;
    void showNoticeFor (int bank, int program);

    MidiCntrState& state;
    StsResor& resources;

    std::vector<std::unique_ptr<StsBut>> bankButtons;
    std::unique_ptr<StsGrid> grid;
    std::unique_ptr<StsBut> writeButton, cancelButton;
    std::unique_ptr<LCD_Comp> lcd;
    std::unique_ptr<StsLabel> notice;
    std::unique_ptr<RenameCnt> renameBox;
    juce::String name;
    // What the dialog last took from the program (at opening or arrival):
    // an LCD that differs shows the user's own choice.
    juce::String takenName;
    int takenCategory = 0;
    bool nameEdited = false;
    bool categoryEdited = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WriteSnd)
};
