#pragma once

#include <cstdint>
#include <vector>

// Records, messages and file contents move between the parts of the system as
// value copies of growable byte arrays.
using ByteArray = std::vector<std::uint8_t>;
