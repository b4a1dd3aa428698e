// The processor between a host and the instrument: host automation leaving as
// NRPN after the output latency, knobs turned on the instrument reaching the
// host inside one change gesture, and whole-program changes telling the host
// every value without a gesture and without MIDI to the instrument.

#include "model/Bytes.h"
#include "plugin/PluginProcessor.h"
#include "state/VirtualMidiPlatform.h"
#include "support/EmulatedProphet6.h"
#include "support/RecordingMidiPlatform.h"
#include "support/TempSettingsFolder.h"
#include "support/Waiting.h"
#include "support/UpdateListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace
{
    using Bytes = std::vector<juce::uint8>;

    constexpr int cutoffParam = 19;    // LPF CUTOFF, 0-164, NRPN 45
    constexpr int cutoffHost = 21;
    constexpr int seqPlayHost = 87;

    double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }

    // Keeps the message thread running (timers, change messages) for a while.
    void runMessageLoopFor (int ms)
    {
        waitFor ([] { return false; }, ms);
    }

    // What a host hears from the processor, stamped on arrival.
    class HostListener : public juce::AudioProcessorListener
    {
    public:
        enum class Kind { begin, value, end };

        struct Event
        {
            Kind kind;
            int index;
            float value;
            double ms;
        };

        std::vector<Event> events() const
        {
            const std::lock_guard<std::mutex> g (mutex);
            return recorded;
        }

        std::vector<Event> eventsOf (int index) const
        {
            std::vector<Event> of;
            for (const auto& e : events())
                if (e.index == index)
                    of.push_back (e);
            return of;
        }

        int count (Kind kind) const
        {
            const auto all = events();
            return (int) std::count_if (all.begin(), all.end(), [kind] (const Event& e) { return e.kind == kind; });
        }

        void clear()
        {
            const std::lock_guard<std::mutex> g (mutex);
            recorded.clear();
        }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { add (Kind::value, index, value); }
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { add (Kind::begin, index, 0.0f); }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { add (Kind::end, index, 0.0f); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    private:
        void add (Kind kind, int index, float value)
        {
            const std::lock_guard<std::mutex> g (mutex);
            recorded.push_back ({ kind, index, value, nowMs() });
        }

        mutable std::mutex mutex;
        std::vector<Event> recorded;
    };

    bool isNrpnController (const ByteArray& m)
    {
        return m.size() == 3 && (m[0] & 0xF0) == 0xB0 && (m[1] == 6 || m[1] == 38 || m[1] == 98 || m[1] == 99);
    }

    //==============================================================================
    // The processor with its sends recorded as they are queued, start time and
    // rate included.
    class AutomationRecorded : public ::testing::Test
    {
    protected:
        AutomationRecorded()
        {
            state.midiOut->Activate_Port (1);
        }

        void prepare (double rate)
        {
            processor.setRateAndBufferSizeDetails (rate, 512);
            processor.prepareToPlay (rate, 512);
        }

        TempSettingsFolder folder;
        RecordingMidiPlatform platform;
        ScopedMidiPlatform installed { platform };
        VantorAudioProcessor processor;
        MidiCntrState& state = processor.getState();
        UpdateListener listening { state };
    };
}

