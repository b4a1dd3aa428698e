#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A popup menu or a file dialog going away uncovers part of the editor. On X11
// the server asks for that part with Expose events, and JUCE can leave those
// in Xlib's queue, unread, until the next event reaches the window (the
// pointer moving): the menu's picture, or black squares, stay on the screen.
// So after a menu is answered or a dialog ends the editor's windows repaint
// themselves, on their own timer, whatever the window system sends.
namespace WindowRefresh
{
    // Every window on the desktop repaints a moment from now (after the
    // popup's own window has gone).
    inline void repaintWindowsSoon()
    {
        juce::Timer::callAfterDelay (40, []
        {
            auto& desktop = juce::Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* c = desktop.getComponent (i))
                    c->repaint();
        });
    }

    // The callback of a menu or dialog, followed by the repaint.
    template <typename... Args>
    std::function<void (Args...)> thenRepaint (std::function<void (Args...)> callback)
    {
        return [callback = std::move (callback)] (Args... args)
        {
            if (callback)
                callback (args...);
            repaintWindowsSoon();
        };
    }
}
