// A click that Xlib read into its own queue during another call's round trip
// (the socket then has nothing more to read, so JUCE's connection callback
// does not run) still reaches the component. Needs an X server
// (tests/xvfb/run.sh).

// gtest before the X headers, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "support/Waiting.h"
#include "ui/window/HeldXEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    struct Target : juce::Component
    {
        int downs = 0, ups = 0;
        void mouseDown (const juce::MouseEvent&) override { ++downs; }
        void mouseUp (const juce::MouseEvent&) override { ++ups; }
    };

    // Sends a press and a release of button 1 to the window, then syncs: Xlib
    // reads both events while it waits for the sync's reply. Returns how many
    // events Xlib then holds.
    int clickReadAhead (juce::Component& target)
    {
        auto* x = juce::X11Symbols::getInstance();
        auto* display = juce::XWindowSystem::getInstance()->getDisplay();
        const auto window = (::Window) target.getWindowHandle();
        juce::XWindowSystemUtilities::ScopedXLock lock;
        for (const int type : { ButtonPress, ButtonRelease })
        {
            XEvent e {};
            e.xbutton.type = type;
            e.xbutton.display = display;
            e.xbutton.window = window;
            e.xbutton.root = x->xRootWindow (display, x->xDefaultScreen (display));
            e.xbutton.x = e.xbutton.y = 10;
            e.xbutton.button = Button1;
            e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
            e.xbutton.same_screen = True;
            x->xSendEvent (display, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
        }
        x->xSync (display, False);
        return x->xEventsQueued (display, QueuedAlready);
    }
}

TEST (HeldXEvents, AClickXlibReadAheadReachesTheComponent)
{
    const HeldXEvents held;
    Target target;
    target.setBounds (100, 100, 200, 100);
    target.addToDesktop (0);
    target.setVisible (true);
    // Mapped and its first events (exposure, configuration) handled.
    ASSERT_TRUE (waitFor ([&] { return target.isShowing() && ! HeldXEvents::dispatch(); }, 30000));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);

    ASSERT_GE (clickReadAhead (target), 2);
    EXPECT_TRUE (waitFor ([&] { return target.ups == 1; }, 10000))
        << "the click stayed in Xlib's queue (" << target.downs << " presses seen)";
    EXPECT_EQ (target.downs, 1);
}
