/*
 * Checks the lookups and value conversions of ObjProgramClass against a second copy of its
 * parameter table kept here. The rows hold the expected values per parameter index, and hostRuns
 * states the host order again in compact form, so a slip in either one shows as a disagreement
 * between them. The tests read one shared const object from table(), except the test that writes
 * host values, which builds its own; none of them depends on the order they run in. The later
 * tests cover the arithmetic between a parameter's integer value and the host's fraction of the
 * maximum.
 */
#include "model/ObjProgramClass.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace
{
    // Expected values of one parameter. A missing NRPN number is -1 here although nrpnOf gives 0
    // for it, because 0 is also a real number, owned by parameter 0. Keeping the two apart lets
    // the NRPN test tell "none" from "number 0".
    struct Row
    {
        // Must equal the row's position in the vector, since the host list test reaches a row with
        // rows[param]. The first test asserts this.
        int index;
        const char* caption;
        int group;
        int kind;
        // The limits are whole numbers that a float holds exactly, so they are compared with
        // EXPECT_EQ and need no tolerance.
        float minValue;
        float maxValue;
        int nrpn;          // -1: none
        int host;          // -1: no host parameter
        const char* hostName;
    };

    // The whole table, one row per parameter index.
    const std::vector<Row> rows = {
        {   0, "FREQUENCY",             1,  13,   0,  60,    0,  3, "OSC 1 FREQ" },
        {   1, "FREQUENCY",             2,  13,   0,  60,    5,  4, "OSC 2 FREQ" },
        {   2, "FINE",                  2,  21,   0, 254,    6,  5, "FINE" },
        {   3, "SHAPE",                 1,  55,   0, 254,    3,  6, "OSC 1 SHAPE" },
        {   4, "SHAPE",                 2,  55,   0, 254,    8,  7, "OSC 2 SHAPE" },
        {   5, "PULSE WIDTH",           1,   0,   0, 255,    4,  8, "OSC 1 P.W." },
        {   6, "PULSE WIDTH",           2,   0,   0, 255,    9,  9, "OSC 2 P.W." },
        {   7, "OSC 1",                 4,   0,   0, 127,    2, 10, "MIX OSC 1" },
        {   8, "OSC 2",                 4,   0,   0, 127,    7, 11, "MIX OSC 2" },
        {   9, "SUB OCTAVE",            4,   0,   0, 127,   27, 12, "MIX SUB OCT" },
        {  10, "NOISE",                 4,   0,   0, 127,   32, 13, "MIX NOISE" },
        {  11, "SYNC",                  1,  12,   0,   1,    1, 14, "OSC 1 SYNC" },
        {  12, "KEYBOARD",              2,  12,   0,   1,   11, 15, "OSC 2 KEYBOARD" },
        {  13, "LOW FREQ",              2,  12,   0,   1,   10, 16, "OSC 2 LOW FREQ" },
        {  14, "GLIDE RATE",           14,   0,   0, 127,   30, 17, "GLIDE RATE" },
        {  15, "MODE",                 14,   9,   0,   3,   28, 18, "GLIDE MODE" },
        {  16, "GLIDE",                14,  12,   0,   1,   29, 19, "GLIDE ON/OFF" },
        {  17, "P. B. RANGE",          15,  16,   0,  12,   31, 86, "P.B. RANGE" },
        {  18, "AMOUNT",                1,   0,   0, 127,   33, 20, "SLOPE AMOUNT" },
        {  19, "CUTOFF",               11,   0,   0, 164,   45, 21, "LPF CUTOFF" },
        {  20, "RESONANCE",            11,   0,   0, 255,   46, 22, "LPF RESONANCE" },
        {  21, "KEYBOARD",             11,  33,   0,   2,   47, 23, "LPF KEYBOARD" },
        {  22, "VELOCITY",             11,  12,   0,   1,   48, 24, "LPF VELOCITY" },
        {  23, "CUTOFF",               10,   0,   0, 164,   49, 25, "HPF CUTOFF" },
        {  24, "RESONANCE",            10,   0,   0, 255,   50, 26, "HPF RESONANCE" },
        {  25, "KEYBOARD",             10,  33,   0,   2,   51, 27, "HPF KEYBOARD" },
        {  26, "VELOCITY",             10,  12,   0,   1,   52, 28, "HPF VELOCITY" },
        {  27, "PROG VOL",             15,   0,   0, 127,   62,  1, "PROG VOL" },
        {  28, "PAN SPREAD",           15,   0,   0, 127,   63,  2, "PAN SPREAD" },
        {  29, "ENV AMOUNT",           11,  21,   0, 254,   77, 29, "LPF ENV AMT" },
        {  30, "ENV AMOUNT",           10,  21,   0, 254,   82, 30, "HPF ENV AMT" },
        {  31, "ENV AMOUNT",            3,   0,   0, 127,   66, 31, "AMP ENV AMT" },
        {  32, "---V_OSC_UNUSED_1",     0, 789,   0, 100,   -1, -1, "" },
        {  33, "---V_OSC_UNUSED_2",     0, 789,   0, 100,   -1, -1, "" },
        {  34, "---V_OSC_UNUSED_3",     0, 789,   0, 100,   -1, -1, "" },
        {  35, "ATTACK",               12,   0,   0, 127,   78, 32, "FLT ATTACK" },
        {  36, "ATTACK",                3,   0,   0, 127,   67, 33, "AMP ATTACK" },
        {  37, "DECAY",                12,   0,   0, 127,   79, 34, "FLT DECAY" },
        {  38, "DECAY",                 3,   0,   0, 127,   68, 35, "AMP DECAY" },
        {  39, "SUSTAIN",              12,   0,   0, 127,   80, 36, "FLT SUSTAIN" },
        {  40, "SUSTAIN",               3,   0,   0, 127,   69, 37, "AMP SUSTAIN" },
        {  41, "RELEASE",              12,   0,   0, 127,   81, 38, "FLT RELEASE" },
        {  42, "RELEASE",               3,   0,   0, 127,   70, 39, "AMP RELEASE" },
        {  43, "VELOCITY",              3,  12,   0,   1,   71, 40, "AMP ENV VEL" },
        {  44, "TYPE",                  6,  40,   0,   9,  119, 41, "FX1 TYPE" },
        {  45, "TYPE",                  6,  41,   0,  13,  127, 42, "FX2 TYPE" },
        {  46, "ON/OFF",                6,  12,   0,   1,  135, 43, "FX1 ON/OFF" },
        {  47, "ON/OFF",                0,  12,   0,   1,   -1, 44, "FX2 ON/OFF" },
        {  48, "MIX",                   6,   0,   0, 127,  120, 45, "FX1 MIX" },
        {  49, "MIX",                   6,   0,   0, 127,  128, 46, "FX2 MIX" },
        {  50, "PARAM 1",               6,   0,   0, 255,  121, 47, "FX1 PARAM 1" },
        {  51, "PARAM 1",               6,   0,   0, 255,  129, 48, "FX2 PARAM 1" },
        {  52, "PARAM 2",               6,   0,   0, 127,  122, 49, "FX1 PARAM 2" },
        {  53, "PARAM 2",               6,   0,   0, 127,  130, 50, "FX2 PARAM 2" },
        {  54, "SYNC",                  6,  12,   0,   1,  123, 51, "FX1 SYNC" },
        {  55, "SYNC",                  6,  12,   0,   1,  131, 52, "FX2 SYNC" },
        {  56, "",                      6,  85,   0,  10,   -1, 88, "FX1 SYNC RATE" },
        {  57, "",                      6,  85,   0,  10,   -1, 89, "FX2 SYNC RATE" },
        {  58, "AMOUNT",                5,   0,   0, 127,   64, 53, "DISTORTION AMT" },
        {  59, "FREQUENCY",             7,  10,   0, 255,   88, 54, "LFO FREQUENCY" },
        {  60, "LFO SYNC",              7,  12,   0,   1,   91, 55, "LFO SYNC" },
        {  61, "---FREQ EXT SYN_1",     0, 789,   0, 100,   -1, -1, "" },
        {  62, "SHAPE",                 7,  11,   0,   4,   90, 56, "LFO SHAPE" },
        {  63, "INITIAL AMT",           7,   0,   0, 255,   89, 57, "LFO INIT AMT" },
        {  64, "FREQ 1",                7,  12,   0,   1,   93, 58, "LFO FREQ 1" },
        {  65, "FREQ 2",                7,  12,   0,   1,   94, 59, "LFO FREQ 2" },
        {  66, "PW 1+2",                7,  12,   0,   1,   95, 60, "LFO PW 1+2" },
        {  67, "LP",                    7,  12,   0,   1,   97, 61, "LFO FILT LP" },
        {  68, "HP",                    7,  12,   0,   1,   98, 62, "LFO FILT HP" },
        {  69, "AMP",                   7,  12,   0,   1,   96, 63, "LFO AMP" },
        {  70, "AMOUNT",                8,  21,   0, 254,  109, 64, "AT AMOUNT" },
        {  71, "FREQ 1",                8,  12,   0,   1,  110, 65, "AT FREQ 1" },
        {  72, "FREQ 2",                8,  12,   0,   1,  111, 66, "AT FREQ 2" },
        {  73, "LP",                    8,  12,   0,   1,  112, 67, "AT FILT LP" },
        {  74, "HP",                    8,  12,   0,   1,  113, 68, "AT FILT HP" },
        {  75, "AMP",                   8,  12,   0,   1,  114, 69, "AT AMP" },
        {  76, "LFO AMT",               8,  12,   0,   1,  115, 70, "AT LFO AMT" },
        {  77, "FILTER ENV",            9,  21,   0, 254,  143, 71, "PM FILT ENV" },
        {  78, "OSC 2",                 9,  21,   0, 254,  144, 72, "PM OSC 2" },
        {  79, "FREQ 1",                9,  12,   0,   1,  145, 73, "PM FREQ 1" },
        {  80, "SHAPE 1",               9,  12,   0,   1,  146, 74, "PM SHAPE 1" },
        {  81, "PW 1",                  9,  12,   0,   1,  147, 75, "PM PW 1" },
        {  82, "LP",                    9,  12,   0,   1,  148, 76, "PM FILT LP" },
        {  83, "HP",                    9,  12,   0,   1,  149, 77, "PM FILT HP" },
        {  84, "UNISON",               16,  12,   0,   1,  156, 78, "UNISON" },
        {  85, "MODE",                 16,  20,   0,   6,  157, 79, "UNISON MODE" },
        {  86, "KEY MODE",             15,  32,   0,   5,  158, 80, "KEY MODE" },
        {  87, "BPM",                  17,   6,  30, 250,  167, 81, "CLOCK BPM" },
        {  88, "---EXT On/Off",         0,   0,   0, 100,   -1, -1, "" },
        {  89, "MODE",                 17,   2,   0,   4,  161, 82, "ARP MODE" },
        {  90, "OCTAVES",              17,   3,   0,   2,  162, 83, "ARP OCTAVES" },
        {  91, "ON/OFF",               17,  12,   0,   1,  160, 84, "ARP ON/OFF" },
        {  92, "TIME SIG",             17,   5,   0,   9,  163, 85, "TIME SIG" },
        {  93, "--",                    0, 789,   0, 100,   -1, -1, "" },
        {  94, "---",                   0, 789,   0, 100,   -1, -1, "" },
        {  95, "---",                   0, 789,   0, 100,   -1, -1, "" },
        {  96, "---",                   0, 789,   0, 100,   -1, -1, "" },
        {  97, "---V_OSC_UNUSED_1",     0, 789,   0, 100,   -1, -1, "" },
        {  98, "---V_OSC_UNUSED_2",     0, 789,   0, 100,   -1, -1, "" },
        {  99, "---V_OSC_UNUSED_3",     0, 789,   0, 100,   -1, -1, "" },
        { 100, "---V_OSC_UNUSED_4",     0, 789,   0, 100,   -1, -1, "" },
        { 101, "---V_OSC_UNUSED_5",     0, 789,   0, 100,   -1, -1, "" },
        { 102, "---V_OSC_UNUSED_6",     0, 789,   0, 100,   -1, -1, "" },
        { 103, "---V_OSC_UNUSED_7",     0, 789, 100, 100,   -1, -1, "" },
        { 104, "---V_NULL",             0, 789,   0, 100,   -1, -1, "" },
        { 105, "---M_SOUND_VERSION",    0, 789,   0, 100,   -1, -1, "" },
        { 106, "Category",            101,   0,   0, 127,   -1, -1, "" },
        { 107, "Name Char 1",         100,   0,  20, 127,  343, -1, "" },
        { 108, "Name Char 2",         100,   0,  20, 127,  344, -1, "" },
        { 109, "Name Char 3",         100,   0,  20, 127,  345, -1, "" },
        { 110, "Name Char 4",         100,   0,  20, 127,  346, -1, "" },
        { 111, "Name Char 5",         100,   0,  20, 127,  347, -1, "" },
        { 112, "Name Char 6",         100,   0,  20, 127,  348, -1, "" },
        { 113, "Name Char 7",         100,   0,  20, 127,  349, -1, "" },
        { 114, "Name Char 8",         100,   0,  20, 127,  350, -1, "" },
        { 115, "Name Char 9",         100,   0,  20, 127,  351, -1, "" },
        { 116, "Name Char 10",        100,   0,  20, 127,  352, -1, "" },
        { 117, "Name Char 11",        100,   0,  20, 127,  353, -1, "" },
        { 118, "Name Char 12",        100,   0,  20, 127,  354, -1, "" },
        { 119, "Name Char 13",        100,   0,  20, 127,  355, -1, "" },
        { 120, "Name Char 14",        100,   0,  20, 127,  356, -1, "" },
        { 121, "Name Char 15",        100,   0,  20, 127,  357, -1, "" },
        { 122, "Name Char 16",        100,   0,  20, 127,  358, -1, "" },
        { 123, "Name Char 17",        100,   0,  20, 127,  359, -1, "" },
        { 124, "Name Char 18",        100,   0,  20, 127,  360, -1, "" },
        { 125, "Name Char 19",        100,   0,  20, 127,  361, -1, "" },
        { 126, "Name Char 20",        100,   0,  20, 127,  362, -1, "" },
        { 127, "Program No.",          29,   0,   0, 999,   -1,  0, "Program No." },
        { 128, "PLAY",                 17,  12,   0,   1, 1088, 87, "SEQUENCER" },
        { 129, "---V_RECORD_UNUSED",    0,  12,   0,   1,   -1, -1, "" },
        { 130, "Slider 1",             22,   0,   0, 127,   -1, -1, "" },
        { 131, "Slider 2",             22,   0,   0, 127,   -1, -1, "" },
        { 132, "Slider Press",         22,   0,   0, 127,   -1, -1, "" },
        { 133, "SlidLatch 1",          22,  12,   0,   1,   -1, -1, "" },
        { 134, "SlidLatch 2",          22,  12,   0,   1,   -1, -1, "" },
    };

    // The host list as runs of consecutive parameters: first host index,
    // first parameter, length.
    struct HostRun
    {
        int firstHost;
        int firstParam;
        int count;
    };

    // The host order follows the parameter order except for a few that are moved. For example {
    // 20, 18, 9 } puts parameters 18 to 26 at host indices 20 to 28; parameter 17 is left out
    // there and comes at host index 86 instead. The lengths add up to 90.
    const std::vector<HostRun> hostRuns = {
        { 0, 127, 1 }, { 1, 27, 1 }, { 2, 28, 1 }, { 3, 0, 17 }, { 20, 18, 9 }, { 29, 29, 3 }, { 32, 35, 21 },
        { 53, 58, 3 }, { 56, 62, 26 }, { 82, 89, 4 }, { 86, 17, 1 }, { 87, 128, 1 }, { 88, 56, 1 }, { 89, 57, 1 },
    };

    // Expands the runs into a flat list in which the position is the host index and the element is
    // the parameter index.
    std::vector<int> hostListFromRuns()
    {
        std::vector<int> list;
        for (const auto& run : hostRuns)
        {
            // The list size before a run is appended is the next free host index, so a gap or
            // overlap between runs shows here. The first four runs give 1 + 1 + 1 + 17 = 20
            // entries, and the fifth must therefore start at 20. A mismatch is reported without
            // stopping, and the caller still gets a list.
            EXPECT_EQ (run.firstHost, (int) list.size()) << "runs must follow each other";
            for (int i = 0; i < run.count; ++i)
                list.push_back (run.firstParam + i);
        }
        return list;
    }

    // Built on the first call and then shared by the tests that only read. It is handed out as
    // const so that one test cannot leave changed host values behind for the next.
    const ObjProgramClass& table()
    {
        static const ObjProgramClass t;
        return t;
    }
}

