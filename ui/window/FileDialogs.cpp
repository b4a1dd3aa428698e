/*
 * Opens file choosers asynchronously and hands the picked file to the caller's done function. Each
 * request stores its chooser in the one shared member and returns at once; the answer arrives
 * later in the lambda, which calls done only if this object still exists.
 */
#include "ui/window/FileDialogs.h"

#include "ui/panel/WindowRefresh.h"

JuceFileDialogs::JuceFileDialogs() = default;
JuceFileDialogs::~JuceFileDialogs() = default;

void JuceFileDialogs::chooseFileToOpen (const juce::String& title, const juce::File& startFolder,
                                        const juce::String& patterns, std::function<void (const juce::File&)> done)
{
    // Held in the member because the chooser must outlive this function while its dialog is open.
    // Assigning it destroys the chooser of an earlier request.
    chooser = std::make_unique<juce::FileChooser> (title, startFolder, patterns);

    const auto flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    juce::WeakReference<JuceFileDialogs> self (this);

    chooser->launchAsync (flags, [self, done = std::move (done)] (const juce::FileChooser& fc)
    {
        // The answer may come after the window (and this object) has gone.
        if (self.get() != nullptr)
            done (fc.getResult());
        // Outside the test above, so it runs after a cancel too, and even when this object has
        // gone.
        WindowRefresh::repaintWindowsSoon();
    });
}

void JuceFileDialogs::chooseFileToSave (const juce::String& title, const juce::File& proposal,
                                        const juce::String& patterns,
                                        std::function<void (const juce::File&)> done)
{
    chooser = std::make_unique<juce::FileChooser> (title, proposal, patterns);

    // Without the overwrite flag the dialog would not be asked to warn before an existing file is
    // picked.
    const auto flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                     | juce::FileBrowserComponent::warnAboutOverwriting;
    juce::WeakReference<JuceFileDialogs> self (this);

    chooser->launchAsync (flags, [self, done = std::move (done)] (const juce::FileChooser& fc)
    {
        if (self.get() != nullptr)
            done (fc.getResult());
        WindowRefresh::repaintWindowsSoon();
    });
}

void JuceFileDialogs::chooseFileOrFolderToOpen (const juce::String& title, const juce::File& startFolder,
                                                const juce::String& patterns, std::function<void (const juce::File&)> done)
{
    chooser = std::make_unique<juce::FileChooser> (title, startFolder, patterns);

    // Both select flags are set, so done must be ready for a folder as well as a file.
    const auto flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                     | juce::FileBrowserComponent::canSelectDirectories;
    juce::WeakReference<JuceFileDialogs> self (this);

    chooser->launchAsync (flags, [self, done = std::move (done)] (const juce::FileChooser& fc)
    {
        if (self.get() != nullptr)
            done (fc.getResult());
    });
}
