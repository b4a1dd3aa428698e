/*
 * Paints a table of parameter differences in a dialog box and reports the row the user picks.
 * setDifferences fills the vector that the list reads through the model methods, while paint draws
 * the frame and either the headings or the empty message. A click or Return goes to takeRow, which
 * stores chosenIndex and notifies listeners synchronously. A listener may answer with a new list
 * or delete the box; the reporting flag and a SafePointer cover these two cases.
 */
#include "ui/window/DifferencesBox.h"

#include "ui/panel/VantorFonts.h"
#include "ui/window/OverlayBox.h"

namespace
{
    constexpr int headerTop = 44, listTop = 66, bottomStrip = 44, margin = 16;
    const juce::Colour rowText (OverlayBox::textColour), otherText (0xffffc2a6), lineColour (0xff3a3a3a);

    const juce::String& heading (int column)
    {
        static const juce::String headings[] = { "SECTION", "PARAMETER", "EDIT BUFFER" };
        return headings[column];
    }
}

DifferencesBox::DifferencesBox (int b, int p, juce::String otherName, int W, int H)
    : bank (b), program (p),
      title ("Differences between the Edit Buffer and " + otherName),
      emptyText ("Nothing differs: the edit buffer is " + otherName + " as stored."),
      otherHeading (otherName)
{
    list.setRowHeight (rowHeight);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::black);
    list.setTitle (title);
    addAndMakeVisible (list);
    addAndMakeVisible (*closeButton);
    // Comes last because it runs resized(), which places the list and the CLOSE button.
    setBounds (0, 0, W, H);
}

DifferencesBox::~DifferencesBox()
{
    cancelPendingUpdate();
    // The list is a member and outlives this body, so it lets go of its model, this box, first.
    list.setModel (nullptr);
}

void DifferencesBox::setDifferences (std::vector<ProgramDifference> newList)
{
    differences = std::move (newList);
    // Hidden when empty, since its black background would cover the message paint() draws in the
    // same place.
    list.setVisible (! differences.empty());
    if (reporting)
        triggerAsyncUpdate();
    else
        list.updateContent();
    repaint();
}

void DifferencesBox::takeRow (int row)
{
    if (row < 0 || row >= (int) differences.size())
        return;
    chosenIndex = differences[(size_t) row].index;
    // While this is set, setDifferences puts off the list's update, because the call comes from
    // inside the list's own click handling. Until the update the list may still ask for old rows,
    // hence the range tests here and in paintListBoxItem.
    reporting = true;
    const juce::Component::SafePointer<DifferencesBox> self (this);
    sendSynchronousChangeMessage();
    if (self != nullptr)
        reporting = false;
}

juce::Rectangle<int> DifferencesBox::getBox() const
{
    const int h = juce::jmin (maxBoxHeight, getHeight() - 20);
    const int w = juce::jmin (boxWidth, getWidth() - 20);
    return OverlayBox::centred (getWidth(), getHeight(), w, h);
}

void DifferencesBox::resized()
{
    const auto box = getBox();
    // A box 460 high leaves 460 - 66 - 44 = 350 for rows; one under 130 still gets a single row's
    // height.
    list.setBounds (box.getX() + margin, box.getY() + listTop, box.getWidth() - 2 * margin,
                    juce::jmax (rowHeight, box.getHeight() - listTop - bottomStrip));
    closeButton->InitializeMe (box.getRight() - margin - 60, box.getBottom() - 34, 60, 24, true);
}

void DifferencesBox::paint (juce::Graphics& g)
{
    const auto box = getBox();
    OverlayBox::paintDialogBox (g, box);
    OverlayBox::drawCaption (g, title, { box.getX(), box.getY() + 10, box.getWidth(), 24 }, 18.0f);

    if (differences.empty())
    {
        OverlayBox::drawCaption (g, emptyText, { box.getX(), box.getY() + listTop + 20, box.getWidth(), 24 }, 15.0f);
        return;
    }

    g.setFont (VantorFonts::list (12.0f, juce::Font::bold));
    // The same inset of 4 as in paintListBoxItem keeps headings over their cells, at 4, 194, 324
    // and 444 from the list's left edge.
    int x = list.getX() + 4;
    for (int c = 0; c < 4; ++c)
    {
        g.setColour (c == 3 ? otherText : rowText);
        g.drawText (c == 3 ? otherHeading : heading (c), x, box.getY() + headerTop, columnWidths[c] - 8, 18,
                    juce::Justification::centredLeft, true);
        x += columnWidths[c];
    }
}

int DifferencesBox::getNumRows()
{
    return (int) differences.size();
}

void DifferencesBox::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (row < 0 || row >= (int) differences.size())
        return;
    const auto& d = differences[(size_t) row];
    if (selected)
        g.fillAll (juce::Colour (0xff2c2c30));
    g.setColour (lineColour);
    g.fillRect (0, height - 1, width, 1);

    g.setFont (VantorFonts::list (13.0f));
    const juce::String* texts[] = { &d.section, &d.caption, &d.textA, &d.textB };
    int x = 4;
    for (int c = 0; c < 4; ++c)
    {
        g.setColour (c == 3 ? otherText : rowText);
        g.drawText (*texts[c], x, 0, columnWidths[c] - 8, height, juce::Justification::centredLeft, true);
        x += columnWidths[c];
    }
}

void DifferencesBox::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    takeRow (row);
}
