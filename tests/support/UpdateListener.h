#pragma once

#include "state/MidiCntrState.h"

#include <atomic>

// Stands in for an open editor: registered with a controller state for its
// own lifetime and counting the calls. While no listener is registered the
// state drops its update words, so a test that reads them with
// takeUpdates() keeps one of these for as long as it reads.
class UpdateListener : public MidiCntrStateListener
{
public:
    explicit UpdateListener (MidiCntrState& s) : state (s) { state.addListener (this); }
    ~UpdateListener() override { state.removeListener (this); }

    void handle_Update (MidiCntrState*) override { ++calls; }

    std::atomic<int> calls { 0 };

private:
    MidiCntrState& state;

    UpdateListener (const UpdateListener&) = delete;
    UpdateListener& operator= (const UpdateListener&) = delete;
};
