#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's look-and-feel: dark popup menus and text boxes lettered in the
// embedded typefaces. One instance per process is installed as JUCE's default
// while any editor lives, so no component falls back to a system font.
class VantorLookAndFeel : public juce::LookAndFeel_V2
{
public:
    VantorLookAndFeel();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;
    juce::Font getPopupMenuFont() override;

    // Shared instance; use ScopedDefault to install it for an editor's life.
    static VantorLookAndFeel& instance();

    class ScopedDefault
    {
    public:
        ScopedDefault();
        ~ScopedDefault();
    };
};
