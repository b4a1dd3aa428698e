// Opening and closing the MIDI ports, the MIDI setup's changes, the channel
// and the latency settings.

#include "state/MidiCntrState.h"

namespace
{
    constexpr int syncMarkerPos = 68, syncMarker = 333, syncModePos = 196, defaultSyncMode = 402;
    // The order matches syncValues: the first six belong to the sample-rate indexes and the last
    // is the single value of mode 400. Position 196 is skipped because it holds the mode.
    constexpr int syncListPos[] = { 172, 176, 180, 184, 188, 192, 200 };
}

// Port numbers are 1-based, and 0 means no port. The lock spans reading, choosing and writing
// back, so index and name stay a pair.
int MidiCntrState::portToOpen (PortNames::Port which, int indexByte, const juce::StringArray& devices)
{
    const juce::ScopedLock sl (settingsLock);
    const int stored = getINI_int8Val (indexByte);
    const int port = PortNames::choose (devices, stored, PortNames::storedName (settingsBytes, which, stored));

    // The device moved in the list: the index follows it.
    if (port != stored)
    {
        setINI_int8Val (indexByte, port);
        PortNames::store (settingsBytes, which, port, devices[port - 1]);
    }
    return port;
}

void MidiCntrState::rememberPort (PortNames::Port which, int port, const juce::StringArray& devices)
{
    const juce::ScopedLock sl (settingsLock);
    // Port 0 stores an empty name, so no old name is left for portToOpen to find.
    PortNames::store (settingsBytes, which, port, port >= 1 ? devices[port - 1] : juce::String());
}

void MidiCntrState::ActivatePorts()
{
    // A device of the stored name wherever it is now; else the stored index.
    const auto inputs = platform.getInputNames();
    const auto outputs = platform.getOutputNames();

    // This has to run first, because portToOpen may rewrite index 0, which is compared with the
    // controller's port below.
    Activate_MIDI_IN (portToOpen (PortNames::Port::input, 0, inputs));

    const int controller = portToOpen (PortNames::Port::controller, 2, inputs);
    // One device cannot serve as both inputs. The instrument keeps it, and the controller's choice
    // is cleared together with its name.
    if (controller > 0 && controller == getINI_int8Val (0))
    {
        setINI_int8Val (2, 0);
        rememberPort (PortNames::Port::controller, 0, inputs);
    }
    else
    {
        Activate_MIDI_KBD (controller);
    }

    midiOut->Activate_Port (portToOpen (PortNames::Port::output, 1, outputs));

    clockOn = getINI_int8Val (7) == 1;
    thruInToHost = getINI_int8Val (10) == 1;
    progChangeAutomation = getINI_int8Val (11) == 1;
    // These two switches start from fixed values at each activation, unlike the three read from
    // the settings above.
    hostMonitoring = false;
    thruHostToOut = true;

    GetSyncModes();
}

// With no port open this only clears the flag, so openInput can call it without testing first.
void MidiCntrState::closeInput (std::unique_ptr<MidiInputPort>& port, std::atomic<bool>& openFlag)
{
    if (port != nullptr)
    {
        // After stop() no callback runs, so the port can go.
        port->stop();
        port.reset();
    }
    openFlag = false;
}

void MidiCntrState::openInput (std::unique_ptr<MidiInputPort>& port, std::atomic<bool>& openFlag, int port1Based, int portId)
{
    // The old port is closed before the new one is opened, so choosing the same device again does
    // not open it twice.
    closeInput (port, openFlag);

    if (port1Based < 1)
        return;

    port = platform.openInput (port1Based - 1, *this, portId);
    // If opening fails, the flag stays false as closeInput left it.
    if (port == nullptr)
        return;

    port->start();
    openFlag = true;
    // instrumentPresent later looks for this name in the device list. Only the instrument's input
    // matters there, so the controller's name is not kept.
    if (portId == synthPortId)
        inputDeviceName = platform.getInputNames()[port1Based - 1];
}

void MidiCntrState::Activate_MIDI_IN (int port)  { openInput (inputPort, inputOpen, port, synthPortId); }
void MidiCntrState::Deactivate_MIDI_IN()         { closeInput (inputPort, inputOpen); }
void MidiCntrState::Activate_MIDI_KBD (int port) { openInput (controllerPort, controllerOpen, port, controllerPortId); }
void MidiCntrState::Deactivate_MIDI_KBD()        { closeInput (controllerPort, controllerOpen); }

void MidiCntrState::SetMidiInPort (int port)
{
    const auto inputs = platform.getInputNames();
    // The instrument's input takes precedence: a controller on the same device is closed and
    // forgotten before the device is opened again.
    if (port > 0 && port == getINI_int8Val (2))
    {
        Deactivate_MIDI_KBD();
        setINI_int8Val (2, 0);
        rememberPort (PortNames::Port::controller, 0, inputs);
    }

    Activate_MIDI_IN (port);
    setINI_int8Val (0, port);
    rememberPort (PortNames::Port::input, port, inputs);
    // The poll asks the instrument for its global parameters, so it must follow the opening of the
    // new input for the answer to arrive there.
    getPOLL();
    saveSettings();
}

