/*
 * Turns a component into an ARGB image and judges it against a stored PNG, pixel by pixel. A test
 * passes the image from render to matches, which either stores it as the new reference or compares
 * it, checking validity, reference and size before the pixel loop. Each failing comparison first
 * writes the picture to the build folder, then returns a message that says where to look and how
 * to approve. Nothing is kept between calls except the files on disk, so the name alone ties an
 * image to its reference.
 */
#include "support/Snapshot.h"

#include "ui/panel/VantorLookAndFeel.h"

#include <cstdlib>

namespace
{
    juce::File referenceFile (const std::string& name)
    {
        // Lies in the source tree, so an approved picture shows up as a change to commit.
        return juce::File (VANTOR_SOURCE_DIR).getChildFile ("tests/snapshots").getChildFile (name + ".png");
    }

    juce::File outputFile (const std::string& name, const char* suffix)
    {
        // The suffix brings its own extension, so one name can yield both .actual.png and
        // .diff.png.
        return juce::File (VANTOR_BINARY_DIR).getChildFile ("snapshots").getChildFile (name + suffix);
    }

    bool approving()
    {
        // Only "1", with or without spaces around it, approves; unset, empty or "0" leaves the
        // comparison on.
        const char* value = std::getenv ("VANTOR_APPROVE");
        return value != nullptr && juce::String (value).trim() == "1";
    }

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        // A FileOutputStream on an existing file starts at its end, so without the delete a new
        // PNG would be appended behind the old one.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        return out.openedOk() && png.writeImageToStream (image, out);
    }

    int largestChannelDelta (juce::Colour a, juce::Colour b)
    {
        // The largest difference of the four channels, not their sum: red 10 against 40 and blue
        // 30 against 28 gives 30. The casts to int keep the subtraction signed before abs.
        return juce::jmax (std::abs ((int) a.getAlpha() - (int) b.getAlpha()),
                           std::abs ((int) a.getRed() - (int) b.getRed()),
                           std::abs ((int) a.getGreen() - (int) b.getGreen()),
                           std::abs ((int) a.getBlue() - (int) b.getBlue()));
    }

    // Differing pixels in red over a faded copy of the reference.
    juce::Image differenceImage (const juce::Image& actual, const juce::Image& reference, int limit)
    {
        juce::Image diff (juce::Image::ARGB, actual.getWidth(), actual.getHeight(), true, juce::SoftwareImageType());
        for (int y = 0; y < actual.getHeight(); ++y)
            for (int x = 0; x < actual.getWidth(); ++x)
            {
                const auto a = actual.getPixelAt (x, y), r = reference.getPixelAt (x, y);
                diff.setPixelAt (x, y, largestChannelDelta (a, r) > limit
                                           ? juce::Colours::red
                                           : r.withMultipliedAlpha (0.25f).withAlpha ((juce::uint8) 255));
            }
        return diff;
    }

    std::string approveHint (const std::string& name)
    {
        return "look at " + outputFile (name, ".actual.png").getFullPathName().toStdString()
             + "; if it is right, approve it with scripts/approve-snapshots.sh <build-dir>"
               " (or run the test with VANTOR_APPROVE=1)";
    }
}

namespace Snapshot
{
    juce::Image render (juce::Component& component, float displayScale)
    {
        // Only the embedded typefaces, so the image is the same on every machine.
        VantorLookAndFeel::ScopedDefault lookAndFeel;
        auto image = component.createComponentSnapshot (component.getLocalBounds(), true, displayScale);
        // An opaque component may come back without an alpha channel; one fixed format lets the
        // pixels be compared with the reference like for like.
        return image.convertedToFormat (juce::Image::ARGB);
    }

    ::testing::AssertionResult matches (const juce::Image& actual, const std::string& name, Limits limits)
    {
        // Checked before the approval branch, so an empty image can't replace a reference.
        if (! actual.isValid())
            return ::testing::AssertionFailure() << "snapshot " << name << ": the image is empty";

        const auto reference = referenceFile (name);
        // Comes before the reference is loaded, so approving also creates a reference that doesn't
        // exist yet.
        if (approving())
        {
            if (! writePng (actual, reference))
                return ::testing::AssertionFailure() << "could not write " << reference.getFullPathName();
            return ::testing::AssertionSuccess() << "approved " << reference.getFullPathName();
        }

        const auto expected = juce::ImageFileFormat::loadFrom (reference);
        if (! expected.isValid())
        {
            writePng (actual, outputFile (name, ".actual.png"));
            return ::testing::AssertionFailure() << "no reference " << reference.getFullPathName()
                                                 << "; " << approveHint (name);
        }

        // The loops below read both images at the same coordinates, which needs equal sizes. No
        // difference image is written here for the same reason.
        if (expected.getWidth() != actual.getWidth() || expected.getHeight() != actual.getHeight())
        {
            writePng (actual, outputFile (name, ".actual.png"));
            return ::testing::AssertionFailure() << "snapshot " << name << " is " << actual.getWidth() << " x "
                                                 << actual.getHeight() << ", the reference " << expected.getWidth()
                                                 << " x " << expected.getHeight() << "; " << approveHint (name);
        }

        // A PNG may load in another pixel format than the rendered image has.
        const auto reference32 = expected.convertedToFormat (juce::Image::ARGB);
        int differing = 0, worst = 0;
        for (int y = 0; y < actual.getHeight(); ++y)
            for (int x = 0; x < actual.getWidth(); ++x)
            {
                const int delta = largestChannelDelta (actual.getPixelAt (x, y), reference32.getPixelAt (x, y));
                // Takes in every pixel, also those within the limit, so the message can tell a
                // slight overshoot from a gross one.
                worst = juce::jmax (worst, delta);
                if (delta > limits.maxChannelDelta)
                    ++differing;
            }

        // Both limits are inclusive: with the defaults a delta of 24 does not count and 40 counted
        // pixels still pass, while a 41st fails.
        if (differing > limits.maxDifferingPixels)
        {
            writePng (actual, outputFile (name, ".actual.png"));
            writePng (differenceImage (actual, reference32, limits.maxChannelDelta), outputFile (name, ".diff.png"));
            return ::testing::AssertionFailure()
                   << "snapshot " << name << ": " << differing << " pixels differ by more than "
                   << limits.maxChannelDelta << " (at most " << limits.maxDifferingPixels << " may; largest difference "
                   << worst << "); see " << outputFile (name, ".diff.png").getFullPathName() << "; " << approveHint (name);
        }
        return ::testing::AssertionSuccess();
    }
}
