#pragma once

#include <juce_core/juce_core.h>

// Writes a file through a temporary file in the same folder that is then
// renamed over the target, so a crash or a full disk never leaves a
// half-written or missing file. Missing parent folders are created. Returns
// false (and leaves the old file as it was) when anything fails.
bool writeFileSafely (const juce::File& target, const void* data, size_t size);
