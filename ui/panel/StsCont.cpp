/*
 * Turns presses, drags, wheel steps, keys, menu choices and screen reader input into values of one
 * parameter, and shows values that come from outside. ControlGestures works out the new value;
 * gestureValue or dragTo hands it to Set_Value, and applyValue shows it, tells the host, sends the
 * NRPN and may report to the section. With send false the path stops after the display. Host and
 * undo gestures are bracketed by Gesture_ON and Gesture_OFF around the shared gestureOpen flag,
 * with a timer closing them late. InitializeMe comes first: until then the parameter is -1 and the
 * style hidden.
 */
#include "ui/panel/StsCont.h"

#include "model/BankFolder.h"
#include "ui/panel/ControlKeys.h"
#include "ui/panel/ControlTips.h"

#include "plugin/PluginProcessor.h"
#include "ui/panel/StsResor.h"
#include "ui/panel/VantorLookAndFeel.h"

#include <cmath>
#include <utility>

namespace
{
    using ControlGestures::PressKind;

    // Screen readers read the value text and may set a value by typing it or
    // by stepping; every change goes through the control's gesture path.
    class ControlValueInterface : public juce::AccessibilityTextValueInterface
    {
    public:
        explicit ControlValueInterface (StsCont& c) : control (c) {}

        bool isReadOnly() const override { return false; }
        juce::String getCurrentValueAsString() const override { return control.getValueText(); }

        // The list is searched first, ignoring case, so a value whose text is itself a number is
        // found by what the control shows and not by its raw value. Text that is neither a list
        // entry nor made of digits and minus signs is ignored.
        void setValueAsString (const juce::String& newValue) override
        {
            // A text of the value list, else a number.
            for (const auto& item : ControlGestures::valueMenu (control.getKind(), control.getRange()))
                if (item.text.equalsIgnoreCase (newValue.trim()))
                    return control.valueMenuChosen (item.id);

            // valueMenuChosen takes menu item ids, which are one above their value: typing 64
            // passes id 65, which stands for value 64. A number beyond the range is clamped later,
            // in gestureValue.
            if (newValue.trim().containsOnly ("-0123456789") && newValue.trim().isNotEmpty())
                control.valueMenuChosen (newValue.trim().getIntValue() + 1);
        }

    private:
        StsCont& control;
    };

    juce::AccessibilityRole roleOf (int style)
    {
        // Styles without a case of their own, the hidden one included, count as toggles.
        // createAccessibilityHandler relies on this to decide which controls get a toggle action,
        // so a new slider-like style needs a case here.
        switch (style)
        {
            case 0:   return juce::AccessibilityRole::comboBox;
            case 3:
            case 4:
            case 9:
            case 304:
            case 305: return juce::AccessibilityRole::slider;
            default:  return juce::AccessibilityRole::toggleButton;
        }
    }

}

StsCont::StsCont (VantorAudioProcessor& p, StsResor& r)
    : processor (p), resources (r)
{
    // A click takes the focus, so the keys step the control clicked last.
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);
}

StsCont::~StsCont()
{
    // Gesture_OFF below still calls into the processor, so the processor must outlive its
    // controls.
    stopTimer();

    // A control that goes away with a gesture still open ends it.
    if (gestureOpen)
        Gesture_OFF();
}

