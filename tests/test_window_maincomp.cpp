// The editor window without a screen: a real processor and controller state,
// the emulated instrument on virtual ports, and the message loop pumped.

#include "plugin/PluginProcessor.h"
#include "state/UpdateWords.h"
#include "state/VirtualMidiPlatform.h"
#include "support/EmulatedProphet6.h"
#include "support/RecordingMidiPlatform.h"
#include "support/TempSettingsFolder.h"
#include "support/Waiting.h"
#include "ui/window/MainComp.h"
#include "ui/keyboard/KeyboardLogic.h"
#include "ui/panel/CorButton.h"
#include "ui/window/MIDI_Setup.h"
#include "ui/window/PluginEditor.h"
#include "ui/window/BankComp.h"
#include "ui/keyboard/KeyBrd.h"
#include "ui/panel/LCD_Comp.h"
#include "ui/panel/PanelLayoutLogic.h"
#include "ui/panel/StsBut.h"
#include "ui/window/WriteSnd.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>

namespace
{
    // Counts change messages, so a test can tell whether a call announced a change and how often.
    struct ChangeCounter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
        int calls = 0;
    };

    void pump (int ms = 20) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    // Fixture with a processor, an emulated instrument and virtual ports, but no window: each test
    // opens and closes its own. The MIDI ports exist but stay inactive until connect is called, so
    // a test is off line by default.
    class Window : public ::testing::Test
    {
    protected:
        // This body runs after the members are built, so the ports appear when the instrument and
        // processor already exist. The names are the instrument's view: its Out is the program's
        // input.
        Window()
        {
            platform.createInput ("Prophet 6 Out");
            platform.createOutput ("Prophet 6 In");
        }

        // Activates both directions. Tests that need answers from the instrument call this before
        // opening the window, whose poll would otherwise go nowhere.
        void connect()
        {
            state.Activate_MIDI_IN (1);
            state.midiOut->Activate_Port (1);
        }

        // Hands the window to the caller; resetting or dropping the pointer closes it while the
        // processor and its state live on.
        std::unique_ptr<VantorAudioProcessorEditor> open()
        {
            auto editor = std::make_unique<VantorAudioProcessorEditor> (processor);
            pump();
            return editor;
        }

        // Searches everything received since the last clear for the poll. F0 and F7 are the start
        // and end of a system exclusive message, and the whole message must match, so a longer one
        // with the same beginning does not count.
        bool pollWentOut()
        {
            for (const auto& m : synth.getReceivedMessages())
                if (m == ByteArray { 0xF0, 0x01, 0x2D, 0x0E, 0xF7 })
                    return true;
            return false;
        }

        // The order of these members matters. They are destroyed in reverse, so the processor goes
        // first, while the platform, the ports and the settings folder it uses still exist.
        TempSettingsFolder folder;
        VirtualMidiPlatform platform;
        EmulatedProphet6 synth { platform, "Prophet 6 Out", "Prophet 6 In" };
        ScopedMidiPlatform installed { platform };
        VantorAudioProcessor processor;
        MidiCntrState& state = processor.getState();
    };
}

// Opens two windows on one processor. The About overlay and the forced option belong to the first
// window alone, while the poll is sent by both.
TEST_F (Window, FirstWindowOfAnInstanceShowsAboutForcesTheOptionAndPolls)
{
    connect();
    ASSERT_FALSE (state.windowBuilt);
    // Switched off first, so that finding it on afterwards proves the window did it.
    state.progChangeAutomation = false;

    {
        auto editor = open();
        auto& main = editor->getMainComp();
        EXPECT_TRUE (main.isAboutShown());
        EXPECT_TRUE (state.aboutShownOnce);
        EXPECT_TRUE (state.progChangeAutomation) << "forced on by the first window";
        EXPECT_TRUE (state.windowBuilt);
        EXPECT_TRUE (waitFor ([&] { return pollWentOut(); }, 3000));
        // The answer reaches the status caption through the message loop, so each try pumps.
        EXPECT_TRUE (waitFor ([&] { pump(); return main.getStatusCaption() == StatusCaption::online; }, 3000))
            << "the instrument answered the poll";
    }

    // The option is switched off and the record cleared again; otherwise the first window's
    // results would satisfy the checks on the second.
    state.progChangeAutomation = false;
    synth.clearReceived();

    auto again = open();
    EXPECT_FALSE (again->getMainComp().isAboutShown()) << "once per instance";
    EXPECT_FALSE (state.progChangeAutomation) << "forced once per instance";
    EXPECT_TRUE (waitFor ([&] { return pollWentOut(); }, 3000)) << "every window polls";
}

// The scan panel opens by itself for fresh settings, and its mark in the state must go when the
// window is destroyed. A second window on the same processor does not open it again.
TEST_F (Window, ReinitialisedSettingsOffLineOpenTheScanOnceAndClosingClearsItsMark)
{
    // As when the settings file was missing or short.
    state.settingsInitialised = true;

    {
        auto editor = open();
        EXPECT_TRUE (editor->getMainComp().isScanShown());
        EXPECT_TRUE (state.scanShown);
    }
    EXPECT_FALSE (state.scanShown) << "the mark goes with the scan panel";

    auto again = open();
    EXPECT_FALSE (again->getMainComp().isScanShown());
}

