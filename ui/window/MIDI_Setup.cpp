/*
 * Draws and runs an overlay that shows MIDI settings held by the state object and passes the
 * user's choices on. Presses and child changes arrive through mouseDown and
 * changeListenerCallback, become a code and a value in report, and go synchronously to listeners,
 * which can hand them to carryOut to change the state. In the other direction a timer calls
 * updateFromState, which copies port bytes, open ports and switch flags back into the display. The
 * port lists and the clock mode are not part of that polling and change only through their own
 * setters. Menus open asynchronously, so their callbacks hold weak references to the component.
 */
#include "ui/window/MIDI_Setup.h"

#include "state/MidiCntrState.h"
#include "ui/panel/Check_But.h"
#include "ui/panel/StsBut.h"
#include "ui/panel/StsLabel.h"
#include "ui/panel/VantorFonts.h"
#include "ui/panel/VantorLookAndFeel.h"
#include "ui/panel/jCont.h"
#include "ui/window/MIDI_Sync.h"

namespace
{
    // State changes made elsewhere, such as a port closing, appear within about this many
    // milliseconds, because updateFromState polls instead of being told.
    constexpr int refreshMs = 300;
    // portBoxAt tests the same span as plain numbers, 20 to 310 (20 + 290), so a change here must
    // be made there too.
    constexpr int portBoxLeft = 20, portBoxWidth = 290, portBoxHeight = 24;
    constexpr std::array<int, 3> portBoxTop { 40, 90, 140 };   // input, output, controller
    constexpr std::array<const char*, 3> portTitles { "MIDI In Port", "MIDI Out Port", "MIDI In Controller Port (Optional)" };
    // Indexed by box, not by code value: box 1 is the output and reports 302, while box 2 is the
    // controller and reports 301.
    constexpr std::array<int, 3> portCodes { MIDI_Setup::codeInputPort, MIDI_Setup::codeOutputPort, MIDI_Setup::codeControllerPort };
    // The settings byte of each box: 0 input, 1 output, 2 controller.
    constexpr std::array<int, 3> portBytes { 0, 1, 2 };

    // The position in this array is the switch's identity. switchCaptions, flagOf, layoutChildren
    // and the header's getters rely on the same order, so a new switch has to be added to all of
    // them at one index.
    constexpr std::array<int, 6> switchCodes { MIDI_Setup::codeProgChange, MIDI_Setup::codeThruInToHost,
                                               MIDI_Setup::codeThruHostToOut, MIDI_Setup::codeMonitoring,
                                               MIDI_Setup::codeClock, MIDI_Setup::codeVerifyWrites };
    constexpr std::array<const char*, 6> switchCaptions { "Control Program Change with Automation",
                                                          "THRU: MIDI In Port -> Host", "THRU: Host -> MIDI Out Port",
                                                          "THRU: Host -> Host Vantor Monitoring", "Clock ON/OFF",
                                                          "Verify bank writes" };
    constexpr float switchFontSize = 13.0f;
    constexpr int checkCaptionLeft = 30;   // where Check_But letters its caption

    const juce::Colour titleColour (0xfff3f3f3);

    // The port and clock lists: black, white letters, grey highlight.
    VantorLookAndFeel& listLook()
    {
        // Menus are shown asynchronously and can outlast the component, so their look is a static
        // built on first use, not a member.
        static VantorLookAndFeel look;
        static const bool coloured = []
        {
            look.setColour (juce::PopupMenu::backgroundColourId, juce::Colours::black);
            look.setColour (juce::PopupMenu::textColourId, juce::Colours::white);
            look.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff5a5a5a));
            look.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
            return true;
        }();
        juce::ignoreUnused (coloured);
        return look;
    }

    // Reads the flag behind switches[switchIndex]; the cases follow the order of switchCodes.
    bool flagOf (MidiCntrState& s, int switchIndex)
    {
        switch (switchIndex)
        {
            case 0: return s.progChangeAutomation;
            case 1: return s.thruInToHost;
            case 2: return s.thruHostToOut;
            case 3: return s.hostMonitoring;
            case 4: return s.clockOn;
            case 5: return s.getVerifyBankWrites();
            default: return false;
        }
    }
}

