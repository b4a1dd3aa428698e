#include "ui/panel/jCont.h"

#include "model/ObjProgramClass.h"
#include "ui/panel/Pictures.h"
#include "ui/panel/StsResor.h"
#include "ui/panel/VantorFonts.h"

namespace
{
    using ControlGestures::PressKind;

    const juce::Colour valueBoxText (0xfff7d8d2);
    const juce::Colour knobText (0xffcccccc);
    const juce::Colour ledBackdrop (0xc9232023);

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

    value = ControlGestures::clampValue (newValue, getRange());
    valueText = ObjProgramClass::ParamCaption (kind, value);
    knobFrame = ControlGestures::knobFrame (value, getRange());
    repaint();
}

void jCont::ValueChanged (int newValue, juce::String text)
{
    newValue = ControlGestures::clampValue (newValue, getRange());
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
    setBounds ((int) (left * scale), (int) (top * scale), (int) ((float) width * scale), (int) ((float) height * scale));
}

//==============================================================================
void jCont::pressAt (juce::Point<int> position, bool rightButton, bool ctrlKey)
{
    // The switch styles share StsCont's rules; only the report differs.
    const auto press = ControlGestures::pressAt (style, 0, position.x, position.y, width, height, scale,
                                                 rightButton, ctrlKey, value, getRange());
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
            dragging = true;
            dragStartValue = value;
            report (67);
            return;

        case PressKind::setValue:
            pendingValue = press.value;
            report (64);
            return;

        case PressKind::none:
            return;
    }
}

void jCont::dragTo (juce::Point<int> position)
{
    if (! dragging || scale < ControlGestures::flashThreshold)
        return;

    int v = 0;
    if (style == 4)
    {
        v = ControlGestures::sliderDrag (position.y, getRange());
    }
    else
    {
        // One pixel per step here (StsCont's knobs take 1.5).
        const double pixelsPerStep = maximum < 15 ? 15.0 : 1.0;
        const double moved = (double) ((position.x - pressPosition.x) - (position.y - pressPosition.y)) / pixelsPerStep;
        v = ControlGestures::clampValue ((int) ((double) dragStartValue + moved), getRange());
    }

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
    dragTo (e.getPosition());
}

void jCont::mouseUp (const juce::MouseEvent& e)
{
    releaseAt (e.getPosition());
}

void jCont::report (int code)
{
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
    const float w = (float) getWidth();

    switch (style)
    {
        case 0:
        {
            const auto picture = Pictures::sizeOf (Picture::valueBox).toFloat();
            const float h = juce::jmin ((float) getHeight(), picture.getHeight() * s);
            const float edge = 4.0f * s;
            Pictures::draw (g, Picture::valueBox, { 0.0f, 0.0f, w - edge, h },
                            { 0.0f, 0.0f, juce::jmin (196.0f, picture.getWidth() - 4.0f), picture.getHeight() });
            Pictures::draw (g, Picture::valueBox, { w - edge, 0.0f, edge, h },
                            { picture.getWidth() - 4.0f, 0.0f, 4.0f, picture.getHeight() });
            g.setColour (valueBoxText);
            g.setFont (VantorFonts::panel (12.0f * s));
            g.drawText (valueText, juce::Rectangle<float> (0.0f, 0.0f, w, h), juce::Justification::centred, true);
            break;
        }

        case 1:
            Pictures::draw (g, value != 0 ? Picture::ledOn : Picture::ledOff,
                            { 5.0f * s, (float) getHeight() / 2.0f - 7.0f * s, 14.0f * s, 14.0f * s });
            g.setColour (juce::Colours::white);
            g.setFont (VantorFonts::panel (11.0f * s));
            g.drawText (caption, juce::Rectangle<float> (25.0f * s, 0.0f, w - 25.0f * s, (float) getHeight()),
                        juce::Justification::centredLeft, true);
            break;

        case 3:
            resources.PaintKnob_WithIndicator (g, width, knobFrame, 0, s);
            g.setColour (knobText);
            g.setFont (VantorFonts::panel (11.0f * s));
            g.drawText (valueText, juce::Rectangle<float> (0.0f, 46.0f * s, w, 18.0f * s), juce::Justification::centred, true);
            break;

        case 12:
            Pictures::draw (g, value == 1 ? Picture::ledOn : Picture::ledOff, { 7.0f * s, 0.0f, 14.0f * s, 14.0f * s });
            Pictures::draw (g, value == 2 ? Picture::ledOn : Picture::ledOff, { 42.0f * s, 0.0f, 14.0f * s, 14.0f * s });
            break;

        case 101:
        {
            const auto backdrop = juce::Rectangle<float> (w / 2.0f - 11.0f * s, 0.0f, 22.0f * s, 12.0f * s);
            g.setColour (ledBackdrop);
            g.fillRoundedRectangle (backdrop, 3.0f * s);
            Pictures::draw (g, value != 0 ? Picture::ledOn : Picture::ledOff, backdrop.reduced (2.0f * s, 1.0f * s));
            break;
        }

        case 4:
        {
            const float topY = 15.0f * s, bottomY = (float) getHeight() - 15.0f * s;
            g.setColour (juce::Colour (0xff3a3638));
            g.fillRoundedRectangle (w / 2.0f - 2.0f * s, topY, 4.0f * s, juce::jmax (0.0f, bottomY - topY), 2.0f * s);
            const float fraction = maximum > minimum ? (float) (value - minimum) / (float) (maximum - minimum) : 0.0f;
            const float y = bottomY - fraction * (bottomY - topY);
            g.setColour (juce::Colour (0xffd0d0d0));
            g.fillRoundedRectangle (w / 2.0f - 10.0f * s, y - 4.0f * s, 20.0f * s, 8.0f * s, 2.0f * s);
            break;
        }

        default:
            break;   // 5, 9: gesture areas drawn by their owner
    }
}
