// The drawing kit: knob strip arithmetic, knob frames of a parameter's
// value, the pictures' sizes at both pixel scales and a gallery of them all.

#include "support/Snapshot.h"
#include "model/ObjProgramClass.h"
#include "ui/panel/PictureGeometry.h"
#include "ui/panel/Pictures.h"
#include "ui/panel/StsResor.h"
#include "ui/panel/VantorFonts.h"
#include "ui/panel/VantorLookAndFeel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <limits>

// Frames lie 60 pixels apart, less one pixel for each threshold already passed (7, 19, 31, 43,
// 55). Frame 18 starts at 18 * 60 - 1 = 1079, frame 19 at 19 * 60 - 2 = 1138. The cases take both
// sides of each threshold, so a skip placed one frame early or late fails.
TEST (Pictures, KnobFrameSourceXSkipsOnePixelAtEachThreshold)
{
    const struct { int frame, x; } cases[] = {
        { 0, 0 }, { 1, 60 }, { 5, 300 }, { 6, 360 }, { 7, 419 }, { 18, 1079 }, { 19, 1138 },
        { 30, 1798 }, { 31, 1857 }, { 42, 2517 }, { 43, 2576 }, { 54, 3236 }, { 55, 3295 }, { 60, 3595 },
        { -3, 0 }, { 61, 3595 },   // out-of-range frames stay on the strip
    };
    for (const auto& c : cases)
        EXPECT_EQ (Pictures::knobFrameSourceX (c.frame), c.x) << "frame " << c.frame;

    // The last frame ends exactly at the strip's right edge.
    EXPECT_EQ (Pictures::knobFrameSourceX (60) + Pictures::knobFrameSize,
               Pictures::sizeOf (Picture::knobStrip).getWidth());
}