// Compares the descriptive columns for all 135 parameters. The two sizes are asserted first, so
// that a row missing from either side stops the test before the loop reports it as a series of
// unrelated differences.
TEST (ParameterTable, EveryRowHasItsCaptionGroupKindAndRange)
{
    const auto& t = table();
    ASSERT_EQ (t.numParams, 135);
    ASSERT_EQ ((int) rows.size(), 135);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.index);
        // The distance from the first element is the row's real position. A row inserted or
        // dropped in the middle would shift all later ones, so the test stops at the first row out
        // of place.
        ASSERT_EQ (&row - rows.data(), row.index) << "rows must be in index order";
        EXPECT_EQ (t.captionOf (row.index), juce::String (row.caption));
        EXPECT_EQ (t.groupOf (row.index), row.group);
        EXPECT_EQ (t.kindOf (row.index), row.kind);
        EXPECT_EQ (t.minOf (row.index), row.minValue);
        EXPECT_EQ (t.maxOf (row.index), row.maxValue);
    }
}

// Checks the host index and host name of each row, including the rows that have none: those must
// give -1 and an empty name.
TEST (ParameterTable, HostColumnAndHostNamesMatchEveryRow)
{
    const auto& t = table();

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.index);
        EXPECT_EQ (t.hostOfParamIndex (row.index), row.host);
        EXPECT_EQ (t.hostNameOf (row.index), juce::String (row.hostName));

        // The way back is tested just for rows with a host index. Looking up -1 gives 0, which is
        // the index of a real parameter and not that of the row.
        if (row.host >= 0)
        {
            EXPECT_EQ (t.paramOfHostIndex (row.host), row.index);
        }
    }

    // Sequencer play: the host knows it by its long name, the panel by its caption.
    EXPECT_EQ (t.hostNameOf (ObjProgramClass::seqPlayParam), "SEQUENCER");
    EXPECT_EQ (t.captionOf (ObjProgramClass::seqPlayParam), "PLAY");
}

