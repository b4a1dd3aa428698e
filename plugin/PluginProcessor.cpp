#include "plugin/PluginProcessor.h"

#include "plugin/HandlerComp.h"
#include "plugin/HostParameter.h"
#include "ui/window/PluginEditor.h"

VantorAudioProcessor::VantorAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    controllerState.getHandler().addChangeListener (this);

    numHostParams = controllerState.params.numHostParams();
    gestureOpen.assign ((size_t) numHostParams + 1, false);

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
    controllerState.Prepare_To_Play();
}

void VantorAudioProcessor::releaseResources()
{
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

    {
        const juce::ScopedLock sl (processLock);
        // What the host sent this block is handled here and not echoed back.
        midi.clear();
    }

    // The plug-in makes no sound: every output stays silent, even when the
    // host feeds audio into the inputs.
    buffer.clear();

    // The clock of the next block works from the position read now.
    juce::Optional<juce::AudioPlayHead::PositionInfo> position;
    if (auto* host = getPlayHead())
        position = host->getPosition();

    lastPosition = position.orFallback (juce::AudioPlayHead::PositionInfo {});
}

juce::AudioProcessorEditor* VantorAudioProcessor::createEditor()
{
    return new VantorAudioProcessorEditor (*this);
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
}
