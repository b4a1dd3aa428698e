#pragma once

#include "ui/panel/ControlGestures.h"
#include "ui/panel/DragReadout.h"
#include "ui/panel/PanelCaptions.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class VantorAudioProcessor;
class StsResor;

// One control of the editing panel, bound to one parameter index of the
// parameter table. The style (from the layout lists) decides its look and how
// gestures become values. A change made by a gesture is clamped, shown,
// stored in the table's hostValues, sent to the instrument as NRPN and
// reported to the host inside one host gesture; a value from outside
// (Set_Value (v, false)) is only shown.
//
// While the stored program is compared, every gesture that would change a
// value is refused (a flash request still works).
//
// Reports to its section with a synchronous change message, as its last act,
// when actionCode is 100 (flash request) or when UpdateOtherControls() is true
// for a value change (codes 1, 64, 65).
class StsCont : public juce::Component,
                public juce::ChangeBroadcaster,
                public juce::Timer,
                public juce::TooltipClient,
                public ReadoutSource
{
public:
    // Name, value and what its gestures do.
    juce::String getTooltip() override;

    StsCont (VantorAudioProcessor& processor, StsResor& resources);
    ~StsCont() override;

    // Binds to a parameter: caption, value-text kind, style and design
    // rectangle from the table and layout lists; sets the bounds at the
    // current scale; shows the parameter's current value.
    void InitializeMe (int parameter);

    // Shows a value; with send also stores, sends and reports it.
    void Set_Value (int value, bool send);
    // As Set_Value, but always redraws, even for the value already shown.
    void reset_Value (int value, bool send);
    // Bounds become the design rectangle times scale.
    void ScaleMe (float scale);
    // Envelope editor path: clamp, Set_Value (value, true), gesture end in 1 ms.
    void Action_Change (int value, bool);
    // 1 / 64 / 65: apply the pending value; 99: open the value menu; 100: flash request.
    void ControlAction (int code);
    // Envelope stages, effect types and syncs: their changes reach the section.
    bool UpdateOtherControls() const;

    int getParameter() const { return parameter; }
    int getStyle() const { return style; }
    int getKind() const { return kind; }
    juce::String getCaption() const { return caption; }
    juce::String getValueText() const { return valueText; }
    // "LOW PASS FILTER CUTOFF": section name and caption.
    juce::String getAccessibleTitle() const;
    int getValue() const;                 // the parameter's hostValues entry (clamped, 0 past the table)
    ControlGestures::Range getRange() const;
    int getKnobFrame() const { return knobFrame; }
    float getScale() const { return scale; }
    // What its lettering depends on (PanelCaptions).
    PanelCaptions::ControlFace getFace() const;
    juce::Rectangle<float> getDesignRect() const { return { left, top, (float) width, (float) height }; }
    bool isDragging() const { return dragging; }
    bool isMenuPending() const { return menuPending; }
    bool isRepaintPending() const { return repaintPending; }
    bool isGestureOpen() const { return gestureOpen; }
    // How many times the control asked to be repainted (for tests of "equal
    // value, no repaint").
    int getRepaintRequests() const { return repaintRequests; }

    // Overrides of what InitializeMe read (sections that lay out differently).
    void setStyle (int newStyle);
    void setDesignRect (float newLeft, float newTop, int newWidth, int newHeight);

    // The value menu as data, and the handler of its result (item id, 0 =
    // dismissed). showValueMenu opens it asynchronously at the control.
    std::vector<ControlGestures::MenuItem> valueMenuItems() const;
    void valueMenuChosen (int itemId, int gestureEndMs = ControlGestures::gestureEndAfterMenu);
    void showValueMenu (int gestureEndMs = ControlGestures::gestureEndAfterMenu);
    // Tests can replace the asynchronous menu: called with the items instead
    // of opening a PopupMenu.
    std::function<void (const std::vector<ControlGestures::MenuItem>&, int gestureEndMs)> menuOpener;

    // Keyboard (ControlKeys) through the gesture path, one undo step a press.
    bool applyKey (ControlGestures::Key key);
    // The value text while a drag goes on.
    juce::String readoutText() const override;

    // Public so tests drive the gesture end without waiting.
    void timerCallback() override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void visibilityChanged() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // Press / drag / release at a position relative to the control, as the
    // mouse handlers apply them (tests call these without synthesising events).
    void pressAt (juce::Point<int> position, bool rightButton = false, bool ctrlKey = false);
    // fine: Shift held (a quarter of the speed); a change of it restarts the
    // drag from where it is, so the value never jumps.
    void dragTo (juce::Point<int> position, bool fine = false);
    void releaseAt (juce::Point<int> position, bool rightButton = false, bool ctrlKey = false);
    // single: Shift held (one step a notch, else about 1/60 of the range).
    void wheelStep (float deltaY, bool single = false);
    // The basic program's value of the parameter; -1 for one the program
    // record does not hold.
    int basicValue() const;
    // Double-click: the basic program's value, as one gesture (sent, one undo
    // step); false when the style or parameter has none, or edits are refused.
    bool resetToBasic();

    int actionCode = 0;     // 1 / 64 / 65 value, 99 menu, 100 flash request
    int knobRing = 0;       // 0 blank, 1 minus-zero-plus, 2 shapes (set by the section)
    int ledVariant = 0;     // 0 plain, 1 play triangle, 2 dot (style 101)
    int pendingValue = 0;   // the value a gesture has just produced

    static constexpr int hiddenStyle = 65535;

private:
    // Shows v (clamped): stores it, updates frame and text, repaints; nothing
    // when equal unless forced.
    void ValueChanged (int v, const juce::String& text, bool force);
    void applyValue (int value, bool send, bool force);
    void reportToHost (int value);
    void gestureValue (int value, int code, int gestureEndMs);
    void startGestureEnd (int ms);
    void Gesture_ON();
    void Gesture_OFF();
    void requestRepaint();
    void report();
    // While comparing, the panel shows the stored program and takes no edits.
    bool refusesEdits() const;

    void paintValueBox (juce::Graphics& g);
    void paintLed (juce::Graphics& g);
    void paintKnob (juce::Graphics& g);
    void paintSlider (juce::Graphics& g);
    void paintSplit (juce::Graphics& g);
    void paintLedSwitch (juce::Graphics& g);
    void paintTwoWay (juce::Graphics& g);
    void paintSmallSwitch (juce::Graphics& g, bool sequencer);
    void paintStrip (juce::Graphics& g);
    void paintTenStrip (juce::Graphics& g);
    void paintPanelButton (juce::Graphics& g, bool grey);
    void paintOwnCaptions (juce::Graphics& g, juce::Colour colour);

    VantorAudioProcessor& processor;
    StsResor& resources;

    int parameter = -1;
    juce::String caption;
    int kind = 0;
    int style = hiddenStyle;
    float left = 0.0f, top = 0.0f;
    int width = 0, height = 0;
    float scale = 1.0f;

    int knobFrame = 0;
    juce::String valueText;
    bool dragging = false;
    bool menuPending = false;
    juce::Point<int> pressPosition;
    int dragStartValue = 0;
    bool dragFine = false;
    bool repaintPending = false;
    bool gestureOpen = false;
    int repaintRequests = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StsCont)
};
