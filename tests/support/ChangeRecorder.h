#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <vector>

// Listens to one broadcaster and records, for each change message, what
// `read` returns at that moment (an action code, a position ...).
class ChangeRecorder : public juce::ChangeListener
{
public:
    explicit ChangeRecorder (juce::ChangeBroadcaster& b, std::function<int()> readOnChange = {})
        : source (b), read (std::move (readOnChange))
    {
        source.addChangeListener (this);
    }

    ~ChangeRecorder() override { source.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        ++count;
        if (read)
            seen.push_back (read());
    }

    void clear() { count = 0; seen.clear(); }

    int count = 0;
    std::vector<int> seen;

private:
    juce::ChangeBroadcaster& source;
    std::function<int()> read;
};