//==============================================================================
void StsCont::InitializeMe (int newParameter)
{
    parameter = newParameter;
    const auto& params = processor.getState().params;

    caption = params.captionOf (parameter);
    kind = params.kindOf (parameter);
    // An index outside the layout lists has no style to look up, so the control is hidden.
    style = parameter >= 0 && parameter < ObjProgramClass::numLayoutEntries ? params.layoutStyleOf (parameter) : hiddenStyle;

    const auto rect = params.layoutRectOf (parameter);
    // The lists give an unplaced parameter style 0 and no rectangle: it is never shown.
    if (rect.width <= 0 || rect.height <= 0)
        style = hiddenStyle;
    left = (float) rect.left;
    top = (float) rect.top;
    width = rect.width;
    height = rect.height;

    if (style == 3)
        resources.MakeKnob();

    // The title is built from the caption and the parameter's group, so it has to follow the lines
    // that set parameter and caption.
    setTitle (getAccessibleTitle());
    setVisible (style != hiddenStyle);
    ScaleMe (scale);

    // What the edit buffer holds is what the panel shows at first.
    const int shown = parameter >= 0 && parameter < ObjProgramClass::numEditParams
                          ? processor.getState().Program_Param_Get (parameter)
                          : getValue();
    // Forced, because the table may already hold this value: an unforced call would then return
    // early and leave the knob frame and text of the parameter bound before. Nothing is sent, as
    // binding a control is not an edit.
    reset_Value (shown, false);
}

void StsCont::setStyle (int newStyle)
{
    // InitializeMe reads the style from the layout lists again, so an override has to be made
    // after it. The same holds for setDesignRect.
    style = newStyle;
    if (style == 3)
        resources.MakeKnob();
    setVisible (style != hiddenStyle);
    // The role depends on the style.
    invalidateAccessibilityHandler();
    requestRepaint();
}

void StsCont::setDesignRect (float newLeft, float newTop, int newWidth, int newHeight)
{
    left = newLeft;
    top = newTop;
    width = newWidth;
    height = newHeight;
    ScaleMe (scale);
}

juce::String StsCont::getAccessibleTitle() const
{
    const auto section = ObjProgramClass::GroupName (processor.getState().params.groupOf (parameter));
    return section.isEmpty() ? caption : section + " " + caption;
}

PanelCaptions::ControlFace StsCont::getFace() const
{
    return { parameter, style, kind, caption, { (int) left, (int) top, width, height }, getRange(), valueText };
}

ControlGestures::Range StsCont::getRange() const
{
    const auto& params = processor.getState().params;
    if (parameter < 0 || parameter >= params.numParams)
        return {};

    return { (int) params.minOf (parameter), (int) params.maxOf (parameter) };
}

int StsCont::getValue() const
{
    const auto& params = processor.getState().params;
    if (parameter < 0 || parameter >= params.numParams)
        return 0;

    // The table holds floats, so the entry is rounded to the nearest step and not cut off: 63.6
    // gives 64.
    return ControlGestures::clampValue ((int) std::lround (params.getHostValue (parameter)), getRange());
}

bool StsCont::UpdateOtherControls() const
{
    return (parameter >= 35 && parameter <= 42) || parameter == 44 || parameter == 45
        || parameter == 54 || parameter == 55;
}

//==============================================================================
void StsCont::Set_Value (int value, bool send)
{
    applyValue (value, send, false);
}

void StsCont::reset_Value (int value, bool send)
{
    applyValue (value, send, true);
}

void StsCont::applyValue (int value, bool send, bool force)
{
    // force concerns only the display: with send set, a value equal to the present one still goes
    // to the host and the NRPN path. Sending opens a gesture but does not arm its end;
    // gestureValue and Action_Change start the timer beforehand, and a drag gets its end from
    // releaseAt.
    const int v = ControlGestures::clampValue (value, getRange());
    ValueChanged (v, ObjProgramClass::ParamCaption (kind, v), force);

    if (! send)
        return;

    auto& state = processor.getState();
    const auto& params = state.params;

    // The host path stores the value in the edit buffer and sends it; a
    // program value without a host parameter is stored here instead.
    reportToHost (v);
    if (params.hostOfParamIndex (parameter) < 0 && parameter >= 0 && parameter < ObjProgramClass::numEditParams)
    {
        // Its gesture opens before the value is stored, so the undo step
        // starts from the value it had.
        Gesture_ON();
        state.Program_Param_Set (parameter, v);
        processor.getUndoHistory().parameterStored (parameter, v);
    }

    // Usually already sent by the host path: the NRPN cache then sends nothing.
    state.SEND_NRPN (parameter, v, true, false);

    if (UpdateOtherControls())
    {
        // A value change is never taken for a leftover request.
        if (actionCode != 64 && actionCode != 65)
            actionCode = 1;
        // Comes after storing and sending, so a section that reacts by reading values finds the
        // new one in place. Codes 64 and 65 pass through unchanged, while a 100 left over from a
        // flash request has become 1.
        report();
    }
}

