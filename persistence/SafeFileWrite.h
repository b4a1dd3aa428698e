#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Writes a file through a temporary file in the same folder that is synced to
// the disk and then renamed over the target (the folder is synced after the
// rename), so a crash, a power loss or a full disk never leaves a half-written
// or missing file. Missing parent folders are created. Returns false (and
// leaves the old file as it was) when anything fails.
bool writeFileSafely (const juce::File& target, const void* data, size_t size);

// Tests only: called between the write and the rename; false stops the write
// there, as a power loss would (the temporary file stays behind). Empty: none.
void setSafeWriteInterruptionForTesting (std::function<bool()> beforeRename);
