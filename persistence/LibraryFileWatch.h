#pragma once

#include <juce_events/juce_events.h>

#include <memory>

class SharedLibrary;

// Looks about once a second whether another process (another host, or
// vantor-lib) changed the library file, and takes its changes in: an open
// editor shows them without waiting for its own next save. Runs on the
// message thread; without one (a command-line tool) it does nothing.
class LibraryFileWatch : private juce::Timer
{
public:
    static constexpr int intervalMs = 1000;

    explicit LibraryFileWatch (std::shared_ptr<SharedLibrary> library);
    ~LibraryFileWatch() override;

private:
    void timerCallback() override;

    std::shared_ptr<SharedLibrary> library;
};
