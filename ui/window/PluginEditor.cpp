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

    corner = std::make_unique<juce::ResizableCornerComponent> (this, &constrainer);
    addAndMakeVisible (*corner);
    corner->setAlwaysOnTop (true);

    // The host may resize the window too, within the same limits.
    setResizable (true, false);
    setConstrainer (&constrainer);
    applyLimits();

    auto& state = owner.getState();
    const auto size = WindowSizing::openingSize (state.getINI_int32Val (WindowSizing::Keys::windowWidth),
                                                 state.getINI_int32Val (WindowSizing::Keys::windowHeight),
                                                 state.def_Width(), state.def_Height(),
                                                 WindowSizing::metricsOf (state));
    setSize (size.x, size.y);

    owner.addChangeListener (this);
}

VantorAudioProcessorEditor::~VantorAudioProcessorEditor()
{
    processor.removeChangeListener (this);
    setConstrainer (nullptr);
    corner.reset();
    mainComp.reset();
}

void VantorAudioProcessorEditor::applyLimits()
{
    const juce::ScopedLock sl (processor.getCallbackLock());
    const auto m = WindowSizing::metricsOf (processor.getState());
    constrainer.setSizeLimits (m.minWidth, m.minHeight, m.maxWidth, m.maxHeight);
}

void VantorAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void VantorAudioProcessorEditor::resized()
{
    mainComp->setBounds (getLocalBounds());
    corner->setBounds (getWidth() - cornerSize, getHeight() - cornerSize, cornerSize, cornerSize);
}

void VantorAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == mainComp.get())
    {
        // The edit style changed: its limits, and its full panel.
        applyLimits();
        auto& state = processor.getState();
        const auto size = WindowSizing::sizeAfterStyleSwitch (getWidth(), state.monitorArea[3],
                                                              WindowSizing::metricsOf (state));
        setSize (size.x, size.y);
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
        codes.swap (state.editorCodes);
        state.editorParams.clear();
    }
    mainComp->hostCodesArrived (codes);
}
