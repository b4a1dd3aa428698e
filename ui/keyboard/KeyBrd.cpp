/*
 * Places a row of keys, two wheels, a velocity control and an octave selector in one strip, and
 * paints the title, wheel wells and labels around them. ScaleMe sets the scale and bounds, then
 * layout() derives the children's bounds from them; paint() reads the same scale and the bounds
 * layout() left behind. Mouse events of the strip and of its children arrive at the same
 * callbacks, so the title drag first checks which component was hit. releaseAll() is the common
 * way out when the strip is hidden or destroyed.
 */
#include "ui/keyboard/KeyBrd.h"

#include "state/MidiCntrState.h"
#include "ui/keyboard/KeyboardLogic.h"
#include "ui/panel/VantorFonts.h"
#include "ui/window/UpdateWordDecoding.h"   // StatusCaption: the window shows the same texts

namespace
{
    // Design places of the children (the octave selector scales on its own).
    constexpr int velocityX = 35, velocityY = 38;
    constexpr int pitchX = 110, modX = 170, wheelY = 45, wheelWidth = 31, wheelHeight = 112;
    // padX plus 38 white keys of 25 gives 232 + 950 = 1182, the design width; padY plus the key
    // height of 152 gives the design height, 172. Changing one of these means changing the strip
    // size too.
    constexpr int padX = 232, padY = 20;
    constexpr int octaveX = 55, octaveY = 37;

    juce::Rectangle<int> scaled (int x, int y, int w, int h, float s)
    {
        return { (int) ((float) x * s), (int) ((float) y * s), (int) ((float) w * s), (int) ((float) h * s) };
    }
}

KeyBrd::KeyBrd (MidiCntrState& s, StsResor& resources)
    : state (s),
      caption (StatusCaption::offline),
      velocity (std::make_unique<VelIndClass> (s)),
      pitchWheel (std::make_unique<WheelCnt> (s, 0, KeyboardLogic::wheelMaximum, KeyboardLogic::pitchRest, true)),
      modWheel (std::make_unique<WheelCnt> (s, 0, KeyboardLogic::wheelMaximum, 0, false)),
      pad (std::make_unique<PianoPad> (s, resources)),
      octave (std::make_unique<OctaveKeyClass> (s))
{
    addAndMakeVisible (*velocity);
    addAndMakeVisible (*pitchWheel);
    addAndMakeVisible (*modWheel);
    addAndMakeVisible (*pad);
    addAndMakeVisible (*octave);
    octave->addChangeListener (this);

    // Presses on the children bring the strip to the front as well.
    for (auto* child : getChildren())
        child->addMouseListener (this, true);

    // Gives the children usable bounds before the owner places the strip.
    ScaleMe (1.0f, 0, 0, 1182, 172);
}

KeyBrd::~KeyBrd()
{
    // The children are members and still exist in this body, so the listeners can be detached and
    // held notes released before the members are destroyed.
    for (auto* child : getChildren())
        child->removeMouseListener (this);
    octave->removeChangeListener (this);
    releaseAll();
}

void KeyBrd::ScaleMe (float newScale, int x, int y, int width, int height)
{
    // A zero or negative scale falls back to 1, since the layout and drawing multiply by it.
    // layout() is called directly because no resized() override does it, so a new scale takes
    // effect even when the bounds stay the same.
    scale = newScale > 0.0f ? newScale : 1.0f;
    setBounds (x, y, (int) ((float) width * scale), (int) ((float) height * scale));
    layout();
}

