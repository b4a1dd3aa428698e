/*
 * Shows an import report by splitting its text at the last blank line: what comes before fills a
 * read-only list, and the lines after it are joined into the title. The constructor fills the
 * children and then sets the bounds, which leads to resized. That stores the box rectangle, which
 * paint reads afterwards.
 */
#include "ui/window/ImportReportBox.h"

#include "ui/panel/VantorFonts.h"
#include "ui/window/OverlayBox.h"

namespace
{
    constexpr int titleHeight = 34, buttonArea = 44;
}

namespace
{
    // The report lists the files, a blank line, then the totals (and an error, if any).
    int totalsStart (const juce::String& text)
    {
        // Trailing newlines are trimmed first so that they are not taken for the separator. The 2
        // skips both newline characters. Without a blank line the result is 0, so the whole report
        // becomes the title and the list stays empty.
        const int blank = text.trimEnd().lastIndexOf ("\n\n");
        return blank < 0 ? 0 : blank + 2;
    }
}

ImportReportBox::ImportReportBox (const juce::String& reportText, int W, int H)
    : title (juce::StringArray::fromLines (reportText.substring (totalsStart (reportText)).trim()).joinIntoString (" - "))
{
    list.setMultiLine (true, false);
    list.setReadOnly (true);
    list.setScrollbarsShown (true);
    list.setCaretVisible (false);
    list.setFont (VantorFonts::list (14.0f));
    list.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff202326));
    list.setColour (juce::TextEditor::textColourId, juce::Colour (0xffd6d6d6));
    list.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff3a3d40));
    list.setText (reportText.substring (0, totalsStart (reportText)).trimEnd(), false);
    addAndMakeVisible (list);
    addAndMakeVisible (*okButton);
    addAndMakeVisible (*saveButton);
    setBounds (0, 0, W, H);
}

juce::Rectangle<int> ImportReportBox::boxFor (int W, int H)
{
    return OverlayBox::centred (W, H, juce::jmin (600, W - 40), juce::jmin (380, H - 40));
}

void ImportReportBox::resized()
{
    box = boxFor (getWidth(), getHeight());
    // A box of 600 x 380 leaves the list 572 x 302; the height never drops below 20, however low
    // the editor is.
    list.setBounds (box.getX() + 14, box.getY() + titleHeight, box.getWidth() - 28,
                    juce::jmax (20, box.getHeight() - titleHeight - buttonArea));
    // OK and SAVE where the message box has OK and CANCEL: from the right edge.
    const int buttonTop = box.getBottom() - buttonArea + 10;
    // Each button is 60 wide, so OK ends 32 pixels from the right edge and SAVE ends 28 pixels
    // before OK starts.
    okButton->InitializeMe (box.getRight() - 92, buttonTop, 60, 24, true);
    saveButton->InitializeMe (box.getRight() - 180, buttonTop, 60, 24, true);
}

void ImportReportBox::paint (juce::Graphics& g)
{
    OverlayBox::paintDialogBox (g, box);
    OverlayBox::drawCaption (g, title, box.withHeight (titleHeight).reduced (14, 0), 18.0f);
}
