// The MIDI setup: its lists and what each child reports, the settings those
// reports write through the state, the layout (the clock switch clear of the
// clock selector), the latency section, and the device scan on screen.

#include "support/ChangeRecorder.h"
#include "support/EmulatedProphet6.h"
#include "support/RecordingMidiPlatform.h"
#include "support/Snapshot.h"
#include "support/TempSettingsFolder.h"

#include "persistence/FileMan.h"
#include "state/MidiCntrState.h"
#include "state/VirtualMidiPlatform.h"
#include "ui/panel/Check_But.h"
#include "ui/panel/Pictures.h"
#include "ui/panel/RateSlider.h"
#include "ui/panel/StsBut.h"
#include "ui/panel/StsLabel.h"
#include "ui/panel/StsResor.h"
#include "ui/panel/jCont.h"
#include "ui/window/MIDI_Setup.h"
#include "ui/window/MIDI_Sync.h"
#include "ui/window/ScanPanel.h"

#include <gtest/gtest.h>

namespace
{
    // The comparison lets whole lists of reports be checked with EXPECT_EQ.
    struct Report { int action, value; bool operator== (const Report& o) const { return action == o.action && value == o.value; } };

    class MidiSetup : public ::testing::Test
    {
    protected:
        // Order matters. The ports must exist before the emulated instrument connects to them by
        // name, and the platform must be installed before the state is built. The order of the
        // inputs fixes their numbers in the tests: the instrument is 1, the keyboard 2, and 0
        // stands for NONE.
        MidiSetup()
        {
            Pictures::buildAll();
            platform.createInput ("Prophet 6 Out");
            platform.createInput ("Keys Out");
            platform.createOutput ("Prophet 6 In");
            synth = std::make_unique<EmulatedProphet6> (platform, "Prophet 6 Out", "Prophet 6 In");
            MidiPlatform::install (&platform);
            state = std::make_unique<MidiCntrState>();
            state->ActivatePorts();
        }

        // The state goes first, while the platform it opened its ports on is still installed. Left
        // to the member destructors, it would go only after the platform had been uninstalled.
        ~MidiSetup() override
        {
            state.reset();
            synth.reset();
            MidiPlatform::install (nullptr);
        }

        // Records (action, value) of every report, carrying each out as the window does.
        struct Recorder : juce::ChangeListener
        {
            // With a state the recorder acts as the window does; without one it only notes the
            // reports. It unregisters itself in its destructor, so it must be declared after the
            // setup and go before it.
            explicit Recorder (MIDI_Setup& s, MidiCntrState* carryOutOn = nullptr) : setup (s), state (carryOutOn)
            {
                setup.addChangeListener (this);
            }
            ~Recorder() override { setup.removeChangeListener (this); }
            void changeListenerCallback (juce::ChangeBroadcaster*) override
            {
                // Action and value are read from the setup during the callback, so the setup must
                // have stored both before it notifies.
                seen.push_back ({ setup.action, setup.value });
                if (state != nullptr)
                {
                    MIDI_Setup::carryOut (*state, setup.action, setup.value);
                    // The boxes are refreshed after the action, so they show what the state
                    // accepted. A refused port choice falls back this way.
                    setup.updateFromState();
                }
            }
            MIDI_Setup& setup;
            MidiCntrState* state;
            std::vector<Report> seen;
        };

        // The waits follow the path of a message: out to the instrument, through its processing,
        // then back through the inputs. In another order, a reply still being produced could be
        // missed.
        void settle()
        {
            platform.findOutput ("Prophet 6 In")->waitUntilIdle (2000);
            synth->waitUntilIdle (2000);
            for (auto name : { "Prophet 6 Out", "Keys Out" })
                platform.findInput (name)->waitUntilDelivered (2000);
        }

        // Header, parameter block and F7, the form in which the instrument answers a poll. Handing
        // it to the state directly avoids any waiting.
        static ByteArray globalDump (const ByteArray& block)
        {
            ByteArray message { 0xF0, 0x01, 0x2D, 0x0F };
            for (auto b : block)
                message.push_back (b);
            message.push_back (0xF7);
            return message;
        }

