#pragma once

// Loading the built VST3 and LV2 bundles through JUCE's own hosting classes,
// and what a host knows of our 90 parameters. Used by the hosting tests.

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace hosting
{
    enum class Format { vst3, lv2 };

    const char* formatName (Format which);

    constexpr double defaultSampleRate = 48000.0;
    constexpr int defaultBlockSize = 512;
    constexpr int numHostParams = 90;
    constexpr int numPrograms = 100;
    constexpr int recordSize = 1024;
    constexpr int chunkHeaderSize = 24; // "Ph_6VantorBank" + "Version100"
    constexpr int programListSize = chunkHeaderSize + numPrograms * recordSize;
    // "Ph_6VantorEdit" + "Version100", the selected slot, the edit buffer.
    constexpr int editPartSize = 24 + 1 + recordSize;
    constexpr int wholeStateSize = programListSize + editPartSize;

    constexpr int programNoParam = 127;
    constexpr int seqPlayParam = 128;

    // One host parameter: its long name, the parameter index behind it and
    // that parameter's maximum (the divisor of the normalised value).
    struct HostParam
    {
        const char* name;
        int param;
        int maximum;
    };

    // In host-index order.
    extern const std::array<HostParam, numHostParams> hostParams;

    // What a host reads for a program parameter holding the given byte: byte /
    // maximum, kept within 0..1.
    float expectedValue (const HostParam& hp, int byte);

    //==============================================================================
    // Program `program` of factory bank `bank` % 5 (banks 5-9 start as copies
    // of 0-4), which a fresh library holds; empty when the data is unreadable.
    std::vector<std::uint8_t> factoryProgram (int bank, int program);
    // The 100 programs of factory bank 0, which the host's program list holds at start.
    juce::MemoryBlock factoryBank0();

    //==============================================================================
    // A home of its own for one test: the plug-in reads and writes its
    // settings and library there, apart from what other tests leave behind.
    class PrivateHome
    {
    public:
        PrivateHome();
        ~PrivateHome();

        // The folder the plug-in keeps its settings in under this home.
        juce::File settingsFolder() const;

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

    // The bundle built with this test program (empty without the plug-in build).
    juce::String bundlePath (Format which);

    // Loads our plug-in and prepares it to play.
    HostedPlugin loadPlugin (Format which, double sampleRate = defaultSampleRate, int blockSize = defaultBlockSize);

    // One silent block without MIDI.
    void processBlock (juce::AudioPluginInstance& plugin, int blockSize = defaultBlockSize);

    // Changes reach a hosted LV2, and the cached values of a VST3 host, only
    // with the next audio block; some arrive by message as well.
    void settle (juce::AudioPluginInstance& plugin);

    // Values reach the host asynchronously; on a loaded machine that takes
    // longer than one settle, so this waits (up to about ten seconds).
    void settleUntil (juce::AudioPluginInstance& plugin, const std::function<bool()>& condition);

    // Our 90 parameters, in host order: a VST3 adds Bypass and MIDI controller
    // parameters, an LV2 puts Bypass first, so they are found by name.
    std::vector<juce::AudioProcessorParameter*> hostParameters (juce::AudioPluginInstance& plugin);

    // Checks that the host reads every program parameter at byte / maximum
    // for the given program bytes.
    void expectProgramValues (const std::vector<juce::AudioProcessorParameter*>& params,
                              const std::uint8_t* bytes, const juce::String& what);
    // Whether the host reads all of them so (a condition to wait for).
    bool showsProgramValues (const std::vector<juce::AudioProcessorParameter*>& params, const std::uint8_t* bytes);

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

    EncodedChunk findChunk (Format which, const juce::MemoryBlock& blob);

    // The blob with its chunk replaced by the given bytes.
    juce::MemoryBlock replaceChunk (Format which, const juce::MemoryBlock& blob, const EncodedChunk& chunk,
                                    const juce::MemoryBlock& newChunk);
}
