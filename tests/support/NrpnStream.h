#pragma once

#include "model/Bytes.h"

#include <utility>
#include <vector>

// Replays the controllers an instrument received as it reads them: each
// CC 38 completes the NRPN (number, value) that CC 99, 98 and 6 set up.
inline std::vector<std::pair<int, int>> completedNrpns (const std::vector<ByteArray>& messages)
{
    std::vector<std::pair<int, int>> done;
    int msb = 127, lsb = 127, dataMsb = 0;

    for (const auto& m : messages)
    {
        if (m.size() != 3 || (m[0] & 0xF0) != 0xB0)
            continue;

        switch (m[1])
        {
            case 99: msb = m[2]; break;
            case 98: lsb = m[2]; break;
            case 6:  dataMsb = m[2]; break;
            case 38: done.emplace_back (msb * 128 + lsb, dataMsb * 128 + m[2]); break;
            default: break;
        }
    }

    return done;
}