        TempSettingsFolder folder;
        VirtualMidiPlatform platform;
        std::unique_ptr<EmulatedProphet6> synth;
        std::unique_ptr<MidiCntrState> state;
        StsResor resources;
    };

    TEST_F (MidiSetup, ClockModeNames)
    {
        const char* names[] = { "OFF", "OUT MASTER", "IN SLAVE", "SLAVE THRU", "SLAVE No SS" };
        for (int m = 0; m < 5; ++m)
            EXPECT_EQ (MIDI_Setup::ClockSet (m), names[m]);
        // A number outside the five names is shown as plain digits.
        EXPECT_EQ (MIDI_Setup::ClockSet (5), "5");
        EXPECT_EQ (MIDI_Setup::ClockSet (-1), "-1");
    }

    TEST_F (MidiSetup, ListsBeginWithNoneAndStoredDefaultsShowNone)
    {
        MIDI_Setup setup (*state, resources);
        EXPECT_EQ (setup.getList (MIDI_Setup::inputBox), juce::StringArray ({ "NONE", "Prophet 6 Out", "Keys Out" }));
        EXPECT_EQ (setup.getList (MIDI_Setup::controllerBox), juce::StringArray ({ "NONE", "Prophet 6 Out", "Keys Out" }));
        EXPECT_EQ (setup.getList (MIDI_Setup::outputBox), juce::StringArray ({ "NONE", "Prophet 6 In" }));

        // Fresh settings hold 255 for each port: no device is named.
        ASSERT_EQ (state->getINI_int8Val (0) & 0xff, 255);
        for (int box = 0; box < 3; ++box)
        {
            EXPECT_EQ (setup.getShownName (box), "NONE") << box;
            EXPECT_FALSE (setup.isLampOn (box)) << box;
        }

        // Menu ids are list positions plus 1, because JUCE's popup menu uses 0 for a menu closed
        // without a choice.
        const auto menu = setup.portMenu (MIDI_Setup::outputBox);
        juce::PopupMenu::MenuItemIterator items (menu);
        std::vector<std::pair<int, juce::String>> seen;
        while (items.next())
            seen.push_back ({ items.getItem().itemID, items.getItem().text });
        EXPECT_EQ (seen, (std::vector<std::pair<int, juce::String>> { { 1, "NONE" }, { 2, "Prophet 6 In" } }));

        setup.SetPortNames ({}, {});
        EXPECT_EQ (setup.getList (MIDI_Setup::inputBox), juce::StringArray ("NONE")) << "no device: the box cannot open";
    }

    TEST_F (MidiSetup, PortChoicesReportAndTheBoxesFollowTheState)
    {
        MIDI_Setup setup (*state, resources);
        Recorder reports (setup, state.get());

        // One step is a menu choice, the report it must cause, and the state after it. A byte of
        // -1 is the untouched 255, 0 is NONE, and anything higher is a port number.
        struct Step { int box, id; Report report; int inByte, outByte, controllerByte; bool inOpen, outOpen, controllerOpen; };
        const Step steps[] = {
            { MIDI_Setup::inputBox, 2, { 300, 1 }, 1, -1, -1, true, false, false },
            { MIDI_Setup::controllerBox, 2, { 301, 1 }, 1, -1, 0, true, false, false },   // same as the input: refused
            { MIDI_Setup::controllerBox, 3, { 301, 2 }, 1, -1, 2, true, false, true },
            { MIDI_Setup::inputBox, 3, { 300, 2 }, 2, -1, 0, true, false, false },         // takes the controller's port
            { MIDI_Setup::outputBox, 2, { 302, 1 }, 2, 1, 0, true, true, false },
            { MIDI_Setup::outputBox, 1, { 302, 0 }, 2, 0, 0, true, false, false },         // NONE closes it
        };
        // The steps build on each other. In the second, the controller asks for port 1, which the
        // input holds: the report still goes out, but the byte becomes 0 and the port stays
        // closed. In the fourth, the input takes port 2 and the controller loses it.
        for (const auto& s : steps)
        {
            reports.seen.clear();
            // The report carries the menu id less 1: id 3 is port 2.
            setup.portChosen (s.box, s.id);
            ASSERT_EQ (reports.seen, std::vector<Report> { s.report }) << s.box << "/" << s.id;
            EXPECT_EQ (state->getINI_int8Val (0), s.inByte);
            EXPECT_EQ (state->getINI_int8Val (1), s.outByte);
            EXPECT_EQ (state->getINI_int8Val (2), s.controllerByte);
            EXPECT_EQ (setup.isLampOn (MIDI_Setup::inputBox), s.inOpen);
            EXPECT_EQ (setup.isLampOn (MIDI_Setup::outputBox), s.outOpen);
            EXPECT_EQ (setup.isLampOn (MIDI_Setup::controllerBox), s.controllerOpen);
            EXPECT_EQ (setup.getSelection (MIDI_Setup::controllerBox), s.controllerByte) << "the box shows the state";
        }
        EXPECT_EQ (setup.getShownName (MIDI_Setup::inputBox), "Keys Out");
        EXPECT_EQ (setup.getShownName (MIDI_Setup::outputBox), "NONE");
        EXPECT_EQ (FileMan::OpenFileI (folder.settingsFile())[0], 2) << "port changes are saved";

        reports.seen.clear();
        // The output list has two entries, so its ids are 1 and 2. Id 0 is a closed menu. Neither
        // may cause a report.
        setup.portChosen (MIDI_Setup::outputBox, 3);   // beyond the list
        setup.portChosen (MIDI_Setup::outputBox, 0);
        EXPECT_TRUE (reports.seen.empty());
    }