// Brings three sources together: the runs, the host column of the rows and the class itself. All
// three must name the same parameter for each host index.
TEST (ParameterTable, HostListOrderAgreesWithTheHostColumn)
{
    const auto& t = table();
    const auto expected = hostListFromRuns();
    // A fatal check, because the loop below reads expected[host] for all 90 indices and a shorter
    // list would be read past its end.
    ASSERT_EQ ((int) expected.size(), 90);
    ASSERT_EQ (t.numHostParams(), 90);
    // The constant and the method must agree, as code may size something by the one and loop by
    // the other.
    ASSERT_EQ (ObjProgramClass::numHostParamsTotal, 90);

    // Counting from the row side closes the gap the loop below leaves. The loop shows that each of
    // the 90 host indices has its own row; the count shows that no further row claims a host
    // index.
    int rowsWithHost = 0;
    for (const auto& row : rows)
        rowsWithHost += row.host >= 0 ? 1 : 0;
    EXPECT_EQ (rowsWithHost, 90);

    for (int host = 0; host < 90; ++host)
    {
        SCOPED_TRACE (host);
        const auto param = expected[(std::size_t) host];
        EXPECT_EQ (t.paramOfHostIndex (host), param);
        EXPECT_EQ (rows[(std::size_t) param].host, host) << "host column disagrees with the host list";
        EXPECT_EQ (t.hostOfParamIndex (param), host);
        // Without this check an empty name in both the class and the row would count as a match.
        EXPECT_FALSE (t.hostNameOf (param).isEmpty());
        EXPECT_EQ (t.hostNameOf (param), juce::String (rows[(std::size_t) param].hostName));
    }

    // Spot checks with the named constants, which tie programNoParam and seqPlayParam to the
    // positions 0 and 87 in the host list.
    EXPECT_EQ (t.paramOfHostIndex (0), ObjProgramClass::programNoParam);
    EXPECT_EQ (t.hostNameOf (t.paramOfHostIndex (0)), "Program No.");
    EXPECT_EQ (t.paramOfHostIndex (87), ObjProgramClass::seqPlayParam);
    EXPECT_EQ (t.hostNameOf (t.paramOfHostIndex (87)), "SEQUENCER");
}

