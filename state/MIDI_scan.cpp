/*
 * Looks for the instrument by opening one pair of ports after another and polling it. A timer tick
 * first checks mainReceived and only then tries the next pair, so an answer is noticed on a later
 * tick than its poll. Found or not, tick() ends the scanning state before it reports a result.
 */
#include "state/MIDI_scan.h"

#include "state/MidiCntrState.h"

MIDI_scan::MIDI_scan (MidiCntrState& s) : state (s) {}

MIDI_scan::~MIDI_scan()
{
    stopTimer();
    state.scanScanning = false;
    state.scanShown = false;
}

void MIDI_scan::startScan()
{
    inputNames = state.platform.getInputNames();
    outputNames = state.platform.getOutputNames();
    inputCount = inputNames.size();
    outputCount = outputNames.size();

    // Cleared before the poll below, or an earlier answer would end the scan on the first tick.
    state.mainReceived = false;
    inputIndex = outputIndex = 0;
    ticks = 0;
    state.scanInPort = state.getINI_int8Val (0);
    state.scanOutPort = state.getINI_int8Val (1);
    state.scanShown = true;
    state.scanScanning = true;

    scanning = true;
    notConnected = false;
    done = false;
    warnings.clear();

    // This first poll goes out on the ports already in use; if the answer is in by the first tick,
    // no pair is tried.
    state.getPOLL();
    startTimer (tickMs);
}

void MIDI_scan::tick()
{
    ++ticks;

    if (state.mainReceived)
    {
        stopTimer();
        stopScanning();
        checkGlobals();
        return;
    }

    if (inputIndex >= inputCount)
    {
        stopTimer();
        stopScanning();
        notConnected = true;

        // Nothing answered: talk to the ports the settings name again, not to
        // the last pair tried.
        state.Activate_MIDI_IN (state.getINI_int8Val (0));
        state.midiOut->Activate_Port (state.getINI_int8Val (1));
        sendSynchronousChangeMessage();
        return;
    }

    if (outputIndex < outputCount)
    {
        ask_Ports (inputIndex, outputIndex);
        ++outputIndex;
    }
    else
    {
        // This tick opens nothing, which gives the last output one more tick to answer. With 2
        // inputs and 3 outputs, the pairs and these pauses take 8 ticks, and the ninth gives up.
        outputIndex = 0;
        ++inputIndex;
    }
}

void MIDI_scan::ask_Ports (int input, int output)
{
    state.scanInPort = input + 1;
    state.scanOutPort = output + 1;
    state.Activate_MIDI_IN (input + 1);
    state.midiOut->Activate_Port (output + 1);
    state.getPOLL();
}

void MIDI_scan::checkGlobals()
{
    warnings.clear();
    const auto byteAt = [this] (int i) { return (int) (juce::uint8) state.mainSettings[i]; };

    if (byteAt (7) != 1)
        warnings.add ("- MIDI Controller Send/Receive = ON");
    if (byteAt (6) != 2)
        warnings.add ("- Parameter send = NRPN");
    if (byteAt (5) != 2)
        warnings.add ("- Parameter Receive = ALL");

    if (warnings.isEmpty())
    {
        finish();
        return;
    }

    // Two warnings give a height of 90. done stays false until dismiss() is called.
    height = 50 + 20 * warnings.size();
    sendSynchronousChangeMessage();
}

void MIDI_scan::dismiss()
{
    finish();
}

void MIDI_scan::finish()
{
    stopTimer();
    stopScanning();
    done = true;
    sendSynchronousChangeMessage();
}

void MIDI_scan::stopScanning()
{
    // From here on a global dump (a later poll's answer) leaves the stored
    // ports alone: the user's choices stand.
    scanning = false;
    state.scanScanning = false;
}