TEST_F (Window, SettingsReadFromAFileOpenNoScan)
{
    state.settingsInitialised = false;
    auto editor = open();
    EXPECT_FALSE (editor->getMainComp().isScanShown());
    EXPECT_FALSE (state.scanShown);
}

// About closes on a timer while the scan is still open. The timed close must remove its own
// overlay and leave the scan and its mark as they are.
TEST_F (Window, AboutsTimedCloseLeavesARunningScanAlone)
{
    state.settingsInitialised = true;
    synth.setDropPredicate ([] (const ByteArray&) { return true; });   // nobody answers: the scan runs on
    auto editor = open();
    auto& main = editor->getMainComp();
    ASSERT_TRUE (main.isAboutShown());
    ASSERT_TRUE (main.isScanShown());

    // The limit of 4 s leaves room beyond the 2 s timer for a slow machine.
    EXPECT_TRUE (waitFor ([&] { return ! main.isAboutShown(); }, 4000)) << "closes after 2 s";
    EXPECT_TRUE (main.isScanShown());
    EXPECT_TRUE (state.scanShown);
}

// Update words are meant for an open window. Those posted while none is open must be dropped, so a
// later window does not act on old ones, but parameter changes still have to reach the state.
TEST_F (Window, WordsPostedWithoutAWindowAreNotReplayed)
{
    state.settingsInitialised = false;
    auto editor = open();
    editor.reset();

    // A progress word and a whole-program word for a window that is gone.
    state.Internal_UpdInt (UpdateWords::transferProgress + 7u * 256u + 41u);
    state.Internal_UpdInt (UpdateWords::wholeProgram);
    state.Program_Param_Set (19, 77);
    EXPECT_TRUE (state.takeUpdates().empty()) << "nobody listens: the words are dropped";
    EXPECT_EQ (state.Program_Param_Get (19), 77) << "the state itself changes";

    // Posted just before the new window opens, the closest a stale word can come to being
    // replayed.
    state.Internal_UpdInt (UpdateWords::wholeProgram);
    editor = open();
    auto& main = editor->getMainComp();
    EXPECT_TRUE (main.getProgressCaption().isEmpty());
    EXPECT_FALSE (main.isProgressBarShown());

    // With the window open but no progress bar, a progress word moves nothing.
    state.Internal_UpdInt (UpdateWords::transferProgress + 7u * 256u + 41u);
    pump();
    EXPECT_TRUE (main.getProgressCaption().isEmpty());
    EXPECT_FALSE (main.isProgressBarShown());
}

// Closes the window while replies are still arriving. Destroying it has to end the transfer, and
// replies that come later must not bring the transfer or its bar back to life in the next window.
TEST_F (Window, ClosingDuringABankReceptionAndReopeningIsSafe)
{
    connect();
    state.settingsInitialised = false;
    synth.setReplyDelayMs (20);   // long enough to close in the middle

    auto editor = open();
    // The bar is shown before the transfer starts, because closing the bar with its window is what
    // ends the transfer.
    editor->getMainComp().showProgressBar (0);
    state.Receive_Bank_PRG (2);
    // Waits until a few programs have arrived, so the window is closed in the middle and not
    // before the first reply.
    ASSERT_TRUE (waitFor ([&] { return state.transferProgram > 3; }, 5000));
    ASSERT_TRUE (editor->getMainComp().isProgressBarShown());

    editor.reset();
    EXPECT_FALSE (state.transferActive) << "the transfer ends with its progress bar";

    editor = open();
    // At a reply delay of 20 ms, 300 ms is ample time for a message still under way to arrive at
    // the new window.
    pump (300);
    auto& main = editor->getMainComp();
    EXPECT_FALSE (main.isProgressBarShown());
    EXPECT_FALSE (state.transferActive);
    EXPECT_EQ (state.transferKind, -1);
}

// The open dialog is marked in the processor's state, which outlives the window. Closing the
// window must clear the mark, or host program changes would go on being treated as if the dialog
// were there.
TEST_F (Window, ClosingWithTheHostUpdateDialogOpenClearsItsMark)
{
    state.settingsInitialised = false;
    {
        auto editor = open();
        editor->getMainComp().Action_Button (729);
        ASSERT_TRUE (state.hostUpdateShown);
        ASSERT_TRUE (editor->getMainComp().isHostUpdateShown());
    }
    EXPECT_FALSE (state.hostUpdateShown);

    // Host program changes reach the panel again.
    state.takeUpdates();
    processor.setCurrentProgram (3);
    EXPECT_EQ (state.hostProgram, 3);
    EXPECT_TRUE (state.editorCodes.empty());
}