// Checks the number of each parameter, the way back from it, and then the whole number range, so
// that a stray entry in the reverse table is found too.
TEST (ParameterTable, NrpnNumbersMapBothWaysAndNothingElseIsMapped)
{
    const auto& t = table();

    // Collects the expected reverse mapping from the rows while they are checked; the sweep
    // further down compares the class with it.
    std::map<int, int> paramOfNrpn;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.index);
        // A row without a number expects 0, the same answer that parameter 0 gives for its real
        // number 0. The result of nrpnOf alone therefore does not tell whether a parameter can be
        // sent.
        EXPECT_EQ (t.nrpnOf (row.index), row.nrpn < 0 ? 0 : row.nrpn);

        if (row.nrpn >= 0)
        {
            // emplace leaves an existing key alone and returns false in second, so a number given
            // to two parameters fails here instead of overwriting the first.
            EXPECT_TRUE (paramOfNrpn.emplace (row.nrpn, row.index).second) << "NRPN " << row.nrpn << " used twice";
            EXPECT_EQ (t.paramOfNrpnNumber (t.nrpnOf (row.index)), row.index);
        }
    }

    // 29 of the 135 rows have no number, which leaves 106. The count guards against a row losing
    // its number unnoticed in an edit of the rows.
    EXPECT_EQ (paramOfNrpn.size(), 106u);

    // Visits the mapped and the unmapped numbers alike. An unmapped one must give 0, and number 0
    // gives 0 as well, there because parameter 0 owns it. ASSERT stops at the first wrong entry,
    // since one shifted table would otherwise print a failure for a long run of numbers.
    for (int nrpn = 0; nrpn < ObjProgramClass::nrpnTableSize; ++nrpn)
    {
        const auto found = paramOfNrpn.find (nrpn);
        ASSERT_EQ (t.paramOfNrpnNumber (nrpn), found == paramOfNrpn.end() ? 0 : found->second) << "NRPN " << nrpn;
    }

    // The sequencer's number lies far from the others, which end at 362, so it is checked by name
    // in both directions.
    EXPECT_EQ (t.paramOfNrpnNumber (1088), ObjProgramClass::seqPlayParam);
    EXPECT_EQ (t.nrpnOf (ObjProgramClass::seqPlayParam), 1088);
    EXPECT_EQ (t.paramOfNrpnNumber (1999), 0);
}

