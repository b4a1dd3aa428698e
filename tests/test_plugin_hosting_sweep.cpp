// The built VST3 and LV2 under a host's full range of use: every host
// parameter over its whole range, programs chosen by the host's MIDI, and a
// long run of random blocks and random host MIDI.

#include "model/ObjProgramClass.h"
#include "support/PluginHosting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
    using namespace hosting;

    juce::String programLabel (int n)
    {
        if (n >= 500)
            return "F:" + juce::String (n);
        return "U: " + juce::String (n).paddedLeft ('0', 3);
    }

    std::string formatLabel (const ::testing::TestParamInfo<Format>& info) { return formatName (info.param); }

    class HostingSweep : public ::testing::TestWithParam<Format>
    {
    protected:
        // Prepared for blocks up to maxBlock samples: a host never sends longer ones.
        void load (int maxBlock = defaultBlockSize)
        {
            hosted = loadPlugin (GetParam(), defaultSampleRate, maxBlock);
            ASSERT_NE (hosted.instance, nullptr) << hosted.error;
            settle (plugin());
            params = hostParameters (plugin());
            ASSERT_EQ (params.size(), (size_t) numHostParams);
        }

        void TearDown() override
        {
            if (hosted.instance != nullptr)
                hosted.instance->releaseResources();
        }

        juce::AudioPluginInstance& plugin() { return *hosted.instance; }

        // A VST3 host shows the values it sent until it reads them from the
        // plug-in, which it does after a state is restored (the state leaves
        // the edit buffer alone).
        void makeHostReadBack()
        {
            juce::MemoryBlock state;
            plugin().getStateInformation (state);
            plugin().setStateInformation (state.getData(), (int) state.getSize());
            settle (plugin());
        }

        // The host's MIDI of one block selects a program: CC 32 then Program Change.
        void selectByMidi (int bank, int program)
        {
            juce::AudioBuffer<float> buffer (std::max (plugin().getTotalNumInputChannels(), plugin().getTotalNumOutputChannels()), defaultBlockSize);
            buffer.clear();
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 32, bank), 3);
            midi.addEvent (juce::MidiMessage::programChange (1, program), 7);
            plugin().processBlock (buffer, midi);
        }

        bool hostShowsProgram (const std::vector<std::uint8_t>& record)
        {
            for (int h = 0; h < numHostParams; ++h)
            {
                const auto& hp = hostParams[(size_t) h];
                if (hp.param < programNoParam && std::abs (params[(size_t) h]->getValue() - expectedValue (hp, record[(size_t) hp.param])) > 1.0e-5f)
                    return false;
            }
            return true;
        }

        PrivateHome home;
        HostedPlugin hosted;
        std::vector<juce::AudioProcessorParameter*> params;
    };

    // JUCE's LV2 host keeps the value it sent and never asks the plug-in for
    // it again, nor for a text: only a VST3 host can read a sweep back.
    class HostingSweepReadBack : public HostingSweep {};
}

TEST_P (HostingSweepReadBack, EveryParameterReadsBackEachStepWithItsText)
{
    // Program-change automation on (settings byte 11), so the program number
    // is a value the host can set too.
    auto settings = home.settingsFolder();
    ASSERT_TRUE (settings.createDirectory());
    juce::MemoryBlock bytes (400, true);
    static_cast<char*> (bytes.getData())[11] = 1;
    ASSERT_TRUE (settings.getChildFile ("p6plugst.dat").replaceWithData (bytes.getData(), bytes.getSize()));
    load();
    if (HasFatalFailure())
        return;

    const ObjProgramClass table;

    // Steps of 1/11: x × maximum never lies halfway between two integers, so
    // the nearest one is the same however the host rounds its float.
    constexpr int steps = 11;
    for (int k = 0; k <= steps; ++k)
    {
        const float x = (float) k / (float) steps;
        SCOPED_TRACE ("step " + juce::String (k) + "/" + juce::String (steps));

        // The program number is left out: selecting a program tells the host
        // every value again, and a VST3 host feeds those back as edits that
        // can land after the next ones (the host automation tests cover it).
        for (int h = 1; h < numHostParams; ++h)
            params[(size_t) h]->setValueNotifyingHost (x);
        settle (plugin());

        const auto storedValue = [&] (int h) {
            const auto& hp = hostParams[(size_t) h];
            // Sequencer play is sent to the instrument but not kept: the
            // panel holds its state, and the host reads it as stopped.
            return hp.param == seqPlayParam ? 0 : (int) std::lround ((double) x * hp.maximum);
        };
        makeHostReadBack();

        for (int h = 1; h < numHostParams; ++h)
        {
            const auto& hp = hostParams[(size_t) h];
            const int v = (int) std::lround ((double) x * hp.maximum);
            const int stored = storedValue (h);
            const auto text = hp.param == programNoParam ? programLabel (v)
                                                         : ObjProgramClass::ParamCaption (table.kindOf (hp.param), stored);

            EXPECT_NEAR (params[(size_t) h]->getValue(), (float) stored / (float) hp.maximum, 1.0e-5f) << "host " << h << " " << hp.name;
            EXPECT_EQ (params[(size_t) h]->getCurrentValueAsText(), text) << "host " << h << " " << hp.name << " at " << stored;
        }

        if (HasFailure())
            return; // one step's worth of detail is enough
    }
}