void StsCont::reportToHost (int v)
{
    // As the processor's ParValueChanged, but the gesture stays open until
    // this control's gesture-end timer fires: a drag that pauses is still one
    // gesture for the host (the processor would end it 200 ms after each change).
    const auto& params = processor.getState().params;
    const int h = params.hostOfParamIndex (parameter);
    const auto& hostParameters = processor.getParameters();
    // Leaves without opening a gesture when the parameter has no host counterpart; applyValue then
    // opens one itself and stores the value.
    if (parameter < 0 || h < 0 || h >= hostParameters.size())
        return;

    const float maximum = params.maxOf (parameter);
    Gesture_ON();
    // The host expects 0 to 1, so the value is divided by the maximum, without taking off the
    // minimum: 64 of 127 gives about 0.504. A maximum of 0 would divide by zero and sends 0
    // instead. The gesture is opened first so that the change falls inside it.
    hostParameters[h]->setValueNotifyingHost (maximum != 0.0f ? (float) v / maximum : 0.0f);
}

void StsCont::ValueChanged (int v, const juce::String& text, bool force)
{
    auto& params = processor.getState().params;
    const bool inTable = parameter >= 0 && parameter < params.numParams;

    v = ControlGestures::clampValue (v, getRange());

    // Equality is judged by the table entry and not by the text on show. If the entry was written
    // elsewhere first, only a forced call brings the frame and text up to date. A parameter
    // outside the table has no entry to compare and is shown each time.
    if (! force && inTable && params.getHostValue (parameter) == (float) v)
        return;

    if (inTable)
        params.setHostValue (parameter, (float) v);

    // Frame and text are kept as members so that painting and the drag readout need not work them
    // out again; both have to change together with the table entry.
    knobFrame = ControlGestures::knobFrame (v, getRange());
    valueText = text;
    requestRepaint();

    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);
}

void StsCont::ScaleMe (float newScale)
{
    scale = newScale;
    // Always computed from the design rectangle, so repeated rescaling adds up no rounding error.
    // The casts cut the fraction: a left of 33 at scale 1.5 is 49.5 and becomes 49.
    setBounds ((int) (left * scale), (int) (top * scale), (int) ((float) width * scale), (int) ((float) height * scale));
    requestRepaint();
}

void StsCont::Action_Change (int value, bool)
{
    if (refusesEdits())
        return;
    actionCode = 1;
    pendingValue = ControlGestures::clampValue (value, getRange());
    // Armed before the value is sent, yet the callback waits for the message loop, so the gesture
    // that Set_Value opens is closed after the change and not before it.
    startGestureEnd (ControlGestures::gestureEndAfterWheel);
    Set_Value (pendingValue, true);
}

void StsCont::ControlAction (int code)
{
    // For codes 1, 64 and 65 the caller puts the value in pendingValue first. The code is stored
    // before anything else because the section looks at it when the report arrives.
    actionCode = code;

    switch (code)
    {
        case 1:
        case 64:
        case 65:
            if (refusesEdits())
                return;
            // applyValue reports to the section, as its last act, when the
            // change concerns other controls.
            pendingValue = ControlGestures::clampValue (pendingValue, getRange());
            applyValue (pendingValue, true, false);
            return;

        case 99:
            showValueMenu (ControlGestures::gestureEndAfterAction99);
            return;

        case 100:
            // Not tested against refusesEdits, since a flash request changes no value.
            report();
            return;

        default:
            return;
    }
}

