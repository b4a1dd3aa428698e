// The window's shortcuts and a focused control's keys: which key does what,
// and what the shortcuts do in a window on the emulated instrument.

#include "support/InstrumentOnPorts.h"
#include "support/Waiting.h"
#include "ui/panel/ControlKeys.h"
#include "ui/panel/ControlTips.h"
#include "ui/panel/PanelLayoutLogic.h"
#include "ui/window/MainComp.h"
#include "ui/window/PluginEditor.h"
#include "ui/window/WindowKeys.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
    using Action = WindowKeys::Action;
    using Key = ControlGestures::Key;
    // JUCE's command modifier is Ctrl on Windows and Linux and Cmd on macOS, so the same tables
    // hold on each platform.
    constexpr int cmd = juce::ModifierKeys::commandModifier, shift = juce::ModifierKeys::shiftModifier,
                  alt = juce::ModifierKeys::altModifier;
    // Plain const, because JUCE defines these key codes per platform in its own sources and they
    // are not compile-time constants here.
    const int left = juce::KeyPress::leftKey, right = juce::KeyPress::rightKey, up = juce::KeyPress::upKey;

    // Builds a key press with optional modifiers and typed character. A text of 0 means that the
    // key produced no character.
    juce::KeyPress press (int code, int mods = 0, juce::juce_wchar text = 0)
    {
        return juce::KeyPress (code, juce::ModifierKeys (mods), text);
    }
}

// Checks the mapping alone, with no window. The modifiers must match exactly: Ctrl+Right steps the
// program, but adding Alt gives no action. Shift turns undo into redo, yet cancels the write
// shortcut.
TEST (WindowKeys, ActionOfEachKey)
{
    struct Case { int code; int mods; juce::juce_wchar text; Action expected; };
    // The control characters in the last rows are the capital's code less 64: C is 67, giving 3,
    // and Z is 90, giving 26 or 0x1A. The Ctrl+X row shows that such a character alone is not
    // enough to be taken as a shortcut.
    const Case cases[] = {
        { right, cmd, 0, Action::nextProgram },
        { left, cmd, 0, Action::previousProgram },
        { right, 0, 0, Action::none },                 // a focused control's step
        { left, cmd | shift, 0, Action::none },
        { right, cmd | alt, 0, Action::none },
        { up, cmd, 0, Action::none },
        { 'C', cmd, 'c', Action::copyProgram },
        { 'V', cmd, 'v', Action::pasteProgram },
        { 'S', cmd, 's', Action::write },
        { 'S', 0, 's', Action::none },
        { 'S', cmd | shift, 'S', Action::none },
        { 'Z', cmd, 'z', Action::undo },
        { 'Z', cmd | shift, 'Z', Action::redo },
        // As X11 sends them: the letter as the key code and a control character.
        { 'c', cmd, 0x03, Action::copyProgram },
        { 'v', cmd, 0x16, Action::pasteProgram },
        { 's', cmd, 0x13, Action::write },
        { 'z', cmd, 0x1A, Action::undo },
        { 'x', cmd, 0x18, Action::none },
    };
    for (const auto& c : cases)
        EXPECT_EQ (WindowKeys::actionFor (press (c.code, c.mods, c.text)), c.expected)
            << "code " << c.code << " mods " << c.mods;
}

// Programs are numbered 0 to 999 across ten banks of a hundred, and a step past either end comes
// round to the other.
TEST (WindowKeys, ProgramStepsWrapRoundTheTenBanks)
{
    struct Case { int number, delta, expected; };
    // The last case needs a true modulus: 5 - 1000 is -995, and C++'s % would leave it negative,
    // while the wrapped answer is 5.
    const Case cases[] = { { 0, 1, 1 }, { 99, 1, 100 }, { 999, 1, 0 }, { 0, -1, 999 }, { 500, -1, 499 }, { 5, -1000, 5 } };
    for (const auto& c : cases)
        EXPECT_EQ (WindowKeys::steppedProgram (c.number, c.delta), c.expected) << c.number << " " << c.delta;
}

