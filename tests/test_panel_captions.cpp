// No lettering of a section runs into other lettering or into an outline, at
// full size, at three quarters and at the smallest scale the window allows,
// in both styles: every caption is rendered alone as the panel draws it and
// the pixels are compared.

#include "model/ObjProgramClass.h"
#include "ui/panel/PanelCaptions.h"
#include "ui/panel/PanelLayoutLogic.h"
#include "ui/window/WindowSizing.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int margin = 16;           // room around the section for text that overflows it
    constexpr float inkAlpha = 0.3f;     // fainter pixels are edge smoothing, not a stroke
    constexpr int textGap = 2;           // pixels between two captions, so words never run together
    constexpr int lineGap = 1;           // pixels between a caption and an outline

    struct Ink
    {
        juce::String what;
        int parameter = -1;
        juce::Image image;               // section pixels offset by margin
        bool onStrip = false;
        juce::Rectangle<int> strip;
        std::vector<juce::Point<int>> points;   // the inked pixels
        juce::Rectangle<int> bounds;
    };

    juce::Image blank (juce::Rectangle<int> section)
    {
        return juce::Image (juce::Image::ARGB, section.getWidth() + 2 * margin, section.getHeight() + 2 * margin, true);
    }

    bool inked (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y).getFloatAlpha() > inkAlpha;
    }

    std::vector<Ink> lettering (int section, bool horizontal, float s, const ObjProgramClass& table, juce::Rectangle<int> size)
    {
        std::vector<Ink> out;
        auto render = [&] (const PanelCaptions::Caption& c, juce::Point<float> origin, const juce::String& what, int parameter = -1)
        {
            Ink ink { what + " \"" + c.text + "\"", parameter, blank (size), c.onStrip, {} };
            juce::Graphics g (ink.image);
            g.addTransform (juce::AffineTransform::translation (origin.x + (float) margin, origin.y + (float) margin));
            g.setColour (juce::Colours::white);
            PanelCaptions::draw (g, c);
            ink.strip = (c.area + origin).getSmallestIntegerContainer() + juce::Point<int> (margin, margin);
            for (int y = 0; y < ink.image.getHeight(); ++y)
                for (int x = 0; x < ink.image.getWidth(); ++x)
                    if (inked (ink.image, x, y))
                    {
                        ink.points.push_back ({ x, y });
                        ink.bounds = ink.bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                                          : ink.bounds.getUnion ({ x, y, 1, 1 });
                    }
            out.push_back (std::move (ink));
        };

        for (const auto& c : PanelCaptions::ofSectionArt (section, horizontal, s))
            render (c, {}, "section art");

        std::vector<PanelCaptions::ControlFace> faces;
        for (const auto p : PanelLayout::controlParameters (table, section))
        {
            const auto rect = table.layoutRectOf (p);
            const int style = table.layoutStyleOf (p);
            if (rect.width <= 0 || rect.height <= 0 || style == 65535)
                continue;
            // A knob shows its widest value text.
            juce::String widest;
            for (int v = (int) table.minOf (p); v <= (int) table.maxOf (p); ++v)
                if (const auto t = ObjProgramClass::ParamCaption (table.kindOf (p), v); t.length() > widest.length())
                    widest = t;
            const PanelCaptions::ControlFace face { p, style, table.kindOf (p), table.captionOf (p), rect,
                                                    { (int) table.minOf (p), (int) table.maxOf (p) }, widest };
            faces.push_back (face);
            const juce::String what = "parameter " + juce::String (p);
            const juce::Point<float> at ((float) (int) ((float) rect.left * s), (float) (int) ((float) rect.top * s));
            for (const auto& c : PanelCaptions::ofControl (face, s))
                render (c, at, what + " lettering", p);
        }
        for (const auto& c : PanelCaptions::underControls (faces, s, PanelCaptions::letteringArea (section, horizontal, s)))
            render (c, {}, "caption");
        return out;
    }

    // PARAM 1 and the synced time of an effect slot share a place; only one shows.
    bool alternatives (int a, int b)
    {
        for (const auto& slot : PanelLayout::effectSlots)
            if ((a == slot.param1 && b == slot.syncedTime) || (a == slot.syncedTime && b == slot.param1))
                return true;
        return false;
    }

    // Whether any inked pixel of a lies within gap pixels of one of image.
    bool near (const Ink& a, const juce::Image& image, int gap)
    {
        for (const auto p : a.points)
            for (int dy = -gap; dy <= gap; ++dy)
                for (int dx = -gap; dx <= gap; ++dx)
                {
                    const int x = p.x + dx, y = p.y + dy;
                    if (x >= 0 && y >= 0 && x < image.getWidth() && y < image.getHeight() && inked (image, x, y))
                        return true;
                }
        return false;
    }

    // The outlines as drawn, less the strips the titles interrupt them with.
    juce::Image outlines (int section, bool horizontal, float s, juce::Rectangle<int> size, const std::vector<Ink>& ink)
    {
        auto image = blank (size);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        for (const auto& r : PanelCaptions::outlinesOf (section, horizontal, s))
            g.drawRoundedRectangle (r + juce::Point<float> ((float) margin, (float) margin),
                                    PanelCaptions::outlineCorner (s), PanelCaptions::outlineThickness (s));
        for (const auto& i : ink)
            if (i.onStrip)
                image.clear (i.strip);
        return image;
    }

    std::vector<juce::String> collisions (bool horizontal, float s)
    {
        ObjProgramClass table;
        if (horizontal)
            table.Set_LTWH_Hor();
        else
            table.Set_LTWH_Ver();
        std::vector<juce::String> found;

        for (int section = 1; section < PanelLayout::numSections; ++section)
        {
            const auto r = ObjProgramClass::sectionRectOf (section, horizontal);
            const juce::Rectangle<int> size (0, 0, (int) ((float) r.width * s), (int) ((float) r.height * s));
            if (size.isEmpty())
                continue;
            const auto ink = lettering (section, horizontal, s, table, size);
            const auto lines = outlines (section, horizontal, s, size, ink);
            const auto inside = size + juce::Point<int> (margin, margin);
            const auto where = PanelLayout::shortNameOf (section) + " (section " + juce::String (section) + "): ";

            for (size_t a = 0; a < ink.size(); ++a)
            {
                const auto& i = ink[a];
                if (! inside.contains (i.bounds))
                    found.push_back (where + i.what + " outside the section");
                if (near (i, lines, lineGap))
                    found.push_back (where + i.what + " on an outline");
                for (size_t b = a + 1; b < ink.size(); ++b)
                    if (! alternatives (i.parameter, ink[b].parameter) && i.bounds.expanded (textGap).intersects (ink[b].bounds) && near (i, ink[b].image, textGap))
                        found.push_back (where + i.what + " " + (i.bounds - juce::Point<int> (margin, margin)).toString()
                                         + " on " + ink[b].what + " " + (ink[b].bounds - juce::Point<int> (margin, margin)).toString());
            }
        }
        return found;
    }

    float smallestScale()
    {
        return WindowSizing::fitCorner (0, WindowSizing::Corner::released, WindowSizing::metricsFor (true)).scale;
    }
}

