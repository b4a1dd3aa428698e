// Host parameters: the host reading and writing them, and changes made in
// the system reported to the host inside change gestures.

#include "plugin/PluginProcessor.h"

#include "state/HandlerComp.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace
{
    constexpr int gestureEndDelayMs = 200;

    // Set while the system itself reports a change to the host: a program
    // number arriving through the host path then is the user's selection.
    thread_local bool ownChange = false;
}

juce::String VantorAudioProcessor::get_BankProgram_name (int number)
{
    if (number >= 500)
        return "F:" + juce::String (number);
    // Numbers below 100 are padded to three digits, so 42 becomes "U: 042".
    if (number <= 9)
        return "U: 00" + juce::String (number);
    if (number <= 99)
        return "U: 0" + juce::String (number);
    return "U: " + juce::String (number);
}

juce::String VantorAudioProcessor::getHostParameterName (int hostIndex) const
{
    if (hostIndex < 0 || hostIndex >= numHostParams)
        return {};

    const auto& params = controllerState.params;
    return params.hostNameOf (params.paramOfHostIndex (hostIndex));
}

float VantorAudioProcessor::getHostParameter (int hostIndex) const
{
    if (hostIndex < 0 || hostIndex >= numHostParams)
        return 0.0f;

    const auto& params = controllerState.params;
    const int p = params.paramOfHostIndex (hostIndex);
    float value = 0.0f;

    // Edit parameters use their own scaling, the program number is divided by 999: bank 5 with
    // program 12 reads 512 / 999, about 0.513. A parameter of no listed kind stays at 0.
    if (p < ObjProgramClass::numEditParams)
        value = params.normalise (p, controllerState.Program_Param_Get (p));
    else if (p == ObjProgramClass::programNoParam)
        value = (float) (controllerState.currentBank * 100 + controllerState.currentProgram) / 999.0f;
    else if (p == ObjProgramClass::seqPlayParam)
        value = params.getHostValue (p);

    // A byte above its parameter's maximum (from a dump or a file), or the
    // sequencer-play store before the panel set it (-1), must not reach the
    // host outside 0..1.
    return juce::jlimit (0.0f, 1.0f, value);
}

juce::String VantorAudioProcessor::getHostParameterText (int hostIndex) const
{
    if (hostIndex < 0 || hostIndex >= numHostParams)
        return {};

    const auto& params = controllerState.params;
    const int p = params.paramOfHostIndex (hostIndex);

    if (p < ObjProgramClass::numEditParams)
        return ObjProgramClass::ParamCaption (params.kindOf (p), controllerState.Program_Param_Get (p));

    if (p == ObjProgramClass::programNoParam)
    {
        if (! controllerState.progChangeAutomation)
            return "Disabled";

        // The bank can be any controller 32 value up to 127, so this number can pass 999; it is
        // then shown as plain digits.
        const int n = controllerState.currentBank * 100 + controllerState.currentProgram;
        return n <= 999 ? get_BankProgram_name (n) : juce::String (n);
    }

    if (p == ObjProgramClass::seqPlayParam)
        return ObjProgramClass::ParamCaption (params.kindOf (p), std::max (0, (int) params.getHostValue (p)));

    return {};
}

juce::String VantorAudioProcessor::getHostParameterTextFor (int hostIndex, float normalised) const
{
    if (hostIndex < 0 || hostIndex >= numHostParams)
        return {};

    const auto& params = controllerState.params;
    const int p = params.paramOfHostIndex (hostIndex);
    // The text comes from the value passed in, not from the stored one, so asking for it changes
    // nothing. Only the "Disabled" case depends on the current state.
    const int v = params.denormalise (p, normalised);

    if (p < ObjProgramClass::numEditParams)
        return ObjProgramClass::ParamCaption (params.kindOf (p), v);

    if (p == ObjProgramClass::programNoParam)
    {
        if (! controllerState.progChangeAutomation)
            return "Disabled";

        return v <= 999 ? get_BankProgram_name (v) : juce::String (v);
    }

    if (p == ObjProgramClass::seqPlayParam)
        return ObjProgramClass::ParamCaption (params.kindOf (p), std::max (0, v));

    return {};
}

