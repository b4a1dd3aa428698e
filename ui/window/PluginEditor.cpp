/*
 * Hosts the main component in the plugin window and converts between its layout size and the
 * window's size at the current zoom. Sizes asked for in layout units go through setLayoutSize,
 * which records the intended window and layout as a pair before resizing; resized then places the
 * children, also when the host or the corner changed the window. Change messages come from the
 * main component, after which limits and size are worked out again, or from the processor, whose
 * queued codes are passed on.
 */
#include "ui/window/PluginEditor.h"

#include "plugin/EditorFactory.h"
#include "plugin/PluginProcessor.h"
#include "ui/panel/VantorLookAndFeel.h"
#include "ui/window/MainComp.h"
#include "ui/window/WindowSizing.h"

juce::AudioProcessorEditor* createVantorEditor (VantorAudioProcessor& processor)
{
    return new VantorAudioProcessorEditor (processor);
}

VantorAudioProcessorEditor::VantorAudioProcessorEditor (VantorAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner), processor (owner)
{
    setOpaque (true);
    mainComp = std::make_unique<MainComp> (owner);
    addAndMakeVisible (*mainComp);
    mainComp->addChangeListener (this);

    // The corner is made here because setResizable below is told not to add its own; both ways of
    // resizing use the same constrainer.
    corner = std::make_unique<juce::ResizableCornerComponent> (this, &constrainer);
    addAndMakeVisible (*corner);
    // The main component fills the window and would otherwise cover the corner.
    corner->setAlwaysOnTop (true);

    // The host may resize the window too, within the same limits.
    setResizable (true, false);
    setConstrainer (&constrainer);
    applyLimits();

    auto& state = owner.getState();
    const auto m = WindowSizing::metricsOf (state);
    const auto size = WindowSizing::openingSize (state.getINI_int32Val (WindowSizing::Keys::windowWidth),
                                                 state.getINI_int32Val (WindowSizing::Keys::windowHeight),
                                                 state.def_Width(), state.def_Height(), m);
    setLayoutSize (size);

    // Registered once mainComp exists, since the callback uses it.
    owner.addChangeListener (this);
}

// Listening stops first, as the callback needs mainComp. The constrainer is a member and dies
// before the base class, so the base must let go of its pointer here.
VantorAudioProcessorEditor::~VantorAudioProcessorEditor()
{
    processor.removeChangeListener (this);
    setConstrainer (nullptr);
    corner.reset();
    mainComp.reset();
}

int VantorAudioProcessorEditor::getZoom() const
{
    return WindowSizing::zoomPercent (processor.getState().getINI_int32Val (WindowSizing::Keys::zoom));
}

juce::Point<int> VantorAudioProcessorEditor::screenSize() const
{
    const auto& area = processor.getState().monitorArea;
    return { area[2], area[3] };
}

void VantorAudioProcessorEditor::applyLimits()
{
    const juce::ScopedLock sl (processor.getCallbackLock());
    const auto limits = WindowSizing::zoomedLimits (getZoom(), screenSize(), WindowSizing::metricsOf (processor.getState()));
    constrainer.setSizeLimits (limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);
}

// The layout width stays as it is.
void VantorAudioProcessorEditor::setLayoutHeight (int height)
{
    setLayoutSize ({ mainComp->getWidth(), height });
}

void VantorAudioProcessorEditor::setLayoutSize (juce::Point<int> layout)
{
    const auto m = WindowSizing::metricsOf (processor.getState());
    // The size is computed again below with an empty screen size; if both results agree, the
    // screen did not hold the window back and the asked layout can be kept.
    intendedWindow = WindowSizing::zoomedWindowSize (layout, getZoom(), screenSize(), m);
    intendedLayout = WindowSizing::layoutSizeOf (intendedWindow, getZoom());
    // Held by the screen, the window shows less layout; else what was asked,
    // within the style's limits.
    if (intendedWindow == WindowSizing::zoomedWindowSize (layout, getZoom(), {}, m))
        intendedLayout = WindowSizing::withinLimits (layout, m);
    // Both intended values must be set by now, because a change of size calls resized at once.
    setSize (intendedWindow.x, intendedWindow.y);
    resized();   // a window that keeps its size may still change its zoom
}

void VantorAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void VantorAudioProcessorEditor::resized()
{
    const int zoom = getZoom();
    const juce::Point<int> window { getWidth(), getHeight() };
    // Any size other than the intended one came from the host or a drag, so its layout is derived
    // from the window.
    const auto layout = window == intendedWindow ? intendedLayout : WindowSizing::layoutSizeOf (window, zoom);
    mainComp->setTransform (juce::AffineTransform::scale (WindowSizing::zoomFactor (zoom)));
    // Bounds are in layout units and the transform scales them: at 150 % a layout width of 800
    // covers 1200 window pixels.
    mainComp->setBounds (0, 0, layout.x, layout.y);
    corner->setBounds (getWidth() - cornerSize, getHeight() - cornerSize, cornerSize, cornerSize);
}

void VantorAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == mainComp.get())
    {
        // The edit style or the zoom changed: their limits, and the layout
        // size the window had, as far as they allow.
        applyLimits();
        setLayoutSize ({ mainComp->getWidth(), mainComp->getHeight() });
        return;
    }

    updateParametersFromFilter();
}

void VantorAudioProcessorEditor::updateParametersFromFilter()
{
    auto& state = processor.getState();
    std::vector<std::uint8_t> codes;
    {
        const juce::ScopedLock sl (processor.getCallbackLock());
        // Swapping with an empty vector empties the queue without copying under the lock; the
        // codes are handled after its release, so the audio callback isn't kept waiting. JUCE may
        // merge several change messages into one, so each call takes everything queued.
        codes.swap (state.editorCodes);
        state.editorParams.clear();
    }
    mainComp->hostCodesArrived (codes);
}