TEST_F (AutomationRecorded, HostAutomationLeavesAsNrpnDelayedByTheOutputLatency)
{
    const struct
    {
        const char* what;
        int mode;
        std::vector<int> values;
        double rate;
        double delayMs;
    } cases[] = {
        { "no latency", 0, {}, 44100.0, 0.0 },
        { "per-rate value at 96 kHz", 0, { 11, 12, 13, 14, 15, 16 }, 96000.0, 14.0 },
        { "per-rate value at an unlisted rate", 0, { 11, 12, 13, 14, 15, 16 }, 32000.0, 11.0 },
        { "USER", 400, { 1, 2, 3, 4, 5, 6, 25 }, 48000.0, 25.0 },
        { "SMALL at 192 kHz", 401, {}, 192000.0, 20.0 },
        { "MEDIUM at 96 kHz", 402, {}, 96000.0, 31.0 },
        { "LARGE at 44.1 kHz", 403, {}, 44100.0, 138.0 },
        { "LARGE at 176.4 kHz", 403, {}, 176400.0, 45.0 },
    };

    auto* cutoff = processor.getParameters()[cutoffHost];
    int value = 120;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        state.SetSyncModes (c.mode, c.values);
        prepare (c.rate);
        // Another parameter in between, so the first change is sent in full.
        processor.getParameters()[5]->setValue (processor.getParameters()[5]->getValue() > 0.5f ? 0.0f : 1.0f);
        platform.takeSent();
        state.takeUpdates();

        // The first value sets both data bytes (150 has MSB 1, 120 MSB 0);
        // the step after it keeps the MSB, so the running abbreviation sends
        // CC 38 alone.
        value = value == 150 ? 120 : 150;
        for (const int v : { value, value + 1 })
        {
            const double before = nowMs();
            cutoff->setValue ((float) v / 164.0f);
            const double after = nowMs();

            EXPECT_EQ (state.Program_Param_Get (cutoffParam), v);
            EXPECT_EQ (state.takeUpdates(), std::vector<std::uint32_t> { UpdateWords::parameterWord (cutoffParam, v) });

            const auto sent = platform.takeSent();
            std::vector<Bytes> bytes;
            for (const auto& s : sent)
            {
                bytes.push_back (s.bytes);
                EXPECT_FALSE (s.direct);
                EXPECT_EQ (s.samplePosition, 0);
                // Delayed blocks are timed at the sample rate; undelayed ones leave now.
                EXPECT_EQ (s.rate, c.delayMs > 0.0 ? c.rate : 1000.0);
                EXPECT_GE (s.startMs, before + c.delayMs - 0.001);
                EXPECT_LE (s.startMs, after + c.delayMs + 0.001);
            }

            const auto msb = (juce::uint8) (v / 128), lsb = (juce::uint8) (v % 128);
            if (v == value)
                EXPECT_EQ (bytes, (std::vector<Bytes> { { 0xB0, 99, 0 }, { 0xB0, 98, 45 }, { 0xB0, 6, msb }, { 0xB0, 38, lsb } }));
            else
                EXPECT_EQ (bytes, (std::vector<Bytes> { { 0xB0, 38, lsb } }));
        }

        // The host sending the stored value again sends nothing.
        cutoff->setValue ((float) (value + 1) / 164.0f);
        EXPECT_TRUE (platform.takeSent().empty());
    }
}

TEST_F (AutomationRecorded, SequencerPlayFromTheHostIsSentWithTheDelay)
{
    // Sequencer play is not stored in the program: the host's value reads
    // back as 0 and still reaches the instrument each time it changes.
    state.SetSyncModes (403, {});
    prepare (48000.0);
    platform.takeSent();

    auto* sequencer = processor.getParameters()[seqPlayHost];
    for (const float x : { 1.0f, 0.0f, 1.0f })
    {
        const double before = nowMs();
        sequencer->setValue (x);
        const auto sent = platform.takeSent();
        ASSERT_FALSE (sent.empty()) << x;
        EXPECT_EQ (sent.back().bytes, (Bytes { 0xB0, 38, (juce::uint8) x }));
        EXPECT_GE (sent.back().startMs, before + 128.0 - 0.001);
        EXPECT_EQ (sequencer->getValue(), 0.0f);
    }
}

//==============================================================================
namespace
{
    // The processor with the emulated instrument on its ports.
    class AutomationWithInstrument : public ::testing::Test
    {
    protected:
        AutomationWithInstrument()
        {
            state.Activate_MIDI_IN (1);
            state.midiOut->Activate_Port (1);
            processor.setRateAndBufferSizeDetails (48000.0, 512);
            processor.prepareToPlay (48000.0, 512);
            processor.addListener (&host);
        }

        ~AutomationWithInstrument() override
        {
            processor.removeListener (&host);
        }

        // Waits until the instrument has handled everything and its replies
        // have been handed to the state.
        void settle()
        {
            platform.findOutput ("Prophet 6 In")->waitUntilIdle (5000);
            synth.waitUntilIdle (5000);
            platform.findInput ("Prophet 6 Out")->waitUntilDelivered (5000);
        }

        void processBlock (juce::MidiBuffer& midi)
        {
            juce::AudioBuffer<float> buffer (2, 512);
            buffer.clear();
            processor.processBlock (buffer, midi);
        }

