#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

// Saves the library about two seconds after the first unsaved change, on the
// message thread, so a host that crashes loses at most those seconds. Changes
// may be marked from any thread.
class LibraryAutosave : private juce::AsyncUpdater,
                        private juce::Timer
{
public:
    static constexpr int delayMs = 2000;

    explicit LibraryAutosave (std::function<void()> saveFunction);
    ~LibraryAutosave() override;

    void markChanged();
    bool hasUnsavedChanges() const { return dirty.load(); }

    // Saves now if anything is unsaved (used at shutdown and by tests).
    void flush();

private:
    void handleAsyncUpdate() override;
    void timerCallback() override;

    std::function<void()> save;
    std::atomic<bool> dirty { false };
};
