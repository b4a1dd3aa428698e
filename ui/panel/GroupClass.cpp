/*
 * Builds one control per parameter of a section, adds the envelope editor where the section has
 * one, and paints the background, outlines and captions around them. Values shown from outside
 * come in through UpdateParameter or RefreshParameter, edits through changeListenerCallback; these
 * paths meet in UpdateControls, which moves the envelope editor and swaps the effect-slot
 * controls. Edits on the envelope editor go the other way, to the stage controls. The design
 * rectangle and the scale are stored separately, and place() combines them into bounds. A flash
 * request is stored in `request` and announced by a synchronous change message.
 */
#include "ui/panel/GroupClass.h"

#include "plugin/PluginProcessor.h"
#include "ui/panel/PanelBackground.h"
#include "ui/panel/PanelCaptions.h"
#include "ui/panel/PanelLayoutLogic.h"
#include "ui/panel/Pictures.h"
#include "ui/panel/StsResor.h"
#include "ui/panel/VantorFonts.h"

#include <algorithm>

namespace
{
    const juce::Colour outlineColour { 0xfff0f0f0 };
    const juce::Colour titleColour { 0xfff0f0f0 };
    const juce::Colour labelColour { 0xffb9b9b9 };
    const juce::Colour captionColour { 0xffd6d6d6 };
    constexpr float parkedX = -20000.0f;
}

// `background` isn't owned and may be null, in which case a plain fill is painted. The orientation
// and title bar height are read once here, so a later change of the state doesn't reach an
// existing section.
GroupClass::GroupClass (VantorAudioProcessor& p, StsResor& r, int sectionNumber, const PanelBackground* bg)
    : processor (p), resources (r), section (sectionNumber), background (bg),
      horizontal (p.getState().is_HOR()), titleBarHeight (p.getState().TBar_Height())
{
    // JUCE draws nothing behind an opaque component, so paint() has to cover the full bounds with
    // or without a background.
    setOpaque (true);
    setWantsKeyboardFocus (false);
    setTitle (PanelLayout::titleOf (section));

    const auto& table = processor.getState().params;
    for (const auto parameter : PanelLayout::controlParameters (table, section))
    {
        auto control = std::make_unique<StsCont> (processor, resources);
        control->knobRing = PanelLayout::knobRingOf (parameter);
        control->ledVariant = PanelLayout::ledVariantOf (parameter);
        control->InitializeMe (parameter);
        // Listening starts after InitializeMe, so reports sent while a control sets itself up
        // don't reach this section.
        control->addChangeListener (this);
        addAndMakeVisible (*control);
        controls.push_back (std::move (control));
    }

    if (PanelLayout::hasEnvelope (section))
    {
        envelope = std::make_unique<Envel> (resources);
        envelope->section = section;
        envelope->addChangeListener (this);
        addAndMakeVisible (*envelope);
    }

    // Both slots start with PARAM 1; the first values shown decide.
    for (const auto& slot : PanelLayout::effectSlots)
        if (auto* synced = findControl (slot.syncedTime))
            synced->setVisible (false);

    setFocusOrder();
    // Comes last because it sizes the controls and the editor created above.
    ScaleGroup (1.0f);
}

GroupClass::~GroupClass() = default;

//==============================================================================
void GroupClass::setFocusOrder()
{
    // Screen readers and the Tab key go row by row, left to right.
    const auto& table = processor.getState().params;
    std::vector<StsCont*> order;
    for (auto& c : controls)
        order.push_back (c.get());
    // A stable sort leaves controls that neither read before the other in parameter order. The
    // numbers below start at 1 because JUCE takes 0 as no explicit order.
    std::stable_sort (order.begin(), order.end(), [&table] (StsCont* a, StsCont* b)
    {
        return PanelLayout::controlReadsBefore (table.layoutRectOf (a->getParameter()), table.layoutRectOf (b->getParameter()));
    });
    for (size_t i = 0; i < order.size(); ++i)
        order[i]->setExplicitFocusOrder ((int) i + 1);
}

//==============================================================================
void GroupClass::place()
{
    setBounds (PanelLayout::sectionBounds (left, top, width, height, scale, titleBarHeight));
}

void GroupClass::setLTWH (int l, int t, int w, int h)
{
    left = l; top = t; width = w; height = h;
    place();
}

void GroupClass::set_LTWH (int l, int t, int w, int h)
{
    // Stored before the visibility test, so getDesignRect() is current for a hidden section too.
    left = l; top = t; width = w; height = h;

    if (! PanelLayout::isShown (left, top, width, height))
    {
        shown = false;
        setVisible (false);
        setTopLeftPosition ((int) parkedX, getY());
        return;
    }

    if (controlsScale != scale)
        ScaleGroup (scale);
    else
        place();
    shown = true;
    setVisible (true);
    repaint();
}

