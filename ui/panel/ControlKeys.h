#pragma once

#include "ui/panel/ControlGestures.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The keys a focused panel control takes: Up and Right step up, Down and
// Left step down, Page Up/Down move a tenth of the range, Home and End go to
// the minimum and maximum. A key held with Ctrl, Cmd or Alt is the window's
// (Ctrl+Left / Ctrl+Right change the program), so it is left to bubble up.
namespace ControlKeys
{
    std::optional<ControlGestures::Key> keyFor (const juce::KeyPress& key);
}