MIDI_Setup::MIDI_Setup (MidiCntrState& s, StsResor& r) : state (s), resources (r)
{
    statusLabel = std::make_unique<StsLabel>();
    statusLabel->InitializeMe ("------", "Arial", 13.0f, juce::Colour (0xff35c5f4), juce::Font::bold);
    // Presses on the status text fall through to this component instead of stopping at the label.
    statusLabel->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*statusLabel);

    for (size_t i = 0; i < switches.size(); ++i)
    {
        switches[i] = std::make_unique<Check_But>();
        // The position is provisional; layoutChildren sets the real bounds once the children
        // exist.
        switches[i]->InitializeMe (switchCaptions[i], 0, 0, 300, 18, switchFontSize, titleColour, true);
        switches[i]->addChangeListener (this);
        addAndMakeVisible (*switches[i]);
    }

    clockSelector = std::make_unique<jCont> (resources);
    clockSelector->InitializeMe (0, "MIDI Clock Select", 0.0f, 16.0f, 150, 18, 0, numClockModes - 1, 0, 0);
    clockSelector->ValueChanged (0, ClockSet (0));
    clockSelector->addChangeListener (this);
    addAndMakeVisible (*clockSelector);

    sync = std::make_unique<MIDI_Sync>();
    // The latency section gets its starting values as a plain vector, filled by loading each
    // element in turn.
    sync->SetMe (state.hostSyncMode, state.syncMode,
                 [this]
                 {
                     std::vector<int> v;
                     for (auto& x : state.syncValues)
                         v.push_back (x.load());
                     return v;
                 }(),
                 state.sampleRateIndex);
    addAndMakeVisible (*sync);

    scanButton = std::make_unique<StsBut> ("Scan", codeScan, 1);
    okButton = std::make_unique<StsBut> ("OK", codeOk);
    for (auto* b : { scanButton.get(), okButton.get() })
    {
        b->addChangeListener (this);
        addAndMakeVisible (*b);
    }

    // The lists come first so that the selections read next have names to show. The timer starts
    // last, when every child that updateFromState touches exists.
    SetPortNames (state.platform.getInputNames(), state.platform.getOutputNames());
    updateFromState();
    layoutChildren();
    startTimer (refreshMs);
}

MIDI_Setup::~MIDI_Setup()
{
    // No tick may reach updateFromState once the switches start to be destroyed.
    stopTimer();
}

const char* MIDI_Setup::noteText()
{
    return "Prophet 6 Global Settings should be set manually as follows:\n\n"
           "MIDI Channel = ALL\nParam Xmit = NRPN\nParam Rcv = NRPN\nMIDI Control = ON\n"
           "MIDI SysEx = USB or MIDI depending on connection\nMIDI Out = USB or MIDI depending on connection";
}

//==============================================================================
void MIDI_Setup::ShowMe (int width, int height)
{
    // The box and its note below it, centred together.
    boxOrigin = { juce::jmax (0, (width - boxWidth) / 2), juce::jmax (0, (height - boxHeight - noteHeight) / 2) };
    // JUCE calls resized() only when the size really changes, so the layout is also run explicitly
    // below; otherwise a new boxOrigin could leave the children in their old places. With an area
    // of 1000 x 600 the origin is ((1000 - 740) / 2, (600 - 240 - 160) / 2) = (130, 100), and an
    // area too small for the box gives 0, not a negative corner.
    setBounds (0, 0, width, height);
    layoutChildren();
    setVisible (true);
    toFront (false);
}

void MIDI_Setup::resized()
{
    // Uses the current boxOrigin; the centring itself is done only in ShowMe.
    layoutChildren();
}

void MIDI_Setup::layoutChildren()
{
    const int x = boxOrigin.x, y = boxOrigin.y;
    // Inset from the box's rounded corner so the outline never cuts the letters.
    statusLabel->setBounds (x + 14, y + 6, 400, 14);

    // The first four switches sit at y offsets 22, 42, 62 and 82. Index 5 continues the column at
    // 102, since index 4, the clock switch, is placed on its own further down.
    for (size_t i = 0; i < 4; ++i)
        switches[i]->setBounds (x + 354, y + 22 + 20 * (int) i, 300, 18);
    // Below the routing switches, above the latency section.
    switches[5]->setBounds (x + 354, y + 102, 300, 18);

    // The clock switch ends with its caption, clear of the clock selector.
    auto& clock = *switches[4];
    // Rounded up so that the last letter is not cut. A caption 80 pixels wide gives 30 + 80 + 4 =
    // 114, so the switch ends at x + 134, before the selector at x + 150. The font size must be
    // the one the switch was initialized with.
    const int captionWidth = juce::roundToInt (std::ceil (VantorFonts::list (switchFontSize).getStringWidthFloat (clock.getCaption())));
    clock.setBounds (x + 20, y + 190, checkCaptionLeft + captionWidth + 4, 18);

    // The value box sits below its caption inside the selector's 150 x 32.
    clockSelector->InitializeMe (clockSelector->getValue(), "MIDI Clock Select", (float) (x + 150),
                                 (float) (y + 188 + 14 + 16), 150, 18, 0, numClockModes - 1, 0, 0);
    // The selector was just set up again at its new position, so it is handed its current mode
    // together with that mode's wording.
    clockSelector->ValueChanged (clockSelector->getValue(), ClockSet (clockSelector->getValue()));

    sync->ShowMe (x + 320, y + 150, MIDI_Sync::width, MIDI_Sync::height);
    scanButton->InitializeMe (x + 646, y + 180, 60, 18);
    okButton->InitializeMe (x + 646, y + 210, 60, 18);
    repaint();
}