// While the write dialog is open, the buttons for the other overlays have no effect. Once WRITE
// has closed it, they work again.
TEST_F (Window, TheWriteDialogGuardsEveryOtherOverlay)
{
    state.settingsInitialised = false;
    auto editor = open();
    auto& main = editor->getMainComp();
    // About opens with the first window. It is closed here so that the check further down tells
    // whether the about button opened it.
    main.Show_Window (MainComp::idAbout, false, 0);

    main.Action_Button (969);
    ASSERT_TRUE (main.isWriteShown());

    main.Action_Button (77);     // MIDI
    main.Action_Button (99);     // BANKS
    main.Action_Button (729);    // HOST
    main.Action_Button (968);    // about
    EXPECT_FALSE (main.isMidiSetupShown());
    EXPECT_FALSE (main.isBankBrowserShown());
    EXPECT_FALSE (main.isHostUpdateShown());
    EXPECT_FALSE (state.hostUpdateShown);
    EXPECT_FALSE (main.isAboutShown());
    EXPECT_TRUE (main.isWriteShown());

    main.Action_Button (969);
    EXPECT_FALSE (main.isWriteShown()) << "WRITE closes it";

    main.Action_Button (77);
    EXPECT_TRUE (main.isMidiSetupShown()) << "and the others work again";
    main.Action_Button (77);
    EXPECT_TRUE (main.isMidiSetupShown()) << "the MIDI button does not close the setup";
    main.Config_MIDI (203, 0);
    EXPECT_FALSE (main.isMidiSetupShown()) << "its OK does";
}

TEST_F (Window, ParameterWordsAreAppliedInOrderInOnePass)
{
    state.settingsInitialised = false;
    auto editor = open();
    auto* panel = editor->getMainComp().getPanel();
    ASSERT_NE (panel, nullptr);

    StsCont* control = nullptr;
    // Which section holds a parameter is searched for, not assumed. The search ends at the first
    // hit and skips sections that do not exist.
    for (int s = 0; s < EditorPanel::numSections && control == nullptr; ++s)
        if (auto* section = panel->getSection (s))
            control = section->findControl (20);
    ASSERT_NE (control, nullptr);

    // Sets the control directly to learn the text of each value; the check that they differ keeps
    // the comparison below from passing by chance.
    panel->UpdateControl (20, 10, false);
    const auto text10 = control->getValueText();
    panel->UpdateControl (20, 77, false);
    const auto text77 = control->getValueText();
    ASSERT_NE (text10, text77);

    // Two words before the message thread runs: both applied, in order.
    for (const auto& [first, second, expected] : { std::tuple { 77, 10, text10 }, std::tuple { 10, 77, text77 } })
    {
        state.Internal_UpdInt (UpdateWords::parameterWord (20, first));
        state.Internal_UpdInt (UpdateWords::parameterWord (20, second));
        pump();
        EXPECT_EQ (control->getValueText(), expected) << first << " then " << second;
    }
}

// Switches the style back and forth. Choosing the current style must change nothing; a real switch
// replaces the panel and its size limits and alters the window only where the new limits demand
// it.
TEST_F (Window, ViewMenuSwitchesStyleRebuildsThePanelAndTheLimits)
{
    state.settingsInitialised = false;
    state.set_EditStyle (1);
    auto editor = open();
    auto& main = editor->getMainComp();
    ChangeCounter counter;
    // The counter is declared after the editor and so is destroyed before it. It has to be removed
    // at the end of the test, or the main component would keep a dangling listener.
    main.addChangeListener (&counter);

    const auto* before = main.getPanelComponent();
    main.viewStyleChosen (1);    // horizontal already
    EXPECT_EQ (counter.calls, 0);
    EXPECT_EQ (main.getPanelComponent(), before);

    // The window keeps its size where the new style fits in it; the
    // vertical panel takes what is above the keyboard and pages.
    const auto horizontalWindow = editor->getBounds();
    ASSERT_EQ (horizontalWindow.getWidth(), 1000);
    main.viewStyleChosen (2);
    EXPECT_TRUE (state.is_VER());
    // Read without a pump, so the listener must have been called by the time viewStyleChosen
    // returns.
    EXPECT_EQ (counter.calls, 1);
    EXPECT_EQ (editor->getBounds(), horizontalWindow);
    ASSERT_NE (editor->getConstrainer(), nullptr);
    EXPECT_EQ (editor->getConstrainer()->getMaximumWidth(), 1190);
    EXPECT_EQ (editor->getConstrainer()->getMaximumHeight(), 902);
    EXPECT_EQ (main.getPanelHeight(), horizontalWindow.getHeight() - main.getKeyboardHeight());

    editor->setSize (1190, 902);
    pump();
    // 902 less the keyboard's 172 leaves 730.
    EXPECT_EQ (main.getPanelHeight(), 730) << "the full vertical panel";

    // Too tall for the horizontal style: as tall as it may be, as wide as it was.
    main.viewStyleChosen (1);
    EXPECT_TRUE (state.is_HOR());
    EXPECT_EQ (editor->getConstrainer()->getMaximumWidth(), 2426);
    // The height falls from 902 to the horizontal limit of 672, a panel of 500 over a keyboard of
    // 172. The width of 1190 is within the limits and stays.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1190, 672));

    // Too wide for the vertical style.
    editor->setSize (2426, 672);
    pump();
    main.viewStyleChosen (2);
    // Here the width is cut from 2426 to the vertical limit of 1190, and the height of 672 is
    // allowed.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1190, 672));
    main.removeChangeListener (&counter);
}

