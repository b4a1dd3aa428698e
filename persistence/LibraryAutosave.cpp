#include "persistence/LibraryAutosave.h"

LibraryAutosave::LibraryAutosave (std::function<void()> saveFunction)
    : save (std::move (saveFunction))
{
}

LibraryAutosave::~LibraryAutosave()
{
    cancelPendingUpdate();
    stopTimer();
}

void LibraryAutosave::markChanged()
{
    dirty = true;
    // The timer may only be started on the message thread.
    triggerAsyncUpdate();
}

void LibraryAutosave::handleAsyncUpdate()
{
    // Not restarted by later changes: a long run of changes (a bank reception)
    // is still saved every couple of seconds.
    if (! isTimerRunning())
        startTimer (delayMs);
}

void LibraryAutosave::timerCallback()
{
    stopTimer();
    flush();
}

void LibraryAutosave::flush()
{
    if (dirty.exchange (false) && save)
        save();
}
