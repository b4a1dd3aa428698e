/*
 * Builds a small text entry box whose two outcomes are both button clicks. Return and Escape are
 * turned into clicks on OK and Cancel, so a listener has one path to handle for mouse and
 * keyboard. The clicks are posted to the message loop rather than made inside the key callback.
 * The starting text passes through allowedText, which applies the same limits as the field's input
 * filter.
 */
#include "ui/window/RenameCnt.h"

#include "ui/panel/StsBut.h"
#include "ui/panel/VantorFonts.h"

namespace
{
    // Every character the program record can hold in its name.
    juce::String printableAscii()
    {
        juce::String chars;
        for (juce::juce_wchar c = 32; c <= 126; ++c)
            chars += juce::String::charToString (c);
        return chars;
    }
}

RenameCnt::RenameCnt (int x, int y, const juce::String& text)
{
    okButton = std::make_unique<StsBut> ("OK", commandOk);
    cancelButton = std::make_unique<StsBut> ("Cancel", commandCancel);
    okButton->InitializeMe (130, 26, 50, 18);
    cancelButton->InitializeMe (0, 26, 50, 18);
    addAndMakeVisible (*okButton);
    addAndMakeVisible (*cancelButton);

    editor->setMultiLine (false);
    editor->setReturnKeyStartsNewLine (false);
    editor->setReadOnly (false);
    editor->setScrollbarsShown (false);
    editor->setCaretVisible (true);
    editor->setPopupMenuEnabled (true);
    editor->setSelectAllWhenFocused (true);
    editor->setFont (VantorFonts::list (14.0f));
    editor->setInputRestrictions (maxLength, printableAscii());
    editor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff282626));
    editor->setColour (juce::TextEditor::textColourId, juce::Colours::white);
    editor->setColour (juce::TextEditor::highlightColourId, juce::Colour (0x40ffffff));
    editor->setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    editor->setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff5a6a74));
    editor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xff35c5f4));
    editor->setColour (juce::CaretComponent::caretColourId, juce::Colours::white);
    // The field's filter applies to typing and pasting; the first text is cleaned the same way.
    editor->setText (allowedText (text), false);
    editor->setBounds (0, 0, width, 24);
    // OK and Cancel delete this box: they run after the field's own key
    // handling has finished, never inside it.
    editor->onReturnKey = [this] { pressLater (*okButton); };
    editor->onEscapeKey = [this] { pressLater (*cancelButton); };
    addAndMakeVisible (*editor);

    setBounds (x, y, width, height);
}

// Defined here because the header only forward-declares StsBut, and unique_ptr needs the complete
// type to delete it.
RenameCnt::~RenameCnt() = default;

juce::String RenameCnt::allowedText (const juce::String& text)
{
    juce::String kept;
    for (auto c : text)
    {
        // The limit counts kept characters, not read ones: with 3 unprintable characters followed
        // by 17 printable ones, the first 16 printable ones are kept.
        if (kept.length() >= maxLength)
            break;
        if (c >= 32 && c <= 126)
            kept += juce::String::charToString (c);
    }
    return kept;
}

void RenameCnt::pressLater (StsBut& button)
{
    // The box may be gone when the call runs. The raw button pointer is covered by the same check,
    // since the box owns both buttons.
    juce::MessageManager::callAsync ([box = juce::Component::SafePointer<RenameCnt> (this), target = &button]
    {
        if (box != nullptr)
            target->click();
    });
}

void RenameCnt::visibilityChanged()
{
    // This is also called on hiding, and a visible box inside a hidden parent is not showing;
    // focus can be taken only on screen.
    if (isShowing())
        editor->grabKeyboardFocus();
}

void RenameCnt::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff221414));
}
