/*
 * Draws a text button and turns mouse, key and screen reader input into one synchronous change
 * message for each completed click. Input meets in press() and releaseAt(): the first arms the
 * button, the second disarms it and reports if the point is inside; click() runs both for keys and
 * accessibility. A click does not change the on state: the owner hears the message and sets it
 * with SetValue or SetValueCol. Painting reads the pressed, on, hovered and focus flags, so code
 * that changes one also asks for a repaint.
 */
#include "ui/panel/StsBut.h"

#include "ui/panel/VantorFonts.h"

StsBut::StsBut (juce::String caption, int commandNumber, int buttonStyle)
    : command (commandNumber), style (buttonStyle), text (std::move (caption))
{
    // Uses the member, since caption was moved from in the initialiser list.
    setTitle (text);
    // Reachable from the keyboard and by screen readers, without a click
    // taking the keyboard away from the host.
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
}

void StsBut::InitializeMe (int left, int top, int width, int height, bool setBoundsNow)
{
    // Without setBoundsNow the position stays as it was, and left and top are ignored.
    if (setBoundsNow)
        setBounds (left, top, width, height);
    else
        setSize (width, height);
}

void StsBut::MoveMe (int left, int top)
{
    setTopLeftPosition (left, top);
}

void StsBut::SetValue (bool newValue)
{
    if (on == newValue)
        return;
    on = newValue;
    repaint();
}

// Has no early return for an equal state, because the colours may differ. They also replace the
// fill and text used while the button is held down.
void StsBut::SetValueCol (bool newValue, juce::uint32 fill, juce::uint32 textArgb)
{
    on = newValue;
    pressedFill = juce::Colour (fill);
    pressedText = juce::Colour (textArgb);
    repaint();
}

void StsBut::setCaption (const juce::String& newText)
{
    if (text == newText)
        return;
    text = newText;
    setTitle (text);
    repaint();
}

void StsBut::setFontSize (float size)
{
    fontSize = size;
    repaint();
}

bool StsBut::releaseInside (int x, int y, int width, int height)
{
    // Both far edges count: with width 80, x = 80 is still inside although the last pixel is 79.
    return x >= 0 && x <= width && y >= 0 && y <= height;
}

Picture StsBut::pictureForHeight (int height)
{
    if (height <= 16) return Picture::textButton16;
    if (height <= 18) return Picture::textButton18;
    if (height <= 20) return Picture::textButton20;
    return Picture::textButtonTall;
}

void StsBut::press()
{
    if (! isEnabled())
        return;
    pressed = true;
    repaint();
}

void StsBut::releaseAt (int x, int y)
{
    if (! pressed)
        return;
    pressed = false;
    repaint();
    // pressed is already false here, so a listener sees a settled button.
    if (releaseInside (x, y, getWidth(), getHeight()))
        sendSynchronousChangeMessage();
}

void StsBut::click()
{
    // On a disabled button press() does not set pressed, so releaseAt stops at its first test. The
    // point (0, 0) is inside at any size.
    press();
    releaseAt (0, 0);
}

void StsBut::paint (juce::Graphics& g)
{
    const auto r = getLocalBounds().toFloat();
    const bool lit = pressed || (style == 1 && on);

    if (lit)
    {
        const auto face = r.reduced (1.0f);
        g.setColour (pressedFill);
        g.fillRoundedRectangle (face, 2.5f);
        g.setColour (juce::Colour (0xff3d3e42));
        g.drawRoundedRectangle (face, 2.5f, 0.8f);
    }
    else
    {
        Pictures::draw (g, pictureForHeight (getHeight()), r);
        if (hovered)
        {
            g.setColour (juce::Colours::white.withAlpha (0.12f));
            g.fillRoundedRectangle (r.reduced (1.0f), 2.5f);
        }
    }

    g.setColour (lit ? pressedText : isEnabled() ? textColour : textColour.withMultipliedAlpha (0.3f));
    g.setFont (VantorFonts::list (fontSize));
    g.drawText (text, r, juce::Justification::centred, false);

    // Bevel inside the outline: light above and left, dark below and right
    // (swapped while pressed, so the button looks pushed in).
    const auto in = r.reduced (2.0f);
    // Follows pressed and not lit, so a toggle that is on but not held keeps its raised edge.
    g.setColour ((pressed ? darkEdge : lightEdge).withMultipliedAlpha (0.45f));
    g.fillRect (in.getX() + 1.0f, in.getY(), in.getWidth() - 2.0f, 1.0f);
    g.fillRect (in.getX(), in.getY() + 1.0f, 1.0f, in.getHeight() - 2.0f);
    g.setColour ((pressed ? lightEdge : darkEdge).withMultipliedAlpha (0.45f));
    g.fillRect (in.getX() + 1.0f, in.getBottom() - 1.0f, in.getWidth() - 2.0f, 1.0f);
    g.fillRect (in.getRight() - 1.0f, in.getY() + 1.0f, 1.0f, in.getHeight() - 2.0f);

    if (showsFocusFrame())
    {
        g.setColour (juce::Colour (0xffff9a4d));
        g.drawRoundedRectangle (r.reduced (1.5f), 2.0f, 1.0f);
    }
}

void StsBut::mouseDown (const juce::MouseEvent&) { press(); }
void StsBut::mouseUp (const juce::MouseEvent& e) { releaseAt (e.x, e.y); }

void StsBut::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void StsBut::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

bool StsBut::keyPressed (const juce::KeyPress& key)
{
    // A bare key code matches only without modifier keys, so Shift+Return falls through to the
    // parent.
    if (key == juce::KeyPress::returnKey || key == juce::KeyPress::spaceKey)
    {
        if (! focusByKey)
        {
            focusByKey = true;
            repaint();
        }
        click();
        return true;
    }
    return false;
}

void StsBut::focusGained (FocusChangeType cause)
{
    // Tab and the editor's focus keys move the focus as focusChangedByTabKey.
    focusByKey = cause == focusChangedByTabKey;
    repaint();
}

void StsBut::focusLost (FocusChangeType)
{
    focusByKey = false;
    repaint();
}

std::unique_ptr<juce::AccessibilityHandler> StsBut::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (
        *this, style == 1 ? juce::AccessibilityRole::toggleButton : juce::AccessibilityRole::button,
        juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press, [this] { click(); }));
}
