/*
 * Gives menus, text boxes, labels and tooltips dark colours and answers JUCE's typeface requests
 * with the embedded faces. One shared instance serves all editors. ScopedDefault counts them,
 * installs the instance with the first and puts the earlier default back with the last.
 */
#include "ui/panel/VantorLookAndFeel.h"

#include "ui/panel/VantorFonts.h"

namespace
{
    // Names that stand for the list face; everything else (Calibri, the
    // default sans-serif and any other name) letters in the panel face.
    bool isListFaceName (const juce::String& name)
    {
        // The space in "Arial " lets in family names such as "Arial Black" without matching longer
        // words that merely begin with those letters.
        return name.equalsIgnoreCase ("Arial") || name.equalsIgnoreCase ("Liberation Sans")
            || name.equalsIgnoreCase ("Helvetica") || name.startsWithIgnoreCase ("Arial ");
    }

    bool wantsBold (const juce::Font& font)
    {
        // The search in the style string also catches joined names such as "SemiBold".
        return font.isBold() || font.getTypefaceStyle().containsIgnoreCase ("Bold");
    }
}

VantorLookAndFeel::VantorLookAndFeel()
{
    using juce::Colour;
    setColour (juce::PopupMenu::backgroundColourId, Colour (0xff1c1d20));
    setColour (juce::PopupMenu::textColourId, Colour (0xffe2e2e2));
    setColour (juce::PopupMenu::headerTextColourId, Colour (0xff8fc9e6));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Colour (0xff2f5f78));
    setColour (juce::PopupMenu::highlightedTextColourId, Colour (0xffffffff));

    setColour (juce::TextEditor::backgroundColourId, Colour (0xff101113));
    setColour (juce::TextEditor::textColourId, Colour (0xffeeeeee));
    setColour (juce::TextEditor::highlightColourId, Colour (0xff2f5f78));
    setColour (juce::TextEditor::highlightedTextColourId, Colour (0xffffffff));
    setColour (juce::TextEditor::outlineColourId, Colour (0xff5a5a5a));
    setColour (juce::TextEditor::focusedOutlineColourId, Colour (0xff8fc9e6));
    setColour (juce::CaretComponent::caretColourId, Colour (0xffffffff));

    setColour (juce::Label::textColourId, Colour (0xffe2e2e2));
    setColour (juce::TooltipWindow::backgroundColourId, Colour (0xff1c1d20));
    setColour (juce::TooltipWindow::textColourId, Colour (0xffe2e2e2));
    setColour (juce::TooltipWindow::outlineColourId, Colour (0xff5a5a5a));
    setColour (juce::ResizableWindow::backgroundColourId, Colour (0xff141414));
}

juce::Typeface::Ptr VantorLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Each family has just a plain and a bold face, so any other style is reduced to one of these
    // two.
    const int style = wantsBold (font) ? juce::Font::bold : juce::Font::plain;
    return isListFaceName (font.getTypefaceName()) ? VantorFonts::listTypeface (style)
                                                   : VantorFonts::panelTypeface (style);
}

juce::Font VantorLookAndFeel::getPopupMenuFont()
{
    return VantorFonts::list (15.0f);
}

VantorLookAndFeel& VantorLookAndFeel::instance()
{
    // Lives until the process ends, so the pointer JUCE holds as its default outlasts each editor.
    static VantorLookAndFeel shared;
    return shared;
}

namespace
{
    // Message thread only, like every editor's life.
    int editorsAlive = 0;
    juce::LookAndFeel* previousDefault = nullptr;
}

VantorLookAndFeel::ScopedDefault::ScopedDefault()
{
    // Only the step from 0 to 1 saves the old default. A second editor doing so would save this
    // shared instance and lose the real one.
    if (editorsAlive++ == 0)
    {
        previousDefault = &juce::LookAndFeel::getDefaultLookAndFeel();
        juce::LookAndFeel::setDefaultLookAndFeel (&instance());
        // Faces found by name before now came from the old default.
        juce::Typeface::clearTypefaceCache();
    }
}

VantorLookAndFeel::ScopedDefault::~ScopedDefault()
{
    // Editors may close in any order: with two open, the first to go leaves the count at 1 and
    // changes nothing.
    if (--editorsAlive == 0)
    {
        // Restoring this instance as its own predecessor would leave it installed, so null is
        // passed instead and JUCE goes back to its built-in default.
        juce::LookAndFeel::setDefaultLookAndFeel (previousDefault == &instance() ? nullptr : previousDefault);
        previousDefault = nullptr;
        // Faces cached while this instance was the default would otherwise still be found by name
        // afterwards.
        juce::Typeface::clearTypefaceCache();
    }
}
