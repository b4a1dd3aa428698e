#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Keys that reach the window while no control of ours has the focus (before
// any click on a control, after a dialog closed): JUCE hands them to the
// window's top-level component, above the editor (the standalone's window, a host's frame), so
// the editor's keys listen there as well. Follows the owner when it moves to
// another top-level component.
class TopLevelKeys : private juce::KeyListener
{
public:
    TopLevelKeys (juce::Component& owner, std::function<bool (const juce::KeyPress&)> handler);
    ~TopLevelKeys() override;

    // To the owner's top-level component as it is now (nothing when the
    // owner is its own top level: it gets the keys itself).
    void attach();
    void detach();
    juce::Component* attachedComponent() const { return attachedTo.getComponent(); }

private:
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override { return handler (key); }

    juce::Component& owner;
    std::function<bool (const juce::KeyPress&)> handler;
    juce::Component::SafePointer<juce::Component> attachedTo;
};