// The frame is the value's share of the range times 60: -12 in -24..24 is 12 / 48 * 60 = 15. 63 in
// 0..127 comes to 29.76 and must give 30, so cutting off the fraction would fail here.
TEST (Pictures, KnobFrameForValue)
{
    // NaN compares false with everything, so a plain "maximum <= minimum" test or a clamp would
    // let it through; these cases expect frame 0 whether the value or a limit is not finite.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct { float value, minimum, maximum; int frame; } cases[] = {
        { 0, 0, 127, 0 }, { 127, 0, 127, 60 }, { 64, 0, 127, 30 }, { 63, 0, 127, 30 },
        { 1, 0, 1, 60 }, { 6, 0, 12, 30 }, { -12, -24, 24, 15 },
        { 200, 0, 127, 60 }, { -5, 0, 127, 0 },            // clamped to the strip
        { 5, 0, 0, 0 }, { 5, 10, 3, 0 },                   // no range: frame 0, no division by zero
        { 0.3f, 0, 0.5f, 0 },                              // range truncates to 0
        { nan, 0, 127, 0 }, { 5, 0, inf, 0 }, { 5, nan, 127, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (StsResor::knobFrameFor (c.value, c.minimum, c.maximum), c.frame)
            << c.value << " in " << c.minimum << ".." << c.maximum;
}

TEST (Pictures, EveryPictureHasItsDesignSizeAndDoubleAtScaleTwo)
{
    // Both pixel scales are built up front, then each picture is fetched at 1 and 2 below.
    Pictures::buildAll();
    for (int i = 0; i < (int) Picture::numPictures; ++i)
    {
        const auto id = (Picture) i;
        // The design size is in scale 1 pixels. Image::getBounds starts at 0, 0, so comparing
        // whole rectangles also requires the design rectangle to have its origin there.
        const auto size = Pictures::sizeOf (id);
        // A picture with an empty size ends the test here; otherwise an empty image would match
        // its empty size at both scales and pass.
        ASSERT_GT (size.getWidth(), 0) << "picture " << i;
        ASSERT_GT (size.getHeight(), 0) << "picture " << i;
        EXPECT_EQ (Pictures::get (id, 1).getBounds(), size) << "picture " << i;
        EXPECT_EQ (Pictures::get (id, 2).getBounds(), size * 2) << "picture " << i;
    }
}

namespace
{
    // The strongest colour channel, so a saturated red counts as bright as white. Alpha plays no
    // part, and a point outside the image reads as transparent black, which gives 0.
    int brightness (juce::Colour c) { return juce::jmax (c.getRed(), c.getGreen(), c.getBlue()); }

    // The brightest of the pixels touching a point of a picture.
    int brightnessNear (const juce::Image& image, float x, float y)
    {
        int best = 0;
        // Takes a 2 x 2 block starting at the truncated coordinates. Callers subtract 0.5 first,
        // so that a point on a pixel edge gets the pixels on both of its sides: 20.0 becomes 19.5
        // and reads columns 19 and 20.
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                best = juce::jmax (best, brightness (image.getPixelAt ((int) x + dx, (int) y + dy)));
        return best;
    }
}

TEST (Pictures, KnobPointerTurnsThreeHundredDegreesAcrossTheFrames)
{
    const auto& strip = Pictures::get (Picture::knobStrip, 1);
    // Both end stops, the middle, and frames on either side of the pixel skips at 7, 19 and 55,
    // where a wrong source offset would shift the knob's centre.
    for (int frame : { 0, 6, 7, 18, 19, 30, 42, 54, 55, 60 })
    {
        // Five degrees a frame, measured clockwise from straight up: frame 0 is -150, frame 30 is
        // 0 and frame 60 is +150.
        const float degrees = -150.0f + 5.0f * (float) frame;
        // The knob's centre is 20 pixels right of the frame's left edge and 19 down, not derived
        // from the frame size; a redrawn strip with another centre needs these two changed.
        const float x = (float) Pictures::knobFrameSourceX (frame) + 20.0f, y = 19.0f;
        // Two radii, so that a single bright dot is not taken for a pointer.
        for (const float r : { 6.0f, 10.0f })
        {
            // With the angle counted from the top, x grows with the sine and y shrinks with the
            // cosine, as image rows run downwards. Frame 30 at radius 6 looks straight up, 6
            // pixels above the centre.
            const float a = juce::degreesToRadians (degrees);
            EXPECT_GT (brightnessNear (strip, x + r * std::sin (a) - 0.5f, y - r * std::cos (a) - 0.5f), 200)
                << "frame " << frame << ": no pointer at " << degrees << " degrees, radius " << r;
            // The same radius on the other side must be darker; without this check a knob that is
            // bright all over would pass.
            const float b = juce::degreesToRadians (degrees + 180.0f);
            EXPECT_LT (brightnessNear (strip, x + r * std::sin (b) - 0.5f, y - r * std::cos (b) - 0.5f), 140)
                << "frame " << frame << ": bright opposite the pointer";
        }
    }
}

namespace
{
    // Which wave the ring picture draws in a 12 x 7 box centred at (x, y)
    // (design units; read off the pixel scale 2 picture): a pulse has full
    // upright strokes at its left and in its middle, a saw in its middle
    // only, a triangle neither.
    juce::String waveDrawnAt (const juce::Image& ring2x, float x, float y)
    {
        // A column counts as lit only if all 11 samples from 2.5 above to 2.5 below the centre are
        // bright. A sloping stroke crosses the column at some heights only and so fails. The half
        // steps are exact in float, so the count of rows does not drift.
        const auto litColumn = [&] (float columnX)
        {
            int lit = 0, rows = 0;
            for (float dy = -2.5f; dy <= 2.5f; dy += 0.5f, ++rows)
                if (brightnessNear (ring2x, 2.0f * columnX - 0.5f, 2.0f * (y + dy) - 0.5f) > 100)
                    ++lit;
            return lit == rows;
        };
        // The left edge of the 12-wide box is 6 from its centre. A stroke at the left alone fits
        // none of the three waves and yields "?", which equals no value text and so fails the
        // caller's comparison.
        const bool middle = litColumn (x), left = litColumn (x - 6.0f);
        return middle ? (left ? "PLS" : "SAW") : (left ? "?" : "TRI");
    }
}

TEST (Pictures, TheOscShapeRingShowsTheWaveTheValueTextNames)
{
    namespace Geo = PictureGeometry;
    // The scale 2 picture, because waveDrawnAt doubles its design coordinates before it reads
    // pixels.
    const auto& ring = Pictures::get (Picture::ringShapes, 2);
    ObjProgramClass params;
    constexpr int osc1Shape = 3;   // OSC 2 SHAPE shares its range and texts
    const float low = params.minOf (osc1Shape), high = params.maxOf (osc1Shape);
    int named = 0;

    for (int v = (int) low; v <= (int) high; ++v)
    {
        // The texts decide which values are checked; a value that reads anything else has no wave
        // to compare and is skipped.
        const auto text = ObjProgramClass::ParamCaption (params.kindOf (osc1Shape), v);
        if (text != "TRI" && text != "SAW" && text != "PLS")
            continue;
        ++named;

        // The icon nearest the knob's pointer at this value...
        const float pointer = -150.0f + 5.0f * (float) StsResor::knobFrameFor ((float) v, low, high);
        // Compares angles directly without wrapping at 360, which is enough while pointer and
        // icons use the same -150..150 scale.
        const auto nearest = *std::min_element (Geo::shapeRingIcons.begin(), Geo::shapeRingIcons.end(),
                                                [pointer] (const auto& a, const auto& b)
                                                { return std::abs (a.degrees - pointer) < std::abs (b.degrees - pointer); });
        // 20 degrees is four knob frames. Without this limit the nearest icon would be accepted
        // even from across the ring.
        EXPECT_LT (std::abs (nearest.degrees - pointer), 20.0f) << text << ": no icon beside the pointer";

        // ...draws the wave the text names.
        const float a = juce::degreesToRadians (nearest.degrees);
        // From polar to design coordinates about the ring's centre, with the same
        // clockwise-from-top angle as the knob pointer.
        const float x = Geo::ringCentreX + nearest.radius * std::sin (a), y = Geo::ringCentreY - nearest.radius * std::cos (a);
        EXPECT_EQ (waveDrawnAt (ring, x, y), text) << "value " << v << " reads " << text << ", pointer at " << pointer << " degrees";
    }
    // Keeps the test from passing with nothing checked: if the texts were renamed, the loop would
    // skip each value and report no failure.
    EXPECT_EQ (named, 3);
}

TEST (Pictures, LitLedsGlowAndUnlitOnesStayDark)
{
    const struct { Picture lit, unlit; } pairs[] = {
        { Picture::ledOn, Picture::ledOff }, { Picture::ledSmallOn, Picture::ledSmallOff },
        { Picture::seqLedOn, Picture::seqLedOff }, { Picture::buttonLedOn, Picture::buttonLedOff },
    };
    for (int scale : { 1, 2 })
        for (const auto& pair : pairs)
        {
            const auto& lit = Pictures::get (pair.lit, scale);
            const auto& unlit = Pictures::get (pair.unlit, scale);
            // The middle of the lens, taken from the lit picture and used for both, so the two
            // pictures of a pair must share one size.
            const int cx = lit.getWidth() / 2, cy = lit.getHeight() / 2;
            EXPECT_GT (lit.getPixelAt (cx, cy).getRed(), 220) << "picture " << (int) pair.lit << " at " << scale;
            EXPECT_LT (brightness (unlit.getPixelAt (cx, cy)), 110) << "picture " << (int) pair.unlit << " at " << scale;
            // The halo reaches beyond the lens; an unlit lens has none.
            const int edgeX = lit.getWidth() / 10, edgeY = cy;
            // One tenth of the width in from the left, at mid height. Only the order of the two
            // alphas is tested, not a fixed halo strength.
            EXPECT_GT (lit.getPixelAt (edgeX, edgeY).getAlpha(), unlit.getPixelAt (edgeX, edgeY).getAlpha())
                << "picture " << (int) pair.lit << " at " << scale;
        }
}

TEST (Pictures, DrawUsesTheDoubleImageOnAHighDensityContext)
{
    // A knob frame drawn at its design size into a 2x context must be the 2x
    // picture itself, not the 1x one enlarged; at 1x it is the 1x picture.
    const int frame = 7, sourceX = Pictures::knobFrameSourceX (frame), size = Pictures::knobFrameSize;
    // Scale 2 catches an enlarged 1x picture, scale 1 catches a reduced 2x one.
    for (int scale : { 1, 2 })
    {
        // Cleared to transparent so that alpha can be compared too, and a software image so that
        // the result does not depend on the platform's native renderer.
        juce::Image target (juce::Image::ARGB, size * scale, size * scale, true, juce::SoftwareImageType());
        {
            juce::Graphics g (target);
            // The caller's rectangles stay in design units; the transform alone tells draw how
            // dense the target is.
            g.addTransform (juce::AffineTransform::scale ((float) scale));
            Pictures::draw (g, Picture::knobStrip, { 0.0f, 0.0f, (float) size, (float) size },
                            { (float) sourceX, 0.0f, (float) size, (float) size });
        }
        // The source offset scales with the picture: frame 7 starts at 419 in the 1x strip and at
        // 838 in the 2x one.
        const auto& source = Pictures::get (Picture::knobStrip, scale);
        int worst = 0;
        for (int y = 0; y < target.getHeight(); ++y)
            for (int x = 0; x < target.getWidth(); ++x)
            {
                const auto a = target.getPixelAt (x, y), b = source.getPixelAt (sourceX * scale + x, y);
                // Keeps the largest difference of any channel at any pixel, so one bad pixel
                // cannot be averaged away. The channels are promoted to int before subtracting, so
                // a negative difference does not wrap.
                worst = std::max ({ worst, std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                      std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()) });
            }
        // Allows two steps in 255 for rounding while blending.
        EXPECT_LE (worst, 2) << "scale " << scale;
    }
}