// Names the parameters that must stay invisible to the host, independent of the host column in the
// rows.
TEST (ParameterTable, NonHostParametersHaveNoHostIndex)
{
    const auto& t = table();

    // Name characters never move a host parameter, nor do the pad controls.
    for (int index = 107; index <= 126; ++index)
        EXPECT_EQ (t.hostOfParamIndex (index), -1) << index;

    // A sample of unused entries, the category, and the pad controls at the end of the table.
    // Parameter 88 belongs here although host index 88 exists: that one leads to parameter 56.
    for (int index : { 32, 33, 34, 61, 88, 93, 105, 106, 129, 130, 133, 134 })
        EXPECT_EQ (t.hostOfParamIndex (index), -1) << index;

    // Index 134 is the last valid one, so these reads would show a table that ends one entry
    // early.
    EXPECT_EQ (t.captionOf (134), "SlidLatch 2");
    EXPECT_EQ (t.maxOf (134), 1.0f);
    EXPECT_EQ (t.nrpnOf (134), 0);
    EXPECT_TRUE (t.hostNameOf (134).isEmpty());
}

// The lookups must accept any int, since indices can come from a message or a host. Each one has a
// fixed answer for an index it does not know.
TEST (ParameterTable, LookupsOutsideTheTablesGiveNeutralValues)
{
    const auto& t = table();

    // 134 is the last valid index, so -1 and 135 test the two edges. The extreme ints would expose
    // a bounds check that does arithmetic on the index first and overflows.
    for (int index : { INT_MIN, -1000, -1, 135, 136, 1999, 2000, 5000, INT_MAX })
    {
        SCOPED_TRACE (index);
        EXPECT_TRUE (t.captionOf (index).isEmpty());
        EXPECT_TRUE (t.hostNameOf (index).isEmpty());
        EXPECT_EQ (t.kindOf (index), 0);
        EXPECT_EQ (t.groupOf (index), 0);
        EXPECT_EQ (t.minOf (index), 0.0f);
        EXPECT_EQ (t.maxOf (index), 0.0f);
        EXPECT_EQ (t.nrpnOf (index), 0);
        // -1 and not 0, because host index 0 is the program number and a 0 here would move it.
        EXPECT_EQ (t.hostOfParamIndex (index), -1);
        // An index outside the table reads 0, whereas a valid one that was never written reads -1.
        EXPECT_EQ (t.getHostValue (index), 0.0f);
        EXPECT_EQ (t.SliderRangeV (index), 0);
        // The maximum of an unknown index is 0, so a plain division of 64 by it would give
        // infinity. The expected result is 0.
        EXPECT_EQ (t.normalise (index, 64), 0.0f);
        EXPECT_EQ (t.denormalise (index, 0.5f), 0);
    }

    // The answer 0 is also the index of the first oscillator's frequency, so a caller cannot see
    // from the result alone that the number was unknown.
    for (int nrpn : { INT_MIN, -1, 2000, 2001, INT_MAX })
        EXPECT_EQ (t.paramOfNrpnNumber (nrpn), 0) << nrpn;

    // 89 is the last host index, which makes 90 the first one outside.
    for (int host : { INT_MIN, -1, 90, 91, INT_MAX })
        EXPECT_EQ (t.paramOfHostIndex (host), 0) << host;
}

