#pragma once

#include "plugin/QZ_MidiClock.h"
#include "plugin/ProgramCompare.h"
#include "plugin/UndoHistory.h"
#include "state/MidiCntrState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

// The object the host creates and talks to. It processes no audio; it answers
// the host's questions, presents the program parameters as 90 automatable host
// parameters and the edit-buffer bank as the host's program list, and keeps
// the host's program list in the project.
class VantorAudioProcessor : public juce::AudioProcessor,
                             public juce::ChangeBroadcaster,
                             public juce::ChangeListener,
                             private juce::Timer
{
public:
    VantorAudioProcessor();
    ~VantorAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return "Prophet 6 Vantor"; }

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    //==============================================================================
    // Host parameters by host index (0-89); the parameter objects forward here.
    int getNumHostParameters() const { return numHostParams; }
    juce::String getHostParameterName (int hostIndex) const;
    float getHostParameter (int hostIndex) const;
    juce::String getHostParameterText (int hostIndex) const;
    // The text a host parameter would show at the given normalised value.
    juce::String getHostParameterTextFor (int hostIndex, float normalised) const;
    void setHostParameter (int hostIndex, float normalised);

    // Applies a value that came from the host.
    void HOST_PARAMETER_CHANGE (int index, int value);

    // System -> host: a parameter changed in the system; the host is told
    // inside a change gesture that ends 200 ms after the last change.
    void ParValueChanged (int index, int value);
    void AUTO_PAR_CHANGE (int index, float normalised, bool endNow);
    void Start_Gesture (int hostIndex);
    void Stop_Gesture (int hostIndex);

    //==============================================================================
    int getNumPrograms() override { return Bank_Program::numPrograms; }
    int getCurrentProgram() override { return controllerState.hostProgram; }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    MidiCntrState& getState() { return controllerState; }
    UndoHistory& getUndoHistory() { return undoHistory; }
    ProgramCompare& getCompare() { return programCompare; }

    // "U: 007", "F:512": the label of a program number.
    static juce::String get_BankProgram_name (int number);

    // The whole state: the host's 100 programs, then what the panel shows
    // (the selected host slot and the edit buffer), so that a reopened
    // project sounds as it was saved. A reader of the program list alone
    // stops after the programs; a chunk without the edit part still loads.
    static constexpr int programListSize = 14 + 10 + 100 * 1024;   // 102424
    static constexpr int editBufferPartSize = 14 + 10 + 1 + 1024;  // 1049
    static constexpr int wholeStateSize = programListSize + editBufferPartSize; // 103473
    static constexpr int currentProgramStateSize = 18 + 10 + 1024; // 1052

    // The host's MIDI of one block: passed to the instrument and into the
    // state, then replaced by what the state queued for the host.
    void NewProcessNextMidiBuffer (juce::MidiBuffer& midi, int startSample, int numSamples, double rate);
    void process_NextMidiEvent (const juce::MidiMessage& message);
    // The MIDI clock of one block, from lastPosition: the play position
    // processBlock read at the block's start.
    void Send_Clock (int numSamples);

private:
    static bool isCompleteNote (const juce::uint8* data, int size);
    // The editor's word for a note on or off (3 bytes).
    void postNote (const juce::uint8* data);

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    // A parameter value that came from the instrument.
    void applyInstrumentChange (int index, int value);
    // Tells the host every parameter's value after the whole edit buffer
    // changed, without a gesture and without applying the values again.
    void notifyHostOfAllValues();
    void timerCallback() override;

    juce::AudioPlayHead::PositionInfo lastPosition; // of the block being processed (stopped without a play head)
    MidiCntrState controllerState;
    UndoHistory undoHistory { *this };
    ProgramCompare programCompare { *this };
    int numHostParams = 0;
    std::vector<bool> gestureOpen;

    // The value each host parameter was last told in a whole-program notice,
    // with the count of whole-program changes (the state's) that it showed,
    // in one word so that both are read together. A VST3 host feeds a notice
    // back as an edit, which can arrive after the next program was selected,
    // and with JUCE's host even after values the host wrote itself since:
    // that echo must not write the previous program's value into the new one.
    struct Notice
    {
        float value;
        std::uint32_t wholeProgramChange;
    };
    static std::uint64_t pack (Notice);
    static Notice unpack (std::uint64_t);
    std::unique_ptr<std::atomic<std::uint64_t>[]> notices;
    void forgetNotices();
    std::vector<std::uint16_t> pendingGestureEnds;
    QZ_MidiClock midiClock;
    juce::MidiBuffer clockBuffer;
    juce::CriticalSection processLock;
    std::vector<juce::AudioProcessorParameter*> hostParameters;
    juce::MidiBuffer hostOutTaken;   // reused each block, so the audio thread does not allocate
    juce::MidiBuffer passedBuffer;   // the host's events that pass the filter, once one does not

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantorAudioProcessor)
};