TEST_F (Window, GeometryIsStoredAndTheScaleFollowsTheWindowWidth)
{
    state.settingsInitialised = false;
    state.set_EditStyle (1);
    {
        auto editor = open();
        editor->setSize (1213, 600);
        pump();
        auto& main = editor->getMainComp();
        // 1213 is half the full width of 2426. The scale is stored as a whole number of
        // thousandths, so 0.5 becomes 500.
        EXPECT_FLOAT_EQ (state.windowScale, 0.5f);
        EXPECT_EQ (main.getKeyboardHeight(), 172) << "the strip keeps its readable size";
        EXPECT_EQ (main.getKeyboardTop(), main.getPanelHeight()) << "the keyboard right under the panel";
        EXPECT_LE (editor->getHeight(), main.getPanelHeight() + main.getKeyboardHeight())
            << "a horizontal window shrinks to its content";
        EXPECT_EQ (state.getINI_int32Val (WindowSizing::Keys::windowWidth), 1213);
        EXPECT_EQ (state.getINI_int32Val (WindowSizing::Keys::windowScale), 500);

        // The bank browser shrinks the panel to its title bar: that is not
        // the panel size to keep.
        const int panelHeight = state.getINI_int32Val (WindowSizing::Keys::panelHeight);
        main.Action_Button (99);
        ASSERT_TRUE (main.isBankBrowserShown());
        EXPECT_EQ (main.getPanelHeight(), state.TBar_Height());
        editor->setSize (1300, editor->getHeight());
        pump();
        EXPECT_EQ (state.getINI_int32Val (WindowSizing::Keys::panelHeight), panelHeight);
    }

    // The browser was open when the first window closed. The new window takes the last width but
    // opens with a normal panel, clearly taller than the title bar.
    auto again = open();
    EXPECT_EQ (again->getWidth(), 1300) << "opens at the stored size";
    EXPECT_FALSE (again->getMainComp().isBankBrowserShown());
    EXPECT_GT (again->getMainComp().getPanelHeight(), state.TBar_Height() + 14);
}

// The zoom is a transform on the main component: the layout keeps its own size, and the window is
// that size times the zoom. What is stored is the layout size and the zoom, each on its own.
TEST_F (Window, TheZoomDrawsTheLayoutLargerKeepsItAndGivesWayToTheScreen)
{
    state.settingsInitialised = false;
    state.set_EditStyle (0);
    juce::Rectangle<int> layout;
    {
        auto editor = open();
        auto& main = editor->getMainComp();
        layout = main.getBounds();
        main.zoomChosen (150);
        pump();
        EXPECT_EQ (main.getBounds(), layout) << "the same layout";
        EXPECT_EQ (editor->getBounds(), (juce::Rectangle<int> (0, 0, layout.getWidth() * 3 / 2, layout.getHeight() * 3 / 2)));
        // The limits grow with the zoom: 1190 * 1.5 = 1785 across and 298 * 1.5 = 447 down.
        EXPECT_EQ (editor->getConstrainer()->getMaximumWidth(), 1785);
        EXPECT_EQ (editor->getConstrainer()->getMinimumHeight(), 447);

        // A drag of the window's corner resizes the layout by the zoom's share.
        editor->setSize (1500, 1200);
        pump();
        // The window's 1500 x 1200 divided by 1.5 gives a layout of 1000 x 800.
        EXPECT_EQ (main.getWidth(), 1000);
        EXPECT_EQ (main.getHeight(), 800);
        EXPECT_EQ (state.getINI_int32Val (WindowSizing::Keys::windowWidth), 1000) << "the layout size is kept";
        EXPECT_EQ (main.getPanelHeight(), 800 - main.getKeyboardHeight());
    }
    EXPECT_EQ (state.getINI_int32Val (WindowSizing::Keys::zoom), 150);

    // The next window opens at the zoom; one the screen cannot hold shows
    // less of the layout at the same zoom.
    {
        auto again = open();
        EXPECT_EQ (again->getBounds(), juce::Rectangle<int> (0, 0, 1500, 1200));
        EXPECT_EQ (again->getMainComp().getTransform(), juce::AffineTransform::scale (1.5f));
        // Set after the window has opened, so that the next zoom is the first step to meet the
        // small screen. At 200 % the layout of 1000 x 800 would need 2000 x 1600; it is cut to
        // 1600 x 900, leaving a layout of 800 x 450.
        state.monitorArea = { 0, 0, 1600, 900 };
        again->getMainComp().zoomChosen (200);
        pump();
        EXPECT_EQ (again->getBounds(), juce::Rectangle<int> (0, 0, 1600, 900));
        EXPECT_EQ (again->getMainComp().getBounds(), juce::Rectangle<int> (0, 0, 800, 450));
        EXPECT_EQ (again->getConstrainer()->getMaximumHeight(), 900);

        // Going back to 100 % keeps the reduced layout and does not restore the earlier 1000 x
        // 800.
        again->getMainComp().zoomChosen (100);
        pump();
        EXPECT_EQ (again->getBounds(), juce::Rectangle<int> (0, 0, 800, 450));
        EXPECT_EQ (again->getMainComp().getTransform(), juce::AffineTransform());
    }
}