// The index is not clamped here, unlike in getList, so callers must pass 0 to 2. With the origin
// at (20, 30), box 1 gives x 40, y 120, 290 x 24.
juce::Rectangle<int> MIDI_Setup::portBoxArea (int box) const
{
    return { boxOrigin.x + portBoxLeft, boxOrigin.y + portBoxTop[(size_t) box], portBoxWidth, portBoxHeight };
}

//==============================================================================
void MIDI_Setup::SetPortNames (const juce::StringArray& inputs, const juce::StringArray& outputs)
{
    // The leading entry keeps list index and port number equal, with 0 meaning no port. The
    // controller is a second input, so it gets the input names as well.
    for (auto& list : lists)
        list = juce::StringArray ("NONE");
    lists[inputBox].addArray (inputs);
    lists[controllerBox].addArray (inputs);
    lists[outputBox].addArray (outputs);
    repaint();
}

const juce::StringArray& MIDI_Setup::getList (int box) const
{
    // An index outside 0 to 2 is clamped to the nearest box instead of reading past the array.
    return lists[(size_t) juce::jlimit (0, 2, box)];
}

juce::String MIDI_Setup::getShownName (int box) const
{
    const auto& list = getList (box);
    const int sel = selection[(size_t) juce::jlimit (0, 2, box)];
    // Stored bytes of 255 (the defaults) and ports beyond the list name no device.
    return sel >= 0 && sel < list.size() ? list[sel] : juce::String ("NONE");
}

void MIDI_Setup::reloadPorts()
{
    // SetPortNames repaints everything, which matters when a device name changes under an
    // unchanged port number: updateFromState would see no difference and leave the old name on
    // screen.
    SetPortNames (state.platform.getInputNames(), state.platform.getOutputNames());
    updateFromState();
}

void MIDI_Setup::updateFromState()
{
    // Ordered as the boxes are: input, output, controller. The output object may be null, which
    // counts as closed.
    const std::array<bool, 3> open { state.isInputOpen(), state.midiOut != nullptr && state.midiOut->isOpen(),
                                     state.isControllerOpen() };
    for (int box = 0; box < 3; ++box)
    {
        const int sel = state.getINI_int8Val (portBytes[(size_t) box]);
        // Runs on every tick, so a box is repainted only if its port number or its lamp differs
        // from what is shown.
        if (sel != selection[(size_t) box] || open[(size_t) box] != lamp[(size_t) box])
        {
            selection[(size_t) box] = sel;
            lamp[(size_t) box] = open[(size_t) box];
            repaint (portBoxArea (box));
        }
    }

    // The state has the last word: a switch whose reported change was not carried out goes back to
    // the state's value here. Port selections behave the same way above.
    for (int i = 0; i < (int) switches.size(); ++i)
        switches[(size_t) i]->SetValue (flagOf (state, i));
}

void MIDI_Setup::timerCallback()
{
    updateFromState();
}

void MIDI_Setup::setStatus (const juce::String& text)
{
    statusLabel->Caption (text);
}

const juce::String& MIDI_Setup::getStatus() const
{
    return statusLabel->getText();
}

void MIDI_Setup::setClockSelection (int mode)
{
    // The polling does not cover the clock mode, so whoever learns of a new mode has to call this.
    clockSelector->ValueChanged (mode, ClockSet (mode));
}

int MIDI_Setup::getClockSelection() const
{
    return clockSelector->getValue();
}

juce::String MIDI_Setup::ClockSet (int mode)
{
    // Must hold numClockModes entries, because the bounds check below uses that constant and not
    // the array's length. A mode outside the range is shown as its number, so 7 gives "7".
    static const char* const names[] = { "OFF", "OUT MASTER", "IN SLAVE", "SLAVE THRU", "SLAVE No SS" };
    return mode >= 0 && mode < numClockModes ? juce::String (names[mode]) : juce::String (mode);
}