    TEST_F (MidiSetup, SwitchesScanAndOkReportTheirCodes)
    {
        MIDI_Setup setup (*state, resources);
        Recorder reports (setup, state.get());

        // Each case ties a switch to its report code and to the settings byte the report changes.
        struct Case { Check_But& button; int code; int byte; };
        Case cases[] = { { setup.getProgChangeSwitch(), 212, 11 }, { setup.getInToHostSwitch(), 210, 10 },
                         { setup.getHostToOutSwitch(), 202, 4 }, { setup.getMonitoringSwitch(), 207, 8 },
                         { setup.getClockSwitch(), 206, 7 } };
        for (auto& c : cases)
        {
            // The start value is read from the switch, so the loop works for switches that begin
            // on as well as off.
            const int before = c.button.getValue() ? 1 : 0;
            reports.seen.clear();
            c.button.press();
            c.button.release();
            ASSERT_EQ (reports.seen, (std::vector<Report> { { c.code, 1 - before } })) << c.code;
            EXPECT_EQ (state->getINI_int8Val (c.byte), 1 - before) << c.code;
            // The second press brings the old value back, so each case leaves the state as it
            // found it.
            c.button.press();
            c.button.release();
            EXPECT_EQ (state->getINI_int8Val (c.byte), before) << c.code;
        }
        EXPECT_TRUE (state->thruHostToOut) << "the start value stands after two presses";
        EXPECT_FALSE (state->clockOn);

        // "Verify bank writes": on by default; its byte holds 0 for on, 1 for off, and is saved.
        auto& verify = setup.getVerifyWritesSwitch();
        EXPECT_TRUE (verify.getValue());
        // The switch starts on, so the first press turns it off and the second on again. The
        // report gives the switch's own value, while the byte holds the opposite.
        for (const bool on : { false, true })
        {
            reports.seen.clear();
            verify.press();
            verify.release();
            ASSERT_EQ (reports.seen, (std::vector<Report> { { 213, on ? 1 : 0 } }));
            EXPECT_EQ (state->getVerifyBankWrites(), on);
            EXPECT_EQ (state->getINI_int8Val (MidiCntrState::verifyWritesByte), on ? 0 : 1);
            EXPECT_EQ (FileMan::OpenFileI (folder.settingsFile())[MidiCntrState::verifyWritesByte], on ? 0 : 1) << "saved";
        }
        // Changed elsewhere: the switch shows the state's value.
        state->setVerifyBankWrites (false);
        setup.updateFromState();
        EXPECT_FALSE (verify.getValue());

        reports.seen.clear();
        setup.getScanButton().click();
        setup.getOkButton().click();
        EXPECT_EQ (reports.seen, (std::vector<Report> { { 211, 0 }, { 203, 0 } }));
        // False tells the caller that the code was not handled here.
        EXPECT_FALSE (MIDI_Setup::carryOut (*state, 211, 0)) << "the scan is the window's to show";

        // The scan button's state follows the panel and is set from outside, not by the click.
        setup.setScanShown (true);
        EXPECT_TRUE (setup.getScanButton().getValue());
        setup.setScanShown (false);
        EXPECT_FALSE (setup.getScanButton().getValue());
    }