void StsCont::gestureValue (int value, int code, int gestureEndMs)
{
    pendingValue = ControlGestures::clampValue (value, getRange());
    startGestureEnd (gestureEndMs);

    // These two codes go through ControlAction so that actionCode still holds them when the
    // section is told. Any other code is treated as a plain value change, code 1.
    if (code == 64 || code == 65)
    {
        ControlAction (code);
        return;
    }

    actionCode = 1;
    Set_Value (pendingValue, true);
}

//==============================================================================
std::vector<ControlGestures::MenuItem> StsCont::valueMenuItems() const
{
    return ControlGestures::valueMenu (kind, getRange());
}

void StsCont::valueMenuChosen (int itemId, int gestureEndMs)
{
    // Asked again although showValueMenu has asked already: the menu is asynchronous, and a
    // comparison may have begun while it was open.
    if (refusesEdits())
        return;
    // Menu ids start at 1 because 0 reports a dismissed menu, so id 1 is value 0. A negative
    // result means there is nothing to set.
    const int v = ControlGestures::valueOfMenuItem (itemId);
    if (v < 0)
        return;

    gestureValue (v, 1, gestureEndMs);
}

void StsCont::showValueMenu (int gestureEndMs)
{
    if (refusesEdits())
        return;
    const auto items = valueMenuItems();

    // The replacement gets the same items and gesture-end time, and has to call valueMenuChosen
    // itself if a choice is to take effect.
    if (menuOpener)
    {
        menuOpener (items, gestureEndMs);
        return;
    }

    juce::PopupMenu menu;
    menu.setLookAndFeel (&VantorLookAndFeel::instance());
    const int current = getValue();
    for (const auto& item : items)
        menu.addItem (item.id, item.text, true, item.id - 1 == current);

    // The control may be gone when the menu closes.
    juce::Component::SafePointer<StsCont> self (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                        [self, gestureEndMs] (int result)
                        {
                            if (self != nullptr && result > 0)
                                self->valueMenuChosen (result, gestureEndMs);
                        });
}

bool StsCont::applyKey (ControlGestures::Key key)
{
    // A key during a drag is turned down, as it would close the gesture the drag still needs.
    // Returning false lets the key travel on to the parent component.
    if (style == hiddenStyle || parameter < 0 || dragging || refusesEdits())
        return false;

    // Each key press is a step of its own: the gesture of the press before,
    // still waiting for its end, ends here.
    if (gestureOpen)
    {
        stopTimer();
        Gesture_OFF();
    }
    gestureValue (ControlGestures::keyStep (key, getValue(), getRange()), 1, ControlGestures::gestureEndAfterRelease);
    return true;
}

bool StsCont::keyPressed (const juce::KeyPress& key)
{
    const auto k = ControlKeys::keyFor (key);
    return k.has_value() && applyKey (*k);
}

juce::String StsCont::readoutText() const
{
    return dragging ? valueText : juce::String();
}

//==============================================================================
void StsCont::pressAt (juce::Point<int> position, bool rightButton, bool ctrlKey)
{
    const auto rowsHeight = style == 304 || style == 305 ? ControlGestures::stripBandHeight ((int) top, height) : height;
    const auto press = ControlGestures::pressAt (style, parameter, position.x, position.y, width, rowsHeight, scale,
                                                 rightButton, ctrlKey, getValue(), getRange());

    // Handled before the refusal test, so it also works while the stored program is compared.
    if (press.kind == PressKind::flash)
    {
        dragging = false;
        ControlAction (100);
        return;
    }

    if (refusesEdits())
        return;

    // The origin from which dragTo measures its offsets.
    pressPosition = position;

    switch (press.kind)
    {
        case PressKind::armMenu:
            menuPending = true;
            break;

        case PressKind::startDrag:
            dragging = true;
            dragFine = false;
            dragStartValue = getValue();
            // Opened at the press, before a value has changed, so the whole drag is one gesture
            // and one undo step. No end timer is started here; releaseAt does that.
            Gesture_ON();
            break;

        case PressKind::setValue:
            gestureValue (press.value, press.actionCode, ControlGestures::gestureEndAfterRelease);
            break;

        case PressKind::none:
        // Flash has already returned above, so this label is not reached.
        case PressKind::flash:
            break;
    }
}

