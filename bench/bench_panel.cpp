// The editing panel: building it in each style, a full repaint in the
// software renderer, what one changed knob repaints, and a burst of knob
// changes from the instrument shown frame by frame.

#include "bench/BenchPorts.h"
#include "plugin/PluginProcessor.h"
#include "state/UpdateWords.h"
#include "support/EmulatedProphet6.h"
#include "support/UpdateListener.h"
#include "ui/panel/EditorPanel.h"
#include "ui/panel/StsResor.h"

#include <benchmark/benchmark.h>
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include <tuple>

namespace
{
    // A bare Xvfb has no window manager, so the atoms JUCE looks up without
    // creating them are missing and its windows fail. They are interned here
    // before JUCE opens the display; the connection stays open so the server
    // keeps them.
    struct WindowManagerAtoms
    {
        WindowManagerAtoms()
        {
            if (std::getenv ("DISPLAY") == nullptr || (display = XOpenDisplay (nullptr)) == nullptr)
                return;
            for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                                      "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                                      "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                                      "_NET_WM_STATE_FULLSCREEN", "_MOTIF_WM_HINTS", "_NET_FRAME_EXTENTS",
                                      "_NET_WM_ALLOWED_ACTIONS", "_NET_WORKAREA" })
                XInternAtom (display, name, False);
            XSync (display, False);
        }
        ~WindowManagerAtoms() { if (display != nullptr) XCloseDisplay (display); }
        Display* display = nullptr;
    };
    const WindowManagerAtoms windowManagerAtoms;

    // Stands in for the panel's image buffer and records what is asked to be
    // repainted, as the screen would be asked.
    class RepaintRecorder : public juce::CachedComponentImage
    {
    public:
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { all = true; return true; }
        bool invalidate (const juce::Rectangle<int>& area) override { areas.add (area); asks.push_back (area); return true; }
        void releaseResources() override {}

        void clear() { areas.clear(); asks.clear(); all = false; }

        juce::RectangleList<int> areas;          // merged, as the screen paints them
        std::vector<juce::Rectangle<int>> asks;  // every request as made
        bool all = false;
    };

    // The panel of a processor on the instrument's virtual ports, with a
    // settings folder of its own. On screen (a display is needed) controls
    // repaint when their value changes; off screen they only mark it. With
    // the emulated instrument, it is on the far end of the ports.
    struct Rig
    {
        explicit Rig (int style, bool onScreen = false, bool withInstrument = false, int width = 2426, int height = 500)
            : synth (withInstrument ? std::make_unique<EmulatedProphet6> (ports.platform, bench::instrumentOut, bench::instrumentIn)
                                    : nullptr)
        {
            processor.getState().set_EditStyle (style);
            panel = std::make_unique<EditorPanel> (processor, resources);
            panel->setSize (width, height);
            panel->timerCallback();
            panel->PROGRAM_EDIT();
            if (onScreen)
                panel->addToDesktop (0);
            panel->setVisible (true);
            recorder = new RepaintRecorder();
            panel->setCachedComponentImage (recorder);   // owned by the panel
        }

        // Paints what was asked for since the last frame, as one pass.
        void paintFrame (juce::Image& image)
        {
            juce::Graphics g (image);
            if (! recorder->all)
                g.reduceClipRegion (recorder->areas);
            if (! g.isClipEmpty())
                panel->paintEntireComponent (g, true);
            recorder->clear();
        }

        bench::InstrumentPorts ports;
        std::unique_ptr<EmulatedProphet6> synth;
        VantorAudioProcessor processor;
        StsResor resources;
        std::unique_ptr<EditorPanel> panel;
        RepaintRecorder* recorder = nullptr;
    };

    // Why the panel cannot be put on a screen, or nothing when it can.
    std::optional<std::string> noDisplay()
    {
        if (std::getenv ("DISPLAY") == nullptr)
            return "needs a display: DISPLAY is not set (run under Xvfb, e.g. DISPLAY=:n)";
        if (windowManagerAtoms.display == nullptr)
            return std::string ("needs a display: cannot open DISPLAY=") + std::getenv ("DISPLAY");
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            return "needs a display: JUCE finds no screen on DISPLAY=" + std::string (std::getenv ("DISPLAY"));
        return std::nullopt;
    }

    juce::Image canvasFor (const juce::Component& c)
    {
        return juce::Image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true, juce::SoftwareImageType());
    }
}

