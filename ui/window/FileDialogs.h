#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The open and save dialogs the librarian needs, asynchronous (a plug-in may
// not run a modal loop). The answer is the chosen file, or an empty File when
// the user cancelled. Tests put in a chooser that answers at once.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;

    // patterns: "*.p6_p;*.syx"; startFolder: the folder shown at first.
    virtual void chooseFileToOpen (const juce::String& title, const juce::File& startFolder,
                                   const juce::String& patterns,
                                   std::function<void (const juce::File&)> done) = 0;
    // A file or a folder (an import takes either); by default a file.
    virtual void chooseFileOrFolderToOpen (const juce::String& title, const juce::File& startFolder,
                                           const juce::String& patterns,
                                           std::function<void (const juce::File&)> done)
    {
        chooseFileToOpen (title, startFolder, patterns, std::move (done));
    }
    // proposal: the file offered at first (folder and name); the overwrite
    // warning is on.
    virtual void chooseFileToSave (const juce::String& title, const juce::File& proposal,
                                   const juce::String& patterns,
                                   std::function<void (const juce::File&)> done) = 0;
};

// The native dialogs through juce::FileChooser::launchAsync. One dialog at a
// time: a new request while one is open replaces it.
class JuceFileDialogs : public FileDialogs
{
public:
    JuceFileDialogs();
    ~JuceFileDialogs() override;

    void chooseFileToOpen (const juce::String& title, const juce::File& startFolder, const juce::String& patterns,
                           std::function<void (const juce::File&)> done) override;
    void chooseFileOrFolderToOpen (const juce::String& title, const juce::File& startFolder, const juce::String& patterns,
                                   std::function<void (const juce::File&)> done) override;
    void chooseFileToSave (const juce::String& title, const juce::File& proposal,
                           const juce::String& patterns,
                           std::function<void (const juce::File&)> done) override;

private:
    std::unique_ptr<juce::FileChooser> chooser;
    JUCE_DECLARE_WEAK_REFERENCEABLE (JuceFileDialogs)
};