void StsCont::dragTo (juce::Point<int> position, bool fine)
{
    if (! dragging || scale < ControlGestures::flashThreshold || refusesEdits())
        return;

    // On a change of speed the drag starts afresh from the present value and position. Started at
    // 40 and now at 60, it goes on from 60 with an offset of 0; without this the whole distance so
    // far would be counted again at the new speed.
    if (fine != dragFine)
    {
        dragFine = fine;
        dragStartValue = getValue();
        pressPosition = position;
    }

    // Worked out from the start value and the total offset, not added up event by event, so small
    // movements are not lost to rounding.
    const int v = ControlGestures::dragValue (style, dragStartValue, position.x - pressPosition.x,
                                              position.y - pressPosition.y, position.y, getRange(), 1.5, fine);

    // Many mouse moves give the same value, and applyValue would send each of them again.
    if (v == getValue())
        return;

    actionCode = 1;
    pendingValue = v;
    Set_Value (v, true);
}

void StsCont::releaseAt (juce::Point<int> position, bool rightButton, bool ctrlKey)
{
    if (rightButton || ctrlKey)
        return;

    if (style == 0)
    {
        // The menu opens on release, and only if the press armed it and the pointer is still in
        // the top 18 design pixels. At scale 1.5 the limit is 27, so y = 26 opens it and y = 27
        // does not.
        const bool open = menuPending && (float) position.y < 18.0f * scale;
        menuPending = false;
        if (open)
            showValueMenu (ControlGestures::gestureEndAfterMenu);
        return;
    }

    dragging = false;
    menuPending = false;
    startGestureEnd (ControlGestures::gestureEndAfterRelease);
}

void StsCont::wheelStep (float deltaY, bool single)
{
    if (style == hiddenStyle || parameter < 0 || deltaY == 0.0f || refusesEdits())
        return;

    gestureValue (ControlGestures::wheel (getValue(), deltaY, getRange(), single), 1, ControlGestures::gestureEndAfterWheel);
}

int StsCont::basicValue() const
{
    if (parameter < 0 || parameter >= ObjProgramClass::numEditParams)
        return -1;
    const int v = BankFolder::basicValue (parameter);
    return v < 0 ? -1 : ControlGestures::clampValue (v, getRange());
}

juce::String StsCont::getTooltip()
{
    if (style == hiddenStyle || parameter < 0)
        return {};
    // The same conditions as in resetToBasic, so the tooltip names a basic value only for a style
    // and parameter that can be reset. With -1 an empty text is passed instead.
    const int basic = ControlGestures::resetsOnDoubleClick (style) ? basicValue() : -1;
    const bool drags = style == 3 || style == 4 || style == 9;
    return ControlTips::control (getAccessibleTitle(), valueText, drags,
                                 basic < 0 ? juce::String() : ObjProgramClass::ParamCaption (kind, basic), true);
}

bool StsCont::resetToBasic()
{
    const int v = basicValue();
    if (v < 0 || ! ControlGestures::resetsOnDoubleClick (style) || refusesEdits())
        return false;

    // The press of the second click may have opened a drag: it ends here.
    dragging = false;
    gestureValue (v, 1, ControlGestures::gestureEndAfterRelease);
    return true;
}

void StsCont::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.getPosition(), e.mods.isRightButtonDown(), e.mods.isCtrlDown());
}

void StsCont::mouseDrag (const juce::MouseEvent& e)
{
    dragTo (e.getPosition(), e.mods.isShiftDown());
}

void StsCont::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The same scale limit as in dragTo: below it the control takes neither drags nor resets.
    if (! e.mods.isRightButtonDown() && ! e.mods.isCtrlDown() && scale >= ControlGestures::flashThreshold)
        resetToBasic();
}

void StsCont::mouseUp (const juce::MouseEvent& e)
{
    releaseAt (e.getPosition(), e.mods.isRightButtonDown(), e.mods.isCtrlDown());
}