        TempSettingsFolder folder;
        VirtualMidiPlatform platform;
        EmulatedProphet6 synth { platform, "Prophet 6 Out", "Prophet 6 In" };
        ScopedMidiPlatform installed { platform };
        VantorAudioProcessor processor;
        MidiCntrState& state = processor.getState();
        UpdateListener listening { state };
        HostListener host;
    };
}

TEST_F (AutomationWithInstrument, HostAutomationReachesTheInstrumentAfterTheLatency)
{
    state.SetSyncModes (403, {}); // LARGE: 128 ms at 48 kHz
    settle();
    synth.clearReceived();

    const double before = nowMs();
    processor.getParameters()[cutoffHost]->setValue (150.0f / 164.0f);
    ASSERT_TRUE (waitFor ([&] { return synth.getEditBuffer()[cutoffParam] == 150; }));
    const double arrived = nowMs();

    EXPECT_GE (arrived - before, 128.0 - 1.0) << "the change must wait for the output latency";
    EXPECT_EQ (synth.getReceivedMessages(), (std::vector<ByteArray> { { 0xB0, 99, 0 }, { 0xB0, 98, 45 }, { 0xB0, 6, 1 }, { 0xB0, 38, 22 } }));
    EXPECT_EQ (synth.getLastNrpn().number, 45);
    EXPECT_EQ (synth.getLastNrpn().value, 150);

    // Program-change automation selects the program on the instrument too.
    state.progChangeAutomation = true;
    processor.getParameters()[0]->setValue (342.0f / 999.0f);
    ASSERT_TRUE (waitFor ([&] { return synth.getCurrentBank() == 3 && synth.getEditBuffer() == synth.getProgram (3, 42); }));
    EXPECT_EQ (state.currentBank * 100 + state.currentProgram, 342);
    EXPECT_EQ (state.editBuffer->Patch_Get(), state.banks[3]->GetData (42));
}

TEST_F (AutomationWithInstrument, KnobTurnsOnTheInstrumentMakeOneGestureThatEndsAfterTheLast)
{
    const auto valueEvents = [this] {
        std::vector<HostListener::Event> values;
        for (const auto& e : host.eventsOf (cutoffHost))
            if (e.kind == HostListener::Kind::value)
                values.push_back (e);
        return values;
    };

    synth.turnKnob (cutoffParam, 90);
    ASSERT_TRUE (waitFor ([&] { return valueEvents().size() == 1; }));
    runMessageLoopFor (100);
    synth.turnKnob (cutoffParam, 100);

    const auto ended = [&] {
        const auto events = host.eventsOf (cutoffHost);
        return ! events.empty() && events.back().kind == HostListener::Kind::end;
    };
    ASSERT_TRUE (waitFor (ended, 3000)) << "the gesture never ended";
    runMessageLoopFor (300); // a second end, had there been one, would come by now

    const auto events = host.eventsOf (cutoffHost);
    ASSERT_EQ (events.size(), 4u);
    EXPECT_EQ (events[0].kind, HostListener::Kind::begin);
    EXPECT_EQ (events[1].kind, HostListener::Kind::value);
    EXPECT_FLOAT_EQ (events[1].value, 90.0f / 164.0f);
    EXPECT_EQ (events[2].kind, HostListener::Kind::value);
    EXPECT_FLOAT_EQ (events[2].value, 100.0f / 164.0f);
    EXPECT_EQ (events[3].kind, HostListener::Kind::end);

    const double gap = events[2].ms - events[1].ms;
    ASSERT_LT (gap, 190.0) << "the turns came too far apart to share a gesture on this machine";
    // JUCE's timers count from their thread's last wake, so on a loaded
    // machine the 200 ms can end early; the end must still clearly trail.
    EXPECT_GE (events[3].ms - events[2].ms, 50.0) << "the gesture must outlast the last change by about 200 ms";

    EXPECT_EQ (host.count (HostListener::Kind::begin), 1) << "no other parameter moved";
    EXPECT_EQ (state.Program_Param_Get (cutoffParam), 100);
}