    TEST_F (MidiSetup, ClockModeGoesToTheInstrumentAndIsNotSaved)
    {
        // Both directions must be open, or the mode would not reach the emulated instrument.
        state->Activate_MIDI_IN (1);
        state->midiOut->Activate_Port (1);
        MIDI_Setup setup (*state, resources);
        Recorder reports (setup, state.get());

        const auto savedBefore = FileMan::OpenFileI (folder.settingsFile());
        // Without this difference a save would write the same bytes again, and the comparison of
        // the file below could not notice it.
        state->setINI_int8Val (30, 7);   // a change in memory that a save would write
        setup.clockChosen (3);
        settle();

        // Menu id 3 is mode 2, \"IN SLAVE\". It travels as value 2 of the global parameter NRPN
        // 1027.
        EXPECT_EQ (reports.seen, (std::vector<Report> { { 303, 2 } }));
        EXPECT_EQ (setup.getClockSelector().getValueText(), "IN SLAVE");
        EXPECT_EQ (setup.getClockSelection(), 2);
        EXPECT_EQ (synth->getLastNrpn().number, 1027);
        EXPECT_EQ (synth->getLastNrpn().value, 2);
        EXPECT_EQ (FileMan::OpenFileI (folder.settingsFile()), savedBefore) << "nothing saved";

        // The five modes have the ids 1 to 5, so 6 and 0 are ignored and the count of reports
        // stays at one.
        setup.clockChosen (6);
        setup.clockChosen (0);
        EXPECT_EQ (reports.seen.size(), 1u);

        // The instrument's own mode, shown without a report.
        setup.setClockSelection (4);
        EXPECT_EQ (setup.getClockSelector().getValueText(), "SLAVE No SS");
        EXPECT_EQ (reports.seen.size(), 1u);
    }

    TEST_F (MidiSetup, LayoutCentredWithItsNoteAndAClockSwitchClearOfTheSelector)
    {
        MIDI_Setup setup (*state, resources);
        setup.ShowMe (1200, 800);
        // (1200 - 740) / 2 = 230 across, and (800 - 240 - 160) / 2 = 200 down.
        const auto o = setup.getBoxOrigin();
        EXPECT_EQ (o, juce::Point<int> (230, 200)) << "740 x 240 box and 160 of note, centred";
        EXPECT_EQ (setup.getBounds(), juce::Rectangle<int> (0, 0, 1200, 800));

        // Positions are given relative to the box and moved by its origin, so the expected values
        // hold for any window size.
        const auto at = [o] (int x, int y, int w, int h) { return juce::Rectangle<int> (o.x + x, o.y + y, w, h); };
        EXPECT_EQ (setup.getStatusLabel().getBounds(), at (14, 6, 400, 14));
        EXPECT_EQ (setup.getProgChangeSwitch().getBounds(), at (354, 22, 300, 18));
        EXPECT_EQ (setup.getMonitoringSwitch().getBounds(), at (354, 82, 300, 18));
        EXPECT_EQ (setup.getVerifyWritesSwitch().getBounds(), at (354, 102, 300, 18));
        EXPECT_FALSE (setup.getVerifyWritesSwitch().getBounds().intersects (setup.getSync().getBounds()));
        EXPECT_EQ (setup.getSync().getBounds(), at (320, 150, 310, 80));
        EXPECT_EQ (setup.getScanButton().getBounds(), at (646, 180, 60, 18));
        EXPECT_EQ (setup.getOkButton().getBounds(), at (646, 210, 60, 18));

        const auto clockSwitch = setup.getClockSwitch().getBounds();
        const auto selector = setup.getClockSelector().getBounds();
        // Only the position is compared; the width is covered by the two checks that follow.
        EXPECT_EQ (clockSwitch.getPosition(), at (20, 190, 0, 0).getPosition());
        EXPECT_LT (clockSwitch.getRight(), selector.getX()) << "a click on the selector never switches the clock";
        EXPECT_GE (clockSwitch.getWidth(), 30 + 60) << "room for the box and its caption";
        EXPECT_TRUE (at (150, 188, 150, 32).contains (selector));

        // Centring would give (600 - 740) / 2 = -70 and (300 - 400) / 2 = -50. Both are held at 0,
        // so the top-left corner of the box stays reachable.
        setup.ShowMe (600, 300);
        EXPECT_EQ (setup.getBoxOrigin(), juce::Point<int> (0, 0)) << "never off the top-left";

        struct Case { int x, y, box; };
        // Coordinates are relative to the box. The points probe the edges: 20 and 310 still belong
        // to a port box, 19 and 311 do not. 70 lies in the gap between the first two boxes, and
        // 165 below the third.
        const Case cases[] = { { 20, 40, 0 }, { 310, 64, 0 }, { 100, 90, 1 }, { 100, 114, 1 }, { 100, 150, 2 },
                               { 19, 50, -1 }, { 311, 50, -1 }, { 100, 70, -1 }, { 100, 165, -1 } };
        for (const auto& c : cases)
            EXPECT_EQ (MIDI_Setup::portBoxAt (c.x, c.y), c.box) << c.x << "," << c.y;
    }

