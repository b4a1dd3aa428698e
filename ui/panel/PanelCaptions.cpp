#include "ui/panel/PanelCaptions.h"

#include "ui/panel/PanelLayoutLogic.h"
#include "ui/panel/VantorFonts.h"

namespace PanelCaptions
{
namespace
{
    constexpr float clearance = 1.5f;     // pixels kept clear between lettering and a line or other lettering
    constexpr float capitalsShare = 0.6f; // capitals over the font's height, with a little room
    constexpr float knobValueTop = 46.0f, knobValueBottom = 64.0f;
    constexpr float sharedEdgeGap = 3.0f;   // pixels a caption keeps from the middle of a gap it shares

    // Text that does not fit its width even squeezed gets a smaller font, so
    // it never spills past its area.
    Caption narrowed (Caption c)
    {
        const auto natural = VantorFonts::panel (c.fontHeight, c.bold ? juce::Font::bold : juce::Font::plain)
                                 .getStringWidthFloat (c.text);
        const auto room = c.area.getWidth() - 1.0f;
        if (natural > 0.0f && room > 0.0f && natural * c.minimumHorizontalScale > room)
            c.fontHeight *= room / (natural * c.minimumHorizontalScale);
        return c;
    }

    Caption make (juce::String text, juce::Rectangle<float> area, float designHeight, float scale,
                  juce::Justification justification, bool bold = false, bool fitted = true, float squeeze = 0.75f)
    {
        Caption c;
        c.text = std::move (text);
        c.area = area;
        c.fontHeight = VantorFonts::readable (designHeight, scale);
        c.bold = bold;
        c.justification = justification;
        c.fitted = fitted;
        c.minimumHorizontalScale = squeeze;
        return c;
    }
}

void draw (juce::Graphics& g, const Caption& c)
{
    g.setFont (VantorFonts::panel (c.fontHeight, c.bold ? juce::Font::bold : juce::Font::plain));
    if (c.fitted)
        g.drawFittedText (c.text, c.area.toNearestInt(), c.justification, 1, c.minimumHorizontalScale);
    else
        g.drawText (c.text, c.area, c.justification, false);
}

juce::Rectangle<float> letteringArea (int section, bool horizontal, float s)
{
    const auto rect = ObjProgramClass::sectionRectOf (section, horizontal);
    const juce::Rectangle<float> whole (0.0f, 0.0f, (float) rect.width * s, (float) rect.height * s);
    if (PanelLayout::artOf (section) != PanelLayout::Art::outlined)
        return whole;
    // The rounded corners take a little more at the sides.
    const float line = outlineThickness (s) / 2.0f + clearance;
    return outlinesOf (section, horizontal, s).front().reduced (line + outlineCorner (s) * 0.3f, line);
}

std::vector<Caption> underControls (const std::vector<ControlFace>& faces, float s, juce::Rectangle<float> within)
{
    auto lettered = [] (const ControlFace& f)
    {
        return (f.style == 3 || f.style == 101 || f.style == 0) && f.caption.isNotEmpty()
            && f.design.width > 0 && f.design.height > 0;
    };
    auto captionTop = [] (const ControlFace& f)
    {
        return (float) (f.design.top + f.design.height) - (f.style == 3 ? 1.0f : 0.0f);
    };
    constexpr float reach = 4.0f, height = 11.0f;

    std::vector<Caption> out;
    for (const auto& f : faces)
    {
        if (! lettered (f))
            continue;

        // A caption may reach a little past its control, but only up to the
        // middle of the gap to the next control beside it, and a little short.
        const float left = (float) f.design.left, right = left + (float) f.design.width, top = captionTop (f);
        float from = left - reach, to = right + reach;
        bool leftShared = false, rightShared = false;
        for (const auto& o : faces)
        {
            // Neighbours are the controls beside the caption's row: their own
            // captions, or a knob's value text.
            const float oTop = (float) o.design.top, oBottom = captionTop (o) + height;
            if (&o == &f || ! lettered (o) || oBottom <= top || oTop >= top + height)
                continue;
            const float oLeft = (float) o.design.left, oRight = oLeft + (float) o.design.width;
            if (oRight <= left && (oRight + left) / 2.0f >= from)
            {
                from = (oRight + left) / 2.0f;
                leftShared = true;
            }
            if (oLeft >= right && (oLeft + right) / 2.0f <= to)
            {
                to = (oLeft + right) / 2.0f;
                rightShared = true;
            }
        }
        // Room at a shared edge: a knob's value text may reach its own edge.
        const float x0 = std::max (from * s + (leftShared ? sharedEdgeGap : 0.0f), within.getX());
        const float x1 = std::min (to * s - (rightShared ? sharedEdgeGap : 0.0f), within.getRight());

        // The lettering keeps a readable height on a small panel: it grows
        // upwards into the control's empty foot, never down onto the outline.
        const float bottom = std::min ((top + height) * s, within.getBottom());
        auto c = make (f.caption, {}, 10.5f, s, juce::Justification::centred, true, true, 0.7f);
        // A knob's foot is free below its value text.
        const float ceiling = f.style == 3 ? (float) f.design.top + knobValueBottom : top;
        const float areaHeight = std::min (std::max (height * s, c.fontHeight), bottom - ceiling * s);
        c.area = { x0, bottom - areaHeight, x1 - x0, areaHeight };
        // Capitals fill a little over half the font's height.
        c.fontHeight = std::min (c.fontHeight, areaHeight / capitalsShare);
        out.push_back (narrowed (c));
    }
    return out;
}

namespace
{
    // A strip's row letters in mixed case: with its descenders it needs
    // most of its row, so rows closer than the readable height get smaller letters.
    Caption stripRow (Caption c)
    {
        c.fontHeight = std::min (c.fontHeight, c.area.getHeight() * 0.8f);
        return c;
    }
}

std::vector<Caption> ofControl (const ControlFace& f, float s)
{
    // The control's size on screen, as StsCont::ScaleMe truncates it.
    const float W = (float) (int) ((float) f.design.width * s);
    const float H = (float) (int) ((float) f.design.height * s);
    const float w = (float) f.design.width * s;
    using J = juce::Justification;
    std::vector<Caption> out;

    switch (f.style)
    {
        case 3:
            if (f.valueText.isNotEmpty())
            {
                // Long values ("Dotted 1/4.") stay within the knob's width:
                // a smaller font where squeezing is not enough.
                out.push_back (narrowed (make (f.valueText, { 0.0f, knobValueTop * s, W, (knobValueBottom - knobValueTop) * s },
                                               11.0f, s, J::centred)));
            }
            break;
        case 1:
            out.push_back (make (f.caption, { 25.0f * s, 0.0f, W - 25.0f * s, H }, 11.0f, s, J::centredLeft));
            break;
        case 12:
            out.push_back (make (f.caption, { 0.0f, 14.0f * s, W, H - 14.0f * s }, 11.0f, s, J::centredTop));
            break;
        case 102:
            out.push_back (make ("Half   Full", { 0.0f, 13.0f * s, w, 12.0f * s }, 10.0f, s, J::centred, false, false));
            out.push_back (make (f.caption, { 0.0f, 26.0f * s, w, 14.0f * s }, 11.0f, s, J::centred));
            break;
        case 103:
        case 303:
            out.push_back (make (f.caption, { 0.0f, 12.0f * s, W, 12.0f * s }, 10.0f, s, J::centred));
            break;
        case 304:
        {
            const int rows = ControlGestures::stripRows (f.parameter);
            const float rowHeight = (float) ControlGestures::stripBandHeight (f.design.top, f.design.height) * s / (float) rows;
            for (int r = 0; r < rows; ++r)
                if (r >= f.range.minimum && r <= f.range.maximum)
                    out.push_back (stripRow (make (ObjProgramClass::ParamCaption (f.kind, r),
                                         { 14.0f * s, (float) r * rowHeight, W - 14.0f * s, rowHeight }, 10.0f, s, J::centredLeft)));
            break;
        }
        case 305:
        {
            const float rowHeight = (float) ControlGestures::stripBandHeight (f.design.top, f.design.height) * s / 5.0f;
            const float columnWidth = w / 2.0f;
            for (int n = 0; n < 10; ++n)
                if (n >= f.range.minimum && n <= f.range.maximum)
                    out.push_back (stripRow (make (ObjProgramClass::ParamCaption (f.kind, n),
                                         { (float) (n / 5) * columnWidth + 14.0f * s, (float) (n % 5) * rowHeight,
                                           columnWidth - 14.0f * s, rowHeight }, 10.0f, s, J::centredLeft)));
            break;
        }
        case 400:
        case 401:
            out.push_back (make (f.caption, { 0.0f, 36.0f * s, W, 14.0f * s }, 11.0f, s, J::centred));
            break;
        default:
            break;
    }
    return out;
}

std::vector<Caption> ofSectionArt (int section, bool horizontal, float s)
{
    const auto rect = ObjProgramClass::sectionRectOf (section, horizontal);
    const float w = (float) rect.width * s;
    std::vector<Caption> out;

    // A title on its strip of background, centred on centreX.
    auto title = [&] (const juce::String& text, float centreX, float stripWidth, float y, float size)
    {
        auto c = make (text, { centreX - stripWidth * s / 2.0f, y * s, stripWidth * s, size * s }, size, s,
                       juce::Justification::centred, true, false);
        c.onStrip = true;
        out.push_back (c);
    };

    const auto art = PanelLayout::artOf (section);
    if (art == PanelLayout::Art::outlined || art == PanelLayout::Art::titleOnly)
        title (PanelLayout::titleOf (section), w / 2.0f, (float) PanelLayout::titleStripWidth (section), 1.0f, 14.0f);

    for (const auto& label : PanelLayout::labelsOf (section, horizontal))
    {
        const juce::Rectangle<float> area ((float) label.left * s, (float) label.top * s,
                                           (float) label.width * s, (float) label.height * s);
        if (label.strip)
            title (label.text, area.getCentreX(), (float) label.width, (float) label.top, (float) label.height + 2.0f);
        else
            out.push_back (make (label.text, area, (float) label.height, s, juce::Justification::centred, false, false));
    }
    return out;
}

std::vector<juce::Rectangle<float>> outlinesOf (int section, bool horizontal, float s)
{
    const auto rect = ObjProgramClass::sectionRectOf (section, horizontal);
    const float w = (float) rect.width * s, h = (float) rect.height * s;
    std::vector<juce::Rectangle<float>> out;

    const auto art = PanelLayout::artOf (section);
    if (art == PanelLayout::Art::outlined)
        out.push_back ({ 6.0f * s, 8.0f * s, w - 12.0f * s, h - 16.0f * s });
    if (art == PanelLayout::Art::outlined || art == PanelLayout::Art::clock)
        for (const auto& r : PanelLayout::subOutlinesOf (section, horizontal))
            out.push_back ({ (float) r.left * s, (float) r.top * s, (float) r.width * s, (float) r.height * s });
    return out;
}

float outlineThickness (float s) { return 2.0f * s; }
float outlineCorner (float s) { return 10.0f * s; }
}
