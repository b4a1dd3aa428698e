#pragma once

#include <juce_core/juce_core.h>

// The tooltip texts of the panel: a control's name and value and what its
// gestures do, the app bar's buttons and the corner handle. Plain strings so
// tests read them without a window.
namespace ControlTips
{
    // "LOW PASS FILTER CUTOFF: 70", then, for a control that drags, the fine
    // drag, with a basic value text what a double-click gives and, for one
    // that takes keys, the keys.
    juce::String control (const juce::String& title, const juce::String& valueText, bool drags,
                          const juce::String& basicValueText, bool takesKeys = false);

    // A window shortcut as the platform writes it: "Ctrl+S" (Cmd on macOS).
    juce::String shortcut (const juce::String& key);

    // What each app bar command button (AppBar::commands) does; empty for
    // another command.
    juce::String command (int command);

    juce::String cornerHandle();
}