    TEST_F (MidiSetup, LatencySectionFitsAndReportsItsValues)
    {
        EXPECT_EQ (MIDI_Sync::rateName (0), "44100 Hz");
        EXPECT_EQ (MIDI_Sync::rateName (5), "192000 Hz");
        EXPECT_EQ (MIDI_Sync::rateName (6), "");
        EXPECT_EQ (MIDI_Sync::modeName (400), "USER");
        EXPECT_EQ (MIDI_Sync::modeName (403), "LARGE");
        EXPECT_EQ (MIDI_Sync::modeName (0), "");

        MIDI_Sync sync;
        // The recorder reads the mode at the moment of each report, so the list shows the mode in
        // force at that time.
        ChangeRecorder reports (sync, [&] { return sync.getMode(); });
        for (auto* child : sync.getChildren())
            EXPECT_TRUE (juce::Rectangle<int> (0, 0, 310, 80).contains (child->getBounds())) << child->getBounds().toString();

        // No buffer ranges: the slider edits the sample rate's own delay.
        sync.SetMe (0, 0, { 10, 20, 30, 40, 50, 60, 70 }, 3);
        EXPECT_EQ (sync.getRateLabel().getText(), "96000 Hz");
        EXPECT_FALSE (sync.getModeLabel().isVisible());
        EXPECT_TRUE (sync.isDelayShown());
        EXPECT_EQ (sync.getSlider().getValue(), 40);
        sync.getSlider().ValueChanging (55);
        EXPECT_EQ (sync.getValues(), (std::vector<int> { 10, 20, 30, 55, 50, 60, 70 }));
        EXPECT_EQ (reports.seen, std::vector<int> { 0 });

        // With buffer ranges: the mode, and the USER delay only in USER mode.
        reports.clear();
        // The first argument turns the buffer ranges on and 402 is MEDIUM. The seventh value is
        // the USER delay, and the others belong to the sample rates.
        sync.SetMe (1, 402, { 1, 2, 3, 4, 5, 6, 7 }, 1);
        EXPECT_EQ (sync.getModeLabel().getText(), "MEDIUM");
        EXPECT_FALSE (sync.isDelayShown());
        EXPECT_FALSE (sync.getSlider().isVisible());
        // Choosing USER resets the seventh value from 7 to 0, so an earlier delay is not taken
        // over silently.
        sync.modeChosen (400);
        EXPECT_TRUE (sync.getSlider().isVisible());
        EXPECT_EQ (sync.getValues()[6], 0) << "USER starts from no delay";
        sync.getSlider().ValueChanging (120);
        EXPECT_EQ (sync.getValues()[6], 120);
        // The delay of the selected rate, index 1, keeps its 2: in USER mode the slider writes to
        // the seventh value only.
        EXPECT_EQ (sync.getValues()[1], 2);
        sync.modeChosen (403);
        // 12 is no mode. It changes nothing and sends no report, so the slider stays hidden as
        // LARGE left it.
        sync.modeChosen (12);
        EXPECT_FALSE (sync.getSlider().isVisible());
        // The first 400 is the choice of USER, the second the slider move, and 403 the change to
        // LARGE.
        EXPECT_EQ (reports.seen, (std::vector<int> { 400, 400, 403 }));

        // What the window stores from it.
        state->SetSyncModes (sync.getMode(), sync.getValues());
        // The settings hold the mode at 196 and the USER delay right behind it at 200. The delay
        // for rate index 1 is found at 176.
        EXPECT_EQ (state->getINI_int32Val (196), 403);
        EXPECT_EQ (state->getINI_int32Val (200), 120);
        EXPECT_EQ (state->getINI_int32Val (176), 2);
        EXPECT_EQ (state->getINI_int32Val (68), 333);
    }

