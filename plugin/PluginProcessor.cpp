#include "plugin/PluginProcessor.h"

#include "plugin/EditorFactory.h"
#include "plugin/HostParameter.h"
#include "state/HandlerComp.h"

VantorAudioProcessor::VantorAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    controllerState.getHandler().addChangeListener (this);
    controllerState.editBufferChanged.addChangeListener (this);
    hostOutTaken.ensureSize (4096);
    clockBuffer.ensureSize (2048);
    passedBuffer.ensureSize (4096);

    numHostParams = controllerState.params.numHostParams();
    gestureOpen.assign ((size_t) numHostParams + 1, false);
    notices = std::make_unique<std::atomic<std::uint64_t>[]> ((size_t) numHostParams);
    forgetNotices();

    for (int i = 0; i < numHostParams; ++i)
    {
        auto parameter = std::make_unique<HostParameter> (*this, i);
        hostParameters.push_back (parameter.get());
        addParameter (parameter.release());
    }

    setLatencySamples (0);
    controllerState.ActivatePorts();
}

VantorAudioProcessor::~VantorAudioProcessor()
{
    stopTimer();
    for (int i = 0; i < numHostParams; ++i)
        Stop_Gesture (i);

    controllerState.getHandler().removeChangeListener (this);
    controllerState.editBufferChanged.removeChangeListener (this);
}

bool VantorAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // One in / one out, or two in / two out.
    const auto in = layouts.getMainInputChannels();
    const auto out = layouts.getMainOutputChannels();
    return in == out && (out == 1 || out == 2);
}

void VantorAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    controllerState.SetSampleRate ((double) (int) sampleRate);
    controllerState.blockSize = samplesPerBlock;
    setLatencySamples (0);
    midiClock.enabled = controllerState.clockOn;
    controllerState.Prepare_To_Play();
}

void VantorAudioProcessor::releaseResources()
{
    midiClock.enabled = controllerState.clockOn;
    controllerState.Release_Resources();
}

void VantorAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int n = buffer.getNumSamples();
    const auto rate = (double) (int) getSampleRate();

    // Before the host has told a rate it reads 0, which is no rate to keep.
    if (rate > 0.0 && controllerState.sampleRate != rate)
        controllerState.SetSampleRate (rate);

    controllerState.blockSize = n;

    // The clock works from this block's own position: one read a block
    // earlier is off by that block's length, which the clock takes for a
    // relocation as soon as the host changes its block size.
    juce::Optional<juce::AudioPlayHead::PositionInfo> position;
    if (auto* host = getPlayHead())
        position = host->getPosition();

    lastPosition = position.orFallback (juce::AudioPlayHead::PositionInfo {});

    Send_Clock (n);
    NewProcessNextMidiBuffer (midi, 0, n, rate);

    // The plug-in makes no sound: every output stays silent, even when the
    // host feeds audio into the inputs.
    buffer.clear();
}

juce::AudioProcessorEditor* VantorAudioProcessor::createEditor()
{
    return createVantorEditor (*this);
}

//==============================================================================
void VantorAudioProcessor::setCurrentProgram (int index)
{
    if (index < 0 || index >= getNumPrograms())
        return;

    controllerState.hostProgram = index;

    if (controllerState.hostUpdateShown)
    {
        controllerState.editorCodes.push_back (180);
        sendChangeMessage();
    }
    else
    {
        controllerState.SEND_HOST_DISPLAY();
    }
    undoHistory.resyncEditBuffer();   // a host program change makes no undo step
}

const juce::String VantorAudioProcessor::getProgramName (int index)
{
    return controllerState.editBuffer->get_ProgramName (index);
}

void VantorAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    if (controllerState.hostUpdateShown || index < 0 || index >= getNumPrograms())
        return;

    controllerState.editBuffer->set_ProgramName (index, newName);
    controllerState.hostProgram = index;
    controllerState.SEND_HOST_DISPLAY();
    undoHistory.resyncEditBuffer();
}

