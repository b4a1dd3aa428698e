#pragma once

#include <juce_events/juce_events.h>

// Xlib reads every event that arrived before a reply into a queue of its own,
// and JUCE's X connection callback runs only when the socket has more to read.
// An event read that way during another call's round trip (a pointer query
// from a timer, a sync after painting) waits in that queue for the next event
// to come; after the last click of a gesture none may come, and the click is
// never seen. While one of these lives, a timer hands whatever Xlib holds to
// JUCE's own callback. Elsewhere than X11 it does nothing.
class HeldXEvents : private juce::Timer
{
public:
    HeldXEvents();
    ~HeldXEvents() override;

    // Dispatches the events Xlib holds, on the message thread; false if it
    // held none.
    static bool dispatch();

private:
    void timerCallback() override { dispatch(); }

    JUCE_DECLARE_NON_COPYABLE (HeldXEvents)
};
