#include "ui/panel/Pictures.h"

#include "ui/panel/PicturePainters.h"
#include "ui/panel/PictureGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <algorithm>
#include <future>
#include <mutex>
#include <system_error>

namespace
{
    using ImageSet = std::array<juce::Image, (size_t) Picture::numPictures>;

    // One picture at one pixel scale, drawn the first time it is asked for.
    // Pictures are drawn one by one: a window at scale 1 that draws a few
    // pictures enlarged needs those at scale 2, not the whole set.
    struct Entry
    {
        std::once_flag drawn;
        juce::Image image;
    };

    struct Cache
    {
        std::array<std::array<Entry, (size_t) Picture::numPictures>, 2> scales;
        // The worker drawing the strips for the first window; declared last,
        // so it is waited for before the images go.
        std::future<void> strips;
    };

    Cache& cache()
    {
        static Cache shared;
        return shared;
    }

    // The cast to int also rejects a negative id, which would otherwise become a huge array index.
    bool validId (Picture id) { return (int) id >= 0 && id < Picture::numPictures; }

    juce::Image render (Picture id, int pixelScale)
    {
        const auto size = PictureGeometry::sizeOf (id);
        // Cleared to transparent, so whatever a painter leaves untouched lets the background show
        // through.
        juce::Image image (juce::Image::ARGB, size.width * pixelScale, size.height * pixelScale, true,
                           juce::SoftwareImageType());
        juce::Graphics g (image);
        // Maps design units to pixels, so a 14 x 14 LED fills 28 x 28 at scale 2.
        g.addTransform (juce::AffineTransform::scale ((float) pixelScale));
        PicturePainters::paint (g, id, (float) pixelScale);
        return image;
    }

    const juce::Image& cached (Picture id, int pixelScale)
    {
        const int scale = pixelScale >= 2 ? 2 : 1;
        auto& entry = cache().scales[(size_t) (scale - 1)][(size_t) id];
        std::call_once (entry.drawn, [&] { entry.image = render (id, scale); });
        return entry.image;
    }

    // Most of the drawing of a set: many frames each, made of paths and
    // gradients only (no text, so no font is touched off the message thread).
    constexpr std::array strips { Picture::knobStrip, Picture::wheelStrip };

    bool isStrip (Picture id) { return std::find (strips.begin(), strips.end(), id) != strips.end(); }

    // The first window's strips are drawn on a worker while the window is
    // built; the first draw of one that is not ready waits for it in its
    // once flag (or draws it itself if the worker has not reached it).
    // Returns whether the worker draws the strips of this scale.
    bool startStrips (int pixelScale)
    {
        static std::once_flag started;
        static bool running = false;
        static int workerScale = 0;
        std::call_once (started, [pixelScale]
        {
            try
            {
                cache().strips = std::async (std::launch::async, [pixelScale]
                {
                    for (const auto id : strips)
                        cached (id, pixelScale);
                });
                running = true;
                workerScale = pixelScale;
            }
            catch (const std::system_error&)
            {
                // No thread to be had: the caller draws them.
            }
        });
        return running && workerScale == pixelScale;
    }

    // Drawn larger than their design on every window (the logo fills its
    // section, the text buttons stretch to their captions), so a window at
    // scale 1 draws them from the 2x image.
    constexpr std::array drawnEnlarged { Picture::wordmark, Picture::emblem,
                                         Picture::textButton16, Picture::textButton18,
                                         Picture::textButton20, Picture::textButtonTall };
}

namespace Pictures
{
    std::array<juce::Image, (size_t) Picture::numPictures> renderAll (int pixelScale)
    {
        ImageSet set;
        for (int i = 0; i < (int) Picture::numPictures; ++i)
            set[(size_t) i] = render ((Picture) i, pixelScale);
        return set;
    }

    void build (int pixelScale)
    {
        for (int i = 0; i < (int) Picture::numPictures; ++i)
            cached ((Picture) i, pixelScale);
    }

    void buildAll()
    {
        build (1);
        build (2);
    }

    void buildForDisplay()
    {
        // The scale the first window will draw at, and the few pictures it
        // draws enlarged at 2x; the rest of the 2x set is drawn when a window
        // first draws there. The strips come from the worker.
        float displayScale = 1.0f;
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            displayScale = (float) display->scale;
        const int scale = displayScale > 1.001f ? 2 : 1;
        const bool stripsOnWorker = startStrips (scale);
        for (int i = 0; i < (int) Picture::numPictures; ++i)
            if (! (stripsOnWorker && isStrip ((Picture) i)))
                cached ((Picture) i, scale);
        for (const auto id : drawnEnlarged)
            cached (id, 2);
    }

    const juce::Image& get (Picture id, int pixelScale)
    {
        static const juce::Image none;
        if (! validId (id))
            return none;
        return cached (id, pixelScale);
    }

    juce::Rectangle<int> sizeOf (Picture id)
    {
        if (! validId (id))
            return {};
        const auto size = PictureGeometry::sizeOf (id);
        return { size.width, size.height };
    }

    void draw (juce::Graphics& g, Picture id, juce::Rectangle<float> dest,
               juce::Rectangle<float> source, float opacity)
    {
        if (! validId (id) || dest.isEmpty())
            return;
        if (source.isEmpty())
            source = sizeOf (id).toFloat();
        // Clips to the picture, but dest is not shrunk to match: what is left of the source is
        // stretched over the whole of dest.
        source = source.getIntersection (sizeOf (id).toFloat());
        if (source.isEmpty())
            return;

        // The 2x image whenever a design pixel covers more than one device
        // pixel: a HiDPI display, or a picture drawn larger than its design.
        const float physical = g.getInternalContext().getPhysicalPixelScaleFactor();
        // The larger ratio decides: a 40 x 12 thumb drawn at 80 x 12 counts as enlarged twice and
        // takes the 2x image even on a display of scale 1.
        const float enlargement = juce::jmax (dest.getWidth() / source.getWidth(),
                                              dest.getHeight() / source.getHeight());
        const int pixelScale = physical * enlargement > 1.001f ? 2 : 1;

        const auto& image = get (id, pixelScale);
        // Rounds outward to whole pixels, so a fractional source edge keeps its partly covered
        // pixels.
        const auto sourcePixels = (source * (float) pixelScale).getSmallestIntegerContainer()
                                      .getIntersection (image.getBounds());
        if (sourcePixels.isEmpty())
            return;

        const auto sub = image.getClippedImage (sourcePixels);
        const auto transform = juce::AffineTransform::scale (dest.getWidth() / (float) sourcePixels.getWidth(),
                                                             dest.getHeight() / (float) sourcePixels.getHeight())
                                   .translated (dest.getX(), dest.getY());

        juce::Graphics::ScopedSaveState save (g);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.setOpacity (opacity);
        g.drawImageTransformed (sub, transform, false);
    }

    int knobFrameSourceX (int frame)
    {
        frame = juce::jlimit (0, knobFrames - 1, frame);
        int x = 60 * frame;
        // The comparison is strict: frame 6 starts at 360, frame 7 at 419, and frame 60 at 3600 -
        // 5 = 3595, the offset knobStripWidth is built on.
        for (int threshold : { 6, 18, 30, 42, 54 })
            if (threshold < frame)
                --x;
        return x;
    }
}
