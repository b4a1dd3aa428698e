/*
 * Builds the two lookup tables that translate between parameter indices and NRPN numbers. Both are
 * filled from the same pairs in one step, so they stay inverse to each other as long as no
 * parameter or number occurs twice. Explicit pairs come first, then the name characters, whose
 * numbers are computed.
 */
#include "model/ObjProgramClass.h"

namespace
{
    struct NrpnEntry
    {
        int param;
        int nrpn;
    };

    // Parameter index and the NRPN number under which the instrument sends and
    // receives it. Effect 2 on/off (47), the sync rates (56, 57), the
    // placeholders, the category, the program number and the pad controls
    // have none; the name characters follow as a run.
    constexpr NrpnEntry nrpnList[] = {
        {   0,    0 }, {   1,    5 }, {   2,    6 }, {   3,    3 }, {   4,    8 }, {   5,    4 },
        {   6,    9 }, {   7,    2 }, {   8,    7 }, {   9,   27 }, {  10,   32 }, {  11,    1 },
        {  12,   11 }, {  13,   10 }, {  14,   30 }, {  15,   28 }, {  16,   29 }, {  17,   31 },
        {  18,   33 }, {  19,   45 }, {  20,   46 }, {  21,   47 }, {  22,   48 }, {  23,   49 },
        {  24,   50 }, {  25,   51 }, {  26,   52 }, {  27,   62 }, {  28,   63 }, {  29,   77 },
        {  30,   82 }, {  31,   66 }, {  35,   78 }, {  36,   67 }, {  37,   79 }, {  38,   68 },
        {  39,   80 }, {  40,   69 }, {  41,   81 }, {  42,   70 }, {  43,   71 }, {  44,  119 },
        {  45,  127 }, {  46,  135 }, {  48,  120 }, {  49,  128 }, {  50,  121 }, {  51,  129 },
        {  52,  122 }, {  53,  130 }, {  54,  123 }, {  55,  131 }, {  58,   64 }, {  59,   88 },
        {  60,   91 }, {  62,   90 }, {  63,   89 }, {  64,   93 }, {  65,   94 }, {  66,   95 },
        {  67,   97 }, {  68,   98 }, {  69,   96 }, {  70,  109 }, {  71,  110 }, {  72,  111 },
        {  73,  112 }, {  74,  113 }, {  75,  114 }, {  76,  115 }, {  77,  143 }, {  78,  144 },
        {  79,  145 }, {  80,  146 }, {  81,  147 }, {  82,  148 }, {  83,  149 }, {  84,  156 },
        {  85,  157 }, {  86,  158 }, {  87,  167 }, {  89,  161 }, {  90,  162 }, {  91,  160 },
        {  92,  163 }, { 128, 1088 },
    };

    // The run pairs 107 with 343 and ends at 126 with 362.
    constexpr int firstNameChar = 107;
    constexpr int firstNameCharNrpn = 343;
    constexpr int nameChars = 20;
}

void ObjProgramClass::Set_NRPN_PAMP()
{
    // The zero fill is what marks an entry without a partner, so it must come before the pairs are
    // stored.
    nrpnOfParam.assign (nrpnTableSize, 0);
    paramOfNrpn.assign (nrpnTableSize, 0);

    // Writes without a range check: parameter and number must both be below 2000, which also keeps
    // them within 16 bits. A repeated number would overwrite the earlier parameter in one table
    // only.
    const auto store = [this] (int param, int nrpn)
    {
        nrpnOfParam[(std::size_t) param] = (std::uint16_t) nrpn;
        paramOfNrpn[(std::size_t) nrpn] = (std::uint16_t) param;
    };

    for (const auto& entry : nrpnList)
        store (entry.param, entry.nrpn);

    for (int n = 0; n < nameChars; ++n)
        store (firstNameChar + n, firstNameCharNrpn + n);
}