// Uses no fixture, because it needs two processors one after the other over the same settings
// folder.
TEST (WindowZoom, ComesBackWithTheSettingsFile)
{
    TempSettingsFolder folder;
    VirtualMidiPlatform platform;
    ScopedMidiPlatform installed { platform };
    juce::Rectangle<int> layout;
    {
        // The block ends the first editor and processor before the second is built, so the zoom
        // can reach the second only through the stored settings.
        VantorAudioProcessor processor;
        processor.getState().settingsInitialised = false;
        VantorAudioProcessorEditor editor (processor);
        pump();
        editor.getMainComp().zoomChosen (125);
        pump();
        layout = editor.getMainComp().getBounds();
    }

    VantorAudioProcessor processor;
    processor.getState().settingsInitialised = false;
    VantorAudioProcessorEditor editor (processor);
    pump();
    EXPECT_EQ (editor.getZoom(), 125);
    EXPECT_EQ (editor.getMainComp().getBounds(), layout);
    // A tolerance of one pixel, because the integer division drops the fraction: 1001 * 5 / 4
    // gives 1251 for 1251.25.
    EXPECT_NEAR (editor.getWidth(), layout.getWidth() * 5 / 4, 1);
    EXPECT_NEAR (editor.getHeight(), layout.getHeight() * 5 / 4, 1);
}

// Drives the handle by hand. Every movement is measured from the press, the least height is 308,
// and the window and keyboard follow the panel.
TEST_F (Window, CornerDragAndReleaseRescaleTheHorizontalPanel)
{
    state.settingsInitialised = false;
    state.set_EditStyle (1);
    auto editor = open();
    editor->setSize (2426, 672);
    pump();
    auto& main = editor->getMainComp();
    auto& corner = main.getPanel()->getCorner();

    corner.pressAt (45);
    EXPECT_EQ (main.getPanelHeight(), 500) << "the press proposes the height as it is";
    corner.dragBy (-100);
    EXPECT_EQ (main.getPanelHeight(), 400);
    corner.dragBy (-150);
    EXPECT_EQ (main.getPanelHeight(), 350) << "the whole movement from the press, not added up";
    corner.releaseBy (-300);
    // 500 - 300 would be 200, so the lower limit of 308 applies.
    EXPECT_EQ (main.getPanelHeight(), 308) << "raised to the least height";
    EXPECT_EQ (corner.getPercentText(), juce::String ("53%"));
    EXPECT_EQ (main.getKeyboardTop(), 308);
    EXPECT_EQ (editor->getHeight(), 308 + 172);
    // The scale is stored in thousandths and cut off, not rounded: 220 / 412 is 0.5339..., giving
    // 533, and the same share reads 53% on the handle.
    EXPECT_EQ (state.getINI_int32Val (28), (int) (220.0f / 412.0f * 1000.0f));
}

// The corner handle: the wide horizontal one resizes from its right part,
// the square vertical one from anywhere on it.
TEST (CornerHandle, HitAreasOfBothStyles)
{
    struct Case { int width; int x; bool resizes; };
    // For the wide handles the border fits three quarters of the width: 37.5 at width 50, so 38 is
    // the first hit, and 39 at width 52. The square handle takes every x from 0 to 13; 14 is
    // already outside.
    const Case cases[] = {
        { 50, 0, false }, { 50, 36, false }, { 50, 37, false }, { 50, 38, true }, { 50, 49, true },
        { 52, 38, false }, { 52, 39, true },
        { 14, 0, true }, { 14, 7, true }, { 14, 13, true }, { 14, 14, false },
    };
    for (const auto& c : cases)
    {
        CorButton corner;
        corner.setSize (c.width, 14);
        corner.setPanelSize (500, 400);
        EXPECT_EQ (corner.startsResizeAt (c.x), c.resizes) << c.width << " at " << c.x;
        // A press in the resizing part must start the resize mode, and a press on the left part
        // the other one.
        corner.pressAt (corner.startsResizeAt (c.x) ? CornerGesture::gripLeft : 0);
        EXPECT_EQ (corner.getMode(), c.resizes ? CornerGesture::modePress : CornerGesture::modeLeftPress) << c.width << " at " << c.x;
    }
}

