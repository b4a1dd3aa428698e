/*
 * Listens for keys on the owner's top-level component, moving the registration when attach finds a
 * different one.
 */
#include "ui/window/TopLevelKeys.h"

TopLevelKeys::TopLevelKeys (juce::Component& o, std::function<bool (const juce::KeyPress&)> h)
    : owner (o), handler (std::move (h))
{
}

TopLevelKeys::~TopLevelKeys()
{
    detach();
}

void TopLevelKeys::attach()
{
    auto* top = owner.getTopLevelComponent();
    if (top == &owner)
        top = nullptr;
    if (top == attachedTo.getComponent())
        return;

    detach();
    if (top != nullptr)
    {
        top->addKeyListener (this);
        attachedTo = top;
    }
}

void TopLevelKeys::detach()
{
    // The SafePointer turns null when the component is deleted, so a window already gone is
    // skipped.
    if (auto* c = attachedTo.getComponent())
        c->removeKeyListener (this);
    attachedTo = nullptr;
}