// Uses an object of its own, because it writes host values and the shared one must keep its
// initial state.
TEST (ParameterTable, HostValuesStartAtMinusOneAndIgnoreWritesOutsideTheTable)
{
    ObjProgramClass t;

    // The initial -1 lies outside the range 0 to 1 of a normalised value, so an entry that was
    // never written can be told from one that holds 0.
    for (int index = 0; index < 135; ++index)
        ASSERT_EQ (t.getHostValue (index), -1.0f) << index;

    // 512 must read back as 512: the stored value is neither scaled nor limited to 1.
    t.setHostValue (ObjProgramClass::programNoParam, 512.0f);
    t.setHostValue (ObjProgramClass::seqPlayParam, 1.0f);
    t.setHostValue (134, 1.0f);
    // 77 appears in none of the expected values, so a write that lands in a neighbouring entry is
    // recognised in the sweep below.
    for (int index : { -1, 135, 2000 })
        t.setHostValue (index, 77.0f);

    // Reads the whole table and not just the written entries, to show that the three writes
    // changed their own entry and the three outside changed none.
    for (int index = 0; index < 135; ++index)
    {
        const auto expected = index == ObjProgramClass::programNoParam ? 512.0f
                            : (index == ObjProgramClass::seqPlayParam || index == 134) ? 1.0f
                                                                                        : -1.0f;
        ASSERT_EQ (t.getHostValue (index), expected) << index;
    }

    // The ignored writes must not be readable either: still 0, not 77.
    EXPECT_EQ (t.getHostValue (135), 0.0f);
    EXPECT_EQ (t.getHostValue (-1), 0.0f);
}

