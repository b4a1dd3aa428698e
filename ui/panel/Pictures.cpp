#include "ui/panel/Pictures.h"

#include "ui/panel/PicturePainters.h"
#include "ui/panel/PictureGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <mutex>

namespace
{
    using ImageSet = std::array<juce::Image, (size_t) Picture::numPictures>;

    struct Cache
    {
        ImageSet scale1, scale2;
    };

    Cache& cache()
    {
        static Cache shared;
        return shared;
    }

    std::once_flag built1, built2;

    bool validId (Picture id) { return (int) id >= 0 && id < Picture::numPictures; }

    juce::Image render (Picture id, int pixelScale)
    {
        const auto size = PictureGeometry::sizeOf (id);
        juce::Image image (juce::Image::ARGB, size.width * pixelScale, size.height * pixelScale, true,
                           juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale ((float) pixelScale));
        PicturePainters::paint (g, id, (float) pixelScale);
        return image;
    }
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
        if (pixelScale >= 2)
            std::call_once (built2, [] { cache().scale2 = renderAll (2); });
        else
            std::call_once (built1, [] { cache().scale1 = renderAll (1); });
    }

    void buildAll()
    {
        build (1);
        build (2);
    }

    void buildForDisplay()
    {
        // The scale the first window will draw at; the other one is built
        // when a window first draws there.
        float displayScale = 1.0f;
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            displayScale = (float) display->scale;
        build (displayScale > 1.001f ? 2 : 1);
    }

    const juce::Image& get (Picture id, int pixelScale)
    {
        static const juce::Image none;
        if (! validId (id))
            return none;
        build (pixelScale);
        return (pixelScale >= 2 ? cache().scale2 : cache().scale1)[(size_t) id];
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
        source = source.getIntersection (sizeOf (id).toFloat());
        if (source.isEmpty())
            return;

        // The 2x image whenever a design pixel covers more than one device
        // pixel: a HiDPI display, or a picture drawn larger than its design.
        const float physical = g.getInternalContext().getPhysicalPixelScaleFactor();
        const float enlargement = juce::jmax (dest.getWidth() / source.getWidth(),
                                              dest.getHeight() / source.getHeight());
        const int pixelScale = physical * enlargement > 1.001f ? 2 : 1;

        const auto& image = get (id, pixelScale);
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
        for (int threshold : { 6, 18, 30, 42, 54 })
            if (threshold < frame)
                --x;
        return x;
    }
}