void KeyBrd::layout()
{
    velocity->setBounds (scaled (velocityX, velocityY, VelIndClass::designWidth, VelIndClass::designHeight, scale));
    velocity->setScale (scale);
    pitchWheel->setBounds (scaled (pitchX, wheelY, wheelWidth, wheelHeight, scale));
    modWheel->setBounds (scaled (modX, wheelY, wheelWidth, wheelHeight, scale));
    // The key row fills the strip right of the wheels.
    const int padLeft = (int) ((float) padX * scale);
    // The row must be laid out first: the number of keys it settles on is what the octave selector
    // is told below.
    pad->layoutRow ((float) (getWidth() - padLeft), scale);
    pad->setTopLeftPosition (padLeft, (int) ((float) padY * scale));
    octave->setRowKeys (pad->getNumKeys());
    octave->setScale (scale);
    // The selector's place is multiplied by its own scale, not the strip's, so it is read back
    // only after setScale.
    const float s = octave->getSelectorScale();
    octave->setTopLeftPosition ((int) ((float) octaveX * s), (int) ((float) octaveY * s));
}

void KeyBrd::setOnline (bool online)
{
    const juce::String text (online ? StatusCaption::online : StatusCaption::offline);
    if (text == caption)
        return;
    caption = text;
    // Must cover the rectangle paint() draws the caption in: 20 from the left, 400 wide, the
    // title's height.
    repaint (scaled (20, 0, 400, titleHeight, scale));
}

void KeyBrd::setPitchWheel (int value7bit) { pitchWheel->SetValue (value7bit, false); }
void KeyBrd::setModWheel (int value)       { modWheel->SetValue (value, false); }
void KeyBrd::showReceivedNote (int note, bool on) { pad->setReceivedNote (note, on); }

void KeyBrd::releaseAll()
{
    pad->getOverlay().release();
    pitchWheel->returnToRest();
    modWheel->release();
    velocity->release();
}

void KeyBrd::visibilityChanged()
{
    // A hidden keyboard cannot be released by the mouse.
    if (! isVisible())
        releaseAll();
}

void KeyBrd::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A new octave: the held keys end the notes they sent.
    if (source == octave.get())
    {
        // Release comes before the lights are refreshed, so the refresh shows the row after the
        // old notes have ended.
        pad->getOverlay().release();
        pad->refreshLights();
    }
}

//==============================================================================
void KeyBrd::setDragLimits (int highest, int lowest)
{
    // Top positions grow downward, so the highest place is the smaller number. Sorting accepts the
    // limits in either order, (400, 100) being stored as 100 and 400, and keeps the range valid
    // for jlimit in dragTitleTo.
    highestTop = juce::jmin (highest, lowest);
    lowestTop = juce::jmax (highest, lowest);
    limitsSet = true;
}

bool KeyBrd::isOnTitleStrip (int x, int y) const
{
    // The title height follows the scale but the right margin stays 60 pixels: at scale 0.6 the
    // strip is 12 pixels high and still ends 60 short of the right edge.
    return y >= 0 && y < (int) ((float) titleHeight * scale) && x >= 0 && x < getWidth() - titleRightMargin;
}

void KeyBrd::beginTitleDrag (int screenY)
{
    // Screen coordinates are used because the component moves under the pointer during the drag; a
    // local y would shift with it.
    titleDrag = true;
    topAtPress = getY();
    screenYAtPress = screenY;
}

void KeyBrd::dragTitleTo (int screenY)
{
    if (! titleDrag || ! limitsSet)
        return;
    // Computed from the press, not from the last step, so a pointer that overshoots a limit and
    // returns picks the strip up at the same spot. With the top at 500, a press at 900 and a move
    // to 870 ask for 470; limits of 480 to 600 hold it at 480.
    const int top = juce::jlimit (highestTop, lowestTop, topAtPress + (screenY - screenYAtPress));
    setTopLeftPosition (getX(), top);
}

void KeyBrd::endTitleDrag()
{
    if (! titleDrag)
        return;
    // Cleared before the listeners run, which happens inside the next call, so they already see
    // the drag as over. A press and release without movement reports as well.
    titleDrag = false;
    sendSynchronousChangeMessage();
}

void KeyBrd::mouseMove (const juce::MouseEvent& e)
{
    // Events from the children come here too, with coordinates relative to the child, so only the
    // strip's own may be tested against the title.
    if (e.eventComponent == this)
        setMouseCursor (isOnTitleStrip (e.x, e.y) ? juce::MouseCursor::UpDownResizeCursor
                                                  : juce::MouseCursor::NormalCursor);
}