void GroupClass::ScaleGroup (float newScale)
{
    scale = newScale;
    controlsScale = newScale;
    for (auto& c : controls)
        c->ScaleMe (scale);
    if (envelope != nullptr)
    {
        envelope->ScaleMe (scale);
        // Relative to the section and truncated to whole pixels: at scale 0.75 the corner is (330,
        // 10), from 10.5.
        envelope->setTopLeftPosition ((int) (440.0f * scale), (int) (14.0f * scale));
    }
    place();
}

void GroupClass::setBeingFlashed (bool flashed)
{
    if (beingFlashed != flashed)
    {
        beingFlashed = flashed;
        repaint();
    }
}

//==============================================================================
StsCont* GroupClass::findControl (int parameter) const
{
    // Gives the first match, or null when the section has no such control; callers rely on the
    // null to skip parameters of other sections.
    for (auto& c : controls)
        if (c->getParameter() == parameter)
            return c.get();
    return nullptr;
}

// The value on display comes first; the parameter table is asked only when the section has no
// control for the parameter.
int GroupClass::currentValue (int parameter) const
{
    if (auto* c = findControl (parameter))
        return c->getValue();
    return (int) processor.getState().params.getHostValue (parameter);
}

// The controls are set before UpdateControls, because the effect-slot swap reads their values
// back. UpdateControls runs even if no control matched or the value was already shown.
void GroupClass::UpdateParameter (int index, int value)
{
    for (auto& c : controls)
        if (c->getParameter() == index)
            c->Set_Value (value, false);
    UpdateControls (index, value);
}

void GroupClass::RefreshParameter (int index, int value)
{
    for (auto& c : controls)
        if (c->getParameter() == index)
            c->reset_Value (value, false);
    UpdateControls (index, value);
}

// A negative stage means that `index` is no envelope stage of this section. SetValue sends no
// message, so following a stage control doesn't come back as an edit. `value` reaches the envelope
// only; the effect slot reads what its controls show.
void GroupClass::UpdateControls (int index, int value)
{
    if (envelope != nullptr)
    {
        const auto stage = PanelLayout::envelopeStageOf (section, index);
        if (stage >= 0)
            envelope->SetValue (stage, value);
    }

    const auto slot = PanelLayout::effectSlotOf (index);
    if (slot >= 0 && section == 6)
        applyEffectSlot (slot);
}

void GroupClass::applyEffectSlot (int slot)
{
    const auto& s = PanelLayout::effectSlots[slot];
    // Type and sync are both read again, so it doesn't matter which of them changed. PARAM 1 and
    // the synced time get opposite visibility.
    const bool synced = PanelLayout::showsSyncedTime (currentValue (s.type), currentValue (s.sync));
    if (auto* param1 = findControl (s.param1))
        param1->setVisible (! synced);
    if (auto* time = findControl (s.syncedTime))
        time->setVisible (synced);
}

// Passes the editor's stages on to their controls. Values are compared after rounding: with the
// control at 30, a stage at 30.4 sends nothing and one at 30.6 sends 31. The gesture codes 66 and
// 67 match neither branch and are ignored.
void GroupClass::EnvelopeAction (Envel* editor)
{
    if (editor == nullptr)
        return;

    if (editor->action == Envel::actionValues)
    {
        // Only the stages the edit moved: each change is a message to the
        // instrument and a host gesture.
        for (int stage = 0; stage < 4; ++stage)
            if (auto* c = findControl (PanelLayout::envelopeStageParameter (section, stage)))
                if (const auto v = juce::roundToInt (editor->getValue (stage)); v != c->getValue())
                    c->Action_Change (v, true);
    }
    else if (editor->action == Envel::actionFlash)
    {
        askForFlash (editor->action);
    }
}

void GroupClass::askForFlash (int code)
{
    // A press on the background passes 0 and stores 100; a control or the envelope editor passes
    // 100 and stores 200. The listeners run inside the call below, so `request` must be set first
    // and callers touch no member afterwards.
    request = code + 100;
    sendSynchronousChangeMessage();
}

void GroupClass::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (envelope != nullptr && source == envelope.get())
        return EnvelopeAction (envelope.get());

    for (auto& c : controls)
    {
        if (source != c.get())
            continue;

        // The dependencies follow the value the control shows whatever the
        // report was, so a change inside a flashed section swaps and follows too.
        UpdateControls (c->getParameter(), c->getValue());
        // Stays after UpdateControls, since the flash message has to be the last act.
        if (c->actionCode == 100)
            askForFlash (c->actionCode);
        return;
    }
}

void GroupClass::refreshGraphics()
{
    for (auto& c : controls)
        c->repaint();
    if (envelope != nullptr)
        envelope->repaint();
}

//==============================================================================
void GroupClass::pressAt (bool rightButton, bool ctrlKey)
{
    if (PanelLayout::sectionAsksForFlash (section, scale, rightButton, ctrlKey))
        askForFlash (0);
}

