#pragma once

#include "model/ProgramDifferences.h"
#include "ui/panel/StsBut.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The list of what differs between the edit buffer and a program of the
// library, over the dimmed editor: a row per parameter (section, caption and
// both value texts as the panel shows them), the category and the name; a
// line saying so when nothing differs. It scrolls for any number of rows.
// A click on a row asks the owner to take that row's library value into the
// edit buffer (the box reports with chosenIndex set, as its last act); the
// owner listens to CLOSE itself and may delete the box from that call.
class DifferencesBox : public juce::Component,
                       public juce::ChangeBroadcaster,
                       private juce::ListBoxModel,
                       private juce::AsyncUpdater
{
public:
    // otherName: "U 012", the library program's number.
    DifferencesBox (int bank, int program, juce::String otherName, int W, int H);
    ~DifferencesBox() override;

    void setDifferences (std::vector<ProgramDifference> list);
    const std::vector<ProgramDifference>& getDifferences() const { return differences; }
    int getBank() const { return bank; }
    int getProgram() const { return program; }

    // The row's parameter index goes to chosenIndex; the box reports.
    void takeRow (int row);
    int chosenIndex = -1;

    StsBut& getCloseButton() { return *closeButton; }
    juce::ListBox& getList() { return list; }
    juce::Rectangle<int> getBox() const;
    const juce::String& getEmptyText() const { return emptyText; }

    static constexpr int boxWidth = 600, maxBoxHeight = 460, rowHeight = 20;
    static constexpr int columnWidths[] = { 190, 130, 120, 120 };

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    // The list's rows are rebuilt after the click that changed them returns.
    void handleAsyncUpdate() override { list.updateContent(); list.repaint(); }
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override { takeRow (row); }

    const int bank, program;
    const juce::String title, emptyText, otherHeading;
    std::vector<ProgramDifference> differences;
    bool reporting = false;
    juce::ListBox list { "Differences", this };
    std::unique_ptr<StsBut> closeButton = std::make_unique<StsBut> ("CLOSE", 0, 0);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DifferencesBox)
};