namespace
{
    // Every picture at its design size in a flowing layout, the two strips
    // frame by frame, and knobs over each ring as StsResor places them.
    class PictureGallery : public juce::Component
    {
    public:
        PictureGallery()
        {
            // The layout must come first: the height passed to setSize is known only once the last
            // item has been placed.
            layOut();
            setSize (width, bottom);
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (0xff141414));
            for (const auto& item : items)
            {
                // Restores the origin after each item. setOrigin is relative to the current one,
                // so without this the offsets would add up. It does not clip either: an item that
                // draws beyond its bounds runs into its neighbour.
                juce::Graphics::ScopedSaveState save (g);
                g.setOrigin (item.bounds.getPosition());
                item.draw (g);
            }
        }

    private:
        // The bounds are in gallery coordinates, while draw works from 0, 0 at the item's own
        // corner.
        struct Item
        {
            juce::Rectangle<int> bounds;
            std::function<void (juce::Graphics&)> draw;
        };

        static constexpr int width = 1000, gap = 6;
        std::vector<Item> items;
        // The stored draw functions reach this through the captured gallery pointer, so they are
        // usable only while the gallery lives.
        StsResor resources;
        // The cursor for the next item, the tallest item of the current row, and the height needed
        // so far with its closing gap.
        int x = gap, y = gap, rowHeight = 0, bottom = 0;