void MIDI_Setup::setScanShown (bool shown)
{
    scanButton->SetValue (shown);
}

//==============================================================================
int MIDI_Setup::portBoxAt (int x, int y)
{
    // Edges count as inside. The boxes cover y 40-64, 90-114 and 140-164, so (100, 100) gives box
    // 1, while (100, 70) falls in a gap and gives -1.
    if (x < 20 || x > 310)
        return -1;
    for (int box = 0; box < 3; ++box)
        if (y >= portBoxTop[(size_t) box] && y <= portBoxTop[(size_t) box] + portBoxHeight)
            return box;
    return -1;
}

juce::PopupMenu MIDI_Setup::portMenu (int box) const
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&listLook());
    const auto& list = getList (box);
    // The tick follows the rule of getShownName: a stored 255 with three entries matches no index,
    // so "NONE" is ticked. Item ids start at 1 because JUCE returns 0 for a menu dismissed without
    // a choice.
    const int sel = selection[(size_t) juce::jlimit (0, 2, box)];
    for (int i = 0; i < list.size(); ++i)
        menu.addItem (i + 1, list[i], true, i == sel || (i == 0 && (sel < 0 || sel >= list.size())));
    return menu;
}

void MIDI_Setup::openPortList (int box)
{
    if (box < 0 || box > 2 || getList (box).size() <= 1)
        return;

    // The component may be deleted while the menu is open; the weak reference is then null and the
    // choice is dropped.
    juce::WeakReference<MIDI_Setup> self (this);
    portMenu (box).showMenuAsync (juce::PopupMenu::Options()
                                      .withTargetScreenArea (localAreaToGlobal (portBoxArea (box)))
                                      .withMinimumWidth (portBoxWidth),
                                  [self, box] (int id)
                                  {
                                      if (self != nullptr && id > 0)
                                          self->portChosen (box, id);
                                  });
}

void MIDI_Setup::portChosen (int box, int id)
{
    // Checked against the present list, which reloadPorts may have shortened while the menu was
    // open.
    if (box < 0 || box > 2 || id < 1 || id > getList (box).size())
        return;
    // Shown at once, ahead of the report. Choosing id 3 in the output box stores 2 and reports 302
    // with value 2.
    selection[(size_t) box] = id - 1;
    repaint (portBoxArea (box));
    report (portCodes[(size_t) box], id - 1);
}

void MIDI_Setup::openClockMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&listLook());
    for (int m = 0; m < numClockModes; ++m)
        menu.addItem (m + 1, ClockSet (m), true, m == getClockSelection());

    juce::WeakReference<MIDI_Setup> self (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (clockSelector.get()),
                        [self] (int id)
                        {
                            if (self != nullptr && id > 0)
                                self->clockChosen (id);
                        });
}

void MIDI_Setup::clockChosen (int id)
{
    // Ids also come from the selector's own steps as pendingValue + 1, so stepping below mode 0
    // (id 0) or above mode 4 (id 6) ends here without a report.
    if (id < 1 || id > numClockModes)
        return;
    setClockSelection (id - 1);
    report (codeClockMode, id - 1);
}

//==============================================================================
bool MIDI_Setup::carryOut (MidiCntrState& s, int code, int v)
{
    using Sw = MidiCntrState::Switch;
    // True means that the code was recognised, not that the port opened or the setting took
    // effect. For the switches only the value 1 means on.
    switch (code)
    {
        case codeInputPort:      s.SetMidiInPort (v); return true;
        case codeControllerPort: s.SetControllerPort (v); return true;
        case codeOutputPort:     s.SetMidiOutPort (v); return true;
        case codeThruHostToOut:  s.SetSwitch (Sw::thruHostToOut, v == 1); return true;
        case codeClock:          s.SetSwitch (Sw::clock, v == 1); return true;
        case codeMonitoring:     s.SetSwitch (Sw::hostMonitoring, v == 1); return true;
        case codeThruInToHost:   s.SetSwitch (Sw::thruInToHost, v == 1); return true;
        case codeProgChange:     s.SetSwitch (Sw::progChangeAutomation, v == 1); return true;
        case codeClockMode:      s.SetSynthClockMode (v); return true;
        case codeVerifyWrites:   s.setVerifyBankWrites (v == 1); return true;
        // Hiding the window is left to the caller.
        case codeOk:             s.getPOLL(); s.ReadWriteIni (1); return true;
        default:                 return false;
    }
}