TEST (PanelCaptions, NoLetteringMeetsOtherLetteringOrAnOutlineAtAnyScaleTheWindowAllows)
{
    // The horizontal panel scales down to what the corner handle allows; the
    // vertical one is always at full size (three quarters checked as well).
    ASSERT_LT (smallestScale(), 0.6f);
    for (const bool horizontal : { true, false })
        for (const float s : { 1.0f, 0.75f, horizontal ? smallestScale() : 1.0f })
        {
            const auto found = collisions (horizontal, s);
            EXPECT_TRUE (found.empty()) << (horizontal ? "horizontal" : "vertical") << " at " << s << ":\n"
                                        << juce::StringArray (found.data(), (int) found.size()).joinIntoString ("\n");
        }
}

// The check sees a collision when there is one: two captions on one spot,
// and a caption over the section's outline.
TEST (PanelCaptions, TheCheckSeesTextOnTextAndTextOnALine)
{
    const juce::Rectangle<int> size (0, 0, 200, 100);
    PanelCaptions::Caption c;
    c.text = "RESONANCE";
    c.area = { 20.0f, 40.0f, 80.0f, 11.0f };
    c.fontHeight = 10.5f;
    auto one = blank (size), two = blank (size), line = blank (size);
    {
        juce::Graphics g (one);
        g.setColour (juce::Colours::white);
        PanelCaptions::draw (g, c);
        juce::Graphics h (two);
        h.setColour (juce::Colours::white);
        c.area.translate (30.0f, 2.0f);
        PanelCaptions::draw (h, c);
        juce::Graphics l (line);
        l.setColour (juce::Colours::white);
        l.drawRoundedRectangle ({ 6.0f, 8.0f, 188.0f, 36.0f }, 10.0f, 2.0f);
    }
    int shared = 0, onLine = 0;
    for (int y = 0; y < one.getHeight(); ++y)
        for (int x = 0; x < one.getWidth(); ++x)
        {
            shared += inked (one, x, y) && inked (two, x, y);
            onLine += inked (one, x, y) && inked (line, x, y);
        }
    EXPECT_GT (shared, 0);
    EXPECT_GT (onLine, 0);
}
