/*
 * Turns a key press into one of the ControlGestures steps: modified keys are ruled out first, then
 * the key code is compared, and whatever matches nothing gives an empty optional.
 */
#include "ui/panel/ControlKeys.h"

namespace ControlKeys
{
std::optional<ControlGestures::Key> keyFor (const juce::KeyPress& key)
{
    using ControlGestures::Key;
    const auto mods = key.getModifiers();
    // Shift is not tested, so Shift+Up still gives Key::up. JUCE's command modifier is Cmd on
    // macOS and Ctrl elsewhere.
    if (mods.isCommandDown() || mods.isCtrlDown() || mods.isAltDown())
        return std::nullopt;

    const int code = key.getKeyCode();
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)    return Key::up;
    if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)   return Key::down;
    if (code == juce::KeyPress::pageUpKey)                                    return Key::pageUp;
    if (code == juce::KeyPress::pageDownKey)                                  return Key::pageDown;
    if (code == juce::KeyPress::homeKey)                                      return Key::home;
    if (code == juce::KeyPress::endKey)                                       return Key::end;
    return std::nullopt;
}
}