void KeyBrd::mouseDown (const juce::MouseEvent& e)
{
    // Runs for presses on the children as well; false raises the strip without taking the keyboard
    // focus.
    toFront (false);
    if (e.eventComponent == this && isOnTitleStrip (e.x, e.y))
        beginTitleDrag (e.getScreenY());
}

void KeyBrd::mouseDrag (const juce::MouseEvent& e)
{
    if (e.eventComponent == this)
        dragTitleTo (e.getScreenY());
}

void KeyBrd::mouseUp (const juce::MouseEvent& e)
{
    if (e.eventComponent == this)
        endTitleDrag();
}

//==============================================================================
void KeyBrd::paint (juce::Graphics& g)
{
    const float s = scale;
    const auto area = getLocalBounds().toFloat();
    const float titleBottom = (float) titleHeight * s;

    g.setGradientFill ({ juce::Colour (0xff222327), 0.0f, titleBottom,
                         juce::Colour (0xff141517), 0.0f, area.getBottom(), false });
    g.fillRect (area.withTop (titleBottom));

    g.setColour (juce::Colour (0xff111214));
    g.fillRect (area.withHeight (titleBottom));
    g.setColour (juce::Colour (0xff2e3034));
    g.drawHorizontalLine ((int) titleBottom - 1, 0.0f, area.getRight());

    g.setColour (juce::Colour (0xfff0e5e5));
    g.setFont (VantorFonts::list (VantorFonts::readable (12.0f, s)));
    g.drawText (caption, juce::Rectangle<float> (20.0f * s, 0.0f, 400.0f * s, titleBottom),
                juce::Justification::centredLeft, false);

    // Wells behind the wheels, and their names.
    for (auto* wheel : { pitchWheel.get(), modWheel.get() })
    {
        // The children paint over their parent, so only the 3-unit rim around the wheel shows.
        const auto well = wheel->getBounds().toFloat().expanded (3.0f * s);
        g.setColour (juce::Colour (0xff08090a));
        g.fillRoundedRectangle (well, 4.0f * s);
        g.setColour (juce::Colour (0xff3a3c40));
        g.drawRoundedRectangle (well, 4.0f * s, 1.0f * s);
    }
    g.setColour (juce::Colour (0xffa9a4a4));
    g.setFont (VantorFonts::list (VantorFonts::readable (9.0f, s), juce::Font::bold));
    // The labels start at 45 + 112 + 4 = 161 and are 10 high, ending at 171, just inside the
    // design height of 172.
    const float labelY = (float) (wheelY + wheelHeight + 4) * s;
    g.drawText ("PITCH", juce::Rectangle<float> ((float) (pitchX - 10) * s, labelY, (float) (wheelWidth + 20) * s, 10.0f * s),
                juce::Justification::centred, false);
    g.drawText ("MOD", juce::Rectangle<float> ((float) (modX - 10) * s, labelY, (float) (wheelWidth + 20) * s, 10.0f * s),
                juce::Justification::centred, false);

    // The current octave by number, left of the selector; a narrow strip
    // has room for the number alone.
    const auto selector = octave->getBounds().toFloat();
    // Runs from 2 units off the left edge to 3 units before the selector, as the width is the
    // selector's x less 5.
    const juce::Rectangle<float> octaveLabel (2.0f * s, selector.getY(), selector.getX() - 5.0f * s, selector.getHeight());
    const juce::String number (octave->getWindowStart() / 12);
    // Measured with the bold label font set above, so changing the font in between would alter the
    // decision.
    const bool roomForWord = g.getCurrentFont().getStringWidthFloat ("OCT " + number) <= octaveLabel.getWidth();
    g.drawText (roomForWord ? "OCT " + number : number, octaveLabel.withSizeKeepingCentre (octaveLabel.getWidth(), 12.0f * s),
                juce::Justification::centredRight, false);
}
