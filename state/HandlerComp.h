#pragma once

#include <juce_events/juce_events.h>

#include <utility>
#include <vector>

// Hands parameter changes that arise on the MIDI input thread to the message
// thread: appended on one thread, taken as a whole on the other, under a lock
// so that no change is lost or handled twice.
class HandlerComp : public juce::ChangeBroadcaster
{
public:
    void Send_ParamInt (int index, int value);

    // Every queued (index, value) pair in arrival order; the queue is emptied.
    std::vector<std::pair<int, int>> takeChanges();

private:
    juce::CriticalSection queueLock;
    std::vector<int> indices;
    std::vector<int> values;
};
