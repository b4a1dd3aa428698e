/*
 * Turns a picture id into a call to the function that draws it, in design units. Variants that
 * share a painter are told apart by the id itself (LEDs, checks, keys), by a number or flag
 * (rings, panel buttons, grid rows, thumbs, rate bar) or by their area alone (text buttons). In
 * Pictures.cpp, render calls paint after scaling the context.
 */
#include "ui/panel/PicturePainters.h"
#include "ui/panel/PictureGeometry.h"

namespace PicturePainters
{
    void paint (juce::Graphics& g, Picture id, float pixelScale)
    {
        // The size table is indexed without a check, so id must be a real picture; renderAll keeps
        // to that by stopping before numPictures.
        const auto size = PictureGeometry::sizeOf (id);
        // The area stays in design units at either scale: gridRow is 300 x 46 here, and at scale 2
        // the caller's transform makes it 600 x 92 pixels.
        const juce::Rectangle<float> area (0.0f, 0.0f, (float) size.width, (float) size.height);
        switch (id)
        {
            case Picture::knobStrip:          paintKnobStrip (g, pixelScale); break;
            case Picture::ringBlank:          paintRing (g, 0); break;
            case Picture::ringMinusZeroPlus:  paintRing (g, 1); break;
            case Picture::ringShapes:         paintRing (g, 2); break;

            case Picture::ledOff: case Picture::ledOn:
            case Picture::ledSmallOff: case Picture::ledSmallOn:
            case Picture::seqLedOff: case Picture::seqLedOn:
            case Picture::buttonLedOff: case Picture::buttonLedOn:
                paintLed (g, id); break;
            case Picture::switchLed:          paintSwitchLed (g); break;
            case Picture::checkOff: case Picture::checkOn: case Picture::checkPressed:
                paintCheck (g, id); break;

            case Picture::keyWhiteUp: case Picture::keyWhiteDown:
            case Picture::keyBlackUp: case Picture::keyBlackDown:
                paintKey (g, id); break;
            case Picture::screenShadow:       paintScreenShadow (g); break;
            case Picture::wheelStrip:         paintWheelStrip (g); break;
            case Picture::octaveSelector:     paintOctaveSelector (g); break;

            case Picture::panelTile:          paintPanelTile (g); break;
            case Picture::wordmark:           paintWordmark (g); break;
            case Picture::emblem:             paintEmblem (g); break;

            case Picture::envelopeBack:       paintEnvelopeBack (g, area, pixelScale); break;
            case Picture::buttonBlack:        paintPanelButton (g, area, false); break;
            case Picture::buttonGrey:         paintPanelButton (g, area, true); break;
            case Picture::valueBox:           paintValueBox (g, area); break;
            case Picture::lcdGlass:           paintLcdGlass (g, area); break;
            case Picture::gridRow:            paintGridRow (g, area, false); break;
            case Picture::gridRowSelected:    paintGridRow (g, area, true); break;
            case Picture::scrollThumbH:       paintThumb (g, area, true); break;
            case Picture::scrollThumbV:       paintThumb (g, area, false); break;
            case Picture::rateBar:            paintRateBar (g, area, false); break;
            case Picture::rateArrowsPressed:  paintRateBar (g, area, true); break;
            case Picture::cornerHandle:       paintCornerHandle (g, area); break;
            // One painter serves four sizes, from 46 x 16 to 80 x 26, and learns which one it
            // draws from area.
            case Picture::textButton16: case Picture::textButton18:
            case Picture::textButton20: case Picture::textButtonTall:
                paintTextButton (g, area); break;

            // With no default label, a compiler that checks enum switches can report a new picture
            // that has no case; this empty one keeps the list complete.
            case Picture::numPictures: break;
        }
    }
}