void StsCont::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Some systems turn a Shift-wheel into a sideways scroll: with Shift it is
    // still this control's single step.
    if (wheel.deltaY == 0.0f && e.mods.isShiftDown() && wheel.deltaX != 0.0f)
    {
        wheelStep (wheel.isReversed ? wheel.deltaX : -wheel.deltaX, true);
        return;
    }

    // A sideways scroll belongs to the panel.
    if (wheel.deltaY == 0.0f)
    {
        // The base class passes the event to the parent component.
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }

    // isReversed marks a wheel whose direction the system has inverted. Undoing that keeps the
    // same physical turn moving the value the same way on each system.
    wheelStep (wheel.isReversed ? -wheel.deltaY : wheel.deltaY, e.mods.isShiftDown());
}

//==============================================================================
void StsCont::startGestureEnd (int ms)
{
    // Starting a running timer restarts its wait, so a further change within that time keeps the
    // gesture open and joins the same undo step.
    startTimer (ms);
}

void StsCont::timerCallback()
{
    // A timer repeats until stopped, and the gesture should end once.
    stopTimer();
    Gesture_OFF();
}

// A program value without a host parameter has no host gesture; the undo
// history hears of its gesture directly, so it is one step like the others.
void StsCont::Gesture_ON()
{
    const int h = processor.getState().params.hostOfParamIndex (parameter);
    if (parameter < 0)
        return;

    if (h >= 0)
    {
        // Runs again for each change within a gesture, unlike the branch below, which tests
        // gestureOpen so that the undo history gets one start for each end.
        gestureOpen = true;
        processor.Start_Gesture (h);
    }
    else if (parameter < ObjProgramClass::numEditParams && ! gestureOpen)
    {
        gestureOpen = true;
        processor.getUndoHistory().gestureStarted (parameter);
    }
}

void StsCont::Gesture_OFF()
{
    const int h = processor.getState().params.hostOfParamIndex (parameter);
    // The flag is cleared before calling out, and its old value kept, so the undo history hears of
    // an end only if a start was given to it.
    const bool wasOpen = std::exchange (gestureOpen, false);
    if (parameter < 0)
        return;

    if (h >= 0)
        processor.Stop_Gesture (h);
    else if (wasOpen && parameter < ObjProgramClass::numEditParams)
        processor.getUndoHistory().gestureEnded (parameter);
}

void StsCont::requestRepaint()
{
    ++repaintRequests;

    // A control that is not showing only remembers that it is out of date. Ten changes on a hidden
    // control thus cost one repaint, made by visibilityChanged once it shows, while
    // repaintRequests has counted all ten.
    if (isShowing())
        repaint();
    else
        repaintPending = true;
}

void StsCont::visibilityChanged()
{
    if (repaintPending && isShowing())
    {
        repaintPending = false;
        repaint();
    }
}

bool StsCont::refusesEdits() const
{
    return processor.getCompare().refusesEdits();
}

void StsCont::report()
{
    sendSynchronousChangeMessage();
}

//==============================================================================
std::unique_ptr<juce::AccessibilityHandler> StsCont::createAccessibilityHandler()
{
    juce::AccessibilityActions actions;

    // Sliders get no action of their own: screen readers change them through the value interface
    // attached below, which the other roles have too.
    if (style == 0)
        actions.addAction (juce::AccessibilityActionType::showMenu, [this] { showValueMenu(); });
    else if (roleOf (style) == juce::AccessibilityRole::toggleButton)
        actions.addAction (juce::AccessibilityActionType::toggle,
                           [this] { gestureValue (ControlGestures::toggle (getValue(), getRange()), 1,
                                                  ControlGestures::gestureEndAfterRelease); });

    return std::make_unique<juce::AccessibilityHandler> (
        *this, roleOf (style), std::move (actions),
        juce::AccessibilityHandler::Interfaces { std::make_unique<ControlValueInterface> (*this) });
}
