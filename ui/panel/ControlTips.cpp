/*
 * Assembles the panel's tooltip texts from plain strings and keeps no state. A control's tip grows
 * line by line from what the caller says it supports, while a command's tip is picked by its
 * number and takes its key names from shortcut, so they suit the platform.
 */
#include "ui/panel/ControlTips.h"

namespace ControlTips
{
// The prefix is chosen at compile time. This only spells the shortcut and binds no key.
juce::String shortcut (const juce::String& key)
{
   #if JUCE_MAC
    return "Cmd+" + key;
   #else
    return "Ctrl+" + key;
   #endif
}

juce::String control (const juce::String& title, const juce::String& valueText, bool drags,
                      const juce::String& basicValueText, bool takesKeys)
{
    // An empty value leaves the title without a trailing colon. Each later line brings its own
    // newline, so any of them can be left out without a gap.
    auto text = valueText.isEmpty() ? title : title + ": " + valueText;
    if (drags)
        text << "\nShift-drag or Shift-wheel: fine steps";
    if (basicValueText.isNotEmpty())
        text << "\nDouble-click: basic program's value (" << basicValueText << ")";
    if (takesKeys)
        text << "\nClick, then arrow keys: step; Page Up/Down: large steps; Home/End: minimum/maximum";
    return text;
}

juce::String command (int command)
{
    switch (command)
    {
        case 99:  return "Show or hide the program banks\n" + shortcut ("Left") + " / " + shortcut ("Right")
                         + ": previous / next program";
        case 75:  return "Open and save program and bank files";
        case 73:  return "Copy, paste, rename and initialize programs\n" + shortcut ("C") + " / " + shortcut ("V")
                         + ": copy the panel's program / paste it onto the panel";
        case 77:  return "MIDI ports, channel and clock";
        case 729: return "Programs of the host's session";
        case 701: return "Send a program or bank to the instrument";
        case 71:  return "Receive a program or bank from the instrument";
        case 969: return "Write the panel's program to a slot (" + shortcut ("S") + ")";
        case 808: return "Panel style and view options";
        default:  return {};
    }
}

juce::String cornerHandle()
{
    return "Drag to resize the window";
}
}