// Whatever the window's size, the panel, its bars and handle and the whole
// keyboard lie inside it; the vertical bar stays while the seven rows do not
// fit, and a narrow vertical window scrolls its rows sideways.
TEST_F (Window, EverySizeKeepsPanelBarsHandleAndKeyboardInside)
{
    struct Case { bool horizontal; int width, height; };
    const Case cases[] = {
        { false, 454, 298 }, { false, 700, 500 }, { false, 1190, 600 }, { false, 1190, 902 }, { false, 1000, 902 },
        { true, 454, 298 }, { true, 1190, 500 }, { true, 2426, 672 }, { true, 1600, 400 },
    };
    state.settingsInitialised = false;
    for (const auto& c : cases)
    {
        state.set_EditStyle (c.horizontal ? 1 : 0);
        // Each case opens a fresh window and closes it at the end of the round, so the style set
        // just before is the one it is built with.
        auto editor = open();
        editor->setSize (c.width, c.height);
        pump();
        auto& main = editor->getMainComp();
        auto* panel = main.getPanel();
        auto* keys = main.getKeyboard();
        ASSERT_NE (panel, nullptr);
        ASSERT_NE (keys, nullptr);
        const auto window = editor->getLocalBounds();
        // Names both the size asked for and the size received, since the window may adjust its
        // height.
        const auto what = juce::String (c.horizontal ? "horizontal " : "vertical ") + juce::String (c.width) + " x "
                        + juce::String (c.height) + " -> " + window.toString();

        EXPECT_TRUE (window.contains (keys->getBounds())) << what << " keyboard " << keys->getBounds().toString();
        EXPECT_LE (panel->getBottom(), keys->getY()) << what;
        EXPECT_TRUE (window.contains (panel->getBounds())) << what << " panel " << panel->getBounds().toString();
        EXPECT_TRUE (panel->getLocalBounds().contains (panel->getCorner().getBounds())) << what;
        EXPECT_TRUE (panel->getCorner().isVisible()) << what;
        EXPECT_EQ (keys->getPad().getRight(), keys->getWidth()) << "the key row fills its strip: " << what;

        if (! c.horizontal)
        {
            // The rows are 1113 wide and the vertical bar takes 14, so below 1127 they must scroll
            // sideways. The seven rows need 700 below the title bar, and 14 more when the sideways
            // bar takes its strip.
            const bool sideways = c.width < 1113 + 14;
            const bool rowsFit = panel->getHeight() >= state.TBar_Height() + 700 + (sideways ? 14 : 0);
            EXPECT_EQ (panel->getVerticalBar().isVisible(), ! rowsFit) << what;
            EXPECT_EQ (panel->getHorizontalBar().isVisible(), c.width < 1113 + 14) << what;
            if (panel->getHorizontalBar().isVisible())
            {
                // The far end of the sideways bar brings the widest row's right edge in.
                panel->getHorizontalBar().SetPosition (panel->getHorizontalBar().getMaximum());
                const auto* right = panel->getSection (10);
                EXPECT_LE (right->getRight(), panel->getWidth() - 14) << what;
                EXPECT_GE (right->getX(), 0) << what;
                panel->getHorizontalBar().SetPosition (0);
            }
        }
        else
        {
            // The window is as tall as panel and keyboard together, kept between 298 and 672.
            EXPECT_EQ (editor->getHeight(), juce::jlimit (298, 672, panel->getHeight() + keys->getHeight()))
                << "a horizontal window follows its panel: " << what;
        }
    }
}

