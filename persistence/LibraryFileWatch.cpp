/*
 * Polls the shared library on each timer tick; its shared pointer keeps that library alive as long
 * as it runs.
 */
#include "persistence/LibraryFileWatch.h"

#include "persistence/SharedLibrary.h"

LibraryFileWatch::LibraryFileWatch (std::shared_ptr<SharedLibrary> l)
    : library (std::move (l))
{
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        startTimer (intervalMs);
}

LibraryFileWatch::~LibraryFileWatch()
{
    stopTimer();
}

void LibraryFileWatch::timerCallback()
{
    library->takeChangesFromFile();
}
