// Loads the built VST3 and LV2 bundles through JUCE's own hosting classes and
// checks what a host sees of the plug-in: its identity, the 90 host parameters
// with their values and texts, the program list, the saved state and the
// silent outputs. Each format wraps the processor differently, so every check
// runs against both.

#include "support/PluginHosting.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    using namespace hosting;

    constexpr int blockSize = defaultBlockSize;

    // Bytes 0-106 of the basic program, which the edit buffer holds at start.
    constexpr std::array<std::uint8_t, 107> basicProgram { {
        24, 24, 127, 127, 127, 255, 255, 0, 0, 0, 127, 0, 1, 0, 70, 0, 0, 7, 0, 164,
        0, 2, 0, 0, 255, 0, 0, 127, 0, 127, 127, 127, 127, 127, 0, 0, 0, 0, 0, 0,
        127, 0, 40, 0, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 4, 4, 0, 255,
        0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 127, 0, 0, 0, 0, 0, 0, 127, 127, 0,
        0, 0, 0, 0, 0, 0, 0, 120, 0, 2, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 1, 1, 0,
    } };

    const std::uint8_t* recordOf (const juce::MemoryBlock& programs, int p)
    {
        return static_cast<const std::uint8_t*> (programs.getData()) + p * recordSize;
    }

    // The 16 name bytes of a record as a list shows them, trailing blanks removed.
    juce::String listedName (const std::uint8_t* record)
    {
        juce::String name;
        for (int i = 107; i < 123; ++i)
            if (record[i] != 0)
                name += juce::String::charToString ((juce::juce_wchar) record[i]);
        return name.trimEnd();
    }

    //==============================================================================
    class PluginHosting : public ::testing::TestWithParam<Format>
    {
    protected:
        void SetUp() override
        {
            a = loadPlugin (GetParam());
            ASSERT_NE (a.instance, nullptr) << a.error;
            settle (*a.instance);
            params = hostParameters (*a.instance);
            ASSERT_EQ (params.size(), (size_t) numHostParams) << "\"Program No.\" and the 89 parameters after it not found";
        }

        void TearDown() override
        {
            if (a.instance != nullptr)
                a.instance->releaseResources();
        }

        juce::AudioPluginInstance& plugin() { return *a.instance; }

        PrivateHome home;
        HostedPlugin a;
        std::vector<juce::AudioProcessorParameter*> params;
    };

    //==============================================================================
    TEST_P (PluginHosting, PresentsItselfAsAMidiInstrument)
    {
        EXPECT_EQ (a.description.name, juce::String ("Prophet 6 Vantor"));
        EXPECT_EQ (plugin().getName(), juce::String ("Prophet 6 Vantor"));
        EXPECT_TRUE (a.description.isInstrument);
        EXPECT_TRUE (plugin().acceptsMidi());
        EXPECT_TRUE (plugin().producesMidi());
    }

    TEST_P (PluginHosting, OffersTheNinetyHostParametersInOrder)
    {
        for (int h = 0; h < numHostParams; ++h)
            EXPECT_EQ (params[(size_t) h]->getName (1024), juce::String (hostParams[(size_t) h].name)) << "host " << h;

        // None of ours appears a second time among the ones the format adds.
        int named = 0;
        for (auto* p : plugin().getParameters())
            for (const auto& hp : hostParams)
                if (p->getName (1024) == hp.name)
                    ++named;
        EXPECT_EQ (named, numHostParams);
    }

    TEST_P (PluginHosting, ReadsTheBasicProgramAtStart)
    {
        expectProgramValues (params, basicProgram.data(), "basic program");
        EXPECT_NEAR (params[0]->getValue(), 0.0f, 1.0e-6f);  // program 000
        EXPECT_NEAR (params[87]->getValue(), 0.0f, 1.0e-6f); // sequencer stopped
    }

    // JUCE's LV2 host shows its own numbers for parameters that are not
    // discrete; only a VST3 host asks the plug-in for the text.
    class PluginHostingTexts : public PluginHosting {};

    TEST_P (PluginHostingTexts, ShowsTheValueTextsOfTheBasicProgram)
    {

        const struct { int host; const char* text; } cases[] = {
            { 0, "Disabled" },     // program-change automation is off
            { 3, "C2" },           // OSC 1 FREQ 24
            { 5, "0" },            // FINE 127: offset from 127
            { 6, "SAW" },          // OSC 1 SHAPE 127
            { 18, "FixRate" },     // GLIDE MODE 0
            { 21, "164" },         // LPF CUTOFF 164
            { 23, "Half" },        // LPF KEYBOARD 2
            { 41, "OFF" },         // FX1 TYPE 0
            { 56, "Triangle" },    // LFO SHAPE 0
            { 79, "1 Voice" },     // UNISON MODE 0
            { 80, "Low" },         // KEY MODE 0
            { 81, "120 bpm" },     // CLOCK BPM 120
            { 82, "Up / Down" },   // ARP MODE 2
            { 83, "1 Octave" },    // ARP OCTAVES 0
            { 85, "1/8 D" },       // TIME SIG 2
            { 86, "7 Semitones" }, // P.B. RANGE 7
            { 87, "OFF" },         // SEQUENCER
            { 88, "16th." },       // FX1 SYNC RATE 4
        };

        for (const auto& c : cases)
            EXPECT_EQ (params[(size_t) c.host]->getCurrentValueAsText(), juce::String (c.text)) << "host " << c.host << " " << hostParams[(size_t) c.host].name;
    }

    TEST_P (PluginHosting, TakesParameterChangesFromTheHost)
    {
        const struct { int host; int value; const char* text; } cases[] = {
            { 5, 254, "127" },      // FINE at its maximum
            { 5, 0, "-127" },
            { 21, 82, "82" },       // LPF CUTOFF
            { 3, 60, "C5" },        // OSC 1 FREQ at its maximum
            { 41, 3, "CHORUS" },    // FX1 TYPE
            { 42, 13, "REV SPRING" }, // FX2 TYPE, the last of its list
            { 81, 125, "125 bpm" }, // CLOCK BPM: normalised by 250 alone
            { 86, 12, "1 Octave" }, // P.B. RANGE
        };

        for (const auto& c : cases)
        {
            const auto& hp = hostParams[(size_t) c.host];
            const float x = (float) c.value / (float) hp.maximum;
            params[(size_t) c.host]->setValueNotifyingHost (x);
            settle (plugin());

            EXPECT_NEAR (params[(size_t) c.host]->getValue(), x, 1.0e-5f) << hp.name << " " << c.value;
            if (GetParam() == Format::vst3)
                EXPECT_EQ (params[(size_t) c.host]->getCurrentValueAsText(), juce::String (c.text)) << hp.name << " " << c.value;
        }

        if (GetParam() == Format::lv2)
            return; // what follows needs a host that can read values back

        // Between two steps the value goes to the nearest one: 0.303 × 164 = 49.7.
        params[21]->setValueNotifyingHost (0.303f);
        settle (plugin());
        EXPECT_EQ (params[21]->getCurrentValueAsText(), juce::String ("50"));

        // So far the host showed what it had sent. Restoring a state makes a
        // VST3 host read every value back from the plug-in (the state leaves
        // the edit buffer alone): now it shows what the plug-in stored.
        juce::MemoryBlock state;
        plugin().getStateInformation (state);
        plugin().setStateInformation (state.getData(), (int) state.getSize());
        settle (plugin());

        const struct { int host; int value; const char* text; } stored[] = {
            { 5, 0, "-127" }, { 21, 50, "50" }, { 3, 60, "C5" }, { 41, 3, "CHORUS" },
            { 42, 13, "REV SPRING" }, { 81, 125, "125 bpm" }, { 86, 12, "1 Octave" },
            { 6, 127, "SAW" }, // untouched
        };
        for (const auto& c : stored)
        {
            const auto& hp = hostParams[(size_t) c.host];
            EXPECT_NEAR (params[(size_t) c.host]->getValue(), (float) c.value / (float) hp.maximum, 1.0e-5f) << "read back " << hp.name;
            EXPECT_EQ (params[(size_t) c.host]->getCurrentValueAsText(), juce::String (c.text)) << "read back " << hp.name;
        }
    }

    TEST_P (PluginHosting, ListsAndSelectsTheHostPrograms)
    {
        const auto factory = factoryBank0();
        ASSERT_EQ (factory.getSize(), (size_t) numPrograms * recordSize) << "factory data not readable";
        ASSERT_EQ (plugin().getNumPrograms(), numPrograms);

        juce::StringArray hostNames, factoryNames;
        for (int p = 0; p < numPrograms; ++p)
        {
            hostNames.add (plugin().getProgramName (p));
            factoryNames.add (listedName (recordOf (factory, p)));
            EXPECT_TRUE (hostNames[p].isNotEmpty()) << "host program " << p;
        }

        // A VST3 host keeps our order; JUCE's LV2 host lists the presets in
        // an order of its own, so there only the names as a whole must agree.
        if (GetParam() == Format::vst3)
        {
            EXPECT_EQ (hostNames, factoryNames);
        }
        else
        {
            auto hostSorted = hostNames, factorySorted = factoryNames;
            hostSorted.sort (false);
            factorySorted.sort (false);
            EXPECT_EQ (hostSorted, factorySorted);
        }

        // Moving FINE off the program first shows that the selection replaces
        // the edit buffer rather than leaving it as it was.
        for (int h : { 1, 42, 99, 0 })
        {
            const int p = GetParam() == Format::vst3 ? h : factoryNames.indexOf (plugin().getProgramName (h));
            ASSERT_GE (p, 0) << "host program " << h << " " << plugin().getProgramName (h) << " is no factory program";

            const float moved = recordOf (factory, p)[2] == 254 ? 0.0f : 1.0f;
            params[5]->setValueNotifyingHost (moved);
            settle (plugin());

            plugin().setCurrentProgram (h);
            // The host hears the values one after another: all of them, not FINE alone.
            settleUntil (plugin(), [&] { return params[5]->getValue() != moved && showsProgramValues (params, recordOf (factory, p)); });

            EXPECT_EQ (plugin().getCurrentProgram(), h);
            expectProgramValues (params, recordOf (factory, p), "host program " + juce::String (h) + " " + plugin().getProgramName (h));
        }
    }

    TEST_P (PluginHosting, SavesAndRestoresTheHostPrograms)
    {
        juce::MemoryBlock savedA;
        plugin().getStateInformation (savedA);

        const auto chunkA = findChunk (GetParam(), savedA);
        ASSERT_GE (chunkA.decoded.getSize(), (size_t) wholeStateSize) << "our chunk not found in the host's state";
        const auto* bytes = static_cast<const char*> (chunkA.decoded.getData());
        EXPECT_EQ (std::string (bytes, 24), "Ph_6VantorBankVersion100");

        // An LV2 host keeps our chunk as it is; a VST3 wrapper appends its own
        // private data after it.
        if (GetParam() == Format::lv2)
            EXPECT_EQ (chunkA.decoded.getSize(), (size_t) wholeStateSize);
        EXPECT_EQ (std::string (bytes + programListSize, 24), "Ph_6VantorEditVersion100");

        const auto factory = factoryBank0();
        ASSERT_EQ (factory.getSize(), (size_t) numPrograms * recordSize);
        EXPECT_EQ (std::memcmp (bytes + chunkHeaderSize, factory.getData(), factory.getSize()), 0)
            << "the saved programs are not factory bank 0";

        // A state unlike the one a fresh instance starts with: every program
        // parameter of program p is set from p and the host index, FINE holds
        // p itself so that a selected program can be told, and the bytes
        // beyond the parameters change as well.
        juce::MemoryBlock changed (chunkA.decoded);
        auto* programs = static_cast<std::uint8_t*> (changed.getData()) + chunkHeaderSize;
        for (int p = 0; p < numPrograms; ++p)
        {
            auto* record = programs + p * recordSize;
            for (int h = 0; h < numHostParams; ++h)
                if (hostParams[(size_t) h].param < programNoParam)
                    record[hostParams[(size_t) h].param] = (std::uint8_t) ((p * 7 + h) % (hostParams[(size_t) h].maximum + 1));
            record[2] = (std::uint8_t) p;
            record[500] = (std::uint8_t) (255 - p);
        }
        std::memcpy (programs + 37 * recordSize + 107, "Restored Here   ", 16);
        const auto stateToRestore = replaceChunk (GetParam(), savedA, chunkA, changed);

        auto b = loadPlugin (GetParam());
        ASSERT_NE (b.instance, nullptr) << b.error;
        const auto paramsB = hostParameters (*b.instance);
        ASSERT_EQ (paramsB.size(), (size_t) numHostParams);
        settle (*b.instance);
        b.instance->setStateInformation (stateToRestore.getData(), (int) stateToRestore.getSize());
        settle (*b.instance);

        juce::MemoryBlock savedB;
        b.instance->getStateInformation (savedB);
        EXPECT_TRUE (savedB == stateToRestore) << "the restored state does not save back the same";

        const auto chunkB = findChunk (GetParam(), savedB);
        ASSERT_GE (chunkB.decoded.getSize(), (size_t) wholeStateSize);
        EXPECT_EQ (std::memcmp (chunkB.decoded.getData(), changed.getData(), (size_t) wholeStateSize), 0);

        // The edit buffer shows what the saved one showed (the basic program
        // of a fresh instance) until the host selects a program.
        expectProgramValues (paramsB, basicProgram.data(), "restored, before a selection");

        // Every host program selects one restored program, each a different
        // one, and the host reads all of its values; a VST3 host in our order.
        // Program 0 comes last: a VST3 host does not select again the program
        // it holds already.
        std::vector<int> selected;
        const auto fineOfB = [&] { return juce::roundToInt (paramsB[5]->getValue() * (float) hostParams[5].maximum); };
        for (int step = 1; step <= numPrograms; ++step)
        {
            const int h = step % numPrograms;
            const int before = fineOfB();
            b.instance->setCurrentProgram (h);
            // Every restored program has its own FINE value. The host hears
            // the values one after another: FINE comes early, so the wait is
            // for all of the program it names.
            settleUntil (*b.instance, [&] {
                const int shown = fineOfB();
                return shown != before && shown >= 0 && shown < numPrograms && showsProgramValues (paramsB, programs + shown * recordSize);
            });

            const int p = fineOfB();
            ASSERT_TRUE (p >= 0 && p < numPrograms) << "host program " << h << " shows FINE " << p;
            if (GetParam() == Format::vst3)
                EXPECT_EQ (p, h);
            else
                EXPECT_EQ (b.instance->getProgramName (h), listedName (recordOf (factory, p))) << "host program " << h;
            selected.push_back (p);
            expectProgramValues (paramsB, programs + p * recordSize, "restored program " + juce::String (p));
            if (HasFailure())
                break; // one program's worth of detail is enough
        }

        std::sort (selected.begin(), selected.end());
        EXPECT_EQ (std::unique (selected.begin(), selected.end()), selected.end()) << "a program was selected twice";

        b.instance->releaseResources();
    }

    TEST_P (PluginHosting, KeepsItsOutputsSilent)
    {
        juce::AudioBuffer<float> buffer (std::max (plugin().getTotalNumInputChannels(), plugin().getTotalNumOutputChannels()), blockSize);
        ASSERT_GT (plugin().getTotalNumOutputChannels(), 0);

        for (int block = 0; block < 3; ++block)
        {
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            midi.addEvent (juce::MidiMessage::noteOff (1, 60), blockSize / 2);

            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, 0.5f * std::sin (0.05f * (float) (i + ch)) + 0.25f);

            plugin().processBlock (buffer, midi);

            for (int ch = 0; ch < plugin().getTotalNumOutputChannels(); ++ch)
                EXPECT_EQ (buffer.getMagnitude (ch, 0, blockSize), 0.0f) << "block " << block << ", channel " << ch;
        }
    }

    INSTANTIATE_TEST_SUITE_P (Formats, PluginHostingTexts, ::testing::Values (Format::vst3),
                              [] (const ::testing::TestParamInfo<Format>&) { return std::string ("VST3"); });
    INSTANTIATE_TEST_SUITE_P (Formats, PluginHosting, ::testing::Values (Format::vst3, Format::lv2),
                              [] (const ::testing::TestParamInfo<Format>& info)
                              { return info.param == Format::vst3 ? std::string ("VST3") : std::string ("LV2"); });
}
