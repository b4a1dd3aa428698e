#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class MidiCntrState;
class StsResor;
class StsBut;
class StsLabel;
class Check_But;
class jCont;
class MIDI_Sync;

// The MIDI setup: the three port boxes with their lamps, the routing
// switches, the clock switch and the instrument's clock mode, the latency
// section, Scan and OK, and the note on the instrument's global settings.
// It owns no settings: every choice is reported with `action` and `value`
// (last act) and the window carries it out (carryOut does it for it):
//   300 input port, 301 controller port, 302 output port (list index, 0 = NONE),
//   202 THRU Host -> MIDI Out, 206 clock, 207 host monitoring,
//   210 THRU MIDI In -> Host, 212 program change with automation,
//   213 verify bank writes (1 / 0),
//   303 clock mode 0-4, 211 Scan (shows the scan, or hides it if shown),
//   203 OK (close, poll, save).
// The latency section reports by itself (getSync()).
class MIDI_Setup : public juce::Component,
                   public juce::ChangeListener,
                   public juce::ChangeBroadcaster,
                   private juce::Timer
{
public:
    enum Code
    {
        codeThruHostToOut = 202, codeOk = 203, codeClock = 206, codeMonitoring = 207,
        codeThruInToHost = 210, codeScan = 211, codeProgChange = 212, codeVerifyWrites = 213,
        codeInputPort = 300, codeControllerPort = 301, codeOutputPort = 302, codeClockMode = 303
    };
    enum PortBox { inputBox = 0, outputBox = 1, controllerBox = 2 };

    static constexpr int boxWidth = 740;
    static constexpr int boxHeight = 240;
    static constexpr int noteHeight = 160;
    static constexpr int numClockModes = 5;

    MIDI_Setup (MidiCntrState& state, StsResor& resources);
    ~MIDI_Setup() override;

    // Covers the area, on top, with the box and its note centred in it.
    void ShowMe (int width, int height);
    juce::Point<int> getBoxOrigin() const { return boxOrigin; }

    // Port lists: "NONE" then the device names (index = 1-based port number).
    void SetPortNames (const juce::StringArray& inputs, const juce::StringArray& outputs);
    const juce::StringArray& getList (int box) const;
    int getSelection (int box) const { return selection[(size_t) box]; }
    bool isLampOn (int box) const { return lamp[(size_t) box]; }
    // The name a box shows (its list entry; "NONE" for 0 or a port beyond the list).
    juce::String getShownName (int box) const;

    // Reads the device lists again, then selections, lamps and switches from
    // the state (after a scan found the instrument).
    void reloadPorts();
    // Selections (settings bytes 0, 1, 2; 255 and beyond the list show NONE),
    // lamps and switches from the state; repaints only what changed.
    void updateFromState();

    void setStatus (const juce::String& text);
    const juce::String& getStatus() const;
    // The instrument's clock mode in the selector.
    void setClockSelection (int mode);
    void SetCLKsel (int mode) { setClockSelection (mode); }
    int getClockSelection() const;
    // 0 "OFF", 1 "OUT MASTER", 2 "IN SLAVE", 3 "SLAVE THRU", 4 "SLAVE No SS"; the number otherwise.
    static juce::String ClockSet (int mode);
    // The Scan button lit while the scan panel shows.
    void setScanShown (bool shown);

    // Which port box a press at (x, y) relative to the box's corner opens; -1 none.
    static int portBoxAt (int x, int y);
    // Opens a box's list (only if it holds more than "NONE"); ids = index + 1.
    void openPortList (int box);
    juce::PopupMenu portMenu (int box) const;
    // A list choice (id = index + 1): selects it and reports 300 / 301 / 302.
    void portChosen (int box, int id);
    // The clock menu (ids 1-5 = modes 0-4) and its choice (reports 303).
    void openClockMenu();
    void clockChosen (int id);

    // Carries out a reported choice on the state with the port rules; false
    // for the codes the window handles itself (211 Scan, and any unknown one).
    static bool carryOut (MidiCntrState& state, int action, int value);

    // Children, for the window and the tests.
    Check_But& getProgChangeSwitch() { return *switches[0]; }
    Check_But& getInToHostSwitch() { return *switches[1]; }
    Check_But& getHostToOutSwitch() { return *switches[2]; }
    Check_But& getMonitoringSwitch() { return *switches[3]; }
    Check_But& getClockSwitch() { return *switches[4]; }
    Check_But& getVerifyWritesSwitch() { return *switches[5]; }
    jCont& getClockSelector() { return *clockSelector; }
    MIDI_Sync& getSync() { return *sync; }
    StsBut& getScanButton() { return *scanButton; }
    StsBut& getOkButton() { return *okButton; }
    StsLabel& getStatusLabel() { return *statusLabel; }

    static const char* noteText();

    int action = 0;
    int value = 0;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    void timerCallback() override;
    void report (int code, int newValue);
    void layoutChildren();
    juce::Rectangle<int> portBoxArea (int box) const;   // in component pixels

    MidiCntrState& state;
    StsResor& resources;

    std::array<juce::StringArray, 3> lists;
    std::array<int, 3> selection {};
    std::array<bool, 3> lamp {};
    juce::Point<int> boxOrigin { 20, 30 };

    std::unique_ptr<StsLabel> statusLabel;
    std::array<std::unique_ptr<Check_But>, 6> switches;
    std::unique_ptr<jCont> clockSelector;
    std::unique_ptr<MIDI_Sync> sync;
    std::unique_ptr<StsBut> scanButton, okButton;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MIDI_Setup)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_Setup)
};
