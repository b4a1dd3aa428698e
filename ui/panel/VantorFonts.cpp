/*
 * Turns a height and style flags into a juce::Font built on one of four embedded faces. panel and
 * list pick the face through panelTypeface and listTypeface, and make then sets the height and
 * underline. The first call that needs any face creates all four.
 */
#include "ui/panel/VantorFonts.h"

#include "ui/panel/EmbeddedTypeface.h"

#include "VantorFontData.h"

namespace
{
    struct Faces
    {
        juce::Typeface::Ptr panelRegular, panelBold, listRegular, listBold;
    };

    juce::Typeface::Ptr fromMemory (const char* data, int size)
    {
        return EmbeddedTypeface::create (data, (size_t) size);
    }

    // Created on first use and kept for the life of the process; every
    // editor of every instance shares them.
    const Faces& faces()
    {
        // The entries fill Faces by position: panelRegular, panelBold, listRegular, listBold. All
        // four have the same type, so a swapped pair would still compile. The static is
        // initialised once even if several threads arrive together.
        static const Faces shared {
            fromMemory (VantorFontData::CarlitoRegular_ttf, VantorFontData::CarlitoRegular_ttfSize),
            fromMemory (VantorFontData::CarlitoBold_ttf, VantorFontData::CarlitoBold_ttfSize),
            fromMemory (VantorFontData::LiberationSansRegular_ttf, VantorFontData::LiberationSansRegular_ttfSize),
            fromMemory (VantorFontData::LiberationSansBold_ttf, VantorFontData::LiberationSansBold_ttfSize)
        };
        return shared;
    }

    bool isBold (int styleFlags) { return (styleFlags & juce::Font::bold) != 0; }

    juce::Font make (juce::Typeface::Ptr face, float height, int styleFlags)
    {
        // The weight comes with the face, so the bold flag is not applied again here, and an
        // italic flag has no effect.
        juce::Font font (face);
        font.setHeight (height);
        // Only plain and bold faces are embedded; an underline keeps the face.
        font.setUnderline ((styleFlags & juce::Font::underlined) != 0);
        return font;
    }
}

namespace VantorFonts
{
    juce::Typeface::Ptr panelTypeface (int styleFlags)
    {
        return isBold (styleFlags) ? faces().panelBold : faces().panelRegular;
    }

    juce::Typeface::Ptr listTypeface (int styleFlags)
    {
        return isBold (styleFlags) ? faces().listBold : faces().listRegular;
    }

    juce::Font panel (float height, int styleFlags) { return make (panelTypeface (styleFlags), height, styleFlags); }
    juce::Font list (float height, int styleFlags) { return make (listTypeface (styleFlags), height, styleFlags); }
}