void VantorAudioProcessor::setHostParameter (int hostIndex, float normalised)
{
    if (hostIndex < 0 || hostIndex >= numHostParams)
        return;

    // A write carrying the value of a notice that showed an earlier program
    // is that notice coming back, once: a later one is the host's own again.
    auto& notice = notices[(size_t) hostIndex];
    auto told = notice.load();
    if (const auto n = unpack (told); normalised == n.value && n.wholeProgramChange != controllerState.wholeProgramChanges.load()
                                      && notice.compare_exchange_strong (told, pack ({ std::nanf (""), 0 })))
        return;

    const auto& params = controllerState.params;
    const int p = params.paramOfHostIndex (hostIndex);
    const int v = params.denormalise (p, normalised);

    if (p < ObjProgramClass::numEditParams)
    {
        if (controllerState.Program_Param_Get (p) == v)
            return;
    }
    else if (p == ObjProgramClass::programNoParam)
    {
        if (! controllerState.progChangeAutomation
            || v == controllerState.currentBank * 100 + controllerState.currentProgram)
            return;
    }

    HOST_PARAMETER_CHANGE (p, v);
}

void VantorAudioProcessor::HOST_PARAMETER_CHANGE (int index, int value)
{
    if ((index >= 0 && index < ObjProgramClass::numEditParams) || index == ObjProgramClass::seqPlayParam)
    {
        controllerState.Program_Param_Set (index, value);
        undoHistory.parameterStored (index, value);
        controllerState.HOST_SEND_PARAM (index, value);
        controllerState.Internal_UpdInt (UpdateWords::parameterWord (index, value));
    }
    else if (index == ObjProgramClass::programNoParam)
    {
        controllerState.set_BankProgram (value, -1, -1);
        controllerState.Program_Param_Set (index, value);

        if (controllerState.progChangeAutomation)
            controllerState.PROGRAM_MESSAGE (controllerState.currentBank * 100 + controllerState.currentProgram,
                                             true, true, false, false);
        if (! ownChange)
            undoHistory.resyncEditBuffer();   // host automation makes no undo step
    }
}

//==============================================================================
void VantorAudioProcessor::ParValueChanged (int index, int value)
{
    const auto& params = controllerState.params;
    // A maximum of 0 reports 0 instead of dividing by zero. With a maximum of 127, a value of 64
    // becomes about 0.504.
    const float x = params.maxOf (index) != 0.0f ? (float) value / params.maxOf (index) : 0.0f;

    // Edit parameters leave their gesture open for further changes, while program number and
    // sequencer play open and close theirs within this call. Other indices are ignored.
    if (index >= 0 && index < ObjProgramClass::numEditParams)
        AUTO_PAR_CHANGE (index, x, false);
    else if (index == ObjProgramClass::programNoParam || index == ObjProgramClass::seqPlayParam)
        AUTO_PAR_CHANGE (index, x, true);
}

void VantorAudioProcessor::AUTO_PAR_CHANGE (int index, float normalised, bool endNow)
{
    const int h = controllerState.params.hostOfParamIndex (index);
    if (h < 0 || h >= numHostParams)
        return;

    Start_Gesture (h);
    // Runs setValue (our own setHostParameter) first, then tells the host.
    {
        const juce::ScopedValueSetter<bool> own (ownChange, true);
        hostParameters[(size_t) h]->setValueNotifyingHost (normalised);
    }

    if (endNow)
    {
        Stop_Gesture (h);
        return;
    }

    if (std::find (pendingGestureEnds.begin(), pendingGestureEnds.end(), (std::uint16_t) h) == pendingGestureEnds.end())
        pendingGestureEnds.push_back ((std::uint16_t) h);

    startTimer (gestureEndDelayMs);
}