TEST_F (AutomationWithInstrument, AWholeProgramChangeTellsTheHostEveryValueWithoutAGestureOrMidi)
{
    // A record unlike any program in the library, with bytes above their
    // parameter's maximum too: the host reads those as 1, and the edit buffer
    // must keep them as they are.
    ByteArray dumped = EmulatedProphet6::initialProgram (8, 77);
    ASSERT_TRUE (std::any_of (dumped.begin(), dumped.begin() + 107, [] (std::uint8_t b) { return b > 164; }));

    const struct
    {
        const char* what;
        bool selectsOnTheInstrument; // sends CC 32 and Program Change, never NRPN
        std::function<ByteArray()> change; // returns the new edit buffer
    } cases[] = {
        { "host MIDI: CC 32 and Program Change", true, [this] {
              juce::MidiBuffer midi;
              midi.addEvent (juce::MidiMessage::controllerEvent (1, 32, 3), 10);
              midi.addEvent (juce::MidiMessage::programChange (1, 42), 20);
              processBlock (midi);
              return state.banks[3]->GetData (42); } },
        { "host program list", false, [this] {
              processor.setCurrentProgram (7);
              return state.editBuffer->GetData (7); } },
        { "host automation of the program number", true, [this] {
              state.progChangeAutomation = true;
              processor.getParameters()[0]->setValue (615.0f / 999.0f);
              return state.banks[6]->GetData (15); } },
        { "program chosen on the instrument", false, [this] {
              synth.pressProgramButton (2, 15);
              return state.banks[2]->GetData (15); } },
        { "edit buffer dump received", false, [this, &dumped] {
              synth.setEditBuffer (dumped);
              synth.sendEditBufferDump();
              return dumped; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        state.progChangeAutomation = false; // with it, a selection on the instrument is automated too
        const auto params = processor.getParameters();
        std::vector<float> before;
        for (auto* p : params)
            before.push_back (p->getValue());

        settle();
        synth.clearReceived();
        host.clear();

        const auto record = c.change();

        // The host's value of every program parameter follows the record.
        const auto expected = [&] (int h) {
            const int p = state.params.paramOfHostIndex (h);
            if (p == ObjProgramClass::programNoParam)
                return (float) (state.currentBank * 100 + state.currentProgram) / 999.0f;
            return juce::jlimit (0.0f, 1.0f, (float) record[(size_t) p] / state.params.maxOf (p));
        };
        const auto lastValueOf = [&] (int h, float& value) {
            bool found = false;
            for (const auto& e : host.eventsOf (h))
                if (e.kind == HostListener::Kind::value)
                {
                    value = e.value;
                    found = true;
                }
            return found;
        };
        const auto hostCaughtUp = [&] {
            for (int h = 0; h < (int) params.size(); ++h)
            {
                float value = 0.0f;
                if (h != seqPlayHost && (! lastValueOf (h, value) || value != expected (h)))
                    return false;
            }
            return true;
        };
        ASSERT_TRUE (waitFor (hostCaughtUp)) << "the host was not told every new value";
        runMessageLoopFor (50);
        settle();

        int moved = 0;
        for (int h = 0; h < (int) params.size(); ++h)
        {
            if (h == seqPlayHost)
                continue;
            EXPECT_FLOAT_EQ (params[(size_t) h]->getValue(), expected (h)) << "host " << h;
            if (expected (h) != before[(size_t) h])
                ++moved;
        }
        EXPECT_GE (moved, 30) << "the new program should differ from the old one in many values";

        // Sequencer play is not part of a program.
        EXPECT_TRUE (host.eventsOf (seqPlayHost).empty());
        EXPECT_EQ (host.count (HostListener::Kind::begin), 0);
        EXPECT_EQ (host.count (HostListener::Kind::end), 0);

        // Nothing was applied again: the edit buffer holds the record as it came.
        const auto shown = state.editBuffer->Patch_Get();
        EXPECT_EQ (ByteArray (shown.begin(), shown.begin() + 128), ByteArray (record.begin(), record.begin() + 128));

        const auto received = synth.getReceivedMessages();
        EXPECT_TRUE (std::none_of (received.begin(), received.end(), isNrpnController)) << "a value was sent to the instrument";
        if (! c.selectsOnTheInstrument)
            EXPECT_TRUE (received.empty()) << received.size() << " messages reached the instrument";
    }
}

TEST_F (AutomationWithInstrument, TheEchoOfAWholeProgramNoticeDoesNotOverwriteTheNextProgram)
{
    // A VST3 host feeds every notice back as an edit, and it can arrive after
    // the next program was selected.
    const auto params = processor.getParameters();
    const int fineHost = 5;
    const int fine = state.params.paramOfHostIndex (fineHost);
    ASSERT_NE (state.editBuffer->GetData (7)[(size_t) fine], state.editBuffer->GetData (8)[(size_t) fine]);

    processor.setCurrentProgram (7);
    ASSERT_TRUE (waitFor ([&] { return ! host.eventsOf (fineHost).empty(); })) << "no notice for program 7";
    std::vector<float> noticeOfSeven;
    for (auto* p : params)
        noticeOfSeven.push_back (p->getValue());

    processor.setCurrentProgram (8);
    const auto eight = state.editBuffer->Patch_Get();
    settle();
    synth.clearReceived();

    // Program 7's values come back: program 8 stays as it is, nothing is sent.
    for (int h = 0; h < (int) params.size(); ++h)
        if (h != state.params.hostOfParamIndex (ObjProgramClass::seqPlayParam))
            params[(size_t) h]->setValue (noticeOfSeven[(size_t) h]);
    settle();
    EXPECT_EQ (state.editBuffer->Patch_Get(), eight);
    EXPECT_TRUE (synth.getReceivedMessages().empty());

    // Once program 8's notice has gone out, its echo is none either, and the
    // host's own writes apply again, the old value included.
    runMessageLoopFor (50);
    params[(size_t) fineHost]->setValue (params[(size_t) fineHost]->getValue());
    params[(size_t) fineHost]->setValue (noticeOfSeven[(size_t) fineHost]);
    EXPECT_EQ (state.Program_Param_Get (fine), state.editBuffer->GetData (7)[(size_t) fine]);
    settle();
    const auto received = synth.getReceivedMessages();
    EXPECT_TRUE (std::any_of (received.begin(), received.end(), isNrpnController)) << "the host's write did not reach the instrument";
}

TEST_F (AutomationWithInstrument, ANoticeComingBackAfterTheHostsOwnWriteAndANewProgramIsNoWrite)
{
    // JUCE's host hands an edit that came off its message thread (as every
    // notice from a Linux plug-in does) to the plug-in at its next timer
    // tick, even after a value it wrote itself since. Here that order is
    // forced: program 7's notice, the host's write, program 8, then the echo.
    const auto params = processor.getParameters();
    const int fineHost = 5;
    const int fine = state.params.paramOfHostIndex (fineHost);
    const int sevenFine = state.editBuffer->GetData (7)[(size_t) fine], eightFine = state.editBuffer->GetData (8)[(size_t) fine];
    ASSERT_NE (sevenFine, eightFine);

    processor.setCurrentProgram (7);
    ASSERT_TRUE (waitFor ([&] { return ! host.eventsOf (fineHost).empty(); })) << "no notice for program 7";
    const float noticeOfSeven = host.eventsOf (fineHost).back().value;
    ASSERT_EQ (noticeOfSeven, (float) sevenFine / 254.0f);

    const int written = sevenFine == 3 || eightFine == 3 ? 4 : 3;
    params[(size_t) fineHost]->setValue ((float) written / 254.0f);
    ASSERT_EQ (state.Program_Param_Get (fine), written);

    processor.setCurrentProgram (8);
    params[(size_t) fineHost]->setValue (noticeOfSeven);
    EXPECT_EQ (state.Program_Param_Get (fine), eightFine) << "program 7's notice came back into program 8";

    // It comes back once; the same value again is the host's own.
    params[(size_t) fineHost]->setValue (noticeOfSeven);
    EXPECT_EQ (state.Program_Param_Get (fine), sevenFine);
}

//==============================================================================
namespace
{
    // Creates the next processor as a given plug-in format would.
    struct NextProcessorType
    {
        explicit NextProcessorType (juce::AudioProcessor::WrapperType type) { juce::AudioProcessor::setTypeOfNextNewPlugin (type); }
    };

    // A processor as one plug-in format creates it, with a host listening.
    class RestoreInFormat : public ::testing::TestWithParam<juce::AudioProcessor::WrapperType>
    {
    protected:
        RestoreInFormat()
        {
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
            processor.addListener (&host);
        }

        ~RestoreInFormat() override { processor.removeListener (&host); }

        // Until every change message and notice posted so far has run.
        void drainMessages()
        {
            auto done = std::make_shared<std::atomic<bool>> (false);
            juce::MessageManager::callAsync ([done] { *done = true; });
            ASSERT_TRUE (waitFor ([done] { return done->load(); }));
        }

        // A saved state whose edit buffer holds other values than now.
        juce::MemoryBlock stateWithOtherValues()
        {
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
            auto* shown = static_cast<std::uint8_t*> (saved.getData()) + VantorAudioProcessor::programListSize + 25;
            shown[cutoffParam] = (std::uint8_t) (shown[cutoffParam] == 20 ? 30 : 20);
            shown[finePar] = (std::uint8_t) (shown[finePar] == 200 ? 210 : 200);
            return saved;
        }

        static constexpr int finePar = 2, fineHost = 5;

        TempSettingsFolder folder;
        RecordingMidiPlatform platform;
        ScopedMidiPlatform installed { platform };
        NextProcessorType type { GetParam() };
        VantorAudioProcessor processor;
        MidiCntrState& state = processor.getState();
        HostListener host;
    };

    std::string wrapperLabel (const ::testing::TestParamInfo<juce::AudioProcessor::WrapperType>& info)
    {
        return juce::String (juce::AudioProcessor::getWrapperTypeDescription (info.param)).removeCharacters (" ").toStdString();
    }
}

using RestoreToldToTheHost = RestoreInFormat;

// After a restore the host is told every value that the edit buffer now
// holds, in every format: a host that restores parameter values of its own
// after the state (Ardour) must hear the project's program first.
TEST_P (RestoreToldToTheHost, TheHostHearsEveryValue)
{
    const auto params = processor.getParameters();
    const auto restored = stateWithOtherValues();
    drainMessages();
    host.clear();

    processor.setStateInformation (restored.getData(), (int) restored.getSize());

    const auto told = [&] (int h) {
        const auto events = host.eventsOf (h);
        return ! events.empty() && events.back().kind == HostListener::Kind::value && events.back().value == params[(size_t) h]->getValue();
    };
    ASSERT_TRUE (waitFor ([&] { return told (cutoffHost) && told (fineHost); })) << "the host was not told the new values";
    EXPECT_EQ (state.Program_Param_Get (finePar), static_cast<const std::uint8_t*> (restored.getData())[VantorAudioProcessor::programListSize + 25 + finePar]);
}

// A restore of the values the panel already shows (a host saving and
// reloading at once) is no news: it sends no notice that could reach the host
// after the host's own next writes.
TEST_P (RestoreToldToTheHost, TheSameValuesAreNoNews)
{
    const auto params = processor.getParameters();
    juce::MemoryBlock same;
    processor.getStateInformation (same);
    drainMessages();
    host.clear();

    processor.setStateInformation (same.getData(), (int) same.getSize());
    // A notice runs from the change message the restore posts; after two
    // rounds everything that message could post has run too.
    for (int round = 0; round < 2; ++round)
        drainMessages();
    EXPECT_TRUE (host.eventsOf (cutoffHost).empty());
    EXPECT_TRUE (host.eventsOf (fineHost).empty());

    // Still told when the values are other ones (not silenced as a whole).
    const auto restored = stateWithOtherValues();
    processor.setStateInformation (restored.getData(), (int) restored.getSize());
    ASSERT_TRUE (waitFor ([&] { return ! host.eventsOf (cutoffHost).empty(); }));
    EXPECT_EQ (host.eventsOf (cutoffHost).back().value, params[(size_t) cutoffHost]->getValue());
}

INSTANTIATE_TEST_SUITE_P (Formats, RestoreToldToTheHost,
                          ::testing::Values (juce::AudioProcessor::wrapperType_VST3,
                                             juce::AudioProcessor::wrapperType_LV2,
                                             juce::AudioProcessor::wrapperType_Standalone),
                          wrapperLabel);