        void add (int w, int h, std::function<void (juce::Graphics&)> draw)
        {
            // Wraps when the item would pass 994, the width less the right gap. An item wider than
            // a whole row is still placed, on a row of its own, and sticks out.
            if (x + w > width - gap)
                newRow();
            items.push_back ({ { x, y, w, h }, std::move (draw) });
            x += w + gap;
            rowHeight = juce::jmax (rowHeight, h);
            // Updated on each add, so the last row counts towards the height without a closing
            // newRow.
            bottom = y + rowHeight + gap;
        }

        void newRow()
        {
            // Moves down by the tallest item of the finished row. Called on a row still empty, it
            // adds just one more gap.
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }

        void addPicture (Picture id)
        {
            const auto size = Pictures::sizeOf (id);
            // Captured by value, as the function runs at paint time, long after these locals are
            // gone.
            add (size.getWidth(), size.getHeight(), [id, size] (juce::Graphics& g)
                 { Pictures::draw (g, id, size.toFloat()); });
        }

        void layOut()
        {
            // Cuts each frame out through knobFrameSourceX, so a wrong offset shows up as a knob
            // sitting off centre in the snapshot.
            for (int f = 0; f < Pictures::knobFrames; ++f)
                add (Pictures::knobFrameSize, Pictures::knobFrameSize, [f] (juce::Graphics& g)
                     {
                         const float s = (float) Pictures::knobFrameSize;
                         Pictures::draw (g, Picture::knobStrip, { 0, 0, s, s },
                                         { (float) Pictures::knobFrameSourceX (f), 0, s, s });
                     });
            newRow();
            // Each indicator kind at both end stops and in the middle. Nine boxes of 76 plus gap
            // take x from 6 to 744, and the rings follow on the same row if they fit.
            for (int kind = 0; kind < 3; ++kind)
                for (int frame : { 0, 30, 60 })
                    add (76, 70, [this, kind, frame] (juce::Graphics& g)
                         { resources.PaintKnob_WithIndicator (g, 76, frame, kind, 1.0f); });
            for (auto id : { Picture::ringBlank, Picture::ringMinusZeroPlus, Picture::ringShapes })
                addPicture (id);
            newRow();
            // At the smallest panel scale the pointer must still read.
            const float small = 0.53f;
            // The knob size stays 76 and the scale shrinks it: 76 * 0.53 = 40.28, hence a box 41
            // wide.
            for (int kind = 0; kind < 3; ++kind)
                for (int frame : { 0, 15, 30, 45, 60 })
                    add (41, 36, [this, kind, frame, small] (juce::Graphics& g)
                         { resources.PaintKnob_WithIndicator (g, 76, frame, kind, small); });
            // The glass measures 238 x 64 at full size; times 0.53 that is 126.14 x 33.92, rounded
            // up to 127 x 34 for the box.
            add (127, 34, [small] (juce::Graphics& g)
                 { Pictures::draw (g, Picture::lcdGlass, { 0, 0, 238 * small, 64 * small }); });
            newRow();
            // Every second wheel frame. This strip runs downwards, 112 pixels a frame with no
            // skips, so frame 2 starts at y = 224.
            for (int f = 0; f < Pictures::wheelFrames; f += 2)
                add (31, 112, [f] (juce::Graphics& g)
                     { Pictures::draw (g, Picture::wheelStrip, { 0, 0, 31, 112 }, { 0, 112.0f * (float) f, 31, 112 }); });
            for (auto id : { Picture::keyWhiteUp, Picture::keyWhiteDown, Picture::keyBlackUp, Picture::keyBlackDown })
                addPicture (id);
            newRow();
            // Walks the enum from envelopeBack to the end, so a picture appended there joins the
            // gallery by itself, while one inserted before envelopeBack has to be added by hand
            // above.
            for (int i = (int) Picture::envelopeBack; i < (int) Picture::numPictures; ++i)
            {
                const auto id = (Picture) i;
                // Already drawn in the row above. The range test relies on the four key pictures
                // standing next to each other in the enum.
                if (id == Picture::wheelStrip || (id >= Picture::keyWhiteUp && id <= Picture::keyBlackDown))
                    continue;
                addPicture (id);
            }
        }
    };
}