void VantorAudioProcessor::Start_Gesture (int hostIndex)
{
    if (hostIndex < 0 || hostIndex >= numHostParams || gestureOpen[(size_t) hostIndex])
        return;

    gestureOpen[(size_t) hostIndex] = true;
    undoHistory.gestureStarted (controllerState.params.paramOfHostIndex (hostIndex));
    hostParameters[(size_t) hostIndex]->beginChangeGesture();
}

void VantorAudioProcessor::Stop_Gesture (int hostIndex)
{
    if (hostIndex < 0 || hostIndex >= numHostParams || ! gestureOpen[(size_t) hostIndex])
        return;

    gestureOpen[(size_t) hostIndex] = false;
    undoHistory.gestureEnded (controllerState.params.paramOfHostIndex (hostIndex));
    hostParameters[(size_t) hostIndex]->endChangeGesture();
}

void VantorAudioProcessor::timerCallback()
{
    // The list is taken out before the loop, so a change reported while a gesture ends would join
    // a fresh list instead of altering the one being walked.
    const auto ending = std::move (pendingGestureEnds);
    pendingGestureEnds.clear();

    for (auto h : ending)
        Stop_Gesture (h);
}

void VantorAudioProcessor::notifyHostOfAllValues()
{
    // Sequencer play is not part of the program and keeps its value; a host
    // that echoed it back would send it to the instrument again.
    const int seqPlayHost = controllerState.params.hostOfParamIndex (ObjProgramClass::seqPlayParam);
    // Read before the values: a change in the middle brings another notice.
    const auto shown = controllerState.wholeProgramChanges.load();

    for (int h = 0; h < numHostParams; ++h)
    {
        if (h == seqPlayHost)
            continue;

        const float value = hostParameters[(size_t) h]->getValue();
        notices[(size_t) h].store (pack ({ value, shown }));
        hostParameters[(size_t) h]->sendValueChangedMessageToListeners (value);
    }
}

std::uint64_t VantorAudioProcessor::pack (Notice n)
{
    return ((std::uint64_t) std::bit_cast<std::uint32_t> (n.value) << 32) | n.wholeProgramChange;
}

VantorAudioProcessor::Notice VantorAudioProcessor::unpack (std::uint64_t word)
{
    return { std::bit_cast<float> ((std::uint32_t) (word >> 32)), (std::uint32_t) word };
}

void VantorAudioProcessor::forgetNotices()
{
    // NaN: no write carries it.
    for (int h = 0; h < numHostParams; ++h)
        notices[(size_t) h].store (pack ({ std::nanf (""), 0 }));
}

void VantorAudioProcessor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &controllerState.editBufferChanged)
    {
        notifyHostOfAllValues();
        if (! programCompare.ownChange())
            undoHistory.editBufferReplaced();
        return;
    }

    if (source != &controllerState.getHandler())
        return;

    for (const auto& [index, value] : controllerState.getHandler().takeChanges())
        if (index <= 999)
            applyInstrumentChange (index, value);
}

void VantorAudioProcessor::applyInstrumentChange (int index, int value)
{
    // A value the instrument sent is stored and shown before the host is
    // told: the host path then finds it in the edit buffer and does not send
    // it back to the instrument.
    const auto& params = controllerState.params;
    if (index >= 0 && index < ObjProgramClass::numEditParams && params.hostOfParamIndex (index) >= 0)
    {
        const int v = params.denormalise (index, params.normalise (index, value));
        if (controllerState.Program_Param_Get (index) != v)
        {
            undoHistory.instrumentValueComing (index, controllerState.Program_Param_Get (index));
            // The instrument plays the compared program with this change now:
            // the panel follows it, not the edited program.
            programCompare.keepComparedProgram();
            controllerState.Program_Param_Set (index, v);
            controllerState.Internal_UpdInt (UpdateWords::parameterWord (index, v));
        }
    }

    ParValueChanged (index, value);
}
