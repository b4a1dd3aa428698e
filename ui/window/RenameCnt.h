#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class StsBut;

// The rename box of the write dialog: a one-line text field with OK and
// Cancel, 180 x 50. The field takes printable ASCII (32-126) only, at most
// 16 characters, as the program record stores its name; Return is OK and
// Escape is Cancel. The dialog listens to the two buttons.
class RenameCnt : public juce::Component
{
public:
    static constexpr int commandOk = 1111;
    static constexpr int commandCancel = 1113;
    static constexpr int maxLength = 16;
    static constexpr int width = 180;
    static constexpr int height = 50;

    RenameCnt (int x, int y, const juce::String& text);
    ~RenameCnt() override;

    StsBut& getOkButton() { return *okButton; }
    StsBut& getCancelButton() { return *cancelButton; }
    juce::TextEditor& getEditor() { return *editor; }
    juce::String getText() const { return editor->getText(); }

    // What the field keeps of a text: printable ASCII only, at most 16 characters.
    static juce::String allowedText (const juce::String& text);

    void paint (juce::Graphics&) override;
    void visibilityChanged() override;

private:
    void pressLater (StsBut& button);

    std::unique_ptr<StsBut> okButton, cancelButton;
    std::unique_ptr<juce::TextEditor> editor = std::make_unique<juce::TextEditor>();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenameCnt)
};