void MidiCntrState::SetControllerPort (int port)
{
    // The controller input can never be the instrument's input.
    if (port > 0 && port == getINI_int8Val (0))
        port = 0;

    Activate_MIDI_KBD (port);
    // The stored port is the corrected one, so a refused choice is saved as 0.
    setINI_int8Val (2, port);
    rememberPort (PortNames::Port::controller, port, platform.getInputNames());
    getPOLL();
    saveSettings();
}

void MidiCntrState::SetMidiOutPort (int port)
{
    setINI_int8Val (1, port);
    rememberPort (PortNames::Port::output, port, platform.getOutputNames());
    // The port is switched before the poll, so the request goes out through the new output.
    midiOut->Activate_Port (port);
    getPOLL();
    saveSettings();
}

// Each case sets the live flag, which takes effect at once, and the matching settings byte, which
// saveSettings then keeps.
void MidiCntrState::SetSwitch (Switch which, bool on)
{
    switch (which)
    {
        case Switch::clock:                clockOn = on;              setINI_int8Val (7, on ? 1 : 0); break;
        case Switch::progChangeAutomation: progChangeAutomation = on; setINI_int8Val (11, on ? 1 : 0); break;
        case Switch::thruHostToOut:        thruHostToOut = on;        setINI_int8Val (4, on ? 1 : 0); break;
        case Switch::hostMonitoring:       hostMonitoring = on;       setINI_int8Val (8, on ? 1 : 0); break;
        case Switch::thruInToHost:         thruInToHost = on;         setINI_int8Val (10, on ? 1 : 0); break;
    }

    getPOLL();
    saveSettings();
}

void MidiCntrState::SetSynthClockMode (int mode)
{
    // NRPN 1027 goes out as 8 on controller 99 and 3 on controller 98.
    SEND_NRPN_MAIN (1024 + 3, mode);
}

void MidiCntrState::ChooseChannel (int channel)
{
    // Choosing the current channel again does nothing, so Internal_CHANNEL_Change runs only for a
    // real change.
    if (channel < 1 || channel > 16 || channel == synthChannel)
        return;

    synthChannel = channel;
    setINI_int8Val (6, channel);
    Internal_CHANNEL_Change();
}

//==============================================================================
void MidiCntrState::GetSyncModes()
{
    const int type = getHostType();
    hostSyncMode = (type == 6 || type == 10) ? 1 : 0;

    // Without the marker the latency settings have not been written yet. They are set to zero
    // delays and the default mode once, and later calls keep what is stored.
    if (getINI_int32Val (syncMarkerPos) != syncMarker)
    {
        setINI_int32Val (syncMarkerPos, syncMarker);
        for (int pos : syncListPos)
            setINI_int32Val (pos, 0);
        setINI_int32Val (syncModePos, defaultSyncMode);
    }

    for (size_t i = 0; i < syncValues.size(); ++i)
        syncValues[i] = getINI_int32Val (syncListPos[i]);

    // For other hosts the mode is 0, which makes GetOffSet use the stored value for the sample
    // rate.
    syncMode = hostSyncMode == 1 ? getINI_int32Val (syncModePos) : 0;
}

void MidiCntrState::SetSyncModes (int mode, const std::vector<int>& values)
{
    syncMode = mode;
    // Writing the marker keeps GetSyncModes from replacing these values with the defaults.
    setINI_int32Val (syncMarkerPos, syncMarker);

    for (size_t i = 0; i < syncValues.size(); ++i)
    {
        // A list that is too short is filled up with zeros, and surplus values are ignored.
        syncValues[i] = i < values.size() ? values[i] : 0;
        setINI_int32Val (syncListPos[i], syncValues[i]);
    }

    setINI_int32Val (syncModePos, mode);
}

// Returns the delay in milliseconds. Mode 402 with rate index 2 gives 34. Unknown modes and rate
// indexes outside 0 to 5 give 0, except that mode 400 uses one value for all rates.
int MidiCntrState::GetOffSet (int rateIndex) const
{
    // Delays in ms of the fixed modes, by sample-rate index.
    static constexpr int fixedDelays[3][6] = {
        { 66, 62, 34, 32, 22, 20 },     // 401 SMALL
        { 67, 64, 34, 31, 23, 20 },     // 402 MEDIUM
        { 138, 128, 70, 64, 45, 40 },   // 403 LARGE
    };

    // The mode is read once, so a change during the call cannot make the tests and the table index
    // disagree.
    const int mode = syncMode;

    if (mode <= 99)
        return juce::isPositiveAndBelow (rateIndex, 6) ? syncValues[(size_t) rateIndex].load() : 0;

    if (mode == 400)
        return syncValues[6];

    if (mode >= 401 && mode <= 403)
        return juce::isPositiveAndBelow (rateIndex, 6) ? fixedDelays[mode - 401][rateIndex] : 0;

    return 0;
}
