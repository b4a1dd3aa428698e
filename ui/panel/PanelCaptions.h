#pragma once

#include "model/ObjProgramClass.h"
#include "ui/panel/ControlGestures.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

// Every piece of lettering on the panel's sections as data: where it goes,
// in which font, how it is fitted. The sections and the controls draw
// through draw(), and the layout tests render the same list to find text
// that runs into other text or into an outline.
namespace PanelCaptions
{
    struct Caption
    {
        juce::String text;
        juce::Rectangle<float> area;     // pixels, in the coordinates of whoever draws it
        float fontHeight = 10.0f;
        bool bold = false;
        juce::Justification justification = juce::Justification::centred;
        bool fitted = true;              // squeezed (then shrunk) to the area's width, on whole pixels
        float minimumHorizontalScale = 0.7f;
        bool onStrip = false;            // over a strip of background that interrupts outlines
    };

    // Font and fitting of a caption; the colour is the caller's.
    void draw (juce::Graphics&, const Caption&);

    // What the lettering of one control depends on.
    struct ControlFace
    {
        int parameter = -1;
        int style = 0;
        int kind = 0;
        juce::String caption;
        LayoutRect design;               // design units inside the section
        ControlGestures::Range range;
        juce::String valueText;          // what a knob shows under its cap
    };

    // The captions a section draws under its knobs, LED switches and value
    // boxes (section pixels); the other styles letter themselves.
    // within: where lettering may go (letteringArea).
    std::vector<Caption> underControls (const std::vector<ControlFace>& faces, float scale, juce::Rectangle<float> within);
    // Inside the section's outline with a pixel and a half to spare, or the whole section.
    juce::Rectangle<float> letteringArea (int section, bool horizontal, float scale);

    // The lettering a control draws itself (strip rows, switch and button
    // captions), in the control's own pixels.
    std::vector<Caption> ofControl (const ControlFace&, float scale);

    // A section's title, sub-titles and labels (section pixels).
    std::vector<Caption> ofSectionArt (int section, bool horizontal, float scale);

    // The outlines a section draws (section pixels), each stroked 2 * scale wide.
    std::vector<juce::Rectangle<float>> outlinesOf (int section, bool horizontal, float scale);
    float outlineThickness (float scale);
    float outlineCorner (float scale);
}