    TEST_F (MidiSetup, APicture)
    {
        // Both ports are opened before the setup is built, so the picture shows named devices with
        // their lamps lit.
        state->SetMidiInPort (1);
        state->SetMidiOutPort (1);
        MIDI_Setup setup (*state, resources);
        setup.setStatus ("DSI:  PROPHET 6 KBD ON-LINE");
        setup.setClockSelection (1);
        // Over a stand-in for the editor, which the panel dims.
        struct Editor : juce::Component
        {
            void paint (juce::Graphics& g) override
            {
                g.fillAll (juce::Colour (0xff2b3034));
                g.setColour (juce::Colour (0xff8a949c));
                // The bright bars give the panel something to dim, so a missing or changed dimming
                // alters the picture.
                for (int x = 0; x < getWidth(); x += 40)
                    g.fillRect (x + 6, 300, 24, 90);
            }
        } editor;
        editor.setSize (800, 420);
        editor.addAndMakeVisible (setup);
        setup.ShowMe (800, 420);
        EXPECT_TRUE (Snapshot::matches (Snapshot::render (editor, 1.0f), "midi_setup_1x"));
        EXPECT_TRUE (Snapshot::matches (Snapshot::render (editor, 2.0f), "midi_setup_2x"));
        // The setup is only a child of the editor and not owned by it, so it is detached before
        // both leave scope.
        editor.removeChildComponent (&setup);
    }

    //==============================================================================
    TEST_F (MidiSetup, AGlobalDumpKeepsTheScanPairOnlyWhileTheScanIsScanning)
    {
        auto globals = EmulatedProphet6::defaultGlobalBlock();
        globals[6] = 1;   // a setting to fix: the panel stays with its warning
        MIDI_scan scan (*state);
        scan.startScan();
        // The test sets the pair under trial by hand, in place of a scan step. A global dump that
        // arrives during a scan proves this pair works, so it becomes the stored input and output.
        state->scanInPort = 2;
        state->scanOutPort = 1;
        state->Main_Dump (globalDump (globals));
        EXPECT_EQ (state->getINI_int8Val (0), 2);
        EXPECT_EQ (state->getINI_int8Val (1), 1);

        // The tick notices the answer, stops scanning and collects the warnings. From here on the
        // panel is still shown but no scan is running, and the next dump depends on that
        // difference.
        scan.tick();
        ASSERT_FALSE (scan.scanning);
        ASSERT_EQ (scan.warnings.size(), 1);
        ASSERT_TRUE (state->scanShown) << "the panel still shows the warning";

        // The user picks other ports; the poll's answer must not undo that.
        state->SetMidiInPort (1);
        // Input 1 and output 0 both differ from the pair that was found, 2 and 1, so a dump that
        // wrote the pair again would show up in either byte.
        state->SetMidiOutPort (0);
        state->Main_Dump (globalDump (globals));
        EXPECT_EQ (state->getINI_int8Val (0), 1);
        EXPECT_EQ (state->getINI_int8Val (1), 0);
    }

    class ScanOnScreen : public MidiSetup
    {
    protected:
        // Ticks until the scan leaves its scanning state, giving each pair time to answer.
        void runScan (ScanPanel& panel)
        {
            // The limit ends a scan that does not finish by itself. The check of the panel's look
            // after the call then fails, and the test run does not hang.
            for (int i = 0; i < 20 && panel.getScan().scanning; ++i)
            {
                panel.getScan().tick();
                // The reply has to be in before the next tick, or the scan could pass over a pair
                // that works.
                settle();
            }
        }
    };

