#pragma once

class MidiCntrState;

// Told after each update word is queued, on the posting thread: a listener
// must only arrange for work on the message thread there.
class MidiCntrStateListener
{
public:
    virtual ~MidiCntrStateListener() = default;
    virtual void handle_Update (MidiCntrState* state) = 0;
};
