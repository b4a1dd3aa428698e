// COMPARE switched on and off with the editor on a screen (a bare Xvfb will
// do) and the emulated instrument on the virtual ports: the edit-buffer dumps
// each toggle sends, and what the window paints for it, against the panel's
// one full refresh (every pixel of the panel, once).
//
// The paint passes are those the window's peer makes: a top-level holder
// sees each one after its children (paintOverChildren) with the pass's clip.
// A toggle counts as shown once the instrument holds the program, the panel's
// knobs show it and the dimmer is in or out; what is still waiting to be
// painted then is painted at once, as the next frame would.

#include "bench/BenchPorts.h"
#include "plugin/PluginProcessor.h"
#include "support/EmulatedProphet6.h"
#include "ui/panel/EditorPanel.h"
#include "ui/window/MainComp.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

namespace
{
    constexpr int cutoff = 19;

    // The top-level window: counts the peer's paint passes and their area.
    class PaintCounter : public juce::Component
    {
    public:
        void paintOverChildren (juce::Graphics& g) override
        {
            ++passes;
            const auto clip = g.getClipBounds().getIntersection (getLocalBounds());
            area += (double) clip.getWidth() * clip.getHeight();
            lastPass = std::chrono::steady_clock::now();
        }
        int passes = 0;
        double area = 0;
        std::chrono::steady_clock::time_point lastPass;
    };

    std::optional<std::string> noDisplay()
    {
        // JUCE falls back to :0.0 without one, which may be someone else's server.
        if (const char* d = std::getenv ("DISPLAY"); d == nullptr || *d == 0)
            return "needs a display: DISPLAY is not set (run under Xvfb, e.g. DISPLAY=:n)";
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            return "needs a display: JUCE finds no screen on DISPLAY=" + std::string (std::getenv ("DISPLAY"));
        return std::nullopt;
    }

    // The window has painted nothing for `quiet` (six frames): whatever was
    // asked for has been painted. False when it never comes to rest.
    bool paintsSettle (const PaintCounter& window, std::chrono::milliseconds quiet = std::chrono::milliseconds (100))
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (5);
        int seen = window.passes;
        auto since = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - since < quiet)
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (4);
            if (window.passes != seen)
            {
                seen = window.passes;
                since = std::chrono::steady_clock::now();
            }
        }
        return true;
    }

    bool isEditBufferDump (const ByteArray& m) { return m.size() > 4 && m[0] == 0xF0 && m[3] == 0x03; }

    // The instrument keeps 1022 bytes of a record.
    ByteArray carried (const ByteArray& r) { return ByteArray (r.begin(), r.begin() + (std::ptrdiff_t) std::min<std::size_t> (r.size(), 1022)); }

    template <class Condition>
    bool dispatchUntil (Condition&& condition, std::chrono::milliseconds limit = std::chrono::seconds (5))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (! condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        }
        return true;
    }
}

