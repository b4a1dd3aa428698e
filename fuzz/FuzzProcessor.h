#pragma once

// The processor for the host-facing fuzz targets: made once (making one is
// slow), with its output open on the recorder, and put back to the same
// state before every run.

#include "FuzzSupport.h"

#include "plugin/PluginProcessor.h"

namespace fuzzsupport
{
    // A play head that reports whatever position it was last given.
    class FuzzPlayHead : public juce::AudioPlayHead
    {
    public:
        juce::Optional<PositionInfo> getPosition() const override { return position; }
        juce::Optional<PositionInfo> position;
    };

    class ReusedProcessor
    {
    public:
        static constexpr double rate = 48000.0;
        static constexpr int maxBlock = 4096;

        ReusedProcessor()
        {
            processor = std::make_unique<VantorAudioProcessor>();
            auto& state = processor->getState();
            state.midiOut->Activate_Port (1);
            state.clockOn = true;

            processor->getStateInformation (initialChunk);
            check (initialChunk.getSize() == (size_t) VantorAudioProcessor::wholeStateSize, "whole state of 103473 bytes");
            editRecord = state.editBuffer->Patch_Get();
            programValue = state.params.getHostValue (ObjProgramClass::programNoParam);
            seqPlayValue = state.params.getHostValue (ObjProgramClass::seqPlayParam);

            processor->setPlayHead (&playHead);
            prepare (rate);
        }

        void prepare (double sampleRate)
        {
            processor->setRateAndBufferSizeDetails (sampleRate, maxBlock);
            processor->prepareToPlay (sampleRate, maxBlock);
        }

        VantorAudioProcessor& begin()
        {
            reset();
            return *processor;
        }

        void end()
        {
            checkBankShapes (processor->getState());
            drainQueues (processor->getState());
        }

        // One block; the output must stay silent and the MIDI handed back
        // must lie inside the block.
        void processBlock (juce::MidiBuffer& midi, int numSamples)
        {
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), numSamples);
            processor->processBlock (block, midi);

            for (const auto metadata : midi)
                check (metadata.samplePosition >= 0 && metadata.samplePosition < numSamples, "host MIDI inside the block");

            for (int c = 0; c < block.getNumChannels(); ++c)
                check (block.findMinMax (c, 0, numSamples) == juce::Range<float>(), "silent output");
        }

        FuzzPlayHead playHead;

    private:
        void reset()
        {
            auto& state = processor->getState();
            state.CancelTransfer();
            state.clockOn = true;
            state.thruHostToOut = true;
            state.hostMonitoring = false;
            state.progChangeAutomation = false;
            state.thruInToHost = false;
            state.hostUpdateShown = false;
            state.editorCodes.clear();
            state.SetSyncModes (0, {});

            processor->setStateInformation (initialChunk.getData(), (int) initialChunk.getSize());
            state.editBuffer->Patch_Set (editRecord);
            state.hostProgram = 0;
            state.currentBank = 0;
            state.currentProgram = 0;
            state.params.setHostValue (ObjProgramClass::programNoParam, programValue);
            state.params.setHostValue (ObjProgramClass::seqPlayParam, seqPlayValue);
            state.SEND_NRPN_MAIN (0, 0);

            // The clock forgets the last run: two stopped blocks at the song
            // start leave it in the same state whatever came before.
            prepare (rate);
            juce::AudioPlayHead::PositionInfo stopped;
            stopped.setBpm (120.0);
            stopped.setPpqPosition (0.0);
            stopped.setTimeInSamples (0);
            playHead.position = stopped;
            juce::MidiBuffer midi;
            for (int i = 0; i < 2; ++i)
            {
                processBlock (midi, 64);
                midi.clear();
            }

            drainQueues (state);
        }

        std::unique_ptr<VantorAudioProcessor> processor;
        juce::AudioBuffer<float> audio { 2, maxBlock };
        juce::MemoryBlock initialChunk;
        ByteArray editRecord;
        float programValue = 0.0f, seqPlayValue = 0.0f;
    };
}
