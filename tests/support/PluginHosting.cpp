/*
 * Loads the built plug-in through JUCE's VST3 or LV2 host and compares what a host sees with the
 * program bytes behind it. loadPlugin yields a prepared instance, settle and settleUntil let
 * changes travel through it, and hostParameters picks out the run of parameters that lines up with
 * the hostParams table, against which the value checks read a program record. findChunk and
 * replaceChunk work on the saved state instead, to read the plug-in's own data inside the host's
 * wrapping and put back a changed version. PrivateHome redirects HOME for the whole process, so it
 * has to exist before anything that should see the temporary home.
 */
#include "support/PluginHosting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace hosting
{
    const char* formatName (Format which)
    {
        return which == Format::vst3 ? "VST3" : "LV2";
    }

    // One row per host parameter, in the host's order: name, index of its byte in the program
    // record, and the byte value that maps to 1.0. The order is not that of the bytes; P.B. RANGE,
    // byte 17, comes near the end. An index of programNoParam or above is no record byte and the
    // value checks skip it. The row count must match numHostParams, since too few rows still
    // compile and leave empty ones at the end.
    const std::array<HostParam, numHostParams> hostParams { {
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

    // Scales a record byte to the host's 0 to 1 range. With a maximum of 164, byte 82 gives 0.5,
    // and byte 200 is limited to 1.0.
    float expectedValue (const HostParam& hp, int byte)
    {
        return juce::jlimit (0.0f, 1.0f, (float) byte / (float) hp.maximum);
    }

    //==============================================================================
    namespace
    {
        constexpr size_t containerHeaderSize = 13; // "Zided12 Data>"
        constexpr size_t bankBytes = (size_t) numPrograms * recordSize;

        // Reads the file afresh on each call. When it can't be read the block stays empty, which
        // the size checks of both callers turn into an empty result.
        juce::MemoryBlock factoryData()
        {
            juce::MemoryBlock data;
            juce::File (VANTOR_SOURCE_DIR "/resources/ph6k_user.dat").loadFileAsData (data);
            return data;
        }
    }

    // The file is read as five banks, so banks 5-9 repeat 0-4: bank 7, program 3 starts at 13 + 2
    // * bankBytes + 3 * recordSize. Bank and program must not be negative.
    std::vector<std::uint8_t> factoryProgram (int bank, int program)
    {
        const auto data = factoryData();
        const auto offset = containerHeaderSize + (size_t) (bank % 5) * bankBytes + (size_t) program * recordSize;
        if (data.getSize() < offset + recordSize)
            return {};
        const auto* bytes = static_cast<const std::uint8_t*> (data.getData()) + offset;
        return { bytes, bytes + recordSize };
    }

    // The first bank's records back to back, without the container header; empty when the file is
    // too short for a whole bank.
    juce::MemoryBlock factoryBank0()
    {
        const auto data = factoryData();
        if (data.getSize() < containerHeaderSize + bankBytes)
            return {};
        return juce::MemoryBlock (static_cast<const char*> (data.getData()) + containerHeaderSize, bankBytes);
    }

    //==============================================================================
    PrivateHome::PrivateHome()
        : previous (std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : ""),
          folder (juce::File::createTempFile ("vantor-hosting-home"))
    {
        // createTempFile only picks an unused name; the folder itself is made here.
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    PrivateHome::~PrivateHome()
    {
        // HOME is set back before the folder is deleted, so it never names a folder that is
        // already gone.
        setenv ("HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    juce::File PrivateHome::settingsFolder() const
    {
        // Beside the application-data folder (~/.config), that is in the home.
        return folder.getChildFile ("VantorSettings");
    }

    //==============================================================================
    juce::String bundlePath (Format which)
    {
#if defined(VANTOR_VST3_BUNDLE) && defined(VANTOR_LV2_BUNDLE)
        return which == Format::vst3 ? VANTOR_VST3_BUNDLE : VANTOR_LV2_BUNDLE;
#else
        // One missing definition leaves the path empty for both formats.
        juce::ignoreUnused (which);
        return {};
#endif
    }

    namespace
    {
        // The URI of the bundle built with this test program.
        juce::String lv2Uri()
        {
#ifdef VANTOR_LV2_URI
            return VANTOR_LV2_URI;
#else
            return {};
#endif
        }
    }

    // On failure the instance is null and error holds the reason; on success the instance is
    // already prepared for the given rate and block size. The format that made the instance
    // travels along in the result.
    HostedPlugin loadPlugin (Format which, double sampleRate, int blockSize)
    {
        HostedPlugin hosted;
        juce::OwnedArray<juce::PluginDescription> found;
        const auto bundle = bundlePath (which);

        if (which == Format::vst3)
        {
            hosted.format = std::make_unique<juce::VST3PluginFormat>();
            // VST3 is looked up by the bundle's path, whereas LV2 is looked up by URI, hence the
            // search in the other branch.
            hosted.format->findAllTypesForFile (found, bundle);
        }
        else
        {
            // JUCE's LV2 host ignores LV2_PATH: ask the bundle's folder for its URIs.
            hosted.format = std::make_unique<juce::LV2PluginFormat>();
            // The search wants the folder that holds the bundle: for /build/LV2/X.lv2 that is
            // /build/LV2.
            const juce::FileSearchPath path (juce::File (bundle).getParentDirectory().getFullPathName());
            // The world also knows the plug-ins installed on the machine: take ours.
            for (const auto& uri : hosted.format->searchPathsForPlugins (path, true, false))
                if (uri == lv2Uri())
                    hosted.format->findAllTypesForFile (found, uri);
        }

        if (found.isEmpty())
        {
            hosted.error = "no plug-in found in the bundle " + bundle;
            return hosted;
        }

        // Copied, because the array deletes its descriptions when this function returns.
        hosted.description = *found.getFirst();
        hosted.instance = hosted.format->createInstanceFromDescription (hosted.description, sampleRate, blockSize, hosted.error);

        if (hosted.instance != nullptr)
            hosted.instance->prepareToPlay (sampleRate, blockSize);

        return hosted;
    }

    void processBlock (juce::AudioPluginInstance& plugin, int blockSize)
    {
        // JUCE processes in place, so one buffer has to hold the larger of the two channel counts.
        // It is cleared, so the plug-in gets silence and no MIDI.
        juce::AudioBuffer<float> buffer (std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), blockSize);
        buffer.clear();
        juce::MidiBuffer midi;
        plugin.processBlock (buffer, midi);
    }

    // Changes can cross between the audio side and the message thread, so the message loop gets 20
    // ms between two blocks: the second block can pick up what the loop has delivered. Must be
    // called on the message thread, which runs that loop.
    void settle (juce::AudioPluginInstance& plugin)
    {
        processBlock (plugin);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        processBlock (plugin);
    }

    void settleUntil (juce::AudioPluginInstance& plugin, const std::function<bool()>& condition)
    {
        // The condition is tested before each round, so nothing is processed when it already
        // holds. It gives up after 500 rounds, at least 10 seconds of message loop, without saying
        // so; the caller has to check the condition again.
        for (int attempt = 0; attempt < 500 && ! condition(); ++attempt)
            settle (plugin);
    }

    std::vector<juce::AudioProcessorParameter*> hostParameters (juce::AudioPluginInstance& plugin)
    {
        const auto& all = plugin.getParameters();
        // Only the first row's name is searched for, and the parameters after it are taken to
        // follow the table. The bound keeps the whole run inside the list: a match with fewer than
        // numHostParams entries left is not considered.
        for (int i = 0; i + numHostParams <= all.size(); ++i)
            if (all[i]->getName (1024) == hostParams[0].name)
                return { all.begin() + i, all.begin() + i + numHostParams };
        // The value checks index the vector without looking at its size, so callers must rule out
        // an empty one first.
        return {};
    }

    // Stops at the first mismatch and reports nothing to the test, which suits a condition for
    // settleUntil.
    bool showsProgramValues (const std::vector<juce::AudioProcessorParameter*>& params, const std::uint8_t* bytes)
    {
        for (int h = 0; h < numHostParams; ++h)
        {
            const auto& hp = hostParams[(size_t) h];
            // The index test comes first, so bytes is read only for rows that have a record byte.
            // One byte step in these rows is at least 1/255, about 0.0039, so the tolerance
            // absorbs float rounding without hiding a neighbouring value.
            if (hp.param < programNoParam && std::abs (params[(size_t) h]->getValue() - expectedValue (hp, bytes[hp.param])) > 1.0e-5f)
                return false;
        }
        return true;
    }

    void expectProgramValues (const std::vector<juce::AudioProcessorParameter*>& params,
                              const std::uint8_t* bytes, const juce::String& what)
    {
        // EXPECT_NEAR does not end the loop, so a single run names every parameter that is off.
        for (int h = 0; h < numHostParams; ++h)
        {
            const auto& hp = hostParams[(size_t) h];
            if (hp.param < programNoParam)
                EXPECT_NEAR (params[(size_t) h]->getValue(), expectedValue (hp, bytes[hp.param]), 1.0e-5f)
                    << what << ", host " << h << " " << hp.name << ", byte " << (int) bytes[hp.param];
        }
    }

    //==============================================================================
    EncodedChunk findChunk (Format which, const juce::MemoryBlock& blob)
    {
        // The view is given its length because the blob may hold zero bytes, which would cut a C
        // string short.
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
                // The encoded text contains no '<', so the next one begins the closing tag. With
                // <IComponent>3.ABCD</IComponent> at offset 0, start is 12, end is 18 and the
                // length 6.
                end = text.find ('<', start);
            }
        }
        else
        {
            const auto key = text.find (":StateString>");
            if (key != std::string_view::npos)
            {
                start = text.find ('"', key);
                // The increment steps over the opening quote before the search, which would
                // otherwise find that same quote again.
                if (start != std::string_view::npos)
                    end = text.find ('"', ++start);
            }
        }

        if (start == std::string_view::npos || end == std::string_view::npos)
            return chunk;

        // Offsets into this very blob, so replaceChunk must be given the same one.
        chunk.start = start;
        chunk.length = end - start;
        const std::string encoded (text.substr (start, chunk.length));
        // Text that doesn't decode leaves decoded empty, while start and length still tell where
        // it stands.
        if (! chunk.decoded.fromBase64Encoding (encoded))
            chunk.decoded.reset();
        return chunk;
    }

    juce::MemoryBlock replaceChunk (Format which, const juce::MemoryBlock& blob, const EncodedChunk& chunk,
                                    const juce::MemoryBlock& newChunk)
    {
        std::string text (static_cast<const char*> (blob.getData()), blob.getSize());
        // The new text may be longer or shorter than the old; whatever follows it shifts along.
        text.replace (chunk.start, chunk.length, newChunk.toBase64Encoding().toStdString());
        // For VST3 the length stored in the header is now out of date. It becomes the total less 9
        // bytes, 4 for the magic number, 4 for the length and 1 for the final zero: a result of
        // 109 bytes has 100 bytes of text.
        juce::MemoryBlock result (text.data(), text.size());

        // JUCE's binary XML: magic number, then the length of the text that
        // follows, then the text and a terminating zero.
        if (which == Format::vst3)
            static_cast<std::uint32_t*> (result.getData())[1] = juce::ByteOrder::swapIfBigEndian ((std::uint32_t) result.getSize() - 9);

        return result;
    }
}