// The result is value / maximum, with the minimum left out. BPM 30, the lowest tempo, therefore
// gives 30 / 250 = 0.12 and not 0, and parameter 103, whose limits are both 100, gives 1 with no
// division by an empty range.
TEST (ParameterTable, NormalisationDividesByTheMaximumOnly)
{
    const auto& t = table();

    struct Case { int index; int value; float normalised; };
    const Case cases[] = {
        { 2, 127, 0.5f },          // FINE, 0..254
        { 2, 254, 1.0f },
        { 87, 250, 1.0f },         // BPM: the minimum of 30 takes no part
        { 87, 30, 30.0f / 250.0f },
        { 127, 999, 1.0f },        // program number
        { 127, 512, 512.0f / 999.0f },
        { 128, 1, 1.0f },          // sequencer play
        { 103, 100, 1.0f },
        { 0, 0, 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (t.normalise (c.index, c.value), c.normalised) << c.index << " " << c.value;
}

// The result is normalised * maximum, rounded to an integer. A value exactly halfway goes to the
// even neighbour, so 2.5 becomes 2 while 3.5 becomes 4. The tie cases use 0.5, 0.625 and 0.875,
// which a float holds exactly; otherwise the product could fall just beside the half.
TEST (ParameterTable, DenormalisationRoundsToTheNearestIntegerTiesToEven)
{
    const auto& t = table();

    struct Case { int index; float normalised; int value; };
    const Case cases[] = {
        { 2, 0.5f, 127 },          // FINE
        { 87, 0.1f, 25 },          // BPM: below the minimum, passed on as it is
        { 87, 1.0f, 250 },
        { 127, 1.0f, 999 },
        { 127, 0.0f, 0 },
        { 11, 0.5f, 0 },           // 0.5 -> 0
        { 15, 0.5f, 2 },           // 1.5 -> 2
        { 89, 0.625f, 2 },         // 2.5 -> 2
        { 89, 0.875f, 4 },         // 3.5 -> 4
        { 7, 0.3f, 38 },           // 38.1
        { 7, 0.31f, 39 },          // 39.37
    };

    // BPM at 0.1 gives 25, under the minimum of 30. The conversion does not clamp, so a caller
    // that needs the range kept has to do that itself.
    for (const auto& c : cases)
        EXPECT_EQ (t.denormalise (c.index, c.normalised), c.value) << c.index << " " << c.normalised;

    // Kind 21 is displayed around its centre: 0.5 of 254 is the stored value 127, and the caption
    // for it is "0".
    EXPECT_EQ (ObjProgramClass::ParamCaption (t.kindOf (2), t.denormalise (2, 0.5f)), "0");
}

// Normalising and converting back must give the same integer for each value in the range of each
// host parameter. If it did not, a host that saves and restores its fraction would shift the
// setting by a step.
TEST (ParameterTable, EveryHostValueSurvivesTheTripThroughTheHost)
{
    const auto& t = table();

    for (int host = 0; host < t.numHostParams(); ++host)
    {
        const auto index = t.paramOfHostIndex (host);
        // Starts at the parameter's own minimum, so BPM runs from 30 to 250. The finest case is
        // the program number, where neighbouring values are about 0.001 apart, still far more than
        // the rounding error of a float.
        for (int v = (int) t.minOf (index); v <= (int) t.maxOf (index); ++v)
            ASSERT_EQ (t.denormalise (index, t.normalise (index, v)), v) << "parameter " << index;
    }
}

// Here the minimum does count, unlike in the normalisation: BPM gives (250 - 30) / 61 = 3.6, cut
// to 3, where 250 / 61 would give 4. A range below 61 ends at 0, as for the switches and the
// oscillator frequency with its 0 to 60.
TEST (ParameterTable, SliderStepIsTheRangeOverSixtyOneTruncated)
{
    const auto& t = table();

    struct Case { int index; int step; };
    const Case cases[] = {
        { 7, 2 },      // 0..127
        { 5, 4 },      // 0..255
        { 2, 4 },      // 0..254
        { 19, 2 },     // 0..164
        { 11, 0 },     // on/off
        { 0, 0 },      // 0..60
        { 87, 3 },     // 30..250
        { 127, 16 },   // 0..999
        { 107, 1 },    // 20..127
        { 103, 0 },    // 100..100
    };

    for (const auto& c : cases)
        EXPECT_EQ (t.SliderRangeV (c.index), c.step) << c.index;
}
