// Polls Xlib's event queue every 50 ms under X11 and passes waiting events to the callback JUCE
// registered for the connection; on other platforms the timer never starts.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "ui/window/HeldXEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
 #include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

HeldXEvents::HeldXEvents()
{
   #if JUCE_LINUX || JUCE_BSD
    startTimer (50);
   #endif
}

HeldXEvents::~HeldXEvents() = default;

bool HeldXEvents::dispatch()
{
   #if JUCE_LINUX || JUCE_BSD
    // Asking without creating means a poll never opens a display connection by itself.
    auto* windows = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windows != nullptr ? windows->getDisplay() : nullptr;
    if (display == nullptr)
        return false;

    auto* x = juce::X11Symbols::getInstance();
    int held = 0, connection = -1;
    {
        // The lock covers just these two Xlib calls and is released before the callback runs.
        juce::XWindowSystemUtilities::ScopedXLock lock;
        held = x->xEventsQueued (display, QueuedAlready);   // reads nothing from the socket
        connection = x->xConnectionNumber (display);
    }
    if (held == 0)
        return false;
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
    return true;
   #else
    return false;
   #endif
}
