#pragma once

#include "ui/panel/StsBut.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The report of an import into the collection, over the whole editor: its
// totals as the title, every file's outcome in a list that scrolls, SAVE
// (the owner asks for a file and writes the text) and OK (the owner deletes
// the box). The owner listens to the two buttons and may delete the box from
// that call.
class ImportReportBox : public juce::Component
{
public:
    ImportReportBox (const juce::String& reportText, int W, int H);

    StsBut& getOkButton() { return *okButton; }
    StsBut& getSaveButton() { return *saveButton; }
    const juce::String& getTitle() const { return title; }
    juce::String getListedText() const { return list.getText(); }
    juce::Rectangle<int> getBox() const { return box; }

    // The box for an editor of W x H: at most 600 x 380, 20 pixels clear of the edges.
    static juce::Rectangle<int> boxFor (int W, int H);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::String title;
    juce::Rectangle<int> box;
    juce::TextEditor list;
    std::unique_ptr<StsBut> okButton = std::make_unique<StsBut> ("OK", 1, 0);
    std::unique_ptr<StsBut> saveButton = std::make_unique<StsBut> ("SAVE", 0, 0);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImportReportBox)
};