TEST_P (HostingSweep, AProgramChangeInTheHostsMidiUpdatesTheValuesTheHostReads)
{
    load();
    if (HasFatalFailure())
        return;

    const struct { int bank, program; } cases[] = { { 3, 42 }, { 0, 5 }, { 7, 99 }, { 9, 0 }, { 3, 43 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("bank " + juce::String (c.bank) + " program " + juce::String (c.program));
        const auto record = factoryProgram (c.bank, c.program);
        ASSERT_EQ (record.size(), (size_t) recordSize) << "factory data not readable";
        ASSERT_FALSE (hostShowsProgram (record)) << "the program must differ from the one before";

        selectByMidi (c.bank, c.program);
        settleUntil (plugin(), [&] { return hostShowsProgram (record); });
        expectProgramValues (params, record.data(), "selected by MIDI");
    }
}

// Random block sizes with random host MIDI, with the parameters and programs
// moved now and then, as a host running a session would. The outputs stay
// silent throughout, the plug-in still selects programs afterwards, and its
// state saves and restores byte for byte.
TEST_P (HostingSweep, TenThousandRandomBlocksWithRandomHostMidi)
{
    constexpr int maxBlock = 2048;
    load (maxBlock);
    if (HasFatalFailure())
        return;

    std::mt19937 random (20240611u + (unsigned) GetParam());
    const auto uniform = [&random] (int low, int high) { return std::uniform_int_distribution<int> (low, high) (random); };

    const int channels = std::max (plugin().getTotalNumInputChannels(), plugin().getTotalNumOutputChannels());
    ASSERT_GT (plugin().getTotalNumOutputChannels(), 0);
    juce::AudioBuffer<float> buffer (channels, maxBlock);
    juce::MidiBuffer midi;

    // Controllers the plug-in treats specially come up often.
    const int favouredControllers[] = { 6, 38, 98, 99, 32, 0, 1, 64, 123 };

    int outsideTheBlock = 0, loudBlocks = 0;
    for (int block = 0; block < 10000; ++block)
    {
        const int n = uniform (1, maxBlock);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < n; ++i)
                buffer.setSample (ch, i, 0.5f * std::sin (0.01f * (float) (i + block)) + 0.25f);

        midi.clear();
        for (int e = uniform (0, 6); e > 0; --e)
        {
            const int channel = uniform (1, 16), at = uniform (0, n - 1);
            switch (uniform (0, 9))
            {
                case 0: midi.addEvent (juce::MidiMessage::noteOn (channel, uniform (0, 127), (juce::uint8) uniform (0, 127)), at); break;
                case 1: midi.addEvent (juce::MidiMessage::noteOff (channel, uniform (0, 127), (juce::uint8) uniform (0, 127)), at); break;
                case 2: midi.addEvent (juce::MidiMessage::controllerEvent (channel, favouredControllers[uniform (0, 8)], uniform (0, 127)), at); break;
                case 3: midi.addEvent (juce::MidiMessage::controllerEvent (channel, uniform (0, 127), uniform (0, 127)), at); break;
                case 4: midi.addEvent (juce::MidiMessage::programChange (channel, uniform (0, 127)), at); break;
                case 5: midi.addEvent (juce::MidiMessage::pitchWheel (channel, uniform (0, 16383)), at); break;
                case 6: midi.addEvent (juce::MidiMessage::channelPressureChange (channel, uniform (0, 127)), at); break;
                case 7: midi.addEvent (juce::MidiMessage::aftertouchChange (channel, uniform (0, 127), uniform (0, 127)), at); break;
                default:
                {
                    // Ours (01 2D) or anyone's, short or longer than a piece.
                    std::vector<juce::uint8> data ((size_t) uniform (1, 300));
                    for (auto& b : data)
                        b = (juce::uint8) uniform (0, 127);
                    if (data.size() >= 2 && uniform (0, 1) == 0)
                    {
                        data[0] = 0x01;
                        data[1] = 0x2D;
                    }
                    midi.addEvent (juce::MidiMessage::createSysExMessage (data.data(), (int) data.size()), at);
                    break;
                }
            }
        }

        plugin().processBlock (buffer, midi);

        for (int ch = 0; ch < plugin().getTotalNumOutputChannels(); ++ch)
            if (buffer.getMagnitude (ch, 0, n) != 0.0f)
                ++loudBlocks;
        for (const auto metadata : midi)
            if (metadata.samplePosition < 0 || metadata.samplePosition >= n)
                ++outsideTheBlock;

        if (block % 50 == 0)
            params[(size_t) uniform (0, numHostParams - 1)]->setValueNotifyingHost ((float) uniform (0, 1000) / 1000.0f);
        if (block % 500 == 0)
            plugin().setCurrentProgram (uniform (0, numPrograms - 1));
        if (block % 100 == 0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    EXPECT_EQ (loudBlocks, 0);
    EXPECT_EQ (outsideTheBlock, 0) << "MIDI for the host outside its block";

    // Still selecting programs, whatever program changes the run ended on.
    // The host's own writes are all handed over first, as a DAW hands them
    // over when it makes them: JUCE's VST3 host gives a write to the edit
    // controller only at its next timer tick, which here could come after
    // the program selection and put the written value over the program's.
    // Reading the state hands the pending writes over at once.
    {
        juce::MemoryBlock flushed;
        plugin().getStateInformation (flushed);
    }
    const auto record = factoryProgram (2, 5);
    ASSERT_EQ (record.size(), (size_t) recordSize);
    selectByMidi (2, 5);
    settleUntil (plugin(), [&] { return hostShowsProgram (record); });
    expectProgramValues (params, record.data(), "selected after the run");

    // The state after all that: a host's saved state with other programs in
    // it restores into this instance and into a fresh one, and each saves
    // the same bytes back.
    juce::MemoryBlock saved;
    plugin().getStateInformation (saved);
    const auto chunk = findChunk (GetParam(), saved);
    ASSERT_GE (chunk.decoded.getSize(), (size_t) wholeStateSize) << "our chunk not found in the host's state";
    EXPECT_EQ (std::string (static_cast<const char*> (chunk.decoded.getData()), 24), "Ph_6VantorBankVersion100");

    juce::MemoryBlock changed (chunk.decoded);
    auto* programs = static_cast<std::uint8_t*> (changed.getData()) + chunkHeaderSize;
    for (int i = 0; i < numPrograms * recordSize; ++i)
        programs[i] = (std::uint8_t) uniform (0, 255);
    const auto toRestore = replaceChunk (GetParam(), saved, chunk, changed);

    plugin().setStateInformation (toRestore.getData(), (int) toRestore.getSize());
    settle (plugin());
    juce::MemoryBlock resaved;
    plugin().getStateInformation (resaved);
    EXPECT_TRUE (resaved == toRestore) << "the restored state does not save back the same";

    auto other = loadPlugin (GetParam(), defaultSampleRate, maxBlock);
    ASSERT_NE (other.instance, nullptr) << other.error;
    settle (*other.instance);
    other.instance->setStateInformation (toRestore.getData(), (int) toRestore.getSize());
    settle (*other.instance);
    juce::MemoryBlock savedByOther;
    other.instance->getStateInformation (savedByOther);
    EXPECT_TRUE (savedByOther == toRestore) << "a fresh instance does not save the restored state back the same";
    other.instance->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Formats, HostingSweepReadBack, ::testing::Values (Format::vst3), formatLabel);
INSTANTIATE_TEST_SUITE_P (Formats, HostingSweep, ::testing::Values (Format::vst3, Format::lv2), formatLabel);
