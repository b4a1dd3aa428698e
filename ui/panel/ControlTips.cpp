#include "ui/panel/ControlTips.h"

namespace ControlTips
{
juce::String control (const juce::String& title, const juce::String& valueText, bool drags,
                      const juce::String& basicValueText)
{
    auto text = valueText.isEmpty() ? title : title + ": " + valueText;
    if (drags)
        text << "\nShift-drag or Shift-wheel: fine steps";
    if (basicValueText.isNotEmpty())
        text << "\nDouble-click: basic program's value (" << basicValueText << ")";
    return text;
}

juce::String command (int command)
{
    switch (command)
    {
        case 99:  return "Show or hide the program banks";
        case 75:  return "Open and save program and bank files";
        case 73:  return "Copy, paste, rename and initialize programs";
        case 77:  return "MIDI ports, channel and clock";
        case 729: return "Programs of the host's session";
        case 701: return "Send a program or bank to the instrument";
        case 71:  return "Receive a program or bank from the instrument";
        case 969: return "Write the panel's program to a slot";
        case 808: return "Panel style and view options";
        default:  return {};
    }
}

juce::String cornerHandle()
{
    return "Drag to resize the window";
}
}