TEST (ControlKeys, KeyOfEachPressAndTheWindowsKeysLeftAlone)
{
    // An empty optional means the control does not take the key, which leaves it to the window.
    struct Case { int code; int mods; std::optional<Key> expected; };
    // Shift does not change what an arrow does, while Ctrl and Alt take the key away from the
    // control. Without that, a focused knob would swallow the program steps.
    const Case cases[] = {
        { up, 0, Key::up },
        { right, 0, Key::up },
        { juce::KeyPress::downKey, 0, Key::down },
        { left, 0, Key::down },
        { juce::KeyPress::pageUpKey, 0, Key::pageUp },
        { juce::KeyPress::pageDownKey, 0, Key::pageDown },
        { juce::KeyPress::homeKey, 0, Key::home },
        { juce::KeyPress::endKey, 0, Key::end },
        { up, shift, Key::up },
        { right, cmd, std::nullopt },      // the next program
        { left, cmd, std::nullopt },
        { up, alt, std::nullopt },
        { 'a', 0, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ControlKeys::keyFor (press (c.code, c.mods)), c.expected) << "code " << c.code << " mods " << c.mods;
}

TEST (ControlKeys, TheTooltipsNameTheShortcuts)
{
    // The expected text is built by the same shortcut helper the tips use, so the test does not
    // depend on how a platform names its modifier.
    EXPECT_TRUE (ControlTips::command (969).contains (ControlTips::shortcut ("S")));
    EXPECT_TRUE (ControlTips::command (73).contains (ControlTips::shortcut ("C")));
    EXPECT_TRUE (ControlTips::command (73).contains (ControlTips::shortcut ("V")));
    EXPECT_TRUE (ControlTips::command (99).contains (ControlTips::shortcut ("Right")));
    EXPECT_TRUE (ControlTips::control ("MISC VOLUME", "5", false, {}, true).contains ("Page Up/Down"));
}

//==============================================================================
namespace
{
    void pump (int ms = 20) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    // Fixture with an open editor on the emulated instrument. Keys go straight to the main
    // component, so no real keyboard focus is needed.
    class WindowShortcuts : public ::testing::Test,
                            public InstrumentOnPorts
    {
    protected:
        WindowShortcuts()
        {
            state.aboutShownOnce = true;
            editor = std::make_unique<VantorAudioProcessorEditor> (*processor);
            pump();
        }

        MainComp& main() { return editor->getMainComp(); }
        // Returns whether the window consumed the key, which is not the same as the key having an
        // effect. Ctrl is the default modifier.
        bool key (int code, int mods = cmd, juce::juce_wchar text = 0) { return main().keyPressed (press (code, mods, text)); }
        StsCont& control (int index)
        {
            auto& panel = *main().getPanel();
            return *panel.getSection (PanelLayout::sectionForUpdate (state.params, index))->findControl (index);
        }
        void select (int bank, int program)
        {
            main().getLibrarian().Action_Bank ({ '[', bank, program });
            settle();
            pump();
        }

        std::unique_ptr<VantorAudioProcessorEditor> editor;
    };
}

// Steps across a bank border in both directions, then checks state, LCD, edit buffer and
// instrument after each key, since all four must show the same program.
TEST_F (WindowShortcuts, CtrlArrowsStepTheProgramRoundTheBanksOnPanelAndInstrument)
{
    select (0, 98);
    struct Step { int code; int bank, program; const char* lcd; };
    // Starting at 98, the keys lead to 99, over the border to 100 and back to 99.
    const Step steps[] = {
        { right, 0, 99, "U 099" }, { right, 1, 0, "U 100" }, { left, 0, 99, "U 099" },
    };
    for (const auto& s : steps)
    {
        EXPECT_TRUE (key (s.code));
        settle();
        pump();
        EXPECT_EQ (state.currentBank, s.bank) << s.lcd;
        EXPECT_EQ (state.currentProgram, s.program) << s.lcd;
        EXPECT_EQ (main().getPanel()->getLCD().getNumberText(), s.lcd);
        EXPECT_EQ (state.editBuffer->Patch_Get(), state.banks[(size_t) s.bank]->GetData (s.program)) << s.lcd;
        EXPECT_EQ (synth.getCurrentBank(), s.bank) << s.lcd;
    }

    // The step left from the very first program wraps to bank 9, program 99, which is 9 * 100 + 99
    // = 999.
    select (0, 0);
    EXPECT_TRUE (key (left));
    settle();
    EXPECT_EQ (state.currentBank * 100 + state.currentProgram, 999);
}

// Copies a program, changes a knob and pastes the copy back, then opens the write dialog and
// checks that the same keys no longer touch the program.
TEST_F (WindowShortcuts, CopyPasteAndWriteAsTheirMenusDoAndNothingChangesUnderTheWriteDialog)
{
    select (0, 7);
    auto& cutoff = control (19);
    const int copied = cutoff.getValue();
    // As X11 sends Ctrl+C: the letter and a control character.
    EXPECT_TRUE (key ('c', cmd, 0x03));
    EXPECT_EQ (main().getLibrarian().copyBufferRecord(), state.editBuffer->Patch_Get());

    // Goes to whichever end lies away from the copied value, so the knob surely moves: from 100 it
    // goes to the minimum, from 40 to the maximum.
    cutoff.applyKey (copied > 80 ? Key::home : Key::end);
    cutoff.timerCallback();
    ASSERT_NE (cutoff.getValue(), copied);

    EXPECT_TRUE (key ('V', cmd, 'v'));
    settle();
    ASSERT_TRUE (waitFor ([&] { pump (5); return cutoff.getValue() == copied; }));
    EXPECT_EQ (state.Program_Param_Get (19), copied);
    // The paste's history entry may arrive after the knob has moved, so it is awaited separately.
    ASSERT_TRUE (waitFor ([&] { pump (5); return processor->getUndoHistory().undoText() == "Undo Paste"; }))
        << processor->getUndoHistory().undoText();

    EXPECT_TRUE (key ('s', cmd, 0x13));
    pump();
    ASSERT_TRUE (main().isWriteShown());

    // The write dialog holds the edit buffer: the program stays, no paste lands.
    const auto before = state.editBuffer->Patch_Get();
    // The window still takes both keys, hence the true results, but they must do nothing while the
    // dialog is open.
    EXPECT_TRUE (key (right));
    EXPECT_TRUE (key ('v', cmd, 0x16));
    settle();
    pump();
    EXPECT_EQ (state.currentProgram, 7);
    EXPECT_EQ (state.editBuffer->Patch_Get(), before);
    // A plain letter is no shortcut, so it is passed on even with the dialog open.
    EXPECT_FALSE (key ('a', 0, 'a'));
}