// Whatever the window's size, the panel's scroll bars bring every control
// fully into the part of the panel one sees: below the title bar, clear of
// the bars and the handle, and in the vertical style clear of the top row
// that stays put. Sideways and up-down placement are independent, so each
// axis is searched on its own bar.
TEST_F (Window, EverySizeLetsTheBarsBringEveryControlIntoView)
{
    struct Case { bool horizontal; int width, height; };
    const Case cases[] = {
        { false, 454, 298 }, { false, 600, 400 }, { false, 1190, 500 }, { false, 1190, 298 }, { false, 800, 350 },
        { false, 1190, 902 }, { false, 1000, 902 }, { true, 454, 298 }, { true, 600, 400 }, { true, 1190, 500 }, { true, 2426, 672 },
    };
    state.settingsInitialised = false;
    for (const auto& c : cases)
    {
        state.set_EditStyle (c.horizontal ? 1 : 0);
        auto editor = open();
        editor->setSize (c.width, c.height);
        pump();
        auto* panel = editor->getMainComp().getPanel();
        ASSERT_NE (panel, nullptr);
        const auto what = juce::String (c.horizontal ? "horizontal " : "vertical ") + juce::String (c.width) + " x "
                        + juce::String (c.height) + ", panel " + panel->getBounds().toString();

        auto& hbar = panel->getHorizontalBar();
        auto& vbar = panel->getVerticalBar();
        // The part of the panel where controls count as visible: the title bar is cut off here,
        // and the bars and the handle below.
        auto seen = panel->getLocalBounds().withTrimmedTop (state.TBar_Height());
        if (! c.horizontal && vbar.isVisible())
            seen.setRight (vbar.getX());
        if (hbar.isVisible() || c.horizontal)
            seen.setBottom (juce::jmin (hbar.isVisible() ? hbar.getY() : seen.getBottom(), panel->getCorner().getY()));

        // Both flags start false and, once set, stay set over all later bar positions.
        struct Reach { bool across = false, down = false; };
        // Keyed by the control's address, which holds only while this case's panel exists; the
        // maps are therefore made anew for each case.
        std::map<const StsCont*, Reach> reach;
        std::map<const StsCont*, juce::String> names;
        auto visit = [&] (bool across)
        {
            // In the vertical style the top row stays put while the others scroll beneath it, so a
            // scrolling control counts as visible only below that row.
            const auto* topRow = panel->getSection (17);
            const auto topRowBottom = c.horizontal || ! topRow->isVisible() ? seen.getY()
                                                                            : juce::jmax (seen.getY(), topRow->getBottom());
            for (int s = 0; s < EditorPanel::numSections; ++s)
            {
                const auto* section = panel->getSection (s);
                const auto design = ObjProgramClass::sectionRectOf (s, c.horizontal);
                if (design.left < 0 || design.width <= 0)
                    continue;   // not part of this style's panel
                const bool staysPut = ! c.horizontal && PanelLayout::isVerticalTopRow (s);
                for (const auto& control : section->getControls())
                {
                    if (! control->isVisible())
                        continue;   // a knob shown only in place of another
                    // A control's bounds are relative to its section; adding the section's
                    // position gives panel coordinates, the same as the visible area.
                    const auto b = control->getBounds() + section->getPosition();
                    names[control.get()] = "section " + juce::String (s) + " parameter "
                                         + juce::String (control->getParameter()) + " " + b.toString();
                    // The lookup creates the entry even when no check succeeds, so a control that
                    // never comes into view is still in the map and gets reported.
                    auto& r = reach[control.get()];
                    if (across)
                        r.across = r.across || (section->isVisible() && b.getX() >= seen.getX() && b.getRight() <= seen.getRight());
                    else
                        r.down = r.down || (b.getY() >= (staysPut ? seen.getY() : topRowBottom) && b.getBottom() <= seen.getBottom());
                }
            }
        };
        const int hmax = hbar.isVisible() ? hbar.getMaximum() : 0;
        // Steps by 4 but always ends on the maximum: for 10 the positions are 0, 4, 8 and 10, then
        // 11 ends the loop. With no bar the range is 0 and one visit is made.
        for (int p = 0; p <= hmax; p = p == hmax ? p + 1 : juce::jmin (hmax, p + 4))
        {
            if (hbar.isVisible())
                hbar.SetPosition (p);
            visit (true);
        }
        // Back to the start, so the vertical search runs from one fixed sideways position.
        if (hbar.isVisible())
            hbar.SetPosition (0);
        const int vmax = ! c.horizontal && vbar.isVisible() ? (int) vbar.getMaximum() : 0;
        for (int p = 0; p <= vmax; ++p)
        {
            if (vbar.isVisible())
                vbar.SetPosition (p);
            visit (false);
        }
        // Without this, a panel with no controls found would pass, as the loop below would have
        // nothing to check.
        ASSERT_FALSE (reach.empty()) << what;
        for (const auto& [control, r] : reach)
        {
            EXPECT_TRUE (r.across) << what << ": no sideways position shows " << names[control];
            EXPECT_TRUE (r.down) << what << ": no up-down position shows " << names[control];
        }
    }
}

// Dragging the horizontal handle down and back to 100 % brings the window
// back with the panel: keyboard, scroll bar and handle inside.
TEST_F (Window, HorizontalHandleBackTo100BringsTheWindowBack)
{
    state.settingsInitialised = false;
    state.set_EditStyle (1);
    auto editor = open();
    editor->setSize (1600, 672);
    pump();
    auto& main = editor->getMainComp();
    auto& corner = main.getPanel()->getCorner();

    corner.pressAt (45);
    // A release without a drag must apply the whole movement itself: 500 - 300 is raised to 308.
    corner.releaseBy (-300);
    pump();
    EXPECT_EQ (main.getPanelHeight(), 308);
    EXPECT_EQ (editor->getHeight(), 308 + 172);

    corner.pressAt (45);
    corner.dragBy (100);
    EXPECT_EQ (editor->getHeight(), main.getPanelHeight() + 172) << "the window follows the drag";
    // The movement counts from the second press, at 308. With 400 added that is 708, which is held
    // at the full height of 500.
    corner.releaseBy (400);
    pump();
    EXPECT_EQ (corner.getPercentText(), juce::String ("100%"));
    EXPECT_EQ (main.getPanelHeight(), 500);
    EXPECT_EQ (editor->getHeight(), 672);
    EXPECT_EQ (main.getKeyboard()->getBottom(), 672);
    EXPECT_TRUE (main.getPanel()->getHorizontalBar().isVisible());
    EXPECT_EQ (main.getPanel()->getHorizontalBar().getBottom(), 500);
    EXPECT_EQ (main.getPanel()->getCorner().getBottom(), 500);
}