//==============================================================================
void VantorAudioProcessor::NewProcessNextMidiBuffer (juce::MidiBuffer& midi, int, int numSamples, double rate)
{
    const juce::ScopedLock sl (processLock);
    auto& state = controllerState;
    const MidiCntrState::UpdateBatch updates (state);   // the block's words for the editor under one lock

    // The events that pass the filter go to the instrument (pass-through)
    // and back to the host (monitoring). While every event passes (the usual
    // case) they are the host's buffer itself; passedBuffer is filled only
    // once an event is held back.
    const bool thru = state.thruHostToOut;
    const bool monitor = state.hostMonitoring;
    const bool filtering = thru || monitor;
    bool wholeBufferPasses = filtering;

    for (auto it = midi.cbegin(); it != midi.cend(); ++it)
    {
        const auto metadata = *it;
        bool passes = false;

        // Complete notes, the bulk of host MIDI, are handled from their bytes,
        // without a MidiMessage; a note always passes the filter.
        if (isCompleteNote (metadata.data, metadata.numBytes))
        {
            if (filtering)
            {
                state.trackHostNote (metadata.data);
                passes = true;
            }
            postNote (metadata.data);
        }
        else
        {
            const auto message = metadata.getMessage();
            passes = filtering && state.Filter_MM_From_Host (message);
            process_NextMidiEvent (message);
        }

        if (passes)
        {
            if (! wholeBufferPasses)
                passedBuffer.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);
        }
        else if (wholeBufferPasses)
        {
            wholeBufferPasses = false;
            for (auto before = midi.cbegin(); before != it; ++before)
                passedBuffer.addEvent ((*before).data, (*before).numBytes, (*before).samplePosition);
        }
    }

    // The block's pass-through goes out as one buffer, every event delayed by
    // the output latency and kept at its place in the block; sent one by one,
    // an event at sample 0 would leave undelayed, ahead of the others.
    const auto& passed = wholeBufferPasses ? midi : passedBuffer;
    if (thru && ! passed.isEmpty())
        state.midiOut->Send_BUFFER_AFTER (passed, (double) state.GetOffSet (state.sampleRateIndex), rate);
    if (monitor)
        state.SendH_Messages (passed);

    passedBuffer.clear();
    midi.clear();

    if (state.hostOutQueued.load (std::memory_order_acquire))
    {
        const juce::ScopedLock stateLock (state.lock);
        hostOutTaken.swapWith (state.hostOutBuffer);
        state.hostOutQueued.store (false, std::memory_order_relaxed);
    }

    if (hostOutTaken.isEmpty() || numSamples <= 0)
        return;

    // The queued events carry millisecond stamps: they are spread over the
    // block in proportion to their distance from the first one.
    const double first = hostOutTaken.getFirstEventTime();
    const double last = hostOutTaken.getLastEventTime();

    for (const auto metadata : hostOutTaken)
    {
        const auto position = std::nearbyint ((metadata.samplePosition - first) * numSamples / (last - first + 1.0));
        midi.addEvent (metadata.data, metadata.numBytes, juce::jlimit (0, numSamples - 1, (int) position));
    }

    hostOutTaken.clear();
}

bool VantorAudioProcessor::isCompleteNote (const juce::uint8* data, int size)
{
    const int status = data[0] & 0xF0;
    return size == 3 && (status == 0x80 || status == 0x90);
}

void VantorAudioProcessor::postNote (const juce::uint8* data)
{
    // The tests of MidiMessage's isNoteOn and isNoteOff, without a call for each.
    const int channel = (data[0] & 0x0F) + 1;
    if ((data[0] & 0xF0) == 0x90 && data[2] != 0)
        controllerState.Internal_NoteOn (channel, data[1], data[2]);
    else
        controllerState.Internal_NoteOff (channel, data[1]);
}

void VantorAudioProcessor::process_NextMidiEvent (const juce::MidiMessage& message)
{
    auto& state = controllerState;
    const int channel = message.getChannel();

    if (message.isController())
    {
        if (message.getControllerNumber() == 32)
        {
            state.currentBank = message.getControllerValue();
            state.PROGRAM_MESSAGE (message.getControllerValue() * 100 + state.currentProgram, true, true, false, false);
        }

        state.Internal_ControlChange (channel, message.getControllerNumber(), message.getControllerValue());

        if (message.isAllNotesOff())
            for (int note = 0; note < 128; ++note)
                state.Internal_NoteOff (channel, note);
    }
    else if (message.isNoteOn())
    {
        state.Internal_NoteOn (channel, message.getNoteNumber(), message.getVelocity());
    }
    else if (message.isNoteOff())
    {
        state.Internal_NoteOff (channel, message.getNoteNumber());
    }
    else if (message.isPitchWheel())
    {
        state.Internal_Pitch (channel, message.getPitchWheelValue());
    }
    else if (message.isProgramChange())
    {
        // Programs 0-99 only, as from the instrument.
        const int number = message.getProgramChangeNumber();
        if (number < Bank_Program::numPrograms)
        {
            state.currentProgram = number;
            state.PROGRAM_MESSAGE (state.currentBank * 100 + number, true, true, false, false);
        }
        state.Internal_ProgramChange (channel, number);
    }
}

void VantorAudioProcessor::Send_Clock (int numSamples)
{
    const juce::ScopedLock sl (processLock);
    auto& state = controllerState;

    if (! state.midiOut->isOpen())
        return;

    midiClock.generateMidiclock (lastPosition, clockBuffer, numSamples, state.sampleRate);

    if (! clockBuffer.isEmpty())
    {
        state.SEND_CLOCK (clockBuffer, numSamples, state.sampleRate);
        clockBuffer.clear();
    }
}