// Building the whole panel (22 sections, every control, the background picture).
static void BM_PanelBuild (benchmark::State& s)
{
    bench::InstrumentPorts ports;
    VantorAudioProcessor processor;
    StsResor resources;
    processor.getState().set_EditStyle ((int) s.range (0));
    const auto width = s.range (0) == 1 ? 2426 : 1150;
    const auto height = s.range (0) == 1 ? 500 : 730;
    for (auto _ : s)
    {
        EditorPanel panel (processor, resources);
        panel.setSize (width, height);
        panel.timerCallback();
        benchmark::DoNotOptimize (panel.getSection (1));
    }
    s.SetLabel (s.range (0) == 1 ? "horizontal" : "vertical");
}
BENCHMARK (BM_PanelBuild)->Arg (1)->Arg (0)->Unit (benchmark::kMillisecond);

// Every pixel of the horizontal panel at design size (2426 x 500), software renderer.
static void BM_PanelFullRepaint (benchmark::State& s)
{
    Rig rig (1);
    auto image = canvasFor (*rig.panel);
    for (auto _ : s)
    {
        juce::Graphics g (image);
        rig.panel->paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_PanelFullRepaint)->Unit (benchmark::kMillisecond);

// One knob changed from outside: what it asks to repaint (area and whether
// that is exactly its own bounds) and the time to show the value and repaint.
static void BM_PanelOneKnobRepaint (benchmark::State& s)
{
    if (const auto why = noDisplay())
        return s.SkipWithError (why->c_str());
    Rig rig (1, true);
    auto image = canvasFor (*rig.panel);
    rig.paintFrame (image);

    auto* knob = rig.panel->getSection (11)->findControl (19);
    const auto knobBounds = rig.panel->getLocalArea (knob, knob->getLocalBounds());
    double area = 0;
    bool onlyItsBounds = true;
    int value = 0;
    for (auto _ : s)
    {
        value = (value + 1) % 165;
        rig.panel->UpdateControl (19, value, false);
        const auto bounds = rig.recorder->areas.getBounds();
        area = (double) bounds.getWidth() * bounds.getHeight();
        onlyItsBounds = onlyItsBounds && ! rig.recorder->all && bounds == knobBounds;
        const bool asked = area > 0 || rig.recorder->all;
        rig.paintFrame (image);
        if (! asked)
        {
            s.SkipWithError ("the changed knob asked for no repaint");
            break;
        }
    }
    s.counters["area_px"] = area;
    s.counters["knob_px"] = (double) knobBounds.getWidth() * knobBounds.getHeight();
    s.counters["only_its_bounds"] = onlyItsBounds ? 1 : 0;
}
BENCHMARK (BM_PanelOneKnobRepaint)->Unit (benchmark::kMicrosecond);

// 1,000 knob changes sent by the instrument within 100 ms, through the
// virtual ports. The message thread runs as in the plug-in: its dispatch
// loop (the processor's hand-off, the screen's painting) and, every 16 ms
// frame, the update words shown on the panel (a listener stands in for the
// window: without one the state keeps no words). Reported: the message
// thread's CPU time for the whole burst (the benchmark time), the wall time
// until the last value is on screen, the frames, the largest number of
// repaint requests one control made within a frame (the screen paints each
// asked area once per frame, however often it was asked) and the share of
// the panel asked for per frame. A burst whose last values are not all on
// the panel within 10 s fails the benchmark: there is nothing to measure.
static void BM_PanelNrpnBurst (benchmark::State& s)
{
    if (const auto why = noDisplay())
        return s.SkipWithError (why->c_str());

    Rig rig (1, true, true);
    auto& synth = *rig.synth;
    auto& state = rig.processor.getState();
    if (const auto why = bench::openByName (state, bench::instrumentOut, {}); ! why.empty())
        return s.SkipWithError (why.c_str());
    const UpdateListener window { state };
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    state.takeUpdates();

    // Twenty knobs across the panel, each turned fifty times.
    const int knobs[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 18, 19, 20, 23, 24, 27, 28, 31 };
    constexpr int numChanges = 1000;
    constexpr auto limit = std::chrono::seconds (10);
    int round = 0;
    double wallMs = 0, frames = 0, askedShare = 0, maxAsksPerControl = 0;

    auto threadCpuMs = []
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
    };

    for (auto _ : s)
    {
        ++round;
        std::map<int, int> last;
        for (int i = 0; i < numChanges; ++i)
            last[knobs[i % 20]] = (i * 7 + round) % 61;
        auto numShown = [&]
        {
            int n = 0;
            for (const auto& [p, v] : last)
                n += rig.panel->getSection (state.params.groupOf (p))->findControl (p)->getValue() == v ? 1 : 0;
            return n;
        };

        rig.recorder->clear();
        std::atomic<bool> allSent { false };
        const auto cpuStart = threadCpuMs();
        const auto start = std::chrono::steady_clock::now();
        std::thread instrument ([&]
        {
            for (int i = 0; i < numChanges; ++i)
            {
                synth.turnKnob (knobs[i % 20], (i * 7 + round) % 61);
                std::this_thread::sleep_until (start + std::chrono::microseconds (100 * (i + 1)));
            }
            allSent = true;
        });

        int framesThisRun = 0, wordsShown = 0;
        double asked = 0;
        bool done = false;
        while (! done && std::chrono::steady_clock::now() - start < limit)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (16);

            for (const auto word : state.takeUpdates())
                if ((word & 0xFF000000u) == UpdateWords::parameter)
                {
                    rig.panel->UpdateControl ((int) ((word >> 8) & 0x7FFu), (int) (word & 0xFFu), false);
                    ++wordsShown;
                }

            std::map<std::tuple<int, int, int, int>, int> asksByArea;
            for (const auto& r : rig.recorder->asks)
                ++asksByArea[{ r.getX(), r.getY(), r.getWidth(), r.getHeight() }];
            for (const auto& [area, n] : asksByArea)
                maxAsksPerControl = std::max (maxAsksPerControl, (double) n);
            for (const auto& r : rig.recorder->areas)
                asked += (double) r.getWidth() * r.getHeight();
            rig.recorder->clear();
            ++framesThisRun;
            // Once every change has been sent, the last values are final.
            done = allSent && numShown() == (int) last.size();
        }
        wallMs = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
        instrument.join();
        s.SetIterationTime ((threadCpuMs() - cpuStart) / 1000.0);

        if (! done)
        {
            const auto why = "burst " + std::to_string (round) + ": after " + std::to_string ((int) wallMs) + " ms "
                             + std::to_string (numShown()) + " of " + std::to_string (last.size())
                             + " knobs show their last value (" + std::to_string (wordsShown)
                             + " parameter words reached the panel)";
            s.SkipWithError (why.c_str());
            break;
        }
        frames = framesThisRun;
        askedShare = asked / ((double) framesThisRun * rig.panel->getWidth() * rig.panel->getHeight());
    }
    if (s.error_occurred())
        return;
    s.counters["wall_ms"] = wallMs;
    s.counters["frames"] = frames;
    s.counters["max_asks_per_control_frame"] = maxAsksPerControl;
    s.counters["asked_share"] = askedShare;
}
BENCHMARK (BM_PanelNrpnBurst)->UseManualTime()->Iterations (5)->Unit (benchmark::kMillisecond);
