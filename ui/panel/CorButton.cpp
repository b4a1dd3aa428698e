/*
 * Lets the user resize the panel by dragging a corner handle. Mouse events become design positions
 * and screen movements, CornerGesture turns these into a mode and a proposed height, and CorButton
 * notifies its listeners when the gesture reports a change. The panel is not resized here: the
 * owner reads the proposal and must supply the current height through setPanelSize before a press.
 */
#include "ui/panel/CorButton.h"

#include "ui/panel/ControlTips.h"

#include "ui/panel/Pictures.h"
#include "ui/panel/VantorFonts.h"

bool CornerGesture::press (int x, int panelHeight)
{
    if (x < gripLeft)
    {
        // The mode is recorded, but false means no report, and with resizing off the drags and
        // release that follow are ignored too.
        mode = modeLeftPress;
        resizing = false;
        return false;
    }
    resizing = true;
    heightAtPress = panelHeight;
    lastMovement = 0;
    mode = modePress;
    proposedHeight = panelHeight;
    return true;
}

bool CornerGesture::drag (int verticalMovement)
{
    if (! resizing)
        return false;
    mode = modeDrag;
    // Sideways moves repeat the same vertical movement and would only report the same height
    // again.
    if (verticalMovement == lastMovement)
        return false;
    lastMovement = verticalMovement;
    // Added to the height at the press, not to the last proposal, so movements do not pile up: 600
    // with movements of 10 and then 25 gives 610 and 625. No limit is applied here.
    proposedHeight = heightAtPress + verticalMovement;
    return true;
}

bool CornerGesture::release (int verticalMovement)
{
    if (! resizing)
        return false;
    resizing = false;
    lastMovement = verticalMovement;
    mode = modeRelease;
    // Reported even when the movement equals the last drag's, so the owner always learns that the
    // resize ended.
    proposedHeight = heightAtPress + verticalMovement;
    return true;
}

// ---------------------------------------------------------------------------

CorButton::CorButton()
{
    setSize (designWidth, designHeight);
    setTitle ("Panel size");
}

void CorButton::setPanelSize (int width, int height)
{
    panelWidth = width;
    panelHeight = height;
}

void CorButton::setPercent (int p)
{
    if (percent == p)
        return;
    percent = p;
    repaint();
}

void CorButton::pressAt (int x)
{
    if (gesture.press (x, panelHeight))
        sendSynchronousChangeMessage();
}

void CorButton::dragBy (int verticalMovement)
{
    if (gesture.drag (verticalMovement))
        sendSynchronousChangeMessage();
}

void CorButton::releaseBy (int verticalMovement)
{
    if (gesture.release (verticalMovement))
        sendSynchronousChangeMessage();
}

namespace
{
    juce::Font percentFont (float handleHeight)
    {
        // The size follows the handle: 10 at a height of 14, 20 at 28.
        return VantorFonts::list (10.0f * handleHeight / (float) CorButton::designHeight);
    }
}

juce::Rectangle<float> CorButton::percentTextArea() const
{
    const auto r = getLocalBounds().toFloat();
    const float sx = r.getWidth() / (float) designWidth;
    // The text may use only the part left of the grip, less 2 pixels: 37 of 52 at design size.
    const auto area = r.withWidth (juce::jmax (0.0f, (float) CornerGesture::gripLeft * sx - 2.0f));
    if (area.isEmpty() || percentFont (r.getHeight()).getStringWidthFloat (getPercentText()) > area.getWidth())
        return {};
    return area;
}

void CorButton::paint (juce::Graphics& g)
{
    Pictures::draw (g, Picture::cornerHandle, getLocalBounds().toFloat());
    const auto textArea = percentTextArea();
    if (textArea.isEmpty())
        return;
    g.setColour (juce::Colour (0xffc8c8c8));
    g.setFont (percentFont ((float) getHeight()));
    g.drawText (getPercentText(), textArea, juce::Justification::centred, false);
}

int CorButton::gripLeftPixels() const
{
    // A handle less than twice as wide as it is high counts as the square one and resizes from its
    // whole width.
    if (getWidth() < 2 * getHeight())
        return 0;
    return juce::roundToInt ((float) CornerGesture::gripLeft * (float) getWidth() / (float) designWidth);
}

void CorButton::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (startsResizeAt (e.x) ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
}

// Gestures use design x and screen movements: the panel moves this handle
// while it is dragged, so component coordinates would feed back.
void CorButton::mouseDown (const juce::MouseEvent& e)
{
    // The gesture knows only the design grip at 39, so the pixel test is passed on as 39 or 0. A
    // raw x of 5 on a square handle would be refused.
    pressAt (startsResizeAt (e.x) ? CornerGesture::gripLeft : 0);
}

void CorButton::mouseDrag (const juce::MouseEvent& e)
{
    dragBy (e.getScreenY() - e.getMouseDownScreenY());
}

void CorButton::mouseUp (const juce::MouseEvent& e)
{
    releaseBy (e.getScreenY() - e.getMouseDownScreenY());
}

juce::String CorButton::getTooltip()
{
    return ControlTips::cornerHandle() + " (" + getPercentText() + ")";
}
