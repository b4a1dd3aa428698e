#pragma once

#include <juce_core/juce_core.h>

// The tooltip texts of the panel: a control's name and value and what its
// gestures do, the app bar's buttons and the corner handle. Plain strings so
// tests read them without a window.
namespace ControlTips
{
    // "LOW PASS FILTER CUTOFF: 70", then, for a control that drags, the fine
    // drag and, with a basic value text, what a double-click gives.
    juce::String control (const juce::String& title, const juce::String& valueText, bool drags,
                          const juce::String& basicValueText);

    // What each app bar command button (AppBar::commands) does; empty for
    // another command.
    juce::String command (int command);

    juce::String cornerHandle();
}