// The bank browser and the MIDI setup leave the keyboard whole, lit and
// playable; received notes light its keys.
TEST_F (Window, KeyboardStaysPlayableUnderBrowserAndSetupAndShowsReceivedNotes)
{
    connect();
    state.settingsInitialised = false;
    state.set_EditStyle (1);
    auto editor = open();
    editor->setSize (1190, 672);
    pump();
    auto& main = editor->getMainComp();
    auto* keys = main.getKeyboard();

    // Presses and releases a key near its lower edge, then waits for both messages. The keys count
    // from note 24, so key 0 sends 24 and key 12 sends 36. The statuses 0x90 and 0x80 are note on
    // and note off on the first channel.
    const auto playKey = [&] (int key)
    {
        synth.clearReceived();
        auto& pad = keys->getPad();
        const auto b = KeyboardLogic::keyBounds (key, pad.getRow());
        pad.getOverlay().pressAt ((float) b.getCentreX(), (float) b.getHeight() - 10.0f);
        pad.getOverlay().release();
        const auto has = [&] (juce::uint8 status)
        {
            for (const auto& m : synth.getReceivedMessages())
                if (! m.empty() && m[0] == status && m.size() > 1 && m[1] == 24 + key)
                    return true;
            return false;
        };
        return waitFor ([&] { return has (0x90) && has (0x80); });
    };

    main.Action_Button (99);
    ASSERT_TRUE (main.isBankBrowserShown());
    EXPECT_EQ (keys->getBottom(), editor->getHeight()) << "the whole keyboard under the browser";
    EXPECT_EQ (main.getBankWindow()->getBottom(), keys->getY());
    EXPECT_TRUE (playKey (0));
    main.Action_Button (99);

    main.Action_Button (77);
    ASSERT_TRUE (main.isMidiSetupShown());
    EXPECT_EQ (main.getMidiSetup()->getBottom(), keys->getY()) << "the dim ends above the keyboard";
    EXPECT_TRUE (playKey (12));
    main.Action_Button (77);
    EXPECT_TRUE (main.isMidiSetupShown());

    // From the instrument: the last on or off of each key shows.
    synth.clearReceived();
    // Key 5 is left on, while key 7 gets its on and off before the message loop runs, so only its
    // last state counts.
    state.Internal_NoteOn (1, 24 + 5, 90);
    state.Internal_NoteOn (3, 24 + 7, 90);
    state.Internal_NoteOff (3, 24 + 7);
    EXPECT_TRUE (waitFor ([&] { return keys->getPad().getKeyObj (5).isLit(); }));
    // Checked after key 5 has lit, when the notes posted with it have had their turn; otherwise an
    // unlit key could simply be one not yet updated.
    EXPECT_FALSE (keys->getPad().getKeyObj (7).isLit());
}
// The write dialog as the window lays it out, in both styles and at the
// smallest and largest window: the LCD clear of the grid's first row, every
// child inside the dialog and none over another.
TEST_F (Window, TheWriteDialogsPartsStayApartInBothStyles)
{
    state.settingsInitialised = false;
    for (const int style : { 1, 0 })
    {
        state.set_EditStyle (style);
        auto editor = open();
        auto& main = editor->getMainComp();
        const auto* constrainer = editor->getConstrainer();
        ASSERT_NE (constrainer, nullptr);
        // The limits come from the window's own constrainer, so the test follows them if they
        // change.
        for (const auto size : { juce::Point<int> (constrainer->getMinimumWidth(), constrainer->getMinimumHeight()),
                                 juce::Point<int> (constrainer->getMaximumWidth(), constrainer->getMaximumHeight()) })
        {
            editor->setSize (size.x, size.y);
            pump();
            main.show_Write (true);
            auto* dialog = main.getWriteDialog();
            ASSERT_NE (dialog, nullptr);
            // A function, so the text is built only when a check fails.
            const auto why = [&] { return "style " + std::to_string (style) + " at " + size.toString().toStdString(); };

            const auto lcd = dialog->getLCD().getBounds(), grid = dialog->getGrid().getBounds();
            EXPECT_LE (lcd.getBottom(), grid.getY()) << why() << ": the LCD covers the grid's first row";
            EXPECT_GT (grid.getHeight(), 0) << why();
            std::vector<juce::Rectangle<int>> parts { lcd, grid, dialog->getCancelButton().getBounds(),
                                                      dialog->getConfirmButton().getBounds() };
            for (int j = 0; j < WriteSnd::numBankButtons; ++j)
                parts.push_back (dialog->getBankButton (j).getBounds());
            // Compares each part with the dialog's area and with every later part, so no pair is
            // tested twice.
            for (size_t i = 0; i < parts.size(); ++i)
            {
                // A window narrower than the design (582 + 70) cuts the right column off: only the overlap counts there.
                if (dialog->getWidth() >= 652)
                    EXPECT_TRUE (dialog->getLocalBounds().contains (parts[i])) << why() << ": part " << i << " outside the dialog";
                for (size_t k = i + 1; k < parts.size(); ++k)
                    EXPECT_FALSE (parts[i].intersects (parts[k])) << why() << ": parts " << i << " and " << k << " overlap";
            }
            // Closed before the next size, so each round lays out a new dialog; the pointer from
            // this round is not used again.
            main.show_Write (false);
        }
    }
}
