// Loads the built VST3 and LV2 bundles through JUCE's own hosting classes and
// checks what a host sees of the plug-in: its identity, the 90 host parameters
// with their values and texts, the program list, the saved state and the
// silent outputs. Each format wraps the processor differently, so every check
// runs against both.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace
{
    enum class Format { vst3, lv2 };

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int numHostParams = 90;
    constexpr int numPrograms = 100;
    constexpr int recordSize = 1024;
    constexpr int chunkHeaderSize = 24; // "Ph_6VantorBank" + "Version100"
    constexpr int wholeStateSize = chunkHeaderSize + numPrograms * recordSize;

    // One host parameter: its long name, the parameter index behind it and
    // that parameter's maximum (the divisor of the normalised value).
    struct HostParam
    {
        const char* name;
        int param;
        int maximum;
    };

    constexpr int programNoParam = 127;
    constexpr int seqPlayParam = 128;

    // In host-index order.
    constexpr std::array<HostParam, numHostParams> hostParams { {
        { "Program No.", programNoParam, 999 },
        { "PROG VOL", 27, 127 },       { "PAN SPREAD", 28, 127 },
        { "OSC 1 FREQ", 0, 60 },       { "OSC 2 FREQ", 1, 60 },      { "FINE", 2, 254 },
        { "OSC 1 SHAPE", 3, 254 },     { "OSC 2 SHAPE", 4, 254 },    { "OSC 1 P.W.", 5, 255 },
        { "OSC 2 P.W.", 6, 255 },      { "MIX OSC 1", 7, 127 },      { "MIX OSC 2", 8, 127 },
        { "MIX SUB OCT", 9, 127 },     { "MIX NOISE", 10, 127 },     { "OSC 1 SYNC", 11, 1 },
        { "OSC 2 KEYBOARD", 12, 1 },   { "OSC 2 LOW FREQ", 13, 1 },  { "GLIDE RATE", 14, 127 },
        { "GLIDE MODE", 15, 3 },       { "GLIDE ON/OFF", 16, 1 },
        { "SLOPE AMOUNT", 18, 127 },   { "LPF CUTOFF", 19, 164 },    { "LPF RESONANCE", 20, 255 },
        { "LPF KEYBOARD", 21, 2 },     { "LPF VELOCITY", 22, 1 },    { "HPF CUTOFF", 23, 164 },
        { "HPF RESONANCE", 24, 255 },  { "HPF KEYBOARD", 25, 2 },    { "HPF VELOCITY", 26, 1 },
        { "LPF ENV AMT", 29, 254 },    { "HPF ENV AMT", 30, 254 },   { "AMP ENV AMT", 31, 127 },
        { "FLT ATTACK", 35, 127 },     { "AMP ATTACK", 36, 127 },    { "FLT DECAY", 37, 127 },
        { "AMP DECAY", 38, 127 },      { "FLT SUSTAIN", 39, 127 },   { "AMP SUSTAIN", 40, 127 },
        { "FLT RELEASE", 41, 127 },    { "AMP RELEASE", 42, 127 },   { "AMP ENV VEL", 43, 1 },
        { "FX1 TYPE", 44, 9 },         { "FX2 TYPE", 45, 13 },       { "FX1 ON/OFF", 46, 1 },
        { "FX2 ON/OFF", 47, 1 },       { "FX1 MIX", 48, 127 },       { "FX2 MIX", 49, 127 },
        { "FX1 PARAM 1", 50, 255 },    { "FX2 PARAM 1", 51, 255 },   { "FX1 PARAM 2", 52, 127 },
        { "FX2 PARAM 2", 53, 127 },    { "FX1 SYNC", 54, 1 },        { "FX2 SYNC", 55, 1 },
        { "DISTORTION AMT", 58, 127 }, { "LFO FREQUENCY", 59, 255 }, { "LFO SYNC", 60, 1 },
        { "LFO SHAPE", 62, 4 },        { "LFO INIT AMT", 63, 255 },  { "LFO FREQ 1", 64, 1 },
        { "LFO FREQ 2", 65, 1 },       { "LFO PW 1+2", 66, 1 },      { "LFO FILT LP", 67, 1 },
        { "LFO FILT HP", 68, 1 },      { "LFO AMP", 69, 1 },         { "AT AMOUNT", 70, 254 },
        { "AT FREQ 1", 71, 1 },        { "AT FREQ 2", 72, 1 },       { "AT FILT LP", 73, 1 },
        { "AT FILT HP", 74, 1 },       { "AT AMP", 75, 1 },          { "AT LFO AMT", 76, 1 },
        { "PM FILT ENV", 77, 254 },    { "PM OSC 2", 78, 254 },      { "PM FREQ 1", 79, 1 },
        { "PM SHAPE 1", 80, 1 },       { "PM PW 1", 81, 1 },         { "PM FILT LP", 82, 1 },
        { "PM FILT HP", 83, 1 },       { "UNISON", 84, 1 },          { "UNISON MODE", 85, 6 },
        { "KEY MODE", 86, 5 },         { "CLOCK BPM", 87, 250 },     { "ARP MODE", 89, 4 },
        { "ARP OCTAVES", 90, 2 },      { "ARP ON/OFF", 91, 1 },      { "TIME SIG", 92, 9 },
        { "P.B. RANGE", 17, 12 },      { "SEQUENCER", seqPlayParam, 1 },
        { "FX1 SYNC RATE", 56, 10 },   { "FX2 SYNC RATE", 57, 10 },
    } };

    // Bytes 0-106 of the basic program, which the edit buffer holds at start.
    constexpr std::array<std::uint8_t, 107> basicProgram { {
        24, 24, 127, 127, 127, 255, 255, 0, 0, 0, 127, 0, 1, 0, 70, 0, 0, 7, 0, 164,
        0, 2, 0, 0, 255, 0, 0, 127, 0, 127, 127, 127, 127, 127, 0, 0, 0, 0, 0, 0,
        127, 0, 40, 0, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 4, 4, 0, 255,
        0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 127, 0, 0, 0, 0, 0, 0, 127, 127, 0,
        0, 0, 0, 0, 0, 0, 0, 120, 0, 2, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 1, 1, 0,
    } };

    // What a host reads for a program parameter holding the given byte: byte /
    // maximum, kept within 0..1.
    float expectedValue (const HostParam& hp, int byte)
    {
        return juce::jlimit (0.0f, 1.0f, (float) byte / (float) hp.maximum);
    }

    //==============================================================================
    // The factory programs of bank 0, which the host's program list holds at start.
    juce::MemoryBlock factoryBank0()
    {
        juce::MemoryBlock data;
        juce::File (VANTOR_SOURCE_DIR "/resources/ph6k_user.dat").loadFileAsData (data);
        if (data.getSize() < 13 + (size_t) numPrograms * recordSize)
            return {};
        return juce::MemoryBlock (static_cast<const char*> (data.getData()) + 13, (size_t) numPrograms * recordSize);
    }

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
    // Each test gets a home of its own: the plug-in reads and writes its
    // settings and library there, apart from what other tests leave behind.
    class PrivateHome
    {
    public:
        PrivateHome()
            : previous (std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : ""),
              folder (juce::File::createTempFile ("vantor-hosting-home"))
        {
            folder.createDirectory();
            setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        }

        ~PrivateHome()
        {
            setenv ("HOME", previous.toRawUTF8(), 1);
            folder.deleteRecursively();
        }

    private:
        juce::String previous;
        juce::File folder;
    };

    // A plug-in loaded from its built bundle, with the format object that
    // loaded it (which must outlive the instance).
    struct HostedPlugin
    {
        std::unique_ptr<juce::AudioPluginFormat> format;
        juce::PluginDescription description;
        std::unique_ptr<juce::AudioPluginInstance> instance;
        juce::String error;
    };

    HostedPlugin loadPlugin (Format which)
    {
        HostedPlugin hosted;
        juce::OwnedArray<juce::PluginDescription> found;

        if (which == Format::vst3)
        {
            hosted.format = std::make_unique<juce::VST3PluginFormat>();
            hosted.format->findAllTypesForFile (found, VANTOR_VST3_BUNDLE);
        }
        else
        {
            // JUCE's LV2 host ignores LV2_PATH: ask the bundle's folder for its URIs.
            hosted.format = std::make_unique<juce::LV2PluginFormat>();
            const juce::FileSearchPath path (juce::File (VANTOR_LV2_BUNDLE).getParentDirectory().getFullPathName());
            // The world also knows the plug-ins installed on the machine: take ours.
            for (const auto& uri : hosted.format->searchPathsForPlugins (path, true, false))
                if (uri == "https://vantor-audio.com/lv2/prophet6vantor")
                    hosted.format->findAllTypesForFile (found, uri);
        }

        if (found.isEmpty())
        {
            hosted.error = "no plug-in found in the bundle";
            return hosted;
        }

        hosted.description = *found.getFirst();
        hosted.instance = hosted.format->createInstanceFromDescription (hosted.description, sampleRate, blockSize, hosted.error);

        if (hosted.instance != nullptr)
            hosted.instance->prepareToPlay (sampleRate, blockSize);

        return hosted;
    }

    void processBlock (juce::AudioPluginInstance& plugin)
    {
        juce::AudioBuffer<float> buffer (std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), blockSize);
        buffer.clear();
        juce::MidiBuffer midi;
        plugin.processBlock (buffer, midi);
    }

    // Changes reach a hosted LV2, and the cached values of a VST3 host, only
    // with the next audio block; some arrive by message as well.
    void settle (juce::AudioPluginInstance& plugin)
    {
        processBlock (plugin);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        processBlock (plugin);
    }

    // Values reach the host asynchronously; on a loaded machine that takes
    // longer than one settle, so wait (up to two seconds) for the change.
    template <typename Condition>
    void settleUntil (juce::AudioPluginInstance& plugin, Condition condition)
    {
        for (int attempt = 0; attempt < 100 && ! condition(); ++attempt)
            settle (plugin);
    }

    // Our 90 parameters, in host order: a VST3 adds Bypass and MIDI controller
    // parameters, an LV2 puts Bypass first, so they are found by name.
    std::vector<juce::AudioProcessorParameter*> hostParameters (juce::AudioPluginInstance& plugin)
    {
        const auto& all = plugin.getParameters();
        for (int i = 0; i + numHostParams <= all.size(); ++i)
            if (all[i]->getName (1024) == hostParams[0].name)
                return { all.begin() + i, all.begin() + i + numHostParams };
        return {};
    }

    // The values a host must read once the edit buffer holds the given
    // program bytes: every program parameter at byte / maximum.
    void expectProgramValues (const std::vector<juce::AudioProcessorParameter*>& params,
                              const std::uint8_t* bytes, const juce::String& what)
    {
        for (int h = 0; h < numHostParams; ++h)
        {
            const auto& hp = hostParams[(size_t) h];
            if (hp.param < programNoParam)
                EXPECT_NEAR (params[(size_t) h]->getValue(), expectedValue (hp, bytes[hp.param]), 1.0e-5f)
                    << what << ", host " << h << " " << hp.name << ", byte " << (int) bytes[hp.param];
        }
    }

    //==============================================================================
    // The host's state blob carries our own chunk in a format of its own: a
    // VST3 host stores the component state in base64 inside XML, an LV2 host
    // the plug-in's base64 text in a Turtle document. Both texts are JUCE's
    // base64 ("<size>.<characters>"). These locate it by plain text search, so
    // the blob is never handed to an XML parser.
    struct EncodedChunk
    {
        size_t start = 0, length = 0;
        juce::MemoryBlock decoded;
    };

    EncodedChunk findChunk (Format which, const juce::MemoryBlock& blob)
    {
        const std::string_view text (static_cast<const char*> (blob.getData()), blob.getSize());
        EncodedChunk chunk;
        size_t start = std::string_view::npos, end = std::string_view::npos;

        if (which == Format::vst3)
        {
            constexpr std::string_view open = "<IComponent>";
            start = text.find (open);
            if (start != std::string_view::npos)
            {
                start += open.size();
                end = text.find ('<', start);
            }
        }
        else
        {
            const auto key = text.find (":StateString>");
            if (key != std::string_view::npos)
            {
                start = text.find ('"', key);
                if (start != std::string_view::npos)
                    end = text.find ('"', ++start);
            }
        }

        if (start == std::string_view::npos || end == std::string_view::npos)
            return chunk;

        chunk.start = start;
        chunk.length = end - start;
        const std::string encoded (text.substr (start, chunk.length));
        if (! chunk.decoded.fromBase64Encoding (encoded))
            chunk.decoded.reset();
        return chunk;
    }

    // The blob with its chunk replaced by the given bytes.
    juce::MemoryBlock replaceChunk (Format which, const juce::MemoryBlock& blob, const EncodedChunk& chunk,
                                    const juce::MemoryBlock& newChunk)
    {
        std::string text (static_cast<const char*> (blob.getData()), blob.getSize());
        text.replace (chunk.start, chunk.length, newChunk.toBase64Encoding().toStdString());
        juce::MemoryBlock result (text.data(), text.size());

        // JUCE's binary XML: magic number, then the length of the text that
        // follows, then the text and a terminating zero.
        if (which == Format::vst3)
            static_cast<std::uint32_t*> (result.getData())[1] = juce::ByteOrder::swapIfBigEndian ((std::uint32_t) result.getSize() - 9);

        return result;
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
            settleUntil (plugin(), [&] { return params[5]->getValue() != moved; });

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

        // The edit buffer keeps the basic program until the host selects one.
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
            // Every restored program has its own FINE value.
            settleUntil (*b.instance, [&] { return fineOfB() != before; });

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
