#pragma once

#include "model/Bytes.h"

#include <juce_core/juce_core.h>

// The two embedded resources: the factory programs (a data container of five
// banks) and the basic program.
class BankFolder
{
public:
    static const char* ph6k_user_dat;
    static const int ph6k_user_datSize;
    static const char* basicProgram_p6_p6_p;
    static const int basicProgram_p6_p6_pSize;

    static constexpr int numFactoryBanks = 5;

    // The basic program record (1024 bytes).
    static ByteArray basicProgram();
    // Byte `index` of the basic program record; -1 past the record.
    static int basicValue (int index);
    // Bank j (0-4) of the factory data, 102,400 bytes; empty for other j.
    static ByteArray factoryBank (int j);
};

// The data container shared by the factory data and the library data file:
// "Zided12 Data>" + n banks of 102,400 bytes + "<Zided12 Data".
namespace DataContainer
{
    constexpr const char* headMarker = "Zided12 Data>";
    constexpr const char* tailMarker = "<Zided12 Data";
    constexpr int markerSize = 13;
    constexpr int bankOffset (int j) { return markerSize + j * 102400; }
}
