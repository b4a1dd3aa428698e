#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// Waits for a condition while the message thread's work (timers, change
// messages, async updates) goes on; false after the timeout.
inline bool waitFor (const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }
    return true;
}