    TEST_F (ScanOnScreen, ScanningThenNotConnected)
    {
        // The global answer now carries a device byte the state does not accept, so each pair
        // stays without a valid reply.
        synth->setDeviceByte (0x2E);   // something answers, but not a Prophet 6
        ScanPanel panel (*state);
        ChangeRecorder reports (panel);
        panel.startScan (1200, 40);
        // The panel is 600 wide and centred in 1200: (1200 - 600) / 2 = 300. It starts 15 below
        // the 40 passed in.
        EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (300, 55, 600, 100));
        EXPECT_EQ (panel.look(), ScanPanel::Look::scanning);
        EXPECT_FALSE (panel.getLink().isVisible());
        EXPECT_TRUE (Snapshot::matches (Snapshot::render (panel, 1.0f), "scan_scanning_1x"));

        runScan (panel);
        EXPECT_EQ (panel.look(), ScanPanel::Look::notConnected);
        EXPECT_TRUE (panel.getLink().isVisible());
        EXPECT_EQ (panel.getLink().getBounds(), juce::Rectangle<int> (350, 10, 150, 24));
        // A report would tell the window that the panel is finished.
        EXPECT_EQ (reports.count, 0) << "the panel stays for the user to read";
        EXPECT_TRUE (Snapshot::matches (Snapshot::render (panel, 1.0f), "scan_not_connected_1x"));
        EXPECT_TRUE (Snapshot::matches (Snapshot::render (panel, 2.0f), "scan_not_connected_2x"));
    }

    TEST_F (ScanOnScreen, FoundWithSettingsToFixThenDismissed)
    {
        auto globals = EmulatedProphet6::defaultGlobalBlock();
        // Each of these two values differs from what the editor needs and adds one warning line.
        globals[6] = 1;
        globals[7] = 0;
        synth->setGlobalBlock (globals);

        ScanPanel panel (*state);
        ChangeRecorder reports (panel, [&] { return panel.done ? 1 : 0; });
        panel.startScan (1200, 40);
        runScan (panel);

        EXPECT_EQ (panel.look(), ScanPanel::Look::warnings);
        EXPECT_EQ (panel.getHeight(), 90) << "two lines";
        // The ports are stored although there are warnings: the instrument was found, and only its
        // settings need a change.
        EXPECT_EQ (state->getINI_int8Val (0), 1);
        EXPECT_EQ (state->getINI_int8Val (1), 1);
        EXPECT_EQ (reports.count, 0);
        EXPECT_TRUE (Snapshot::matches (Snapshot::render (panel, 1.0f), "scan_warnings_1x"));

        // A single click at 300, 50, inside the panel of 600 by 90.
        const juce::MouseEvent click (juce::Desktop::getInstance().getMainMouseSource(), { 300.0f, 50.0f }, {}, 0.0f, 0.0f,
                                      0.0f, 0.0f, 0.0f, &panel, &panel, juce::Time(), { 300.0f, 50.0f }, juce::Time(), 1, false);
        panel.mouseDown (click);
        // The recorder reads done during the report, so the 1 shows that the flag was set before
        // the window was told.
        EXPECT_EQ (reports.seen, std::vector<int> { 1 }) << "one report, done";
        EXPECT_FALSE (state->scanScanning);
    }

    TEST_F (ScanOnScreen, FoundWithNothingToFixEndsByItself)
    {
        ScanPanel panel (*state);
        ChangeRecorder reports (panel, [&] { return panel.done ? 1 : 0; });
        panel.startScan (1200, 40);
        runScan (panel);
        // The default globals need no change, so there is nothing to read and the panel reports
        // its end without a click.
        EXPECT_EQ (reports.seen, std::vector<int> { 1 });
        EXPECT_EQ (panel.look(), ScanPanel::Look::done);
        EXPECT_EQ (state->getINI_int8Val (0), 1);
        EXPECT_EQ (state->getINI_int8Val (1), 1);
    }
}
