// The drag readout's paint, as a drag repaints it at every step: heap
// allocations and saved states per paint of its own code (through a context
// that draws nothing and allocates nothing), and the time and allocations in
// the software renderer (whose glyph blits allocate inside JUCE), at display
// scale 1 and 2.

#include "bench/BenchAllocations.h"
#include "ui/panel/DragReadout.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
    // Takes every call, keeps only the fill, the font and the count of saved states.
    class CountingContext : public juce::LowLevelGraphicsContext
    {
    public:
        bool isVectorDevice() const override { return false; }
        void setOrigin (juce::Point<int>) override {}
        void addTransform (const juce::AffineTransform&) override {}
        float getPhysicalPixelScaleFactor() override { return 1.0f; }
        bool clipToRectangle (const juce::Rectangle<int>&) override { return true; }
        bool clipToRectangleList (const juce::RectangleList<int>&) override { return true; }
        void excludeClipRectangle (const juce::Rectangle<int>&) override {}
        void clipToPath (const juce::Path&, const juce::AffineTransform&) override {}
        void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override {}
        bool clipRegionIntersects (const juce::Rectangle<int>&) override { return true; }
        // A large clip that is never empty, together with the true answers from the clip calls,
        // keeps JUCE from skipping a draw call as out of sight. Without it the paint could end
        // early and its counts would look too low.
        juce::Rectangle<int> getClipBounds() const override { return { 0, 0, 1000, 1000 }; }
        bool isClipEmpty() const override { return false; }
        // Only counted: nothing is pushed, so restoreState has nothing to bring back, and a font
        // set after a save stays set. A transparency layer counts as a saved state too.
        void saveState() override { ++savedStates; }
        void restoreState() override {}
        void beginTransparencyLayer (float) override { ++savedStates; }
        void endTransparencyLayer() override {}
        void setFill (const juce::FillType&) override {}
        void setOpacity (float) override {}
        void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}
        void fillRect (const juce::Rectangle<int>&, bool) override { ++fills; }
        void fillRect (const juce::Rectangle<float>&) override { ++fills; }
        void fillRectList (const juce::RectangleList<float>&) override { ++fills; }
        void fillPath (const juce::Path&, const juce::AffineTransform&) override { ++fills; }
        void drawImage (const juce::Image&, const juce::AffineTransform&) override { ++fills; }
        void drawLine (const juce::Line<float>&) override { ++fills; }
        // Kept because getFont has to return a reference to a font that outlives the call.
        void setFont (const juce::Font& f) override { font = f; }
        const juce::Font& getFont() override { return font; }
        void drawGlyph (int, const juce::AffineTransform&) override { ++glyphs; }

        juce::Font font;
        long savedStates = 0, fills = 0, glyphs = 0;
    };

    // The window is declared before the readout, which is constructed with a reference to it, so
    // it is also destroyed after it.
    struct Rig
    {
        Rig()
        {
            window.setSize (400, 300);
            // Gives the readout a text to paint; the point is the middle of the 400 x 300 window.
            readout.show ("127", { 200, 150 });
        }
        juce::Component window;
        DragReadout readout { window };
    };
}

// Fails on a single allocation or saved state in the whole run, not on an average. Allocations are
// seen by the operator new replaced in bench_process_block.cpp, which counts for the calling
// thread while the flag is on; memory taken straight from malloc is not included.
static void BM_DragReadoutPaintOwnCode (benchmark::State& s)
{
    Rig rig;
    CountingContext context;
    juce::Graphics g (context);
    // One paint before counting starts, so that what is allocated only on first use stays out of
    // the figure. The context does count this paint.
    rig.readout.paint (g);

    long allocations = 0;
    for (auto _ : s)
    {
        BenchAllocations::count = 0;
        BenchAllocations::counting = true;
        rig.readout.paint (g);
        BenchAllocations::counting = false;
        allocations += BenchAllocations::count;
    }
    // The context has also counted the paint before the loop, the allocation counter has not,
    // hence the two divisors. With 999 iterations and 3 glyphs a paint, 3000 glyphs over 1000
    // paints give 3.
    const auto paints = (double) s.iterations() + 1.0;
    s.counters["allocations_per_paint"] = (double) allocations / (double) s.iterations();
    s.counters["saved_states_per_paint"] = (double) context.savedStates / paints;
    s.counters["glyphs_per_paint"] = (double) context.glyphs / paints;
    // A paint that drew no text would pass the check below without having measured anything.
    if (context.glyphs == 0)
        return s.SkipWithError ("the readout drew no glyphs");
    if (allocations != 0 || context.savedStates != 0)
        s.SkipWithError ((std::to_string (allocations) + " allocations and " + std::to_string (context.savedStates)
                          + " saved states in " + std::to_string (s.iterations()) + " paints; a paint should make none").c_str());
}
BENCHMARK (BM_DragReadoutPaintOwnCode)->Unit (benchmark::kMicrosecond);

// Only reports its allocations and sets no limit on them, since the renderer's own are included.
static void BM_DragReadoutPaintSoftware (benchmark::State& s)
{
    const float scale = (float) s.range (0);
    Rig rig;
    // The image grows with the scale and the transform below enlarges the drawing to match: a
    // readout 40 wide gets 80 pixels at scale 2.
    juce::Image image (juce::Image::ARGB, (int) ((float) rig.readout.getWidth() * scale),
                       (int) ((float) rig.readout.getHeight() * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    // The first paints fill the renderer's glyph cache.
    rig.readout.paint (g);
    rig.readout.paint (g);

    long allocations = 0;
    for (auto _ : s)
    {
        BenchAllocations::count = 0;
        BenchAllocations::counting = true;
        rig.readout.paint (g);
        BenchAllocations::counting = false;
        allocations += BenchAllocations::count;
    }
    s.counters["renderer_allocations_per_paint"] = (double) allocations / (double) s.iterations();
}
BENCHMARK (BM_DragReadoutPaintSoftware)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
