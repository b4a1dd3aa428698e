/*
 * Runs a panel control whose value belongs to its owner. A mouse gesture goes through
 * ControlGestures, which decides what it means; the result is put in pendingValue and actionCode
 * and announced with a synchronous change message. The shown value does not move by itself: the
 * owner answers with ValueChanged, which clamps, stores and repaints. InitializeMe has to come
 * first, since range, style and size all start at zero. Painting is handed to StsResor for the
 * knob and to ControlPainting for the rest.
 */
#include "ui/panel/jCont.h"

#include "model/ObjProgramClass.h"
#include "ui/panel/ControlPainting.h"
#include "ui/panel/StsResor.h"

namespace
{
    using ControlGestures::PressKind;

    // Lets assistive software read the control's text but not change it: setValueAsString discards
    // what it is given.
    class DetachedValueInterface : public juce::AccessibilityTextValueInterface
    {
    public:
        explicit DetachedValueInterface (jCont& c) : control (c) {}
        bool isReadOnly() const override { return true; }
        juce::String getCurrentValueAsString() const override { return control.getValueText(); }
        void setValueAsString (const juce::String&) override {}

    private:
        jCont& control;
    };
}

jCont::jCont (StsResor& r) : resources (r)
{
}

jCont::~jCont() = default;

void jCont::InitializeMe (int newValue, juce::String newCaption, float newLeft, float newTop, int newWidth, int newHeight,
                          int newMinimum, int newMaximum, int newStyle, int newKind)
{
    caption = std::move (newCaption);
    left = newLeft;
    top = newTop - 16.0f;
    width = newWidth;
    height = newHeight;
    minimum = newMinimum;
    maximum = newMaximum;
    style = newStyle;
    kind = newKind;

    if (style == 3)
        resources.MakeKnob();

    setTitle (caption);
    ScaleMe (scale);

    // Clamping and the knob frame need the range stored above, and the text needs the kind. Later
    // texts come from the caller of ValueChanged instead of ParamCaption.
    value = ControlGestures::clampValue (newValue, getRange());
    valueText = ObjProgramClass::ParamCaption (kind, value);
    knobFrame = ControlGestures::knobFrame (value, getRange());
    repaint();
}

void jCont::ValueChanged (int newValue, juce::String text)
{
    newValue = ControlGestures::clampValue (newValue, getRange());
    // The same number with a different text still counts as a change, so both must match to skip
    // the repaint and the accessibility event.
    if (newValue == value && text == valueText)
        return;

    value = newValue;
    valueText = std::move (text);
    knobFrame = ControlGestures::knobFrame (value, getRange());
    repaint();

    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);
}

void jCont::ScaleMe (float newScale)
{
    scale = newScale;
    // Worked out from the unscaled members each time, so repeated scaling adds up no rounding. A
    // given top of 100 is kept as 84 and lands at 42 at scale 0.5.
    setBounds ((int) (left * scale), (int) (top * scale), (int) ((float) width * scale), (int) ((float) height * scale));
}

//==============================================================================
void jCont::pressAt (juce::Point<int> position, bool rightButton, bool ctrlKey)
{
    // The switch styles share StsCont's rules; only the report differs.
    const auto press = ControlGestures::pressAt (style, 0, position.x, position.y, width, height, scale,
                                                 rightButton, ctrlKey, value, getRange());
    // dragTo measures its offset from this point.
    pressPosition = position;

    switch (press.kind)
    {
        case PressKind::flash:
            dragging = false;
            report (100);
            return;

        case PressKind::armMenu:
            report (99);
            return;

        case PressKind::startDrag:
            // The drag state is complete before the report, because listeners run inside it and
            // may already call back into the control.
            dragging = true;
            dragFine = false;
            dragStartValue = value;
            report (67);
            return;

        case PressKind::setValue:
            // value stays as it was; only a ValueChanged call from the owner makes the control
            // show the new one.
            pendingValue = press.value;
            report (64);
            return;

        case PressKind::none:
            return;
    }
}

void jCont::dragTo (juce::Point<int> position, bool fine)
{
    if (! dragging || scale < ControlGestures::flashThreshold)
        return;

    if (fine != dragFine)
    {
        // A drag that went from 10 to 30 starts over from 30 with no offset when Shift changes.
        // Without this, the new speed would apply to the distance already covered and the value
        // would jump.
        dragFine = fine;
        dragStartValue = value;
        pressPosition = position;
    }

    // One pixel per knob step here (StsCont's knobs take 1.5).
    const int v = ControlGestures::dragValue (style, dragStartValue, position.x - pressPosition.x,
                                              position.y - pressPosition.y, position.y, getRange(), 1.0, fine);

    // Compared with the shown value, not the last reported one: an owner that does not take up a
    // value is told again on each move that still differs from what is shown.
    if (v == value)
        return;

    pendingValue = v;
    report (1);
}

void jCont::releaseAt (juce::Point<int>)
{
    dragging = false;
}

void jCont::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.getPosition(), e.mods.isRightButtonDown(), e.mods.isCtrlDown());
}

void jCont::mouseDrag (const juce::MouseEvent& e)
{
    dragTo (e.getPosition(), e.mods.isShiftDown());
}

void jCont::mouseUp (const juce::MouseEvent& e)
{
    releaseAt (e.getPosition());
}

void jCont::report (int code)
{
    // Set before the message, since the owner reads it while the message is being delivered.
    actionCode = code;
    sendSynchronousChangeMessage();
}

std::unique_ptr<juce::AccessibilityHandler> jCont::createAccessibilityHandler()
{
    const auto role = style == 0 ? juce::AccessibilityRole::comboBox
                    : (style == 3 || style == 4 || style == 9) ? juce::AccessibilityRole::slider
                                                              : juce::AccessibilityRole::toggleButton;
    return std::make_unique<juce::AccessibilityHandler> (
        *this, role, juce::AccessibilityActions{},
        juce::AccessibilityHandler::Interfaces { std::make_unique<DetachedValueInterface> (*this) });
}

//==============================================================================
void jCont::paint (juce::Graphics& g)
{
    const float s = scale;
    const float w = (float) getWidth(), h = (float) getHeight();

    switch (style)
    {
        case 0:
            ControlPainting::valueBox (g, valueText, w, h, s);
            break;

        case 1:
            ControlPainting::ledWithCaption (g, value != 0, caption, w, h, s);
            break;

        case 3:
            // StsResor scales by itself and so gets the design width, while knobValue gets the
            // width in pixels.
            resources.PaintKnob_WithIndicator (g, width, knobFrame, 0, s);
            ControlPainting::knobValue (g, valueText, w, s);
            break;

        case 12:
            ControlPainting::splitLeds (g, value, s);
            break;

        case 101:
            ControlPainting::roundLedIn (g, value != 0, ControlPainting::ledBackdrop (g, w / 2.0f, s), s);
            break;

        case 4:
            // A value of 4 in 0 to 10 gives 0.4; an empty range gives 0 instead of a division by
            // zero.
            ControlPainting::slider (g, maximum > minimum ? (float) (value - minimum) / (float) (maximum - minimum) : 0.0f,
                                     w, h, s);
            break;

        default:
            break;   // 5, 9: gesture areas drawn by their owner
    }
}