void MIDI_Setup::report (int code, int newValue)
{
    // Both fields are set before the message goes out, since listeners read them from here. The
    // message is synchronous because JUCE merges pending asynchronous ones, and a second choice
    // could then overwrite the first unread.
    action = code;
    value = newValue;
    sendSynchronousChangeMessage();
}

void MIDI_Setup::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (size_t i = 0; i < switches.size(); ++i)
        if (source == switches[i].get())
        {
            // The code comes from the switch's position, the value from its state at this moment.
            report (switchCodes[i], switches[i]->getValue() ? 1 : 0);
            return;
        }

    if (source == clockSelector.get())
    {
        // Codes 99 and 100 open the menu. Codes 1 and 64 take the selector's pendingValue, a mode
        // counted from 0, so 1 is added to make the menu id that clockChosen expects.
        switch (clockSelector->actionCode)
        {
            case 99:
            case 100:
                openClockMenu();
                break;
            case 1:
            case 64:
                clockChosen (clockSelector->pendingValue + 1);
                break;
            default:
                break;
        }
        return;
    }

    if (source == scanButton.get())
        report (codeScan, 0);
    else if (source == okButton.get())
        report (codeOk, 0);
}

void MIDI_Setup::mouseDown (const juce::MouseEvent& e)
{
    // Component coordinates become box coordinates first. A press outside the port boxes yields
    // -1, which openPortList ignores.
    openPortList (portBoxAt (e.x - boxOrigin.x, e.y - boxOrigin.y));
}

//==============================================================================
void MIDI_Setup::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xaa000000));

    // The 3 pixel outline is centred on its path, so insetting by half of that keeps it wholly
    // inside the 740 x 240 box.
    const auto box = juce::Rectangle<int> (boxOrigin.x, boxOrigin.y, boxWidth, boxHeight).toFloat().reduced (1.5f);
    g.setColour (juce::Colour (0xdd15222a));
    g.fillRoundedRectangle (box, 10.0f);
    g.setColour (juce::Colour (0xdd457089));
    g.drawRoundedRectangle (box, 10.0f, 3.0f);

    const int x = boxOrigin.x, y = boxOrigin.y;
    g.setFont (VantorFonts::list (14.0f));
    for (int b = 0; b < 3; ++b)
    {
        g.setColour (titleColour);
        g.drawSingleLineText (portTitles[(size_t) b], x + 20, y + portBoxTop[(size_t) b] - 6);

        const auto area = portBoxArea (b);
        g.setColour (juce::Colour (0xff282626));
        g.fillRect (area);
        g.setColour (juce::Colour (0xfffbffff));
        g.drawRect (area, 1);
        g.setColour (juce::Colours::white);
        // The name gets 290 - 4 - 30 = 256 pixels and is shortened with an ellipsis beyond that,
        // which keeps it clear of the lamp starting at 270.
        g.drawText (getShownName (b), area.withTrimmedLeft (4).withTrimmedRight (30), juce::Justification::centredLeft, true);
        // Bright while the port is really open, which can differ from a port merely being
        // selected.
        g.setColour (lamp[(size_t) b] ? juce::Colour (0xffff2020) : juce::Colour (0xff432d24));
        g.fillRect (area.getX() + 270, area.getY() + 8, 10, 8);
    }

    // The clock selector's caption above its value box.
    g.setColour (titleColour);
    // The offsets 150 and 188 are also used for the selector in layoutChildren; moving one means
    // moving the other.
    g.setFont (VantorFonts::list (12.0f));
    g.drawText ("MIDI Clock Select", x + 150, y + 188, 150, 14, juce::Justification::centred, false);

    // The note on the instrument's own settings, below the box, on a backing
    // of its own so the editor behind never makes it hard to read.
    const auto noteArea = juce::Rectangle<int> (x, y + boxHeight + 6, 360, noteHeight - 6).toFloat();
    g.setColour (juce::Colour (0xcc0b1114));
    g.fillRoundedRectangle (noteArea, 6.0f);
    juce::AttributedString note;
    note.append (noteText(), VantorFonts::list (14.0f), juce::Colours::white);
    note.setWordWrap (juce::AttributedString::byWord);
    // Wraps within 340 x 138 pixels, the 360 x 154 backing less its margins, so a longer text
    // needs a larger noteHeight.
    note.draw (g, noteArea.reduced (10.0f, 8.0f));
}