void GroupClass::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.mods.isRightButtonDown(), e.mods.isCtrlDown());
}

//==============================================================================
void GroupClass::paint (juce::Graphics& g)
{
    if (background != nullptr && background->isValid())
    {
        // On the panel, a section at (300, 200) shows the part of the background at (300, 200), so
        // the picture runs on across sections. While flashed it takes the part from (0, 0) at its
        // own size.
        const auto from = beingFlashed ? getLocalBounds() : getBounds();
        background->drawPart (g, from, getLocalBounds());
    }
    else
    {
        g.fillAll (juce::Colour (0xff141414));
    }
    paintArt (g);
}

void GroupClass::drawStrip (juce::Graphics& g, juce::Rectangle<float> strip)
{
    // A strip of the background behind a title interrupts the outline under it.
    const auto local = strip.getSmallestIntegerContainer();
    if (background != nullptr && background->isValid())
    {
        // The same choice of origin as in paint(); with another one the strip would stand out as a
        // patch.
        const auto origin = beingFlashed ? juce::Point<int>() : getPosition();
        background->drawPart (g, local + origin, local);
    }
    else
    {
        g.setColour (juce::Colour (0xff141414));
        g.fillRect (local);
    }
}

void GroupClass::drawOutline (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour (outlineColour);
    g.drawRoundedRectangle (area, 10.0f * scale, 2.0f * scale);
}

void GroupClass::paintArt (juce::Graphics& g)
{
    const auto s = scale;
    const auto art = PanelLayout::artOf (section);
    const auto w = (float) width * s, h = (float) height * s;

    for (const auto& r : PanelCaptions::outlinesOf (section, horizontal, s))
        drawOutline (g, r);

    const auto artCaptions = PanelCaptions::ofSectionArt (section, horizontal, s);
    // The title first: the captions and labels come after it.
    auto drawArtCaption = [&] (const PanelCaptions::Caption& c)
    {
        if (c.onStrip)
        {
            drawStrip (g, c.area);
            g.setColour (titleColour);
        }
        else
        {
            g.setColour (labelColour);
        }
        PanelCaptions::draw (g, c);
    };
    // In these two styles the first caption is the title. It is drawn right after the outlines,
    // because its strip has to cover the line beneath it, and the last loop then starts at 1 so it
    // isn't drawn twice.
    const bool titled = art == PanelLayout::Art::outlined || art == PanelLayout::Art::titleOnly;
    if (titled && ! artCaptions.empty())
        drawArtCaption (artCaptions.front());

    if (art == PanelLayout::Art::logo)
    {
        const auto mark = Pictures::sizeOf (Picture::wordmark).toFloat();
        const auto markArea = horizontal ? juce::Rectangle<float> (0.0f, 0.0f, w, h).reduced (w * 0.3f, h * 0.22f)
                                         : juce::Rectangle<float> (0.0f, 0.0f, w, h * 0.55f).reduced (w * 0.08f, h * 0.08f);
        // The test keeps the divisions away from an empty picture. The size is the largest that
        // fits with the picture's proportions: a 300 x 100 mark in a 200 x 40 area becomes 120 x
        // 40.
        if (! mark.isEmpty())
            Pictures::draw (g, Picture::wordmark, markArea.withSizeKeepingCentre (
                juce::jmin (markArea.getWidth(), markArea.getHeight() * mark.getWidth() / mark.getHeight()),
                juce::jmin (markArea.getHeight(), markArea.getWidth() * mark.getHeight() / mark.getWidth())));
        if (! horizontal)
        {
            // Takes the lower 45% of the section, less a margin: h = 200 leaves 90 - 16 = 74
            // pixels of height, and the width is then held to 148 at most.
            const auto emblem = juce::Rectangle<float> (0.0f, h * 0.55f, w, h * 0.45f).reduced (w * 0.3f, h * 0.04f);
            Pictures::draw (g, Picture::emblem, emblem.withSizeKeepingCentre (juce::jmin (emblem.getWidth(), emblem.getHeight() * 2.0f),
                                                                              emblem.getHeight()), {}, 0.73f);
        }
    }

    // The caption of each knob, LED switch and value box under it; the
    // other styles letter their own. PARAM 1 keeps its caption while the
    // synced time stands in its place.
    g.setColour (captionColour);
    // Faces come from hidden controls too, which lets PARAM 1 keep its caption.
    std::vector<PanelCaptions::ControlFace> faces;
    for (const auto& c : controls)
        faces.push_back (c->getFace());
    for (const auto& caption : PanelCaptions::underControls (faces, s, PanelCaptions::letteringArea (section, horizontal, s)))
        PanelCaptions::draw (g, caption);

    for (size_t i = titled ? 1 : 0; i < artCaptions.size(); ++i)
        drawArtCaption (artCaptions[i]);
}
