/*
 * Queues parameter changes as two parallel vectors, one index and one value per change, which
 * takeChanges swaps out together and joins into pairs.
 */
#include "state/HandlerComp.h"

void HandlerComp::Send_ParamInt (int index, int value)
{
    {
        const juce::ScopedLock sl (queueLock);
        indices.push_back (index);
        values.push_back (value);
    }

    sendChangeMessage();
}

std::vector<std::pair<int, int>> HandlerComp::takeChanges()
{
    std::vector<int> takenIndices, takenValues;

    {
        const juce::ScopedLock sl (queueLock);
        // Swapping keeps the lock short: the pairs are built after it is released.
        std::swap (takenIndices, indices);
        std::swap (takenValues, values);
    }

    std::vector<std::pair<int, int>> changes;
    changes.reserve (takenValues.size());

    for (size_t i = 0; i < takenValues.size(); ++i)
        changes.emplace_back (i < takenIndices.size() ? takenIndices[i] : 0, takenValues[i]);

    return changes;
}
