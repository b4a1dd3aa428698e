#pragma once

#include <juce_events/juce_events.h>

class MidiCntrState;

// The device scan: tries every pair of input and output ports, one pair per
// 100 ms tick, until the instrument answers a poll; keeps the pair that
// answered and then checks the instrument's global settings. The panel that
// shows it draws from these fields; it is told of every change of what it
// shows (not connected, warnings, done) by a synchronous change message, the
// last thing the scan does (the panel may delete it then).
class MIDI_scan : public juce::ChangeBroadcaster,
                  private juce::Timer
{
public:
    static constexpr int tickMs = 100;

    explicit MIDI_scan (MidiCntrState& state);
    ~MIDI_scan() override;

    void startScan();
    // One step of the scan (the timer calls it every 100 ms).
    void tick();
    void ask_Ports (int inputIndex, int outputIndex);
    void checkGlobals();
    // A click on the panel: the scan ends where it is.
    void dismiss();

    bool isRunning() const { return isTimerRunning(); }

    juce::StringArray inputNames, outputNames;
    int inputCount = 0, outputCount = 0;
    int inputIndex = 0, outputIndex = 0;
    bool scanning = false;
    bool notConnected = false;
    bool done = false;
    juce::StringArray warnings;
    int width = 600, height = 100;
    int ticks = 0;

private:
    void timerCallback() override { tick(); }
    void finish();
    void stopScanning();

    MidiCntrState& state;
};