TEST (Pictures, GallerySnapshot)
{
    PictureGallery gallery;
    // One gallery serves both scales: the layout is in design units, and only the render scale
    // differs.
    EXPECT_TRUE (Snapshot::matches (Snapshot::render (gallery, 1.0f), "pictures_gallery_1x"));
    EXPECT_TRUE (Snapshot::matches (Snapshot::render (gallery, 2.0f), "pictures_gallery_2x"));
}

TEST (Fonts, EmbeddedFacesAndTheNamesTheLookAndFeelMapsToThem)
{
    EXPECT_EQ (VantorFonts::panel (12.0f).getTypefacePtr()->getName(), "Carlito");
    EXPECT_EQ (VantorFonts::list (12.0f).getTypefacePtr()->getName(), "Liberation Sans");
    EXPECT_EQ (VantorFonts::panel (12.0f, juce::Font::bold).getTypefacePtr()->getStyle(), "Bold");
    EXPECT_EQ (VantorFonts::list (12.0f, juce::Font::bold).getTypefacePtr()->getStyle(), "Bold");
    // A fractional height must come through without rounding.
    EXPECT_FLOAT_EQ (VantorFonts::panel (13.5f).getHeight(), 13.5f);
    // Created once: every call shares the same face.
    EXPECT_EQ (VantorFonts::panelTypeface().get(), VantorFonts::panel (20.0f).getTypefacePtr().get());

    // Asked directly, so these mappings are tested without installing it as the default.
    auto& lookAndFeel = VantorLookAndFeel::instance();
    const struct { juce::Font font; const char* name; const char* style; } cases[] = {
        { juce::Font ("Calibri", 12.0f, juce::Font::plain), "Carlito", "Regular" },
        { juce::Font ("Calibri", 12.0f, juce::Font::bold), "Carlito", "Bold" },
        { juce::Font ("Arial", 12.0f, juce::Font::plain), "Liberation Sans", "Regular" },
        { juce::Font ("Arial", 12.0f, juce::Font::bold), "Liberation Sans", "Bold" },
        { juce::Font (12.0f), "Carlito", "Regular" },
        { juce::Font ("Some Font Nobody Has", 12.0f, juce::Font::plain), "Carlito", "Regular" },
    };
    // The last two cases cover the fallback: a font with no name given and one with an unknown
    // name both get the panel face instead of a system font.
    for (const auto& c : cases)
    {
        const auto face = lookAndFeel.getTypefaceForFont (c.font);
        // Stops here on null, since the lines below dereference the face.
        ASSERT_NE (face, nullptr) << c.font.getTypefaceName();
        EXPECT_EQ (face->getName(), c.name) << c.font.getTypefaceName();
        EXPECT_EQ (face->getStyle(), c.style) << c.font.getTypefaceName();
    }
}

TEST (Fonts, ScopedDefaultInstallsTheLookAndFeelWhileAnyEditorLives)
{
    // Kept by reference and compared by address at the end: the very same object must be the
    // default again, not merely an equal one.
    auto& before = juce::LookAndFeel::getDefaultLookAndFeel();
    {
        VantorLookAndFeel::ScopedDefault first;
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &VantorLookAndFeel::instance());
        {
            // Comes and goes inside the first one's lifetime. Its end must neither restore the old
            // default nor disturb the installed one, as happens when one of two open editors is
            // closed.
            VantorLookAndFeel::ScopedDefault second;
        }
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &VantorLookAndFeel::instance());
        // A font found by name while installed is one of ours.
        EXPECT_EQ (juce::Font ("Arial", 14.0f, juce::Font::plain).getTypefacePtr()->getName(), "Liberation Sans");
    }
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &before);
}