static void BM_CompareToggle (benchmark::State& s)
{
    if (const auto why = noDisplay())
        return s.SkipWithError (why->c_str());

    bench::InstrumentPorts ports;
    EmulatedProphet6 synth (ports.platform, bench::instrumentOut, bench::instrumentIn);
    VantorAudioProcessor processor;
    auto& state = processor.getState();
    state.settingsInitialised = false;   // no scan panel over the editor
    state.aboutShownOnce = true;         // nor the about panel of the first window
    state.set_EditStyle ((int) s.range (0));
    if (const auto why = bench::openByName (state); ! why.empty())
        return s.SkipWithError (why.c_str());

    // U 005 on the panel and the instrument, its cutoff turned: something to compare.
    const auto stored = state.banks[0]->GetData (5);
    state.editBuffer->Patch_Set (stored);
    state.set_BankProgram (5, -1, -1);
    state.TransmitBuffer();
    const int h = state.params.hostOfParamIndex (cutoff);
    processor.Start_Gesture (h);
    processor.getParameters()[h]->setValueNotifyingHost ((float) ((stored[cutoff] + 40) % 160) / state.params.maxOf (cutoff));
    processor.Stop_Gesture (h);
    const auto edited = state.editBuffer->Patch_Get();

    PaintCounter window;
    auto main = std::make_unique<MainComp> (processor);
    main->setSize (state.design_Width(), state.max_Height());
    window.setSize (main->getWidth(), main->getHeight());
    window.addAndMakeVisible (*main);
    window.addToDesktop (0);
    window.setVisible (true);

    auto* panel = main->getPanel();
    auto* knob = panel->getSection (state.params.groupOf (cutoff))->findControl (cutoff);
    const auto panelArea = window.getLocalArea (panel, panel->getLocalBounds());
    const double panelPx = (double) panelArea.getWidth() * panelArea.getHeight();
    auto& compare = processor.getCompare();

    // Painted, the instrument answered and holds the edited program, and the window at rest.
    if (! dispatchUntil ([&] { return window.passes > 0 && state.mainReceived && carried (synth.getEditBuffer()) == carried (edited); }))
        return s.SkipWithError (window.passes == 0 ? "the window was never painted: its paints cannot be seen"
                                                   : "the instrument never answered or never got the edited program");
    // The server's Expose of the new window can wait unread in Xlib's queue
    // until another event reaches the window, and then repaint all of it in
    // the middle of a toggle: one paint of our own first, whose completion
    // event gets it read.
    const int before = window.passes;
    window.repaint();
    if (! dispatchUntil ([&] { return window.passes > before; }) || ! paintsSettle (window))
        return s.SkipWithError ("the window never stops painting: a toggle's paints cannot be told apart");

    int toggles = 0, maxDumps = 0, maxPasses = 0;
    double maxArea = 0, totalMs = 0;
    std::string why;

    // One toggle: the time until shown and painted, its dumps and paints.
    auto fail = [&] (std::string reason) { why = std::move (reason); return false; };
    auto toggle = [&] (bool on)
    {
        const auto& expected = on ? stored : edited;
        synth.clearReceived();
        window.passes = 0;
        window.area = 0;

        const auto start = std::chrono::steady_clock::now();
        if (compare.toggle() != on)
            return fail (on ? "the compare did not start" : "the compare did not end");
        const bool shown = dispatchUntil ([&]
        {
            return carried (synth.getEditBuffer()) == carried (expected) && knob->getValue() == expected[cutoff]
                   && panel->isDimmed() == on && window.passes > 0;
        });
        if (! shown)
            return fail (std::string ("toggle ") + (on ? "on" : "off") + (window.passes == 0 ? " was never painted: its paints cannot be seen"
                                                                                               : " was not shown within 5 s"));
        if (! paintsSettle (window))
            return fail ("the window never stops painting after a toggle");
        totalMs += std::chrono::duration<double, std::milli> (window.lastPass - start).count();

        const auto received = synth.getReceivedMessages();
        const int dumps = (int) std::count_if (received.begin(), received.end(), isEditBufferDump);
        ++toggles;
        maxDumps = std::max (maxDumps, dumps);
        maxPasses = std::max (maxPasses, window.passes);
        maxArea = std::max (maxArea, window.area);

        if (dumps != 1)
            return fail ("a toggle sent " + std::to_string (dumps) + " edit-buffer dumps, not 1");
        if (window.passes > 1 || window.area > panelPx)
            return fail ("a toggle painted " + std::to_string ((long long) window.area) + " px in " + std::to_string (window.passes)
                         + " passes, more than the panel's one full refresh (" + std::to_string ((long long) panelPx) + " px)");
        return true;
    };

    for (auto _ : s)
    {
        totalMs = 0;
        if (! toggle (true) || ! toggle (false))
            break;
        s.SetIterationTime (totalMs / 2000.0);
    }
    if (! why.empty())
        return s.SkipWithError (why.c_str());

    s.counters["dumps_per_toggle"] = maxDumps;   // every toggle sent exactly one, or it failed above
    s.counters["max_passes_per_toggle"] = maxPasses;
    s.counters["max_painted_px"] = maxArea;
    s.counters["panel_px"] = panelPx;
    s.counters["max_painted_share"] = maxArea / panelPx;
    s.counters["toggles"] = toggles;
    s.SetLabel (s.range (0) == 1 ? "horizontal" : "vertical");
}
BENCHMARK (BM_CompareToggle)->Arg (1)->Arg (0)->UseManualTime()->Iterations (20)->Unit (benchmark::kMillisecond);
